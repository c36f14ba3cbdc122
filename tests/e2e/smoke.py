"""The end-to-end smoke: the program starts, an operator logs in, validates a few labels of a transfer and
opens "Leituras Pendentes". Run by hand: `python3 tests/e2e/smoke.py` on Xvfb, `--wayland` on a headless
weston (scripts/wayland does that). Screenshots go to E2E_SCREENSHOTS or a fresh temporary folder, printed
at the end.

Seed transfer 7001 holds labels 500001-500005, the first two already validated.
"""

import sys
import unittest

from e2e import screenshot_dir, xharness
from xharness import MENU_TITLE, MESSAGE_TITLE, Session

DISPLAY = xharness.Display
SHOTS = None
LABELS = ["500003", "500004", "500005"]


def counter(s, caption):
    texts = s.display.texts("Transferência")
    return texts[texts.index(caption) + 1] if caption in texts[:-1] else None


class SmokeTest(unittest.TestCase):
    def test_start_login_transfer_and_pending_reads(self):
        with Session(branch="01", display=DISPLAY) as s:
            s.display.screenshot(SHOTS / "01-menu.png")
            s.login("conferente", "2222")
            self.assertEqual(s.flow_buttons(), ["Transferência"])
            s.display.screenshot(SHOTS / "02-menu-logged-in.png")

            s.open_flow("Transferência", "Selecionar Transferência")
            s.display.scan("7001")
            s.display.wait_window("Transferência")
            self.assertEqual(counter(s, "Qtd Verificada:"), "2")
            for count, label in enumerate(LABELS[:-1], start=3):
                s.display.scan(label)
                self.assertEqual(xharness.settle(lambda: counter(s, "Qtd Verificada:"), str(count)), str(count))
            s.display.screenshot(SHOTS / "03-transfer.png")

            s.display.scan(LABELS[-1])
            # The last label completes the transfer: told on the status line, where no scan can answer it.
            done = f"Etiqueta {LABELS[-1]}: validada. Validado com Sucesso!"
            xharness.wait_for(lambda: done in s.display.texts("Transferência"), what=f"{done!r} on the status line")
            s.display.screenshot(SHOTS / "04-transfer-validated.png")
            self.assertEqual([params[1] for params in s.sim.calls("SetEtqTransferida")], LABELS)
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

            s.back("Transferência")
            s.back("Selecionar Transferência")
            s.display.wait_window(MENU_TITLE)
            s.click_menu("Leituras Pendentes")
            s.display.wait_window("Leituras Pendentes")
            self.assertEqual(xharness.settle(lambda: s.display.texts("Leituras Pendentes")[:1],
                                             ["Nenhuma leitura aguardando resposta"]),
                             ["Nenhuma leitura aguardando resposta"])
            shown = xharness.settle(lambda: [c for c in s.display.cells("Leituras Pendentes") if c in LABELS], LABELS)
            self.assertEqual(sorted(shown), LABELS, "each read listed once")
            s.display.screenshot(SHOTS / "05-pending-reads.png")
            s.back("Leituras Pendentes")


if __name__ == "__main__":
    if "--wayland" in sys.argv:
        sys.argv.remove("--wayland")
        import wlharness

        DISPLAY = wlharness.WestonDisplay
    SHOTS = screenshot_dir()
    try:
        unittest.main()
    finally:
        print(f"screenshots: {SHOTS}", file=sys.stderr)
