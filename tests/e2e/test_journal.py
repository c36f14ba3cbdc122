"""One program per home folder, and a journal that cannot be written is told at once and never claimed.

Seed transfer 7003 holds the 50 labels 500101-500150.
"""

import shutil
import unittest

from e2e import screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session

LABELS = [str(500100 + i) for i in range(1, 51)]
JOURNAL_FAILS = "Não foi possível gravar as leituras pendentes: "


def waiting_line(s):
    """The line under the scan box about reads still waiting, or None when nothing waits."""
    return next((t for t in s.display.texts("Transferência")
                 if t.startswith("Sem conexão — ") or t.endswith("aguardando resposta")), None)


class JournalTest(unittest.TestCase):
    def test_a_second_start_is_refused_and_the_lock_of_a_killed_one_taken_over(self):
        shots = screenshot_dir()
        with Session() as s:
            second = s.client.start_another()
            box, text = s.display.wait_message()
            self.assertEqual(text, "O coletor já está aberto.")
            s.display.screenshot(shots / "journal-already-open.png")
            s.display.close_message(box)
            self.assertEqual(second.wait(timeout=10), 1)
            self.assertIsNone(s.client.proc.poll(), "the first one still runs")

            # Killed as a crash or a pulled battery ends it: the next start takes its lock over.
            s.client.kill()
            s.client.start()
            s.menu = s.wait_menu()
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])

    def test_a_journal_that_cannot_be_written_is_told_and_its_reads_still_go_out(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            # A folder where the journal's file should be.
            s.client.kill()
            s.client.journal_path.unlink(missing_ok=True)
            s.client.journal_path.mkdir()
            s.client.start()
            box, text = s.display.wait_message()
            self.assertTrue(text.startswith(JOURNAL_FAILS + str(s.client.journal_path)), text)
            s.display.screenshot(shots / "journal-cannot-write.png")
            s.display.close_message(box)
            s.menu = s.wait_menu()

            s.login("conferente", "2222")
            s.open_flow("Transferência", "Selecionar Transferência")
            s.display.scan("7003")
            s.display.wait_window("Transferência")
            s.sim.drop_network(8000)
            for label in LABELS[:3]:
                s.display.scan(label)
            self.assertEqual(xharness.settle(lambda: waiting_line(s), "Sem conexão — 3 leituras aguardando"),
                             "Sem conexão — 3 leituras aguardando")
            s.display.screenshot(shots / "journal-reads-in-memory.png")
            self.assertFalse(any("guardada" in t for t in s.display.texts("Transferência")))

            # Still sent once the server answers; the journal is told once, not per read.
            calls = s.sim.wait_calls("SetEtqTransferida", 3, timeout=30)
            self.assertEqual(sorted(params[1] for params in calls), LABELS[:3])
            self.assertIsNone(xharness.settle(lambda: waiting_line(s), None))
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])
            shutil.rmtree(s.client.journal_path)


if __name__ == "__main__":
    unittest.main()
