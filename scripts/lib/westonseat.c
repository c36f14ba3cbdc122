/* A weston module that gives a headless weston the seat a handheld has: a keyboard (the scanner types
 * as one) and a pointer (the operator's taps), driven from a Unix socket by the end-to-end harness
 * (scripts/lib/wlharness.py). Events enter the compositor as a real device's would, so the program
 * under test gets ordinary Wayland keyboard and pointer events, through its focus rules.
 *
 * It also says where the windows are, as an X server would: a Wayland client learns nothing of that.
 *
 * Loaded with `weston --modules=/path/westonseat.so`; it listens on $COLETOR_SEAT_SOCKET. Each line
 * is one request, answered "ok" once weston has handed it on ("error" and why, otherwise):
 *   key CODE 1|0   evdev key CODE (linux/input-event-codes.h) pressed (1) or released (0)
 *   move X Y       the pointer to X,Y of the output
 *   button 1|0     the left button pressed or released
 *   windows        one line per window on screen, topmost first, before the "ok":
 *                  "ID X Y WIDTH HEIGHT FOCUSED TITLE" (FOCUSED 1 for the keyboard's window)
 *
 * libweston 10 exports the entry points its backends feed input through, but installs no header for
 * them: they are declared here as libweston 10 has them.
 */

#define _GNU_SOURCE /* accept4 */
#include <errno.h>
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <libweston/zalloc.h>
#include <wayland-server.h>

void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec, const char* seat_name);
void weston_seat_release(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void weston_seat_init_pointer(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x, double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);

struct seat_module {
    struct weston_compositor* compositor;
    struct weston_seat seat;
    struct wl_listener destroy_listener;
    struct wl_event_source* listening;
    int listen_fd;
    char path[sizeof(((struct sockaddr_un*)0)->sun_path)];
};

struct connection {
    struct seat_module* module;
    struct wl_event_source* source;
    int fd;
    size_t used;
    char line[256];
};

/* Writes the "windows" lines to fd: every mapped window's place, size, focus and title. */
static int write_windows(struct seat_module* module, int fd) {
    struct weston_keyboard* keyboard = weston_seat_get_keyboard(&module->seat);
    struct weston_view* view;
    char line[512];

    wl_list_for_each(view, &module->compositor->view_list, link) {
        struct weston_desktop_surface* window;
        struct weston_geometry frame;
        const char* title;
        int length;

        if (!weston_view_is_mapped(view))
            continue;
        window = weston_surface_get_desktop_surface(view->surface);
        if (!window)
            continue;
        frame = weston_desktop_surface_get_geometry(window);
        title = weston_desktop_surface_get_title(window);
        length = snprintf(
            line, sizeof line, "%p %d %d %d %d %d %s\n", (void*)window, (int)view->geometry.x + frame.x,
            (int)view->geometry.y + frame.y, frame.width, frame.height,
            keyboard && keyboard->focus && weston_surface_get_main_surface(keyboard->focus) == view->surface,
            title ? title : "");
        if (length >= (int)sizeof line)
            length = sizeof line - 1;
        if (write(fd, line, length) < 0)
            return -1;
    }
    return 0;
}

static const char* apply(struct seat_module* module, const char* line, int fd) {
    struct timespec now;
    int code, state;
    double x, y;

    weston_compositor_get_time(&now);
    if (sscanf(line, "key %d %d", &code, &state) == 2 && code > 0 && code <= KEY_MAX &&
        (state == 0 || state == 1)) {
        notify_key(&module->seat, &now, code,
                   state ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
                   STATE_UPDATE_AUTOMATIC);
        return "ok\n";
    }
    if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
        notify_motion_absolute(&module->seat, &now, x, y);
        notify_pointer_frame(&module->seat);
        return "ok\n";
    }
    if (sscanf(line, "button %d", &state) == 1 && (state == 0 || state == 1)) {
        notify_button(&module->seat, &now, BTN_LEFT,
                      state ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        notify_pointer_frame(&module->seat);
        return "ok\n";
    }
    if (strcmp(line, "windows") == 0)
        return write_windows(module, fd) < 0 ? NULL : "ok\n";
    return "error: unknown request\n";
}

static void close_connection(struct connection* connection) {
    wl_event_source_remove(connection->source);
    close(connection->fd);
    free(connection);
}

static int on_readable(int fd, uint32_t mask, void* data) {
    struct connection* connection = data;
    ssize_t got;
    char* end;

    (void)mask;
    got = read(fd, connection->line + connection->used, sizeof connection->line - 1 - connection->used);
    if (got <= 0) {
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            return 0;
        close_connection(connection);
        return 0;
    }
    connection->used += got;
    connection->line[connection->used] = '\0';
    while ((end = strchr(connection->line, '\n')) != NULL) {
        const char* reply;

        *end = '\0';
        reply = apply(connection->module, connection->line, fd);
        if (!reply || write(fd, reply, strlen(reply)) < 0) {
            close_connection(connection);
            return 0;
        }
        connection->used -= end + 1 - connection->line;
        memmove(connection->line, end + 1, connection->used + 1);
    }
    if (connection->used == sizeof connection->line - 1) {
        weston_log("westonseat: a line longer than %zu bytes\n", sizeof connection->line);
        close_connection(connection);
    }
    return 0;
}

static int on_connect(int fd, uint32_t mask, void* data) {
    struct seat_module* module = data;
    struct connection* connection;
    int client;

    (void)mask;
    client = accept4(fd, NULL, NULL, SOCK_CLOEXEC);
    if (client < 0)
        return 0;
    connection = zalloc(sizeof *connection);
    if (!connection) {
        close(client);
        return 0;
    }
    connection->module = module;
    connection->fd = client;
    connection->source = wl_event_loop_add_fd(wl_display_get_event_loop(module->compositor->wl_display),
                                              client, WL_EVENT_READABLE, on_readable, connection);
    if (!connection->source) {
        close(client);
        free(connection);
    }
    return 0;
}

static void on_compositor_destroy(struct wl_listener* listener, void* data) {
    struct seat_module* module = wl_container_of(listener, module, destroy_listener);

    (void)data;
    wl_event_source_remove(module->listening);
    close(module->listen_fd);
    unlink(module->path);
    weston_seat_release(&module->seat);
    free(module);
}

static int listen_on(struct seat_module* module, const char* path) {
    struct sockaddr_un address = {.sun_family = AF_UNIX};

    if (strlen(path) >= sizeof address.sun_path) {
        weston_log("westonseat: socket path too long: %s\n", path);
        return -1;
    }
    strcpy(address.sun_path, path);
    strcpy(module->path, path);
    module->listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (module->listen_fd < 0)
        return -1;
    if (bind(module->listen_fd, (struct sockaddr*)&address, sizeof address) < 0 ||
        listen(module->listen_fd, 4) < 0) {
        weston_log("westonseat: cannot listen on %s: %s\n", path, strerror(errno));
        close(module->listen_fd);
        return -1;
    }
    module->listening = wl_event_loop_add_fd(wl_display_get_event_loop(module->compositor->wl_display),
                                             module->listen_fd, WL_EVENT_READABLE, on_connect, module);
    if (!module->listening) {
        close(module->listen_fd);
        unlink(path);
        return -1;
    }
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    const char* path = getenv("COLETOR_SEAT_SOCKET");
    struct seat_module* module;

    (void)argc;
    (void)argv;
    if (!path || !*path) {
        weston_log("westonseat: COLETOR_SEAT_SOCKET is not set\n");
        return -1;
    }
    module = zalloc(sizeof *module);
    if (!module)
        return -1;
    module->compositor = compositor;
    if (listen_on(module, path) < 0) {
        free(module);
        return -1;
    }
    weston_seat_init(&module->seat, compositor, "default");
    weston_seat_init_pointer(&module->seat);
    if (weston_seat_init_keyboard(&module->seat, NULL) < 0) {
        weston_log("westonseat: no keyboard (keymap?)\n");
        on_compositor_destroy(&module->destroy_listener, NULL);
        return -1;
    }
    weston_compositor_add_destroy_listener_once(compositor, &module->destroy_listener, on_compositor_destroy);
    weston_log("westonseat: a keyboard and a pointer, driven from %s\n", path);
    return 0;
}
