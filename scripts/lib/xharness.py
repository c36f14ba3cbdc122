"""Drives the real client in a real X window, as an operator with a scanner would.

Used by the end-to-end tests and by the demo's scripted tour: an Xvfb display with a small window
manager, the warehouse simulator on a free loopback port, and the client with a private home folder
whose configuration points at the simulator. Keys are typed with xdotool the way the scanner types
them: the code, then Enter.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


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


class Display:
    """An Xvfb server on a display number it picks itself, with openbox for focus handling."""

    def __init__(self, width=240, height=320):
        self.width, self.height = width, height
        self.procs = []
        self.env = None

    def __enter__(self):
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
        self.env.pop("WAYLAND_DISPLAY", None)
        subprocess.run(["setxkbmap", "us"], env=self.env, check=False)
        wm_home = tempfile.mkdtemp(prefix="coletor-wm-")
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=dict(self.env, HOME=wm_home),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(self._wm_ready, what="the window manager")
        return self

    def _wm_ready(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True)
        return "window id" in out.stdout

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()

    # --- the operator's hands --------------------------------------------------------------------

    def xdotool(self, *args, check=True):
        out = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True)
        if check and out.returncode != 0:
            raise HarnessError(f"xdotool {' '.join(map(str, args))}: {out.stderr.strip()}")
        return out.stdout.strip()

    def find_window(self, title):
        """Visible windows whose title matches title exactly."""
        # xdotool matches bytes: let any non-ASCII character match its encoded bytes.
        pattern = "".join(re.escape(ch) if ord(ch) < 128 else ".{1,4}" for ch in title)
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{pattern}$", check=False)
        return [w for w in out.split() if w]

    def wait_window(self, title, timeout=15.0):
        window = wait_for(lambda: self.find_window(title), timeout, f"window {title!r}")[0]
        self.xdotool("windowactivate", "--sync", window, check=False)
        wait_for(lambda: self.xdotool("getactivewindow", check=False) == window, timeout,
                 f"window {title!r} to take the focus")
        return window

    def wait_window_gone(self, title, timeout=15.0):
        wait_for(lambda: not self.find_window(title), timeout, f"window {title!r} to close")

    def click(self, window, x, y):
        """Clicks at x,y inside the window's client area."""
        self.xdotool("mousemove", "--window", window, x, y, "click", "1")

    def type(self, text):
        if text:
            self.xdotool("type", "--delay", "15", "--", text)

    def key(self, *names):
        self.xdotool("key", "--delay", "30", *names)

    def scan(self, code):
        """What the scanner does: the code, then Enter."""
        self.type(code)
        self.key("Return")

    def pixel(self, window, x, y):
        """The colour at x,y of the window's client area, as "RRGGBB"."""
        with tempfile.NamedTemporaryFile(suffix=".png") as shot:
            subprocess.run(["import", "-window", str(window), shot.name], env=self.env, check=True,
                           capture_output=True)
            out = subprocess.run(["convert", shot.name, "-format", f"%[hex:p{{{x},{y}}}]", "info:"],
                                 capture_output=True, text=True, check=True)
        return out.stdout.strip()[:6].upper()

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True,
                       capture_output=True)
        return path


class Simulator:
    """coletor-sim on a free loopback port; every request it received is read back from its log."""

    def __init__(self, binary=None, data=None):
        self.binary = Path(binary or ROOT / "build/bin/coletor-sim")
        self.data = data
        self.proc = None
        self.port = None
        self.log = tempfile.NamedTemporaryFile(prefix="coletor-sim-", suffix=".log", delete=False)

    def __enter__(self):
        args = [str(self.binary), "--port", "0"]
        if self.data:
            args += ["--data", str(self.data)]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.proc.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)", line)
        if not match:
            raise HarnessError(f"simulator did not start: {line!r}")
        self.port = int(match.group(1))
        return self

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=5)
        self.log.close()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def requests(self):
        """[(method, [params...], status)] in arrival order."""
        found = []
        for line in Path(self.log.name).read_text(encoding="utf-8", errors="replace").splitlines():
            match = re.match(r"^GET (\S+) (\[.*\]) (\d+)$", line)
            if match:
                found.append((match.group(1), json.loads(match.group(2)), int(match.group(3))))
        return found

    def calls(self, method):
        return [params for name, params, _ in self.requests() if name == method]


class Client:
    """The real coletor binary with a private home folder configured for the simulator."""

    def __init__(self, display, server_url, branch="01", user="", binary=None):
        self.display = display
        self.binary = Path(binary or ROOT / "build/bin/coletor")
        self.home = Path(tempfile.mkdtemp(prefix="coletor-home-"))
        self.write_config(server_url, branch, user)
        self.proc = None

    @property
    def config_path(self):
        return self.home / "Documents" / "Tervalo" / "config.ini"

    def write_config(self, server_url, branch, user):
        self.config_path.parent.mkdir(parents=True, exist_ok=True)
        self.config_path.write_text(f"[Brasquel]\nURLServer={server_url}\nFilial={branch}\nUsuario={user}\n",
                                    encoding="utf-8")

    def __enter__(self):
        env = dict(self.display.env, HOME=str(self.home), XDG_CONFIG_HOME=str(self.home / ".config"),
                   QT_QPA_PLATFORM="xcb", LC_ALL="pt_BR.UTF-8", LANG="pt_BR.UTF-8")
        env.pop("XDG_DOCUMENTS_DIR", None)
        self.log = open(self.home / "client.log", "w")
        self.proc = subprocess.Popen([str(self.binary)], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def wait_exit(self, timeout=10.0):
        return self.proc.wait(timeout=timeout)


# Where the main menu's controls are, in its client area.
MENU = {
    "Sair": (32, 13), "Login": (100, 13), "Configurações": (179, 13),
    "Entrada Tunnel": (7 + 52, 86 + 41), "Paletização": (7 + 52, 86 + 78), "Expedição": (7 + 52, 86 + 115),
    "Devoluções Nota": (119 + 52, 86 + 41), "Transferência": (119 + 52, 86 + 78),
}
# The top bar of every secondary screen: "Voltar" at the left; the screen's own button at the right.
VOLTAR = (38, 13)
TOPO_DIREITA = (240 - 48, 13)
