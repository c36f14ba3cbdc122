"""Returns against a return document with the scanner: the document it needs, box labels, and a whole
pallet found by one of its boxes.

Seed document 9001 lists boxes 40000021-40000024; 40000021-40000023 sit on closed pallet 4, whose SSCC
is 078912340000000040.
"""

import unittest

from e2e import GREEN, RED, banner_shows, screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session

RETURNS = "Devoluções"
PALLET_4 = "078912340000000040"


def log_shows(s, lines):
    """Waits until the log grid shows exactly these lines."""
    return xharness.settle(lambda: s.display.cells(RETURNS), lines)


class ReturnsTest(unittest.TestCase):
    def test_returns_of_boxes_and_of_a_whole_pallet(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("admin", "1234")
            window = s.open_flow("Devoluções Nota", RETURNS)
            s.display.wait_steady(window)
            s.display.screenshot(shots / "returns-empty.png")

            # Without a document nothing goes to the server: a read says so in the log (a box would take the
            # next read), the pallet search button in a box.
            s.display.press(RETURNS, "Ler ")
            refused = "Documento Devolução Obrigatório!"
            self.assertEqual(log_shows(s, [refused]), [refused])
            banner_shows(s.display, window, RED)
            s.display.wait_steady(window)
            s.display.screenshot(shots / "returns-no-document.png")
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])
            s.display.press(RETURNS, "Pesquisar Pallet Por caixa")
            box, text = s.display.wait_message()
            self.assertEqual(text, "Documento Devolução Obrigatório!")
            s.display.close_message(box)
            self.assertEqual(s.sim.calls("Devolver"), [])

            # The focus waits in the document box; Enter there moves on to the label box.
            s.display.scan("9001")
            s.display.scan("40000024")
            s.sim.wait_calls("Devolver", 1)
            first = "40000024 : OK Devolvido: FILÉ DE PEITO CONGELADO CX 15KG."
            lines = log_shows(s, [refused, first])
            self.assertEqual(lines, [refused, first])
            banner_shows(s.display, window, GREEN)
            s.display.screenshot(shots / "returns-accepted.png")

            # The same label again is sent again; the server says it is back already.
            s.display.scan("40000024")
            s.sim.wait_calls("Devolver", 2)
            again = "40000024 : ERRO Etiqueta 40000024 já foi devolvida."
            self.assertEqual(log_shows(s, [refused, first, again]), [refused, first, again])

            # A box label finds its pallet; the pallet's SSCC in the label box returns every box.
            s.display.press(RETURNS, "Pesquisar Pallet Por caixa")
            xharness.wait_for(lambda: "Localizar Palete por Caixa" in s.display.texts(RETURNS), what="the panel")
            s.display.screenshot(shots / "returns-pallet-search.png")
            s.display.scan("40000021")
            s.sim.wait_calls("GetPaletBySSCC", 1)
            self.assertEqual(s.sim.calls("GetPaletBySSCC"), [["01", "40000021", "S", "I"]])
            entries = xharness.settle(lambda: s.display.entries(RETURNS), ["9001", PALLET_4])
            self.assertEqual(entries, ["9001", PALLET_4], "the panel is closed and the SSCC waits in the label box")
            s.display.screenshot(shots / "returns-pallet-found.png")
            s.display.press(RETURNS, "Ler ")
            s.sim.wait_calls("Devolver", 3)
            whole = f"{PALLET_4} : OK 3 caixa(s) do palete 4 devolvida(s)."
            self.assertEqual(log_shows(s, [refused, first, again, whole]), [refused, first, again, whole])
            s.display.screenshot(shots / "returns-pallet-returned.png")

            # A search code of no label's length is logged and not looked up.
            s.display.press(RETURNS, "Pesquisar Pallet Por caixa")
            xharness.wait_for(lambda: "Localizar Palete por Caixa" in s.display.texts(RETURNS), what="the panel")
            s.display.scan("1234567890123")
            invalid = "Etiqueta invalida: tamanho:13"
            self.assertEqual(log_shows(s, [refused, first, again, whole, invalid]), [refused, first, again, whole, invalid])
            self.assertEqual(len(s.sim.calls("GetPaletBySSCC")), 1)
            s.display.screenshot(shots / "returns-log.png")

            self.assertEqual(s.sim.calls("Devolver"), [
                ["01", "40000024", "admin", "9001"],
                ["01", "40000024", "admin", "9001"],
                ["01", PALLET_4, "admin", "9001"],
            ])
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

            # Each visit starts with an empty log.
            s.back(RETURNS)
            s.menu = s.wait_menu()
            s.open_flow("Devoluções Nota", RETURNS)
            self.assertEqual(xharness.settle(lambda: s.display.cells(RETURNS), []), [])


if __name__ == "__main__":
    unittest.main()
