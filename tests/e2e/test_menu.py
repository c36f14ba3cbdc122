"""The main menu: what a fresh start offers, and which flows each operator sees after logging in."""

import unittest

from e2e import xharness
from xharness import FLOWS, MENU_TITLE, Session


class MenuTest(unittest.TestCase):
    def test_fresh_start_offers_only_sair_login_and_settings(self):
        with Session() as s:
            self.assertEqual(s.flow_buttons(), [])
            # The bottom "Login" is the same action as the top one.
            self.assertEqual(sorted(s.display.buttons(MENU_TITLE)), ["Configurações", "Login", "Login", "Sair"])
            self.assertEqual(s.sim.requests(), [], "nothing is asked of the server before a login")
            # A button the menu does not show is reported by its caption, with what the operator sees.
            with self.assertRaisesRegex(xharness.HarnessError, r"no button 'Expedição' on 'Expedição de Cargas'; "
                                                               r"the operator sees \['Configurações', 'Login', 'Login', 'Sair'\]"):
                s.display.tap(s.menu, MENU_TITLE, "Expedição", timeout=1)

            s.click_menu("Sair")
            self.assertEqual(s.client.wait_exit(), 0)

    def test_each_operator_sees_the_flows_of_their_permissions(self):
        # One client for all: a login replaces the previous operator's permissions, it does not add to them.
        table = [
            ("admin", "1234", list(FLOWS)),
            ("expedicao", "1111", ["Expedição", "Devoluções Nota"]),
            ("conferente", "2222", ["Transferência"]),
            ("ana maria", "3333", list(FLOWS)),
            ("expedicao", "1111", ["Expedição", "Devoluções Nota"]),
        ]
        with Session() as s:
            for user, password, expected in table:
                with self.subTest(user=user):
                    s.login(user, password)
                    self.assertEqual(xharness.settle(s.flow_buttons, expected), expected)
            self.assertEqual([params[0] for params in s.sim.calls("fsLogin")], [row[0] for row in table])


if __name__ == "__main__":
    unittest.main()
