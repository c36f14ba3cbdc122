"""The server channel against a hostile server: a certificate the handheld refuses is told as such and keeps
the reads; a read whose reply is lost is tried again apart, told as a resend when the server then refuses it,
and after three lost replies ends as "sem resposta do servidor", to be sent again by hand.

Seed: transfer 7003 holds the labels 500101-500150; pallet 2 (SSCC 078912340000000026) takes one more box,
40000014; box 40000002 has not entered the tunnel.
"""

import unittest
from pathlib import Path

from e2e import AMBER, banner_shows, screenshot_dir, xharness
from xharness import MESSAGE_TITLE, Session

TRANSFER = "Transferência"
LOOKUP = "Selecionar Transferência"
SEARCH = "Criação de Paletes"
ASSEMBLY = "Montar Palete"
TUNNEL = "Entrada no Tunnel"
PENDING = "Leituras Pendentes"


def text_starting(s, title, start):
    """Waits for a text on the screen titled title that starts with start; returns it."""
    return xharness.wait_for(lambda: next((t for t in s.display.texts(title) if t.startswith(start)), None),
                             what=f"{start!r}... on {title!r}")


def sent(s, method):
    """How many times method reached the simulator, the calls whose reply it cut included."""
    return sum(line.startswith(f"GET {method} ") for line in Path(s.sim.log_path).read_text().splitlines())


def answer_sim(s, caption, expected):
    """Presses "Sim" on the question titled caption, whatever its default button is."""
    box = s.display.wait_window(caption)
    s.display.wait_steady(box)
    texts = xharness.wait_for(lambda: s.display.texts(caption), what=f"the text of {caption!r}")
    assert expected in texts, texts
    yes = next(b for b in s.display.buttons(caption) if b.replace("&", "") in ("Sim", "Yes"))
    s.display.press(caption, yes)
    s.display.wait_window_gone(caption)


class ChannelTest(unittest.TestCase):
    def test_a_refused_certificate_is_told_as_such_and_keeps_the_reads(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("conferente", "2222")
            s.open_flow(TRANSFER, LOOKUP)
            s.display.scan("7003")
            s.display.wait_window(TRANSFER)

            # The same server, reached over TLS: it speaks plain HTTP, so no handshake is ever accepted.
            s.client.write_config(s.sim.url.replace("http://", "https://"), "01", "")
            for label in ("500101", "500102", "500103"):
                s.display.scan(label)
            xharness.wait_for(lambda: "Certificado recusado — 3 leituras guardadas" in s.display.texts(TRANSFER),
                              what="the reads kept for the certificate")
            told = text_starting(s, TRANSFER, "O certificado do servidor não foi aceito: ")
            self.assertIn("As leituras ficam guardadas", told)
            self.assertFalse(any("Wireless" in t or "Sem conexão" in t for t in s.display.texts(TRANSFER)))
            s.display.screenshot(shots / "certificate-status.png")

            # A lookup tells the same cause in its box.
            s.back(TRANSFER)
            s.display.scan("7003")
            box, text = s.display.wait_message()
            self.assertTrue(text.startswith("Não foi possivel buscar a transferência.\n"
                                            "O certificado do servidor não foi aceito: "), text)
            self.assertNotIn("Wireless", text)
            s.display.screenshot(shots / "certificate-box.png")
            s.display.close_message(box)
            self.assertEqual(s.sim.calls("SetEtqTransferida"), [])

    def test_a_lost_reply_is_told_as_a_resend_or_as_no_reply(self):
        shots = screenshot_dir()
        with Session(branch="01") as s:
            s.login("admin", "1234")

            # The box goes onto the pallet, its reply is lost; sent again, the server refuses it.
            s.open_flow("Paletização", SEARCH)
            s.display.scan("078912340000000026")
            s.sim.wait_calls("GetPaletBySSCC", 1)
            s.display.press(SEARCH, "Alterar Palete")
            window = s.display.wait_window(ASSEMBLY)
            s.sim.cut_replies("40000014", 1)
            s.display.scan("40000014")
            told = text_starting(s, ASSEMBLY, "Etiqueta 40000014: reenviada após perda da resposta: ")
            self.assertIn("40000014", told[len("Etiqueta 40000014: reenviada após perda da resposta: "):])
            s.display.wait_steady(window)
            banner_shows(s.display, window, AMBER)
            s.display.screenshot(shots / "lost-reply-resend.png")
            self.assertEqual(sent(s, "InsereNoPalete"), 2)
            s.back(ASSEMBLY)
            s.back(SEARCH)

            # Three replies lost: the read ends without one, and waits to be sent again by hand.
            s.open_flow("Entrada Tunnel", TUNNEL)
            s.sim.cut_replies("40000002", 3)
            s.display.scan("40000002")
            line = "40000002 : sem resposta do servidor"
            xharness.wait_for(lambda: line in s.display.cells(TUNNEL), timeout=30, what="the read ended unanswered")
            s.display.screenshot(shots / "lost-reply-no-reply.png")
            self.assertEqual(sent(s, "fsEntradaTunnel"), 3)
            s.back(TUNNEL)

            s.click_menu(PENDING)
            s.display.wait_window(PENDING)
            xharness.wait_for(lambda: "sem resposta" in s.display.cells(PENDING), what="the unanswered read listed")
            s.display.screenshot(shots / "lost-reply-pending.png")
            # Its row is the second, under the pallet's box: the list has the focus, the arrow moves to it.
            s.display.key("Down")
            s.display.press(PENDING, "Reenviar")
            answer_sim(s, "Reenviar Leitura",
                       "Enviar de novo a leitura da etiqueta 40000002? O servidor pode já tê-la recebido.")
            xharness.wait_for(lambda: s.display.cells(PENDING).count("reenviada") == 2, what="the resend's verdict")
            window = s.display.wait_window(PENDING)
            s.display.wait_steady(window)
            s.display.screenshot(shots / "lost-reply-pending-resent.png")
            self.assertEqual(sent(s, "fsEntradaTunnel"), 4)
            self.assertEqual(s.display.find_window(MESSAGE_TITLE), [])


if __name__ == "__main__":
    unittest.main()
