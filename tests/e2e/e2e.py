"""What every end-to-end test file shares: the harness on the import path and a screenshot folder."""

import os
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts" / "lib"))

import xharness  # noqa: E402  (needs the path above)


def screenshot_dir():
    """Where screenshots go: E2E_SCREENSHOTS (ctest sets it) or a fresh temporary folder."""
    folder = Path(os.environ.get("E2E_SCREENSHOTS") or tempfile.mkdtemp(prefix="coletor-e2e-"))
    folder.mkdir(parents=True, exist_ok=True)
    return folder


# The banner that tells a read's outcome: green when accepted, red when refused or failed, amber for a read
# to check (a repeat, a resend).
GREEN, RED, AMBER = "1E7B34", "C62828", "A65A00"


def banner_shows(display, window, colour, least=1000):
    """Waits until the window shows a banner of that colour: at least `least` pixels of it (a one-line
    banner has several thousand)."""

    def shown():
        shot = display.grab(window)
        return shot.count((0, 0, shot.width, shot.height), colour) >= least

    return xharness.wait_for(shown, what=f"a banner of #{colour}")
