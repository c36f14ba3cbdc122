"""Tunnel entry with the scanner: each box once, a repeated read dropped, and the server's refusals with
their reasons in the log.

Seed: 40000004 has entered the tunnel already; the tunnel refuses 40000016, a damaged box.
"""

import unittest

from e2e import AMBER, GREEN, RED, banner_shows, screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session

TUNNEL = "Entrada no Tunnel"


class TunnelTest(unittest.TestCase):
    def test_entries_a_repeated_read_and_refusals(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("admin", "1234")
            window = s.open_flow("Entrada Tunnel", TUNNEL)
            s.display.wait_steady(window)
            s.display.screenshot(shots / "tunnel-empty.png")

            entered = "40000001 : OK Entrada registrada: FRANGO INTEIRO CONGELADO CX 18KG."
            s.display.scan("40000001")
            s.sim.wait_calls("fsEntradaTunnel", 1)
            self.assertEqual(xharness.settle(lambda: s.display.cells(TUNNEL), [entered]), [entered])
            banner_shows(s.display, window, GREEN)
            s.display.screenshot(shots / "tunnel-accepted.png")

            # Read twice in a row: the second read is dropped, and told under the box (the log holds verdicts only).
            s.display.scan("40000001")
            xharness.wait_for(lambda: "Leitura repetida: 40000001" in s.display.texts(TUNNEL), what="the repeat told")
            banner_shows(s.display, window, AMBER)
            s.display.wait_steady(window)
            s.display.screenshot(shots / "tunnel-repeat.png")
            s.display.scan("40000016")
            s.sim.wait_calls("fsEntradaTunnel", 2)
            banner_shows(s.display, window, RED)
            s.display.screenshot(shots / "tunnel-refused.png")
            s.display.scan("40000004")
            s.sim.wait_calls("fsEntradaTunnel", 3)
            # Read again after another label: sent, and the server says it has entered already.
            s.display.scan("40000001")
            s.sim.wait_calls("fsEntradaTunnel", 4)
            lines = [
                entered,
                "40000016 : ERRO Caixa 40000016 avariada: separe para inspeção.",
                "40000004 : ERRO Etiqueta 40000004 já deu entrada no túnel.",
                "40000001 : ERRO Etiqueta 40000001 já deu entrada no túnel.",
            ]
            self.assertEqual(xharness.settle(lambda: s.display.cells(TUNNEL), lines), lines)
            s.display.screenshot(shots / "tunnel-log.png")
            self.assertEqual([call[1] for call in s.sim.calls("fsEntradaTunnel")],
                             ["40000001", "40000016", "40000004", "40000001"])
            self.assertTrue(all(call[0] == "01" and call[2] == "admin" for call in s.sim.calls("fsEntradaTunnel")))
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])


if __name__ == "__main__":
    unittest.main()
