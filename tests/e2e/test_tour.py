"""A walk through every flow on the display E2E_SCREEN gives (the handheld's 240x320 or a larger one): each
window fills the screen, a message box stays on it, and a screenshot of each is kept to be looked at.

Seed: load 1005 has a plate and order 10050001 (box 80001011); pallet 2's SSCC is 078912340000000026;
return document 9001 lists box 40000024; transfer 7001 is open.
"""

import unittest

from e2e import screenshot_dir, xharness
from xharness import MENU_TITLE, MESSAGE_TITLE, Session


class TourTest(unittest.TestCase):
    def fills_the_screen(self, s, title):
        """Waits for the window titled title, painted; checks that it covers the whole display."""
        window = s.display.wait_window(title)
        s.display.wait_steady(window)
        shot = s.display.grab(window)
        self.assertEqual((shot.width, shot.height), (s.display.width, s.display.height), title)
        return window

    def test_every_flow_fills_the_screen(self):
        shots = screenshot_dir()
        size = f"{xharness.screen_size()[0]}x{xharness.screen_size()[1]}"

        def shot(name):
            s.display.screenshot(shots / f"{name}-{size}.png")

        def verdict_logged(title, window, method, name):
            """The server got the read and its verdict is the log's one line: shot, then back to the menu."""
            s.sim.wait_calls(method, 1)
            xharness.wait_for(lambda: len(s.display.cells(title)) == 1, what=f"the verdict in {title}'s log")
            s.display.wait_steady(window)
            shot(name)
            s.back(title)

        with Session(branch="01") as s:
            self.fills_the_screen(s, MENU_TITLE)
            shot("menu")
            s.click_menu("Login")
            self.fills_the_screen(s, "Login")
            s.display.replace_text("admin")
            s.display.key("Return")
            s.display.scan("errada")
            xharness.wait_for(lambda: "Usuário ou Senha Invalida!" in s.display.texts("Login"), what="the refusal")
            s.display.wait_steady(s.display.wait_window("Login"))
            shot("login-refused")
            s.display.scan("1234")
            s.display.wait_window_gone("Login")
            s.menu = s.wait_menu()
            shot("menu-logged-in")

            s.open_flow("Expedição", "Selecionar Carga")
            self.fills_the_screen(s, "Selecionar Carga")
            shot("load-lookup")
            s.display.scan("1005")
            self.fills_the_screen(s, "Selecione o Pedido")
            shot("orders")
            s.display.scan("10050001")
            window = self.fills_the_screen(s, "Itens do Pedido")
            s.display.scan("80001011")
            s.sim.wait_calls("CarregarEtiqueta_Carga", 1)
            xharness.wait_for(lambda: any(t.startswith("Etiqueta 80001011") for t in s.display.texts("Itens do Pedido")),
                              what="the read's outcome")
            s.display.wait_steady(window)
            shot("items")
            for title in ("Itens do Pedido", "Selecione o Pedido", "Selecionar Carga"):
                s.back(title)

            s.menu = s.wait_menu()
            s.open_flow("Paletização", "Criação de Paletes")
            window = self.fills_the_screen(s, "Criação de Paletes")
            s.display.scan("078912340000000026")
            xharness.wait_for(lambda: "Ativo" in s.display.texts("Criação de Paletes"), what="pallet 2 found")
            s.display.wait_steady(window)
            shot("pallet-search")
            s.back("Criação de Paletes")

            s.menu = s.wait_menu()
            s.open_flow("Devoluções Nota", "Devoluções")
            window = self.fills_the_screen(s, "Devoluções")
            s.display.press("Devoluções", "Pesquisar Pallet Por caixa")
            box, text = s.display.wait_message()
            self.assertEqual(text, "Documento Devolução Obrigatório!")
            shot_of_box = s.display.grab(box)
            self.assertLessEqual(shot_of_box.width, s.display.width)
            self.assertLessEqual(shot_of_box.height, s.display.height)
            shot("message-box")
            s.display.close_message(box)
            s.display.scan("9001")
            s.display.scan("40000024")
            verdict_logged("Devoluções", window, "Devolver", "returns")

            s.menu = s.wait_menu()
            s.open_flow("Entrada Tunnel", "Entrada no Tunnel")
            window = self.fills_the_screen(s, "Entrada no Tunnel")
            s.display.scan("40000001")
            verdict_logged("Entrada no Tunnel", window, "fsEntradaTunnel", "tunnel")

            s.menu = s.wait_menu()
            s.open_flow("Transferência", "Selecionar Transferência")
            self.fills_the_screen(s, "Selecionar Transferência")
            s.display.scan("7001")
            window = self.fills_the_screen(s, "Transferência")
            shot("transfer")
            s.back("Transferência")
            s.back("Selecionar Transferência")

            s.menu = s.wait_menu()
            s.click_menu("Configurações")
            self.fills_the_screen(s, "Configurações")
            shot("settings")
            s.back("Configurações")
            s.menu = s.wait_menu()
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])


if __name__ == "__main__":
    unittest.main()
