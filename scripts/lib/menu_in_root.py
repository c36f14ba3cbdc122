"""Starts the installed program inside a Debian root (chroot) on an Xvfb display of this machine and
takes a screenshot of its main menu: the last step of scripts/lib/clean-root-check.

Usage: menu_in_root.py ROOT USER SCREENSHOT

The X socket folder must already be bound into ROOT/tmp/.X11-unix. Fails (exit status 1) when the
program ends or shows no menu, and when the menu is not drawn in Liberation Sans, the font its screens
are laid out for: a font the program maps is the one it draws with.
"""

import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import xharness  # noqa: E402  (needs the path above)

LAYOUT_FONT = "LiberationSans-"


def fonts_mapped(pid):
    """The font files the process has open, by name."""
    names = set()
    for line in Path(f"/proc/{pid}/maps").read_text().splitlines():
        fields = line.split(None, 5)
        if len(fields) == 6 and "/fonts/" in fields[5]:
            names.add(Path(fields[5]).name)
    return sorted(names)


def main(root, user, screenshot):
    home = f"/home/{user}"
    with xharness.Display() as display:
        command = ["chroot", f"--userspec={user}:{user}", root, "/usr/bin/env", "-i", f"HOME={home}",
                   f"DISPLAY={display.env['DISPLAY']}", "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                   "QT_QPA_PLATFORM=xcb", "/usr/bin/coletor"]
        log_path = Path(root) / home.lstrip("/") / "coletor.log"
        with open(log_path, "w") as log:
            program = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
        try:
            def menu_or_exit():
                if program.poll() is not None:
                    raise xharness.HarnessError(f"the program ended with status {program.returncode}")
                return display.find_window(xharness.MENU_TITLE)

            xharness.wait_for(menu_or_exit, timeout=60, what=f"the window {xharness.MENU_TITLE!r}")
            menu = display.wait_window(xharness.MENU_TITLE)
            display.wait_steady(menu)
            display.screenshot(screenshot)
            fonts = fonts_mapped(program.pid)
            print(f"fonts the program draws with: {', '.join(fonts) or 'none'}")
            if not any(name.startswith(LAYOUT_FONT) for name in fonts):
                raise xharness.HarnessError("the menu is not drawn in Liberation Sans")
        except xharness.HarnessError as error:
            print(f"{error}; what the program said:\n{log_path.read_text(errors='replace')}", file=sys.stderr)
            return 1
        finally:
            program.terminate()
            try:
                program.wait(timeout=10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
