"""Finding an order among a thousand by typing its number, and the progress of the order and of the load on
the items screen, on the handheld's screen and on a larger one.

Load 1004 has 1,000 orders (10040001-10041000) of 10 lines of 30 kg each; box 60507011 is the first box of
the first line of order 10040507, 10 kg. Nothing on the order screen is read or pressed through the
accessibility bus: walking its thousand lines takes minutes.
"""

import functools
import unittest

from e2e import screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session

ORDERS = "Selecione o Pedido"
ITEMS = "Itens do Pedido"
# The handheld's screen, and a larger one.
SIZES = ((240, 320), (480, 800))


def progress(s):
    """The progress lines of the items screen, each title with its figures. The item panel has titles of
    the same names above them: the progress lines are the last."""
    texts = s.display.texts(ITEMS)
    found = []
    for title in ("Pedido:", "Carga:"):
        at = [i for i, t in enumerate(texts) if t == title]
        found += [title] + (texts[at[-1] + 1:at[-1] + 3] if at else [])
    return found


class ProgressTest(unittest.TestCase):
    def test_order_found_by_typing_and_the_progress(self):
        """The order whose number is typed is selected before Enter (the screenshot shows it), and Enter opens
        it; its items screen shows what is loaded of the order and of the load, and a read moves both."""
        shots = screenshot_dir()
        for width, height in SIZES:
            size = f"{width}x{height}"
            with self.subTest(size=size), \
                    Session(branch="01", display=functools.partial(xharness.Display, width, height)) as s:
                s.login("expedicao", "1111")
                s.open_flow("Expedição", "Selecionar Carga")
                s.display.scan("1004")
                window = s.display.wait_window(ORDERS)
                s.display.type("10040507")
                s.display.wait_steady(window)
                s.display.screenshot(shots / f"orders-typed-{size}.png")
                s.display.key("Return")
                window = s.display.wait_window(ITEMS)
                xharness.wait_for(lambda: "10040507" in s.display.texts(ITEMS), what="the order typed opened")
                before = ["Pedido:", "0 de 300", "0 vol.", "Carga:", "0 de 300.000", "0 vol."]
                self.assertEqual(xharness.settle(lambda: progress(s), before), before)

                s.display.scan("60507011")
                s.sim.wait_calls("CarregarEtiqueta_Carga", 1)
                after = ["Pedido:", "10 de 300", "1 vol.", "Carga:", "10 de 300.000", "1 vol."]
                self.assertEqual(xharness.settle(lambda: progress(s), after), after)
                self.assertEqual(s.sim.calls("CarregarEtiqueta_Carga"),
                                 [["1", "1004", "10040507", "60507011", "expedicao"]])
                s.display.wait_steady(window)
                s.display.screenshot(shots / f"items-progress-{size}.png")
                self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])


if __name__ == "__main__":
    unittest.main()
