"""The end-to-end harness's display on Wayland: a headless weston, as on a handheld whose image runs a
Wayland compositor instead of X.

weston runs its headless backend with the pixman renderer (so it really draws), on a 240x320 output,
with --debug, which lets its screenshooter capture the composited output. Its shell is the desktop shell
without panel, animations or on-screen keyboard: a screen the size of the output sits at 0,0 and a
dialog is centred over its parent. (weston 10's kiosk shell, the likelier choice on a device, leaves no
window with the keyboard focus once a message box closes, so the scanner's next read would go nowhere;
later weston mends that.) A headless weston has no input device, so the module built from westonseat.c
gives it a seat, as the handheld's scanner and touch screen do on the device: keys and taps enter the
compositor there and reach the program as ordinary Wayland events, through weston's focus rules. The
same module tells where weston put each window, its title and which one has the keyboard focus, as an
X server tells xdotool. Nothing in the program is there for the test.
"""

import os
import shutil
import socket
import subprocess
import tempfile
from pathlib import Path

from xharness import DisplayBase, HarnessError, Image, wait_for

SEAT_SOURCE = Path(__file__).resolve().parent / "westonseat.c"

# evdev key codes (linux/input-event-codes.h) of the US layout the compositor's keymap uses.
_ROWS = [("`1234567890-=", 41, 2), ("qwertyuiop[]", None, 16), ("asdfghjkl;'", None, 30), ("zxcvbnm,./", None, 44)]
_SHIFTED = dict(zip('~!@#$%^&*()_+{}:"<>?|', "`1234567890-=[];',./\\"))
KEYS = {"space": 57, "Return": 28, "KP_Enter": 96, "BackSpace": 14, "Tab": 15, "Escape": 1, "Delete": 111,
        "Home": 102, "End": 107, "Up": 103, "Down": 108, "Left": 105, "Right": 106,
        "ctrl": 29, "shift": 42, "alt": 56, "\\": 43}
for _chars, _first_code, _code in _ROWS:
    if _first_code is not None:
        KEYS[_chars[0]] = _first_code
        _chars = _chars[1:]
    for _offset, _char in enumerate(_chars):
        KEYS[_char] = _code + _offset


def _chord(char):
    """The keys that type char: [code] or [shift, code]."""
    if char == " ":
        return [KEYS["space"]]
    if char in KEYS:
        return [KEYS[char]]
    base = _SHIFTED.get(char) or (char.lower() if char.isascii() and char.isupper() else None)
    if base is None:
        raise HarnessError(f"{char!r} cannot be typed on the compositor's US keyboard")
    return [KEYS["shift"], KEYS[base]]


class WestonDisplay(DisplayBase):
    """A headless weston on a private socket, with a seat the harness drives (and the accessibility bus, if asked)."""

    platform = "wayland"
    SOCKET = "wayland-coletor"

    def __init__(self, width=240, height=320, accessibility=False):
        super().__init__(width, height, accessibility)
        self.runtime = None
        self.seat = None

    def _start(self):
        for tool in ("weston", "weston-screenshooter", "cc", "pkg-config", "convert"):
            if not shutil.which(tool):
                raise HarnessError(f"{tool} is missing: scripts/bootstrap wayland installs what this run needs")
        self.runtime = Path(tempfile.mkdtemp(prefix="coletor-weston-"))
        os.chmod(self.runtime, 0o700)
        module = self._build_seat_module()
        config = self.runtime / "weston.ini"
        # A scanner does not repeat keys: nor does this keyboard, whatever a slow machine does to timing.
        # Nor does the handheld show an on-screen keyboard over the screen: no input method.
        config.write_text("[keyboard]\nkeymap_layout=us\nrepeat-rate=0\n[input-method]\npath=\n"
                          "[shell]\npanel-position=none\nlocking=false\nanimation=none\nclose-animation=none\n"
                          "startup-animation=none\nfocus-animation=none\nbackground-color=0xff000000\n",
                          encoding="utf-8")
        seat_socket = self.runtime / "seat.sock"
        env = dict(os.environ, XDG_RUNTIME_DIR=str(self.runtime), COLETOR_SEAT_SOCKET=str(seat_socket))
        # Nothing of the desktop this runs from may leak in: no X, no other compositor, no session bus.
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY", "QT_IM_MODULE"):
            env.pop(name, None)
        self.procs.append(subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--width={self.width}",
             f"--height={self.height}", "--shell=desktop-shell.so", "--debug", f"--socket={self.SOCKET}",
             f"--config={config}", f"--modules={module}", f"--log={self.runtime / 'weston.log'}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.seat = wait_for(lambda: self._connect(seat_socket), what="weston and its seat")
        self._park_pointer()
        # No title bars drawn by Qt itself, as on a handheld's image: the screens have the whole output.
        self.env = dict(env, WAYLAND_DISPLAY=self.SOCKET, QT_WAYLAND_DISABLE_WINDOWDECORATION="1")
        self.env.pop("COLETOR_SEAT_SOCKET")
        self._start_accessibility()

    def _build_seat_module(self):
        module = self.runtime / "westonseat.so"
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "libweston-10", "libweston-desktop-10",
                                "wayland-server"],
                               capture_output=True, text=True)
        if flags.returncode != 0:
            raise HarnessError(f"libweston 10's headers are missing (scripts/bootstrap wayland): {flags.stderr.strip()}")
        built = subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-Wall", "-Wextra", "-Werror", str(SEAT_SOURCE),
                                "-o", str(module), *flags.stdout.split()], capture_output=True, text=True)
        if built.returncode != 0:
            raise HarnessError(f"building the seat module failed:\n{built.stderr}")
        return module

    def _connect(self, path):
        if self.procs[-1].poll() is not None:
            raise HarnessError(f"weston ended at start:\n{self.log()}")
        if not path.exists():
            return None
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as seat:
            try:
                seat.connect(str(path))
            except OSError:
                return None
            # The file keeps the connection open once the socket object is closed here.
            return seat.makefile("rw", encoding="utf-8", newline="\n")

    def log(self):
        """What weston said (its log file), for a failure's message."""
        path = self.runtime / "weston.log" if self.runtime else None
        return path.read_text(errors="replace") if path and path.exists() else ""

    def __exit__(self, *exc):
        if self.seat:
            self.seat.close()
        super().__exit__(*exc)
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)

    # --- the operator's eyes -----------------------------------------------------------------------

    def _windows(self):
        """[(id, (x, y, width, height), focused, title)] of the windows on the output, topmost first."""
        self.seat.write("windows\n")
        self.seat.flush()
        found = []
        while (line := self.seat.readline().rstrip("\n")) != "ok":
            if not line or line.startswith("error"):
                raise HarnessError(f"the seat did not list the windows: {line or 'weston is gone'}")
            window, x, y, width, height, focused, title = (line.split(" ", 6) + [""])[:7]
            found.append((window, (int(x), int(y), int(width), int(height)), focused == "1", title))
        return found

    def find_window(self, title):
        """The windows on screen titled title."""
        return [window for window, _, _, name in self._windows() if name == title]

    def _focused(self):
        return [window for window, _, focused, _ in self._windows() if focused]

    def _place(self, window):
        for found, rect, _, _ in self._windows():
            if found == window:
                return rect
        raise HarnessError(f"window {window} is gone")

    def wait_window(self, title, timeout=15.0):
        """Waits for the window titled title and for the compositor to give it the keyboard focus (the
        shell focuses each new window; on Wayland a client cannot ask for it)."""
        window = wait_for(lambda: self.find_window(title), timeout, f"window {title!r}")[0]
        wait_for(lambda: window in self._focused(), timeout, f"window {title!r} to take the focus")
        return window

    def wait_window_gone(self, title, timeout=15.0):
        closing = self.find_window(title)
        wait_for(lambda: not self.find_window(title), timeout, f"window {title!r} to close")
        self._wait_focus_elsewhere(closing, timeout)

    def _wait_focus_elsewhere(self, closed, timeout=15.0):
        wait_for(lambda: [w for w in self._focused() if w not in closed], timeout, "another window to take the focus")

    def _shoot(self, folder):
        """weston's own capture of its output, as a PNG in folder."""
        before = set(folder.iterdir())
        out = subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, capture_output=True, text=True)
        made = set(folder.iterdir()) - before
        if out.returncode != 0 or len(made) != 1:
            raise HarnessError(f"weston-screenshooter: {out.stderr.strip() or 'no picture'}")
        return made.pop()

    def grab(self, window):
        """The window as weston composited it on the output now."""
        x, y, width, height = self._place(window)
        with tempfile.TemporaryDirectory(dir=self.runtime) as folder:
            png = self._shoot(Path(folder))
            out = subprocess.run(["convert", str(png), "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8",
                                  "ppm:-"], capture_output=True)
        if out.returncode != 0:
            raise HarnessError(f"convert: {out.stderr.decode(errors='replace').strip()}")
        return Image(out.stdout)

    def screenshot(self, path):
        """The whole output, as the operator sees it, into path (PNG)."""
        path = Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory(dir=self.runtime) as folder:
            shutil.move(self._shoot(Path(folder)), path)
        return path

    # --- the operator's hands ----------------------------------------------------------------------

    def _send(self, *events):
        for event in events:
            self.seat.write(event + "\n")
        self.seat.flush()
        for event in events:
            reply = self.seat.readline().strip()
            if reply != "ok":
                raise HarnessError(f"the seat refused {event!r}: {reply or 'weston is gone'}")

    def _press(self, codes):
        """Presses codes in order and releases them in reverse, in one go."""
        self._send(*[f"key {code} 1" for code in codes], *[f"key {code} 0" for code in reversed(codes)])

    def click(self, window, x, y):
        """A tap at x,y of the window."""
        left, top, _, _ = self._place(window)
        self._send(f"move {left + x} {top + y}", "button 1", "button 0")
        self._park_pointer()

    def _park_pointer(self):
        """A handheld shows no pointer: this one waits in the output's corner, off the screens."""
        self._send(f"move {self.width - 1} {self.height - 1}")

    def type(self, text):
        for char in text:
            self._press(_chord(char))

    def key(self, *names):
        """Keys by name, as xdotool spells them: "Return", "ctrl+a"."""
        for name in names:
            parts = name.split("+")
            if any(part not in KEYS for part in parts):
                raise HarnessError(f"no key {name!r} on the compositor's keyboard")
            self._press([KEYS[part] for part in parts])
