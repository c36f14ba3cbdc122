"""The Login screen against the simulator: a refused password, an accepted one, a server that is down."""

import unittest

from e2e import screenshot_dir, xharness
from xharness import FLOWS, Session

# The refusal banner: white text on red under the form, in the Login window's client area.
ERROR_LINE = (8, 200, 225, 21)
ERROR_RED = "C62828"


class LoginTest(unittest.TestCase):
    def test_a_wrong_password_keeps_the_screen_and_shows_the_red_line_then_the_right_one_enters(self):
        with Session() as s:
            s.click_menu("Login")
            window = s.display.wait_window("Login")
            self.assertEqual(s.display.grab(window).count(ERROR_LINE, ERROR_RED), 0, "no red line before a try")
            s.display.replace_text("admin")
            s.display.key("Return")
            s.display.scan("4321")

            self.assertEqual(s.sim.wait_calls("fsLogin", 1), [["admin", "***"]])
            red = xharness.wait_for(lambda: s.display.grab(window).count(ERROR_LINE, ERROR_RED),
                                    what="the red refusal line")
            self.assertGreater(red, 50)
            s.display.screenshot(screenshot_dir() / "login-refused.png")
            self.assertEqual(s.display.find_window("Login"), [window])

            # The password box was emptied and keeps the focus: the next read is the password again.
            s.display.scan("1234")
            s.display.wait_window_gone("Login")
            s.menu = s.wait_menu()
            self.assertEqual(s.sim.calls("fsLogin"), [["admin", "***"], ["admin", "***"]])
            self.assertEqual(xharness.settle(s.flow_buttons, list(FLOWS)), list(FLOWS))

    def test_a_refused_login_leaves_the_menu_as_it_was(self):
        with Session() as s:
            s.login("conferente", "2222")
            s.start_login("admin", "0000")
            window = s.display.wait_window("Login")
            xharness.wait_for(lambda: s.display.grab(window).count(ERROR_LINE, ERROR_RED), what="the red line")
            s.back("Login")
            s.menu = s.wait_menu()
            self.assertEqual(xharness.settle(s.flow_buttons, ["Transferência"]), ["Transferência"])

    def test_a_server_out_of_reach_is_reported_once_and_the_screen_stays(self):
        with Session(server_url=f"http://127.0.0.1:{xharness.free_port()}") as s:
            s.start_login("admin", "1234")
            # One box: what the screen could not do, the wireless, and why.
            box, text = s.display.wait_message()
            self.assertRegex(text, r"^Não foi possivel buscar usuário\. Verifique Wireless\.\nNão foi possivel conectar com servidor: .+")
            s.display.close_message(box)
            s.display.wait_window("Login")
            self.assertEqual(s.display.find_window(xharness.MESSAGE_TITLE), [], "a single box")
            self.assertEqual(s.display.texts("Login"), ["Usuario:", "Senha:"], "no red line: nothing was refused")


if __name__ == "__main__":
    unittest.main()
