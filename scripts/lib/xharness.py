"""Drives the real client in a real X window, as an operator with a scanner would.

Used by the end-to-end tests and by the demo's scripted tour: an Xvfb display with a small window
manager, the warehouse simulator on a free loopback port, and the client with a private home folder
whose configuration points at the simulator. Keys are typed with xdotool the way the scanner types
them: the code, then Enter. wlharness.py puts the same session on a headless Wayland compositor.

What the operator sees is read back three ways: window titles (xdotool), pixels of a window grab
(ImageMagick) and, when the display is started with accessibility on, the texts of the widgets
through the AT-SPI bus (a private D-Bus session with at-spi-bus-launcher; Qt publishes every
widget there), which is how a message box's text is read. The bus also tells where each button is,
so a button is tapped by its caption, wherever its screen puts it (a Session always has it on).
"""

import configparser
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import urllib.request
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BIN = ROOT / "build" / "bin"

MENU_TITLE = "Expedição de Cargas"
# Every message box of the client carries the application's name as its caption.
MESSAGE_TITLE = "Coletor"

# The main menu's flows, by the captions of their buttons (found wherever the menu puts them).
FLOWS = ("Entrada Tunnel", "Paletização", "Expedição", "Devoluções Nota", "Transferência")
# Flow buttons are painted this colour when the operator may use them.
FLOW_GREEN = "CFFFB3"
# The blue of the "Na Empresa" panel: the menu is painted once it shows, wherever the display's size puts it.
MENU_PAINTED = "0080FF"


class HarnessError(AssertionError):
    pass


def wait_for(predicate, timeout=15.0, what="condition", interval=0.05):
    """Polls predicate until it returns something truthy; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError(f"timed out waiting for {what}")
        time.sleep(interval)


def settle(read, expected, timeout=10.0, interval=0.05):
    """Reads until the value equals expected or the time is up; returns the last value read, so the
    caller's assertEqual shows what was there instead of a bare timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if value == expected or time.monotonic() > deadline:
            return value
        time.sleep(interval)


def center(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def scaled(rect, factor):
    """rect (x, y, width, height) in the client's unscaled pixels, in the display's."""
    return tuple(round(n * factor) for n in rect)


def same_caption(name, caption):
    """Whether a control's accessible name is that caption: a caption on two lines ("Leituras\nPendentes")
    reads as one ("Leituras Pendentes"), as the operator reads it."""
    return name.split() == caption.split()


def free_port():
    """A loopback port nobody listens on (bound, then released)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _stop(proc, timeout=5):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Image:
    """A grab of one window, in RGB."""

    def __init__(self, ppm):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not match or match.group(3) != b"255":
            raise HarnessError("unexpected image format from import")
        self.width, self.height = int(match.group(1)), int(match.group(2))
        self.rgb = ppm[match.end():]

    def pixel(self, x, y):
        """The colour at x,y as "RRGGBB"."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise HarnessError(f"pixel {x},{y} outside a {self.width}x{self.height} grab")
        at = 3 * (y * self.width + x)
        return self.rgb[at:at + 3].hex().upper()

    def region(self, rect):
        """The bytes of rect, to compare two grabs of the same place."""
        x0, y0, w, h = rect
        return b"".join(self.rgb[3 * (y * self.width + x0):3 * (y * self.width + x0 + w)]
                        for y in range(y0, min(y0 + h, self.height)))

    def count(self, rect, colour):
        """How many pixels of rect have exactly the colour "RRGGBB"."""
        x0, y0, w, h = rect
        x1, target = min(x0 + w, self.width), bytes.fromhex(colour)
        found = 0
        for y in range(max(y0, 0), min(y0 + h, self.height)):
            row = self.rgb[3 * (y * self.width + x0):3 * (y * self.width + x1)]
            found += sum(1 for i in range(0, len(row), 3) if row[i:i + 3] == target)
        return found


class Accessibility:
    """Reads the client's widgets from the AT-SPI bus, as a screen reader would.

    A private session bus and at-spi-bus-launcher (which starts the accessibility bus and its
    registry); the client joins it when started with client_env().
    """

    LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
    SHOWING = 25  # bit of the first state word: the widget is on screen

    def __init__(self, env):
        for tool in ("dbus-daemon", "dbus-send", self.LAUNCHER):
            if not shutil.which(tool):
                raise HarnessError(f"{tool} is missing: install dbus-daemon and at-spi2-core (scripts/bootstrap)")
        self.runtime = tempfile.mkdtemp(prefix="coletor-a11y-")
        self.env = dict(env, XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime)
        self.procs = []
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        session = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(session)
        self.session = session.stdout.readline().strip()
        if not self.session:
            raise HarnessError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.session
        self.procs.append(subprocess.Popen([self.LAUNCHER], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        reply = wait_for(lambda: self._send("--session", "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"),
                         what="the accessibility bus")
        self.bus = "--bus=" + re.search(r'string "(.*)"', reply).group(1)

    def client_env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.session, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def close(self):
        for proc in reversed(self.procs):
            _stop(proc)
            if proc.stdout:
                proc.stdout.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def _send(self, bus, dest, path, method, *args):
        out = subprocess.run(["dbus-send", bus, f"--dest={dest}", "--print-reply", "--reply-timeout=5000",
                              path, method, *args], env=self.env, capture_output=True, text=True)
        return out.stdout if out.returncode == 0 else ""

    def _call(self, node, method, *args):
        return self._send(self.bus, node[0], node[1], method, *args)

    def _children(self, node):
        reply = self._call(node, "org.a11y.atspi.Accessible.GetChildren")
        return re.findall(r'string "([^"]*)"\s+object path "([^"]*)"', reply)

    def _name(self, node):
        reply = self._call(node, "org.freedesktop.DBus.Properties.Get", "string:org.a11y.atspi.Accessible",
                           "string:Name")
        match = re.search(r'string "(.*)"\s*$', reply, re.S)
        return match.group(1) if match else ""

    def _role(self, node):
        match = re.search(r'string "(.*)"', self._call(node, "org.a11y.atspi.Accessible.GetRoleName"))
        return match.group(1) if match else ""

    def _showing(self, node):
        return self._has_state(node, self.SHOWING)

    def _has_state(self, node, bit):
        words = re.findall(r"uint32 (\d+)", self._call(node, "org.a11y.atspi.Accessible.GetState"))
        return bool(words) and bool(int(words[0]) >> bit & 1)

    def windows(self, title):
        """The client's top-level windows named title."""
        found = []
        for app in self._children(("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")):
            found += [w for w in self._children(app) if self._name(w) == title]
        return found

    def widgets(self, title, role):
        """[(name, showing)] of the widgets of that role in the windows named title, in tree order.
        Tables are not entered: their cells are many and not needed here."""
        found = []

        def walk(node):
            for child in self._children(node):
                kind = self._role(child)
                if kind == role:
                    found.append((self._name(child), self._showing(child)))
                if kind not in ("table", "scroll bar"):
                    walk(child)

        for window in self.windows(title):
            walk(window)
        return found

    def texts(self, title):
        """The texts of the labels the operator sees in the windows named title."""
        return [name for name, showing in self.widgets(title, "label") if showing and name]

    def cells(self, title):
        """The texts of the grid cells the operator sees in the windows named title, row by row (the
        lines of a log grid)."""
        found = []

        def walk(node):
            for child in self._children(node):
                kind = self._role(child)
                if kind in ("cell", "table cell"):
                    if self._showing(child):
                        found.append(self._name(child))
                elif kind != "scroll bar":
                    walk(child)

        for window in self.windows(title):
            walk(window)
        return found

    def buttons(self, title):
        """The captions of the buttons the operator sees in the windows named title."""
        return [name for name, showing in self.widgets(title, "push button") if showing]

    CHECKED = 4  # bit of the first state word: the button is checked

    def checked(self, title, caption, role="radio button"):
        """Whether the visible control of that role and caption in the windows named title is checked."""
        for _, node in self._find(title, role, caption):
            return self._has_state(node, self.CHECKED)
        raise HarnessError(f"no {role} {caption!r} on {title!r}")

    def _find(self, title, role, caption=None):
        """[(window, node)] of the visible controls of that role (and caption, when given) in the windows
        named title, in tree order."""
        found = []

        def walk(window, node):
            for child in self._children(node):
                kind = self._role(child)
                if (kind == role and (caption is None or same_caption(self._name(child), caption))
                        and self._showing(child)):
                    found.append((window, child))
                if kind not in ("table", "scroll bar"):
                    walk(window, child)

        for window in self.windows(title):
            walk(window, window)
        return found

    def _extents(self, node):
        """(x, y, width, height) of a widget on the screen as the client sees it."""
        reply = self._call(node, "org.a11y.atspi.Component.GetExtents", "uint32:0")
        numbers = [int(n) for n in re.findall(r"int32 (-?\d+)", reply)]
        if len(numbers) != 4:
            raise HarnessError(f"no extents for {node}: {reply!r}")
        return tuple(numbers)

    def _place_in(self, window, node):
        """Where node is in its window: (x, y, width, height) from the window's top left corner. Both are
        measured the same way, so this holds however the display places the window."""
        wx, wy, _, _ = self._extents(window)
        x, y, width, height = self._extents(node)
        return x - wx, y - wy, width, height

    def window_width(self, title):
        """The width of the first window named title, as the client measures it (unscaled)."""
        for window in self.windows(title):
            return self._extents(window)[2]
        return None

    def places(self, title, role="push button"):
        """{caption: (x, y, width, height)} of the visible controls of that role in the windows named title,
        each from its window's top left corner; a caption on two lines is keyed as one line."""
        return {" ".join(self._name(node).split()): self._place_in(window, node)
                for window, node in self._find(title, role)}

    def place(self, title, caption, role="push button"):
        """Where the visible control of that role and caption is in the window named title, or None."""
        for window, node in self._find(title, role, caption):
            return self._place_in(window, node)
        return None

    def entries(self, title):
        """What the visible edit boxes in the windows named title hold, in tree order."""
        found = []

        def walk(node):
            for child in self._children(node):
                kind = self._role(child)
                if kind in ("text", "entry") and self._showing(child):
                    reply = self._call(child, "org.a11y.atspi.Text.GetText", "int32:0", "int32:-1")
                    match = re.search(r'string "(.*)"\s*$', reply, re.S)
                    found.append(match.group(1) if match else "")
                if kind not in ("table", "scroll bar"):
                    walk(child)

        for window in self.windows(title):
            walk(window)
        return found

    def press(self, title, caption, role="push button"):
        """Presses the visible control of that role and caption in the windows named title, as a tap on
        it does (the accessibility bus's own "press" action, so no coordinates are needed)."""
        found = self._find(title, role, caption)
        if not found:
            raise HarnessError(f"no {role} {caption!r} on {title!r}")
        self._call(found[0][1], "org.a11y.atspi.Action.DoAction", "int32:0")


def screen_size():
    """The display's size: the handheld's 240x320, or E2E_SCREEN ("480x800") to look at a larger one."""
    match = re.fullmatch(r"(\d+)x(\d+)", os.environ.get("E2E_SCREEN", "240x320"))
    if not match:
        raise HarnessError(f"E2E_SCREEN={os.environ['E2E_SCREEN']!r}: expected WIDTHxHEIGHT")
    return int(match.group(1)), int(match.group(2))


class DisplayBase:
    """What the operator's eyes and hands do on any display: read texts through the accessibility bus,
    wait for a painted window, answer a message box, scan. A subclass starts the display server and says
    how windows are found, grabbed, clicked and typed into (Display for X, wlharness's for Wayland), and
    names the Qt platform the client runs on there (platform)."""

    platform = None

    def __init__(self, width=None, height=None, accessibility=False):
        self.width, self.height = (width, height) if width and height else screen_size()
        self.want_accessibility = accessibility
        self.accessibility = None
        self.procs = []
        self.env = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__()
            raise
        return self

    def _start(self):
        raise NotImplementedError

    def _start_accessibility(self):
        """Once self.env is the display's: the private accessibility bus, joined by the client."""
        if self.want_accessibility:
            self.accessibility = Accessibility(self.env)
            self.env.update(self.accessibility.client_env())

    def __exit__(self, *exc):
        if self.accessibility:
            self.accessibility.close()
        for proc in reversed(self.procs):
            _stop(proc)

    # --- the operator's eyes -----------------------------------------------------------------------

    def pixel(self, window, x, y):
        """The colour at x,y of the window's client area, as "RRGGBB"."""
        return self.grab(window).pixel(x, y)

    def wait_steady(self, window, timeout=10.0):
        """Waits until two grabs in a row are the same: the window is painted and nothing moves
        (a caret blinks slower than two grabs take)."""
        last = [None]

        def steady():
            now = self.grab(window).rgb
            same, last[0] = now == last[0], now
            return same

        wait_for(steady, timeout, "the window to be painted")

    def wait_change(self, window, rect, before, timeout=15.0):
        """Waits until rect of the window differs from the same rect of the grab before."""
        wait_for(lambda: self.grab(window).region(rect) != before.region(rect), timeout,
                 f"a change in {rect} of the window")

    def texts(self, title):
        return self._a11y().texts(title)

    def cells(self, title):
        return self._a11y().cells(title)

    def buttons(self, title):
        return self._a11y().buttons(title)

    def entries(self, title):
        return self._a11y().entries(title)

    def checked(self, title, caption, role="radio button"):
        return self._a11y().checked(title, caption, role)

    def press(self, title, caption, role="push button"):
        self._a11y().press(title, caption, role)

    def button_places(self, title):
        """{caption: (x, y, width, height)} of the buttons the operator sees in the window titled title, in
        the display's pixels."""
        places = self._a11y().places(title)
        windows = self.find_window(title)
        if not places or not windows:
            return places
        factor = self.scale(windows[0], title)
        return {caption: scaled(place, factor) for caption, place in places.items()}

    def scale(self, window, title):
        """How many of the display's pixels one of the client's takes: on a larger display the client scales
        itself, and the accessibility bus tells sizes and places unscaled."""
        width = self._a11y().window_width(title)
        return self.grab(window).width / width if width else 1

    def tap(self, window, title, caption, timeout=5.0):
        """Taps the button captioned caption in the window titled title, wherever it is on it: its place is
        read from the accessibility bus, so a button that moves is still found. Fails naming the buttons
        the window shows when none has that caption."""
        try:
            place = wait_for(lambda: self._a11y().place(title, caption), timeout, f"button {caption!r}")
        except HarnessError:
            seen = sorted(" ".join(name.split()) for name in self.buttons(title))
            raise HarnessError(f"no button {caption!r} on {title!r}; the operator sees {seen}") from None
        self.click(window, *center(scaled(place, self.scale(window, title))))

    def _a11y(self):
        if not self.accessibility:
            raise HarnessError("start the Display with accessibility=True to read texts")
        return self.accessibility

    def wait_message(self, timeout=15.0):
        """Waits for a message box; returns (window, its text). The text is read only when the
        display has accessibility on, else it is None."""
        window = self.wait_window(MESSAGE_TITLE, timeout)
        self.wait_steady(window, timeout)
        if not self.accessibility:
            return window, None
        texts = wait_for(lambda: self.accessibility.texts(MESSAGE_TITLE), timeout, "the message box's text")
        return window, "\n".join(texts)

    def close_message(self, window):
        """Presses the message box's default button, as the operator does with Enter, and waits for
        that box to close (another may follow it)."""
        self.key("Return")
        wait_for(lambda: window not in self.find_window(MESSAGE_TITLE), what="the message box to close")
        self._wait_focus_elsewhere([window])

    # --- the operator's hands ----------------------------------------------------------------------

    def scan(self, code):
        """What the scanner does: the code, then Enter."""
        self.type(code)
        self.key("Return")

    def replace_text(self, text):
        """Replaces the text of the focused edit box."""
        self.key("ctrl+a", "BackSpace")
        self.type(text)


class Display(DisplayBase):
    """An Xvfb server on a display number it picks itself, with openbox for focus handling."""

    platform = "xcb"

    def __init__(self, width=None, height=None, accessibility=False):
        super().__init__(width, height, accessibility)
        self.wm_home = None

    def _start(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{self.width}x{self.height}x24",
             "-noreset", "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.procs.append(xvfb)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise HarnessError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}")
        # Nothing of the desktop this runs from may leak in: no Wayland, no session bus of its own.
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY"):
            self.env.pop(name, None)
        subprocess.run(["setxkbmap", "us"], env=self.env, check=False)
        self.wm_home = tempfile.mkdtemp(prefix="coletor-wm-")
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=dict(self.env, HOME=self.wm_home),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(self._wm_ready, what="the window manager")
        self._start_accessibility()

    def _wm_ready(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True)
        return "window id" in out.stdout

    def __exit__(self, *exc):
        super().__exit__(*exc)
        if self.wm_home:
            shutil.rmtree(self.wm_home, ignore_errors=True)

    # --- the operator's eyes -----------------------------------------------------------------------

    def find_window(self, title):
        """Visible windows whose title matches title exactly."""
        # xdotool matches bytes: let any non-ASCII character match its encoded bytes.
        pattern = "".join(re.escape(ch) if ord(ch) < 128 else ".{1,4}" for ch in title)
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{pattern}$", check=False)
        return [w for w in out.split() if w]

    def wait_window(self, title, timeout=15.0):
        """Waits for the window titled title and for it to take the keyboard focus."""
        window = wait_for(lambda: self.find_window(title), timeout, f"window {title!r}")[0]
        self.xdotool("windowactivate", "--sync", window, check=False)
        wait_for(lambda: self.xdotool("getactivewindow", check=False) == window, timeout,
                 f"window {title!r} to take the focus")
        return window

    def wait_window_gone(self, title, timeout=15.0):
        """Waits for the window titled title to close and for another to take the keyboard focus."""
        closing = self.find_window(title)
        wait_for(lambda: not self.find_window(title), timeout, f"window {title!r} to close")
        self._wait_focus_elsewhere(closing, timeout)

    def _wait_focus_elsewhere(self, closed, timeout=15.0):
        """Keys typed between a window closing and the next one taking the focus are lost, so the
        operator's next key waits for the window manager to hand the focus on."""
        wait_for(lambda: self.xdotool("getactivewindow", check=False) not in ("", *closed), timeout,
                 "another window to take the focus")

    def grab(self, window):
        """The window's client area as it is on screen now."""
        out = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"], env=self.env, capture_output=True)
        if out.returncode != 0:
            raise HarnessError(f"import -window {window}: {out.stderr.decode(errors='replace').strip()}")
        return Image(out.stdout)

    def screenshot(self, path):
        """The whole screen, as the operator sees it, into path (PNG)."""
        Path(path).parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True, capture_output=True)
        return Path(path)

    # --- the operator's hands ----------------------------------------------------------------------

    def xdotool(self, *args, check=True):
        out = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True)
        if check and out.returncode != 0:
            raise HarnessError(f"xdotool {' '.join(map(str, args))}: {out.stderr.strip()}")
        return out.stdout.strip()

    def click(self, window, x, y):
        """Clicks at x,y inside the window's client area."""
        self.xdotool("mousemove", "--window", window, x, y, "click", "1")

    def type(self, text):
        if text:
            self.xdotool("type", "--delay", "15", "--", text)

    def key(self, *names):
        self.xdotool("key", "--delay", "30", *names)

    def scan_burst(self, code, delay_ms=2):
        """A fast scanner's read of a code of letters and digits: its keys and Enter in one burst, delay_ms
        apart, as no person types."""
        # One xdotool run for the code and its Return, each a key named by its keysym (letters and digits
        # name themselves): "\n" in typed text would be a Linefeed, not Return.
        self.xdotool("key", "--delay", str(delay_ms), *code, "Return")


class Simulator:
    """coletor-sim on a free loopback port; every request it received is read back from its log."""

    def __init__(self, binary=None, data=None):
        self.binary = Path(binary or os.environ.get("COLETOR_SIM") or BIN / "coletor-sim")
        self.data = data
        self.proc = None
        self.port = None
        self.log_path = None

    def __enter__(self):
        fd, self.log_path = tempfile.mkstemp(prefix="coletor-sim-", suffix=".log")
        args = [str(self.binary), "--port", "0"]
        if self.data:
            args += ["--data", str(self.data)]
        with os.fdopen(fd, "w") as log:
            self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=log, text=True)
        line = self.proc.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)", line)
        if not match:
            self.__exit__()
            raise HarnessError(f"simulator did not start: {line!r} {Path(self.log_path).read_text()}")
        self.port = int(match.group(1))
        return self

    def __exit__(self, *exc):
        if self.proc:
            _stop(self.proc)
            self.proc.stdout.close()
        if self.log_path:
            os.unlink(self.log_path)

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def requests(self):
        """[(method, [params...], status)] in arrival order."""
        found = []
        for line in Path(self.log_path).read_text(encoding="utf-8", errors="replace").splitlines():
            match = re.match(r"^GET (\S+) (\[.*\]) (\d+)$", line)
            if match:
                found.append((match.group(1), json.loads(match.group(2)), int(match.group(3))))
        return found

    def calls(self, method):
        """The parameters of every call of method, in arrival order (the fsLogin password is "***")."""
        return [params for name, params, _ in self.requests() if name == method]

    def drop_network(self, ms):
        """Refuses every connection for ms milliseconds, as a wireless drop does; returns at once."""
        with urllib.request.urlopen(f"{self.url}/sim/queda/{int(ms)}", timeout=5) as reply:
            reply.read()

    def cut_replies(self, parameter, count):
        """The next count calls naming parameter are made, then their replies are cut short."""
        with urllib.request.urlopen(f"{self.url}/sim/cortar/{int(count)}/{parameter}", timeout=5) as reply:
            reply.read()

    def wait_calls(self, method, count, timeout=15.0):
        """Waits until method has been called count times; returns all its calls."""
        return wait_for(lambda: len(self.calls(method)) >= count and self.calls(method), timeout,
                        f"{count} call(s) of {method}")


class Client:
    """The real coletor binary with a private home folder configured for the simulator."""

    def __init__(self, display, server_url, branch="01", user="", binary=None):
        self.display = display
        self.binary = Path(binary or os.environ.get("COLETOR_BIN") or BIN / "coletor")
        self.home = Path(tempfile.mkdtemp(prefix="coletor-home-"))
        self.write_config(server_url, branch, user)
        self.proc = None
        self.log = None

    @property
    def config_path(self):
        return self.home / "Documents" / "Tervalo" / "config.ini"

    def write_config(self, server_url, branch, user):
        self.config_path.parent.mkdir(parents=True, exist_ok=True)
        self.config_path.write_text(f"[Brasquel]\nURLServer={server_url}\nFilial={branch}\nUsuario={user}\n",
                                    encoding="utf-8")

    def read_config(self):
        """The [Brasquel] section as the client left it."""
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read(self.config_path, encoding="utf-8")
        return dict(ini["Brasquel"]) if ini.has_section("Brasquel") else {}

    def __enter__(self):
        self.start()
        return self

    @property
    def journal_path(self):
        """The journal of label reads that the program keeps beside its settings."""
        return self.config_path.parent / "leituras.diario"

    def _env(self):
        env = dict(self.display.env, HOME=str(self.home), XDG_CONFIG_HOME=str(self.home / ".config"),
                   QT_QPA_PLATFORM=self.display.platform, LC_ALL="C.UTF-8", LANG="C.UTF-8",
                   # no sound server: a test run never beeps on a developer's desktop
                   PULSE_SERVER=str(self.home / "no-sound-server"))
        env.pop("XDG_DOCUMENTS_DIR", None)
        return env

    def start(self):
        """Starts the program (again) with this home folder."""
        if self.log:
            self.log.close()
        self.log = open(self.home / "client.log", "a")
        self.proc = subprocess.Popen([str(self.binary)], env=self._env(), stdout=self.log, stderr=subprocess.STDOUT)

    def start_another(self):
        """Starts a second program with the same home folder, beside this one; returns its process."""
        return subprocess.Popen([str(self.binary)], env=self._env(), stdout=self.log, stderr=subprocess.STDOUT)

    def kill(self):
        """Ends the program the hard way (SIGKILL), as a crash or a battery pulled out does."""
        self.proc.kill()
        self.proc.wait()

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() not in (None, 0):
            # It ended on its own, and not by "Sair": what it said is the only clue left.
            print(f"coletor ended with status {self.proc.returncode}:\n"
                  f"{(self.home / 'client.log').read_text(errors='replace')}", file=sys.stderr)
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.log:
            self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def wait_exit(self, timeout=10.0):
        return self.proc.wait(timeout=timeout)


class Session:
    """A display, the simulator and the client started against it, with the operator's usual moves. The
    display has the accessibility bus on: the operator's buttons are found there by their captions.

    with Session() as s:
        s.login("conferente", "2222")
        s.open_flow("Transferência", "Selecionar Transferência")
    """

    def __init__(self, branch="01", user="", server_url=None, display=None):
        self.branch, self.user, self.server_url = branch, user, server_url
        self.display_kind = display or Display
        self.display = self.sim = self.client = None
        self.menu = None

    def __enter__(self):
        try:
            self.display = self.display_kind(accessibility=True).__enter__()
            self.sim = Simulator().__enter__()
            self.client = Client(self.display, self.server_url or self.sim.url, self.branch, self.user).__enter__()
            self.menu = self.wait_menu()
            wait_for(lambda: self.display.accessibility.windows(MENU_TITLE), what="the client on the AT-SPI bus")
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        for part in (self.client, self.sim, self.display):
            if part:
                part.__exit__(*exc)

    def wait_menu(self):
        """Waits for the main menu to have the focus and be painted, with nothing left to repaint;
        returns its window."""
        window = self.display.wait_window(MENU_TITLE)

        def painted():
            shot = self.display.grab(window)
            return shot.count((0, 0, shot.width, shot.height), MENU_PAINTED) >= 1000

        wait_for(painted, what="the main menu to be painted")
        self.display.wait_steady(window)
        return window

    def click_menu(self, caption):
        """Taps the main menu's button of that caption."""
        self.display.tap(self.menu, MENU_TITLE, caption)

    def flow_buttons(self):
        """The flow buttons the operator sees on the main menu, painted as flows are, in FLOWS' order."""
        places = self.display.button_places(MENU_TITLE)
        shot = self.display.grab(self.menu)
        return [name for name in FLOWS
                if name in places and shot.pixel(places[name][0] + 4, places[name][1] + 4) == FLOW_GREEN]

    def start_login(self, user, password):
        """Opens "Login" and types user (None keeps what is there) and password as the scanner would.
        The Login screen may stay (refused) or close (accepted): the caller waits for what it expects."""
        self.click_menu("Login")
        self.display.wait_window("Login")
        if user is not None:
            self.display.replace_text(user)
        self.display.key("Return")
        self.display.scan(password)

    def login(self, user, password):
        self.start_login(user, password)
        self.display.wait_window_gone("Login")
        self.menu = self.wait_menu()

    def open_flow(self, name, title):
        self.click_menu(name)
        return self.display.wait_window(title)

    def back(self, title):
        """Presses "Voltar" on the screen titled title and waits for it to close."""
        window = self.display.wait_window(title)
        self.display.tap(window, title, "Voltar")
        self.display.wait_window_gone(title)
