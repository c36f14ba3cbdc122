"""Validating a transfer's labels with the scanner, from the lookup to "Validado com Sucesso!".

Seed transfer 7001 holds labels 500001-500005, the first two already validated (by admin).
"""

import unittest

from e2e import GREEN, RED, banner_shows, screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session


def status_shows(s, line):
    """Waits until the status line under the scan box reads line (a box would take the next read)."""
    return xharness.wait_for(lambda: line in s.display.texts("Transferência"), what=f"{line!r} under the scan box")


def counter(s, caption):
    """The number shown after caption ("Qtd Verificada:") on the transfer screen."""
    texts = s.display.texts("Transferência")
    return texts[texts.index(caption) + 1] if caption in texts[:-1] else None


class TransferTest(unittest.TestCase):
    def test_scanning_every_label_of_a_transfer(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("conferente", "2222")
            s.open_flow("Transferência", "Selecionar Transferência")

            # An unknown transfer is said so on the lookup screen, which stays.
            s.display.scan("7999")
            s.sim.wait_calls("BuscarTransferencia", 1)
            expected = ["Digite o Nr. Doc. Transferência:", "Transferência não encontrada!"]
            shown = xharness.settle(lambda: s.display.texts("Selecionar Transferência"), expected)
            self.assertEqual(shown, expected)
            self.assertEqual(s.display.find_window("Transferência"), [])

            s.display.scan("7001")
            s.display.wait_window("Transferência")
            self.assertEqual(s.sim.calls("BuscarTransferencia"), [["01", "7999", "conferente"],
                                                                 ["01", "7001", "conferente"]])
            self.assertEqual(counter(s, "Qtd Transferida:"), "5")
            self.assertEqual(counter(s, "Qtd Verificada:"), "2")

            def verified_after(label, count):
                s.display.scan(label)
                self.assertEqual(xharness.settle(lambda: counter(s, "Qtd Verificada:"), count), count, label)

            # The scanner's leading zeros: the label is found, and sent as read.
            verified_after("0500003", "3")

            # A label of no transfer line: refused on the handheld, under the scan box (no box to take the
            # next scan); the server is not asked.
            s.display.scan("999")
            status_shows(s, "Etiqueta: 999 não pertence a essa transferência!")
            s.display.screenshot(shots / "transfer-not-in-transfer.png")
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

            # Read twice: the server confirms both, the count goes up once, and the second read shows the
            # server's words.
            verified_after("500004", "4")
            s.display.scan("500004")
            s.sim.wait_calls("SetEtqTransferida", 3)
            again = xharness.wait_for(
                lambda: [t for t in s.display.texts("Transferência") if "já validada em" in t],
                what="the server's words for a label validated before")
            self.assertRegex(again[0], r"^Etiqueta 500004: já validada em \d\d/\d\d/\d{4} por conferente\.$")
            s.display.screenshot(shots / "transfer-validated-before.png")
            verified_after("500005", "5")

            status_shows(s, "Etiqueta 500005: validada. Validado com Sucesso!")
            s.display.screenshot(shots / "transfer-validated.png")

            self.assertEqual(s.sim.calls("SetEtqTransferida"), [
                ["01", "0500003", "90003", "7001", "conferente"],
                ["01", "500004", "90004", "7001", "conferente"],
                ["01", "500004", "90004", "7001", "conferente"],
                ["01", "500005", "90005", "7001", "conferente"],
            ])
            self.assertEqual(counter(s, "Qtd Verificada:"), "5")
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

    def test_a_refused_label_says_why_under_the_scan_box(self):
        with Session(branch="01") as s:
            s.login("conferente", "2222")
            s.open_flow("Transferência", "Selecionar Transferência")
            s.display.scan("7002")
            window = s.display.wait_window("Transferência")

            # Seed transfer 7002: the server refuses 500013, a damaged box.
            s.display.scan("500013")
            s.sim.wait_calls("SetEtqTransferida", 1)
            line = "Etiqueta 500013: Caixa 500013 avariada: separe para inspeção."
            shown = xharness.settle(lambda: [t for t in s.display.texts("Transferência") if t.startswith("Etiqueta")],
                                    [line])
            self.assertEqual(shown, [line])
            banner_shows(s.display, window, RED)
            s.display.screenshot(screenshot_dir() / "transfer-refused.png")
            self.assertEqual(counter(s, "Qtd Verificada:"), "0")
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [], "no box for a refusal")

            s.display.scan("500011")
            accepted = "Etiqueta 500011: validada."
            shown = xharness.settle(lambda: [t for t in s.display.texts("Transferência") if t.startswith("Etiqueta")],
                                    [accepted])
            self.assertEqual(shown, [accepted])
            banner_shows(s.display, window, GREEN)
            s.display.screenshot(screenshot_dir() / "transfer-accepted.png")
            self.assertEqual(counter(s, "Qtd Verificada:"), "1")


if __name__ == "__main__":
    unittest.main()
