"""The keyboard alone, as on a handheld without touch: the menu's digits, a screen's F-keys, Tab, the
arrows, Enter and Escape, through login and a truck's load; a read typed while a list has the focus still
goes to the scan box whole.

Seed load 1002 has no plate; its order 70003 has boxes 30003004-30003005 (item 1005).
"""

import unittest

from e2e import GREEN, banner_shows, screenshot_dir, xharness
from xharness import Session

LOOKUP = "Selecionar Carga"
TRUCKS = "Selecione o Caminhão"
ORDERS = "Selecione o Pedido"
ITEMS = "Itens do Pedido"
# The menu's digits, in its panels' order, then its own buttons.
KEY_EXPEDICAO = "3"
KEY_LOGIN = "7"


def person_key(s, *names):
    """Keys a person presses: a lone digit, an F-key, an arrow, Tab, Enter or Escape. None of them ends
    a scanner's read (no code of printable keys comes just before it)."""
    s.display.key(*names)


class KeysTest(unittest.TestCase):
    def test_login_and_a_load_with_keys_alone(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.display.screenshot(shots / "keys-menu.png")
            person_key(s, KEY_LOGIN)
            window = s.display.wait_window("Login")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "keys-login.png")
            s.display.replace_text("expedicao")
            person_key(s, "Return")
            s.display.type("1111")
            person_key(s, "F1")  # "Entrar"
            s.display.wait_window_gone("Login")
            s.menu = s.wait_menu()

            person_key(s, KEY_EXPEDICAO)
            window = s.display.wait_window(LOOKUP)
            s.display.type("1002")
            person_key(s, "F1")  # "Buscar"

            # The trucks: the list has the focus, the arrow picks the second, F1 takes it.
            window = s.display.wait_window(TRUCKS)
            s.display.wait_steady(window)
            person_key(s, "Down")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "keys-trucks.png")
            person_key(s, "F1")
            window = s.display.wait_window(ORDERS)
            self.assertEqual(s.sim.calls("SetCaminhao"), [["1", "1002", "3002", "QWE7R89", "MARCOS SILVA"]])

            # The orders: the arrow selects the first, Tab takes the focus to the list, Enter opens it.
            xharness.wait_for(lambda: "30,00" in s.display.texts(ORDERS), what="the last order's totals")
            person_key(s, "Down")
            xharness.wait_for(lambda: "54,00" in s.display.texts(ORDERS), what="order 70003's totals")
            person_key(s, "Tab")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "keys-orders.png")
            person_key(s, "Return")
            window = s.display.wait_window(ITEMS)
            s.display.wait_steady(window)

            # A scan, then Tab away from the box and a scan again: both reach the server.
            s.display.scan("30003004")
            s.sim.wait_calls("CarregarEtiqueta_Carga", 1)
            person_key(s, "Tab")
            s.display.scan("30003005")
            s.sim.wait_calls("CarregarEtiqueta_Carga", 2)
            banner_shows(s.display, window, GREEN)
            self.assertEqual([c[3] for c in s.sim.calls("CarregarEtiqueta_Carga")], ["30003004", "30003005"])

            # F3 opens the error panel, F4 ("X Fechar") closes it; F2 the removal view, F5 ("Fechar") leaves it.
            person_key(s, "F3")
            xharness.wait_for(lambda: "Erros Encontrados" in s.display.texts(ITEMS), what="the error panel")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "keys-items-errors.png")
            person_key(s, "F4")
            xharness.wait_for(lambda: "Erros Encontrados" not in s.display.texts(ITEMS), what="the panel closed")
            person_key(s, "F2")
            xharness.wait_for(lambda: "Remover Etiqueta da Carga" in s.display.texts(ITEMS), what="the removal view")
            s.display.scan("30003005")
            s.sim.wait_calls("RemoverEtiqueta_Carga", 1)
            s.display.wait_steady(window)
            s.display.screenshot(shots / "keys-items-removal.png")
            person_key(s, "F5")
            xharness.wait_for(lambda: "Remover Etiqueta da Carga" not in s.display.texts(ITEMS),
                              what="the item grid back")

            # Escape is "Voltar", screen after screen, back to the menu.
            person_key(s, "Escape")
            s.display.wait_window_gone(ITEMS)
            person_key(s, "Escape")
            s.display.wait_window_gone(ORDERS)
            person_key(s, "Escape")
            s.display.wait_window_gone(LOOKUP)
            s.menu = s.wait_menu()


if __name__ == "__main__":
    unittest.main()
