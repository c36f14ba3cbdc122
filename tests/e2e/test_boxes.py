"""No message box takes a scan: a read typed at a scanner's pace (keys 2 ms apart, then Enter) while a box
is open waits for the box, and the screen under it handles the read once the operator has answered; the
operator's own keys still answer the box, and Enter alone never answers "Sim".

Seed pallets: 1 (SSCC 078912340000000019) and 2 (SSCC 078912340000000026, limit 4, 3 boxes) are open;
box 40000014 fills pallet 2.
"""

import unittest

from e2e import screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session

SEARCH = "Criação de Paletes"
ASSEMBLY = "Montar Palete"
FINALIZE = "Finalizar Palete"
PALLET_1 = "078912340000000019"
PALLET_2 = "078912340000000026"


def shown(s, title, text):
    return xharness.wait_for(lambda: text in s.display.texts(title), what=f"{text!r} on {title!r}")


class BoxesTest(unittest.TestCase):
    def test_a_scan_at_a_box_waits_for_it_and_enter_never_answers_yes(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("admin", "1234")
            s.open_flow("Paletização", SEARCH)
            s.display.scan(PALLET_1)
            s.sim.wait_calls("GetPaletBySSCC", 1)
            shown(s, SEARCH, "Ativo")

            # A message box: the next pallet's SSCC, scanned while it is open, waits for it.
            s.display.press(SEARCH, "Imprimir")
            box, text = s.display.wait_message()
            self.assertEqual(text, "Impressao Solicitada.")
            s.display.scan_burst(PALLET_2)
            s.display.wait_steady(box)
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [box], "the read closed the box")
            self.assertEqual(len(s.sim.calls("GetPaletBySSCC")), 1)
            s.display.close_message(box)
            calls = s.sim.wait_calls("GetPaletBySSCC", 2)
            self.assertEqual(calls[1], ["01", PALLET_2, "S", "P"])
            shown(s, SEARCH, "2")

            # A question: its buttons read "Sim" and "Não", and "Não" is what Enter answers.
            s.display.press(SEARCH, "Alterar Palete")
            s.display.wait_window(ASSEMBLY)
            s.display.press(ASSEMBLY, "Finalizar")
            question = s.display.wait_window(FINALIZE)
            s.display.wait_steady(question)
            s.display.screenshot(shots / "question-finalize.png")
            self.assertEqual(sorted(s.display.buttons(FINALIZE)), ["Não", "Sim"])
            # The box that fills the pallet, scanned at the question: kept for the pallet, not an answer.
            s.display.scan_burst("40000014")
            s.display.wait_steady(question)
            self.assertEqual(s.display.find_window(FINALIZE), [question], "the read answered the question")
            self.assertEqual(s.sim.calls("InsereNoPalete"), [])
            s.display.key("Return")
            s.display.wait_window_gone(FINALIZE)
            self.assertEqual(s.sim.wait_calls("InsereNoPalete", 1), [["1", "2", "40000014", "admin"]])
            shown(s, ASSEMBLY, "Etiqueta 40000014: no palete 2.")
            self.assertEqual(s.sim.calls("FechaPalete"), [])

            # Enter alone, again: the pallet stays open. Only "Sim" closes it.
            s.display.press(ASSEMBLY, "Finalizar")
            s.display.wait_window(FINALIZE)
            s.display.key("Return")
            s.display.wait_window_gone(FINALIZE)
            self.assertEqual(s.sim.calls("FechaPalete"), [])
            s.display.press(ASSEMBLY, "Finalizar")
            s.display.wait_window(FINALIZE)
            s.display.press(FINALIZE, "Sim")
            s.display.wait_window_gone(ASSEMBLY)
            self.assertEqual(s.sim.wait_calls("FechaPalete", 1), [["01", "2"]])
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])


if __name__ == "__main__":
    unittest.main()
