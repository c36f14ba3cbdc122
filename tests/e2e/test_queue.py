"""Label reads survive a wireless drop and a killed program: each reaches the server once.

Seed transfer 7003 holds the 50 labels 500101-500150; seed load 1005 has one order, 10050001, of 10 lines with
5 boxes each, labelled 80001LLB (line LL, box B).
"""

import time
import unittest

from e2e import screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session

LABELS = [str(500100 + i) for i in range(1, 51)]
BOXES = [f"80001{line:02}{box}" for line in range(1, 11) for box in range(1, 6)]
ITEMS = "Itens do Pedido"
ORDERS = "Selecione o Pedido"


def texts(s):
    return s.display.texts("Transferência")


def counter(s, caption):
    shown = texts(s)
    return shown[shown.index(caption) + 1] if caption in shown[:-1] else None


def waiting_line(s):
    """The line under the scan box about reads still waiting, or None when nothing waits."""
    return next((t for t in texts(s) if t.startswith("Sem conexão — ") or t.endswith("aguardando resposta")), None)


def open_transfer(s):
    s.login("conferente", "2222")
    s.open_flow("Transferência", "Selecionar Transferência")
    s.display.scan("7003")
    s.display.wait_window("Transferência")


class QueueTest(unittest.TestCase):
    def test_reads_made_during_a_drop_reach_the_server_once_when_it_ends(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            open_transfer(s)
            for label in LABELS[:25]:
                s.display.scan(label)
            s.sim.wait_calls("SetEtqTransferida", 25)

            # Long enough to be seen on a loaded machine: the drop is checked a few reads into it.
            s.sim.drop_network(10000)
            for label in LABELS[25:30]:
                s.display.scan(label)
            xharness.wait_for(lambda: (waiting_line(s) or "").startswith("Sem conexão — "),
                              what="the drop shown under the scan box")
            s.display.screenshot(shots / "queue-offline.png")
            for label in LABELS[30:]:
                s.display.scan(label)

            xharness.wait_for(lambda: any(t.endswith("Validado com Sucesso!") for t in texts(s)), timeout=60,
                              what="the transfer told complete under the scan box")
            self.assertEqual(xharness.settle(lambda: counter(s, "Qtd Verificada:"), "50"), "50")
            self.assertIsNone(xharness.settle(lambda: waiting_line(s), None))
            s.display.screenshot(shots / "queue-back-online.png")

            calls = s.sim.calls("SetEtqTransferida")
            self.assertEqual(sorted(params[1] for params in calls), LABELS, "each label once")
            self.assertTrue(all(status == 200 for name, _, status in s.sim.requests() if name == "SetEtqTransferida"))
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

    def test_loading_a_truck_through_a_drop(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("expedicao", "1111")
            s.open_flow("Expedição", "Selecionar Carga")
            s.display.scan("1005")
            s.display.wait_window(ORDERS)
            s.display.scan("10050001")
            window = s.display.wait_window(ITEMS)
            s.display.wait_steady(window)
            for label in BOXES[:25]:
                s.display.scan(label)
            s.sim.wait_calls("CarregarEtiqueta_Carga", 25)

            s.sim.drop_network(10000)
            for label in BOXES[25:30]:
                s.display.scan(label)
            xharness.wait_for(lambda: any(t.startswith("Sem conexão") for t in s.display.texts(ITEMS)),
                              what="the drop shown on the items screen")
            s.display.screenshot(shots / "queue-items-offline.png")
            for label in BOXES[30:]:
                s.display.scan(label)

            xharness.wait_for(lambda: len(s.sim.calls("CarregarEtiqueta_Carga")) >= 50, timeout=60,
                              what="every box sent")
            xharness.wait_for(lambda: not any(t.startswith("Sem conexão") or t.endswith("aguardando")
                                              for t in s.display.texts(ITEMS)), what="nothing left waiting")
            s.display.screenshot(shots / "queue-items-back-online.png")
            calls = s.sim.calls("CarregarEtiqueta_Carga")
            self.assertEqual(sorted(params[3] for params in calls), sorted(BOXES), "each box once")
            self.assertTrue(all(params[2] == "10050001" for params in calls))
            self.assertTrue(all(status == 200 for name, _, status in s.sim.requests()
                                if name == "CarregarEtiqueta_Carga"))

            # Every box booked once: 50 boxes of 10 kg on the order's total.
            s.back(ITEMS)
            xharness.wait_for(lambda: "500,00" in s.display.texts(ORDERS), what="the loaded total")
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

    def test_reads_waiting_when_the_program_is_killed_go_out_after_the_next_login(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            open_transfer(s)
            drop_ms = 15000
            s.sim.drop_network(drop_ms)
            dropped_at = time.monotonic()
            for label in LABELS[:20]:
                s.display.scan(label)
            self.assertEqual(xharness.settle(lambda: waiting_line(s), "Sem conexão — 20 leituras guardadas"),
                             "Sem conexão — 20 leituras guardadas")
            s.client.kill()
            self.assertEqual(s.sim.calls("SetEtqTransferida"), [])

            # The server back, the program started again: nothing is sent before a login.
            xharness.wait_for(lambda: time.monotonic() - dropped_at > drop_ms / 1000 + 0.5, timeout=30,
                              what="the end of the drop")
            s.client.start()
            s.menu = s.wait_menu()
            self.assertEqual(s.sim.calls("SetEtqTransferida"), [])
            s.login("conferente", "2222")
            calls = s.sim.wait_calls("SetEtqTransferida", 20)
            self.assertEqual(calls, [["01", label, str(90100 + int(label) - 500100), "7003", "conferente"]
                                     for label in LABELS[:20]])

            s.click_menu("Leituras Pendentes")
            s.display.wait_window("Leituras Pendentes")
            # The last one's verdict, told on the list's screen since its own screen is gone.
            expected = ["Nenhuma leitura aguardando resposta", "Etiqueta 500120: validada."]
            self.assertEqual(xharness.settle(lambda: s.display.texts("Leituras Pendentes"), expected), expected)
            s.display.screenshot(shots / "queue-pending-list.png")
            self.assertEqual(len(s.sim.calls("SetEtqTransferida")), 20, "each once")


if __name__ == "__main__":
    unittest.main()
