"""The "Configurações" screen: what it saves, what "Voltar" throws away, and who uses the saved values."""

import unittest

from e2e import screenshot_dir, xharness
from xharness import MENU_TITLE, Session

QUESTION = "Substituir Arquivo"


class SettingsTest(unittest.TestCase):
    def fill(self, s, branch, user):
        """Opens the settings screen and types branch and user over what is there; returns the window."""
        s.click_menu("Configurações")
        window = s.display.wait_window("Configurações")
        # The server address has the focus; branch and user follow it.
        s.display.key("Tab")
        s.display.replace_text(branch)
        s.display.key("Tab")
        s.display.replace_text(user)
        return window

    def test_saved_branch_and_user_are_written_and_used_by_login_and_lookups(self):
        with Session(branch="01", user="") as s:
            before = s.client.read_config()
            self.fill(s, "05", "admin")
            s.back("Configurações")
            self.assertEqual(s.client.read_config(), before, "Voltar keeps the old settings")

            window = self.fill(s, "02", "conferente")
            s.display.screenshot(screenshot_dir() / "settings-filled.png")
            s.display.tap(window, "Configurações", "Salvar Config")
            s.display.wait_window_gone("Configurações")
            s.menu = s.wait_menu()
            self.assertEqual(s.client.read_config(),
                             {"URLServer": s.sim.url, "Filial": "02", "Usuario": "conferente"})

            # The login screen comes filled with the saved user: only the password is typed.
            s.login(None, "2222")
            self.assertEqual(s.sim.calls("fsLogin"), [["conferente", "***"]])

            # Lookups carry the saved branch.
            s.open_flow("Transferência", "Selecionar Transferência")
            s.display.scan("7002")
            s.display.wait_window("Transferência")
            self.assertEqual(s.sim.calls("BuscarTransferencia"), [["02", "7002", "conferente"]])

    def test_a_settings_file_too_large_to_read_is_replaced_after_a_question(self):
        shots = screenshot_dir()
        with Session(branch="01", user="") as s:
            s.client.kill()
            s.client.config_path.write_text("[Brasquel]\nURLServer=http://antigo\n;" + "x" * (1 << 20) + "\n",
                                            encoding="utf-8")
            s.client.start()
            s.menu = s.wait_menu()
            self.assertIn("Servidor: ? (veja Configurações)", s.display.texts(MENU_TITLE))

            window = s.open_flow("Configurações", "Configurações")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "settings-unreadable.png")
            s.display.replace_text(s.sim.url)
            s.display.key("Tab")
            s.display.replace_text("02")
            s.display.tap(window, "Configurações", "Salvar Config")
            box = s.display.wait_window(QUESTION)
            s.display.wait_steady(box)
            text = "\n".join(xharness.wait_for(lambda: s.display.texts(QUESTION), what="the question's text"))
            self.assertIn("mais que o limite", text)
            self.assertIn("Substituir o arquivo por um novo", text)
            s.display.screenshot(shots / "settings-replace-question.png")
            yes = next(b for b in s.display.buttons(QUESTION) if b in ("Sim", "Yes"))
            s.display.press(QUESTION, yes)
            s.display.wait_window_gone("Configurações")
            s.menu = s.wait_menu()
            self.assertEqual(s.client.read_config(), {"URLServer": s.sim.url, "Filial": "02", "Usuario": ""})
            self.assertIn("Servidor: " + s.sim.url, s.display.texts(MENU_TITLE))


if __name__ == "__main__":
    unittest.main()
