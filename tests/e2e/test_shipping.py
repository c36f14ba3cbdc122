"""Loading a truck with the scanner against the simulator: the load lookup, the truck of a load without a
plate, an order chosen with the arrow keys or by its number, accepted, refused and repeated labels, a pallet
SSCC of several boxes, and a removal.

Seed load 1002 has no plate; its order 70003 has boxes 30003001-30003003 (item 1004, all three on closed
pallet 3, SSCC 078912340000000033) and 30003004-30003005 (item 1005). Box 30001002 belongs to order 70001.
Load 1004 is the large one: 1,000 orders of 10 items; box 61000011 is the first line of its last order.
"""

import unittest

from e2e import screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session

LOOKUP = "Selecionar Carga"
TRUCKS = "Selecione o Caminhão"
ORDERS = "Selecione o Pedido"
ITEMS = "Itens do Pedido"
# A read dropped as a repeat is told in this colour.
AMBER = "8C4A00"
# The second truck of the truck grid (under its header).
SECOND_TRUCK = (60, 74)


def status(s):
    """The outcome line of the last label on the items screen."""
    return [t for t in s.display.texts(ITEMS) if t.startswith("Etiqueta ")]


def assert_status(test, s, line):
    """The outcome line comes to read line, alone; else the failure shows what it read instead."""
    test.assertEqual(xharness.settle(lambda: status(s), [line]), [line])


class ShippingTest(unittest.TestCase):
    def test_lookup_truck_order_scans_and_removal(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("expedicao", "1111")
            window = s.open_flow("Expedição", LOOKUP)

            s.display.scan("1999")
            s.sim.wait_calls("BuscarCarga", 1)
            expected = ["Digite o Nr da Carga:", "Carga não encontrada!"]
            self.assertEqual(xharness.settle(lambda: s.display.texts(LOOKUP), expected), expected)
            s.display.screenshot(shots / "shipping-not-found.png")

            # A load without a plate: the trucks first, then the orders.
            s.display.scan("1002")
            window = s.display.wait_window(TRUCKS)
            s.display.wait_steady(window)
            s.display.screenshot(shots / "shipping-trucks.png")
            s.display.click(window, *SECOND_TRUCK)
            s.display.press(TRUCKS, "Selecionar Caminhão")
            window = s.display.wait_window(ORDERS)
            self.assertEqual(s.sim.calls("BuscarCarga")[-1], ["01", "1002", "expedicao"])
            self.assertEqual(s.sim.calls("BuscarCaminhao"), [["01"]])
            self.assertEqual(s.sim.calls("SetCaminhao"), [["1", "1002", "3002", "QWE7R89", "MARCOS SILVA"]])

            # The list ends on the last order, none selected; the arrow key selects the first and shows its totals.
            xharness.wait_for(lambda: "30,00" in s.display.texts(ORDERS), what="the last order's totals")
            s.display.key("Down")
            xharness.wait_for(lambda: "54,00" in s.display.texts(ORDERS), what="order 70003's totals")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "shipping-orders.png")
            s.display.press(ORDERS, "Selecionar Pedido")
            window = s.display.wait_window(ITEMS)
            s.display.wait_steady(window)
            s.display.screenshot(shots / "shipping-items.png")

            # Accepted; the same read again at once is dropped on the handheld.
            s.display.scan("30003004")
            s.sim.wait_calls("CarregarEtiqueta_Carga", 1)
            assert_status(self, s, "Etiqueta 30003004: carregada.")
            s.display.scan("30003004")
            repeated = "Leitura repetida: 30003004"
            xharness.wait_for(lambda: repeated in s.display.texts(ITEMS), what="the repeat told")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "shipping-repeat.png")
            shot = s.display.grab(window)
            self.assertGreater(shot.count((0, 0, shot.width, shot.height), AMBER), 0, "the repeat in amber")
            # Refused: another order's box; the error panel opens with the item and the reason.
            s.display.scan("30001002")
            s.sim.wait_calls("CarregarEtiqueta_Carga", 2)
            refusal = "Etiqueta 30001002 pertence ao pedido 70001, não ao pedido 70003."
            assert_status(self, s, "Etiqueta 30001002: " + refusal)
            xharness.wait_for(lambda: "Erros Encontrados" in s.display.texts(ITEMS), what="the error panel")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "shipping-refused.png")

            # Read again after another label, it goes to the server, which says it is already on the truck.
            s.display.scan("30003004")
            s.sim.wait_calls("CarregarEtiqueta_Carga", 3)
            assert_status(self, s, "Etiqueta 30003004: Etiqueta 30003004 já foi carregada.")

            # A pallet's SSCC: one result per box, and their summary on the status line, where no read can
            # answer it as a box's OK.
            s.display.scan("30003001")
            s.sim.wait_calls("CarregarEtiqueta_Carga", 4)
            assert_status(self, s, "Etiqueta 30003001: carregada.")
            s.display.scan("078912340000000033")
            summary = "Etiqueta 078912340000000033: Foram Processadas 3 etiquetas. Erros : 1 Sucesso : 2. "
            xharness.wait_for(lambda: any(t.startswith(summary) for t in status(s)), what="the summary")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "shipping-summary.png")
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

            self.assertEqual([c[3] for c in s.sim.calls("CarregarEtiqueta_Carga")],
                             ["30003004", "30001002", "30003004", "30003001", "078912340000000033"])
            self.assertTrue(all(c[:3] == ["1", "1002", "70003"] and c[4] == "expedicao"
                                for c in s.sim.calls("CarregarEtiqueta_Carga")))

            # Taking a box off the truck.
            s.display.press(ITEMS, "Remover")
            xharness.wait_for(lambda: "Remover Etiqueta da Carga" in s.display.texts(ITEMS), what="the removal view")
            s.display.scan("30003002")
            s.sim.wait_calls("RemoverEtiqueta_Carga", 1)
            assert_status(self, s, "Etiqueta 30003002: retirada da carga.")
            xharness.wait_for(lambda: "Processando......." not in s.display.texts(ITEMS), what="the busy text to go")
            s.display.wait_steady(window)
            s.display.screenshot(shots / "shipping-removal.png")
            self.assertEqual(s.sim.calls("RemoverEtiqueta_Carga"),
                             [["1", "1002", "70003", "30003002", "expedicao"]])
            s.display.press(ITEMS, "Fechar")
            xharness.wait_for(lambda: "Remover Etiqueta da Carga" not in s.display.texts(ITEMS),
                              what="the item grid back")

            s.back(ITEMS)
            # Back on the orders: the loaded weight as the replies left it (12 + 10 + 10 + 10 - 10).
            xharness.wait_for(lambda: "32,00" in s.display.texts(ORDERS), what="the loaded total")
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

    def test_the_large_load(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("expedicao", "1111")
            s.open_flow("Expedição", LOOKUP)
            s.display.scan("1004")
            window = s.display.wait_window(ORDERS)
            s.display.wait_steady(window)
            s.display.screenshot(shots / "shipping-large-orders.png")
            self.assertEqual(s.sim.calls("BuscarCaminhao"), [], "load 1004 has its truck")
            # The last of a thousand orders, by its number.
            s.display.scan("10041000")
            window = s.display.wait_window(ITEMS)
            s.display.scan("61000011")
            s.sim.wait_calls("CarregarEtiqueta_Carga", 1)
            assert_status(self, s, "Etiqueta 61000011: carregada.")
            self.assertEqual(s.sim.calls("CarregarEtiqueta_Carga"),
                             [["1", "1004", "10041000", "61000011", "expedicao"]])
            s.display.wait_steady(window)
            s.display.screenshot(shots / "shipping-large-items.png")


if __name__ == "__main__":
    unittest.main()
