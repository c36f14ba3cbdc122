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
