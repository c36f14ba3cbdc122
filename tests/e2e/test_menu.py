"""The main menu: what a fresh start offers, which flows each operator sees after logging in, and what its
foot tells: the operator, the reads waiting and whether the server answers."""

import functools
import re
import unittest

from e2e import screenshot_dir, xharness
from xharness import FLOWS, MENU_TITLE, Session

# The handheld's screen, and a larger one.
SIZES = ((240, 320), (480, 800))


def foot(s):
    """What the menu's foot says: the operator, the reads waiting, and the server's strip (when it says
    anything)."""
    texts = s.display.texts(MENU_TITLE)
    said = {}
    for title in ("Operador:", "Aguardando:"):
        if title in texts and texts.index(title) + 1 < len(texts):
            said[title] = texts[texts.index(title) + 1]
    said["servidor"] = next((t for t in texts if re.match(r"^(Servidor respondeu|Sem conexão|O servidor)", t)), "")
    return said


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

    def test_the_foot_tells_who_and_how(self):
        """Logged out, logged in, and through a network drop with two reads kept: the foot follows, and
        comes back once the reads have gone out."""
        shots = screenshot_dir()
        answered = r"^Servidor respondeu às \d\d:\d\d$"
        for width, height in SIZES:
            with self.subTest(size=f"{width}x{height}"), \
                    Session(branch="01", display=functools.partial(xharness.Display, width, height)) as s:
                size = f"{width}x{height}"
                self.assertEqual(foot(s), {"Operador:": "nenhum", "Aguardando:": "nenhuma", "servidor": ""})
                s.display.screenshot(shots / f"menu-logged-out-{size}.png")

                s.login("expedicao", "1111")
                said = xharness.wait_for(lambda: (lambda f: f["Operador:"] == "expedicao" and f)(foot(s)),
                                         what="the operator on the menu")
                self.assertRegex(said["servidor"], answered)
                s.display.wait_steady(s.menu)
                s.display.screenshot(shots / f"menu-logged-in-{size}.png")

                # Two reads on load 1005 while the network is down, then back to the menu.
                s.open_flow("Expedição", "Selecionar Carga")
                s.display.scan("1005")
                s.display.wait_window("Selecione o Pedido")
                s.display.scan("10050001")
                s.display.wait_window("Itens do Pedido")
                s.sim.drop_network(15000)
                for label in ("80001011", "80001012"):
                    s.display.scan(label)
                for title in ("Itens do Pedido", "Selecione o Pedido", "Selecionar Carga"):
                    s.back(title)
                s.menu = s.wait_menu()
                down = xharness.wait_for(
                    lambda: (lambda f: f["Aguardando:"] == "2 leituras" and f["servidor"].startswith("Sem conexão")
                             and f)(foot(s)), what="the drop on the menu")
                self.assertRegex(down["servidor"], r"^Sem conexão com o servidor às \d\d:\d\d$")
                self.assertEqual(down["Operador:"], "expedicao")
                s.display.wait_steady(s.menu)
                s.display.screenshot(shots / f"menu-network-down-{size}.png")

                back = xharness.wait_for(
                    lambda: (lambda f: f["Aguardando:"] == "nenhuma" and re.match(answered, f["servidor"]) and f)(
                        foot(s)), timeout=40, what="the reads sent once the network is back")
                self.assertEqual(back["Operador:"], "expedicao")
                self.assertEqual(sorted(c[3] for c in s.sim.calls("CarregarEtiqueta_Carga")),
                                 ["80001011", "80001012"])


if __name__ == "__main__":
    unittest.main()
