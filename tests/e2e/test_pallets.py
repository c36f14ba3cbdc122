"""Palletizing with the scanner against the simulator: finding, assembling until full, removing, printing,
closing, reopening, and a new pallet for an item.

Seed pallets: 2 is open, item 1002, limit 4, holding 3 boxes (40000014 fills it); 4 is closed. Item 1005
has no open pallet; its loose boxes are 40000031 and 40000032.
"""

import unittest

from e2e import AMBER, GREEN, RED, banner_shows, screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session

SEARCH = "Criação de Paletes"
ASSEMBLY = "Montar Palete"


def shown(s, title, text):
    """Waits until the screen titled title shows a label with exactly that text."""
    return xharness.wait_for(lambda: text in s.display.texts(title), what=f"{text!r} on {title!r}")


def answer_yes(s, caption, expected):
    """Answers "Sim" to the question box titled caption, with a tap: Enter would answer "Não"."""
    box = s.display.wait_window(caption)
    s.display.wait_steady(box)
    texts = xharness.wait_for(lambda: s.display.texts(caption), what=f"the text of {caption!r}")
    assert expected in texts, texts
    s.display.press(caption, "Sim")
    s.display.wait_window_gone(caption)


def answer_message(s, expected):
    box, text = s.display.wait_message()
    assert text == expected, text
    s.display.close_message(box)


class PalletsTest(unittest.TestCase):
    def test_find_fill_remove_print_close_and_reopen(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("admin", "1234")
            s.open_flow("Paletização", SEARCH)

            # By the pallet's SSCC (read twice: the repeat is told, not looked up again), and by a box on it.
            s.display.scan("078912340000000026")
            s.sim.wait_calls("GetPaletBySSCC", 1)
            shown(s, SEARCH, "Ativo")
            s.display.scan("078912340000000026")
            shown(s, SEARCH, "Leitura repetida: 078912340000000026")
            banner_shows(s.display, s.display.wait_window(SEARCH), AMBER)
            s.display.screenshot(shots / "pallet-search.png")
            s.display.press(SEARCH, "Caixa", role="radio button")
            xharness.wait_for(lambda: self.checked(s, "Caixa"), what="Caixa chosen")
            s.display.scan("40000001")
            s.sim.wait_calls("GetPaletBySSCC", 2)
            self.assertEqual(s.sim.calls("GetPaletBySSCC"),
                             [["01", "078912340000000026", "S", "P"], ["01", "40000001", "S", "I"]])

            # Assembly of pallet 2: one box fills it.
            s.display.press(SEARCH, "Palete", role="radio button")
            xharness.wait_for(lambda: self.checked(s, "Palete"), what="Palete chosen")
            s.display.scan("078912340000000026")
            s.sim.wait_calls("GetPaletBySSCC", 3)
            s.display.press(SEARCH, "Alterar Palete")
            assembly = s.display.wait_window(ASSEMBLY)
            s.display.scan("40000014")
            s.sim.wait_calls("InsereNoPalete", 1)
            shown(s, ASSEMBLY, "4")
            banner_shows(s.display, assembly, GREEN)
            s.display.screenshot(shots / "pallet-accepted.png")
            # Full: the scan box still takes reads, and the handheld refuses each with its reason.
            s.display.scan("40000099")
            shown(s, ASSEMBLY, "Palete cheio")
            banner_shows(s.display, assembly, RED)
            self.assertEqual(self.scan_box(s)[0], "", "the read is taken, not left in the box")
            s.display.screenshot(shots / "pallet-full.png")
            self.assertEqual(len(s.sim.calls("InsereNoPalete")), 1, "a full pallet sends nothing")

            # Taking a box off makes room: the next box goes.
            s.display.press(ASSEMBLY, "Remover Etiqueta")
            shown(s, ASSEMBLY, "Remover Etiqueta do Palete")
            s.display.scan("40000014")
            s.sim.wait_calls("RetiraDoPalete_SemCarga", 1)
            shown(s, ASSEMBLY, "3")
            s.display.screenshot(shots / "pallet-remove.png")
            s.display.press(ASSEMBLY, "Fechar")
            xharness.wait_for(lambda: "Remover Etiqueta do Palete" not in s.display.texts(ASSEMBLY),
                              what="the scan box back")
            s.display.scan("40000014")
            s.sim.wait_calls("InsereNoPalete", 2)
            shown(s, ASSEMBLY, "4")

            s.display.press(ASSEMBLY, "Imprimir")
            answer_message(s, "Impressao Solicitada.")
            s.display.press(ASSEMBLY, "Finalizar")
            answer_yes(s, "Finalizar Palete", "Deseja Finalizar o Palete Selecionado?")
            s.display.wait_window_gone(ASSEMBLY)
            shown(s, SEARCH, "Finalizado")

            # Reopening the closed pallet.
            s.display.press(SEARCH, "Reabre Palete")
            answer_yes(s, "Reabrir Palete", "Deseja Reabrir o Palete Selecionado?")
            s.sim.wait_calls("ReabrePalete", 1)
            shown(s, SEARCH, "Ativo")
            self.assertEqual(s.sim.calls("ImprimirPalete"), [["2"]])
            self.assertEqual(s.sim.calls("FechaPalete"), [["01", "2"]])
            self.assertEqual(s.sim.calls("ReabrePalete"), [["01", "2", "admin"]])
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

    def test_a_new_pallet_for_an_item_goes_through_the_tare(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("admin", "1234")
            s.open_flow("Paletização", SEARCH)
            s.display.press(SEARCH, "Novo Palete")
            s.display.wait_window("FormNovoPalete")
            s.display.scan("1005")
            shown(s, "FormNovoPalete", "ASA DE FRANGO CONGELADA CX 12KG")
            s.display.screenshot(shots / "pallet-new.png")
            s.display.press("FormNovoPalete", "Abrir Novo Palete")

            s.display.wait_window("Informe a tara do palete")
            s.display.type("12,5")
            s.display.screenshot(shots / "pallet-tare.png")
            s.display.press("Informe a tara do palete", "Gravar")
            s.display.wait_window(ASSEMBLY)
            tare = s.sim.calls("SalvarTara")
            self.assertEqual(len(tare), 1)
            self.assertEqual(tare[0][2], "12.5")
            shown(s, ASSEMBLY, "12,50")

            s.display.scan("40000031")
            s.sim.wait_calls("InsereNoPalete", 1)
            shown(s, ASSEMBLY, "1")
            s.display.screenshot(shots / "pallet-new-assembly.png")

    @staticmethod
    def checked(s, caption):
        return s.display.checked(SEARCH, caption)

    @staticmethod
    def scan_box(s):
        return s.display.entries(ASSEMBLY)


if __name__ == "__main__":
    unittest.main()
