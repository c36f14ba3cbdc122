"""The demo without a display: the client and the simulator under Xvfb, a short walk through the screens
an operator uses, and a screenshot of each step in a folder printed at the end.

    python3 scripts/lib/demo_tour.py [SCREENSHOT_FOLDER]     (default: build/demo-tour)
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from xharness import ROOT, Session, wait_for  # noqa: E402  (needs the path above)

# The transfer screen below its label box: the grid and the two counters.
TRANSFER_GRID = (0, 130, 240, 170)


def returns_steps(s, shot):
    """Returns against document 9001: one box, then pallet 4 found by one of its boxes and returned whole."""
    d = s.display
    title = "Devoluções"
    window = s.open_flow("Devoluções Nota", title)
    d.scan("9001")
    d.scan("40000024")
    wait_for(lambda: len(d.cells(title)) == 1, what="the return of 40000024 in the log")
    shot("returns-box-40000024", window)
    d.press(title, "Pesquisar Pallet Por caixa")
    wait_for(lambda: "Localizar Palete por Caixa" in d.texts(title), what="the pallet search panel")
    shot("returns-pallet-search", window)
    d.scan("40000021")
    wait_for(lambda: "078912340000000040" in d.entries(title), what="pallet 4's SSCC in the label box")
    d.press(title, "Ler ")
    wait_for(lambda: len(d.cells(title)) == 2, what="the return of pallet 4 in the log")
    shot("returns-pallet-4-returned", window)
    s.back(title)
    s.menu = s.wait_menu()


def tunnel_steps(s, shot):
    """Two boxes into the tunnel: one enters, the other is refused as damaged."""
    d = s.display
    title = "Entrada no Tunnel"
    window = s.open_flow("Entrada Tunnel", title)
    d.scan("40000002")
    d.scan("40000016")
    wait_for(lambda: len(d.cells(title)) == 2, what="both tunnel verdicts in the log")
    shot("tunnel-entry", window)
    s.back(title)
    s.menu = s.wait_menu()


def tour(s, folder):
    step = iter(range(1, 100))

    def shot(name, window):
        s.display.wait_steady(window)
        path = s.display.screenshot(folder / f"{next(step):02d}-{name}.png")
        print(f"  {path.name}")

    d = s.display
    shot("menu-before-login", s.menu)

    s.click_menu("Login")
    window = d.wait_window("Login")
    d.replace_text("admin")
    d.key("Return")
    d.type("1234")
    shot("login", window)
    d.key("Return")
    d.wait_window_gone("Login")
    s.menu = s.wait_menu()
    shot("menu-admin", s.menu)

    window = s.open_flow("Transferência", "Selecionar Transferência")
    d.type("7001")
    shot("transfer-lookup", window)
    d.key("Return")
    window = d.wait_window("Transferência")
    shot("transfer-7001", window)
    before = d.grab(window)
    d.scan("500003")
    s.sim.wait_calls("SetEtqTransferida", 1)
    d.wait_change(window, TRANSFER_GRID, before)
    shot("transfer-label-500003-validated", window)
    s.back("Transferência")
    s.back("Selecionar Transferência")
    s.menu = s.wait_menu()

    # Shipping: load 1002 has no truck yet; the first order; one box scanned onto the truck.
    window = s.open_flow("Expedição", "Selecionar Carga")
    d.type("1002")
    shot("shipping-lookup", window)
    d.key("Return")
    window = d.wait_window("Selecione o Caminhão")
    shot("shipping-trucks", window)
    d.press("Selecione o Caminhão", "Selecionar Caminhão")
    window = d.wait_window("Selecione o Pedido")
    d.key("Down")  # the first order, selected with the arrow key
    wait_for(lambda: "54,00" in d.texts("Selecione o Pedido"), what="order 70003 chosen")
    shot("shipping-order-70003", window)
    d.press("Selecione o Pedido", "Selecionar Pedido")
    window = d.wait_window("Itens do Pedido")
    d.scan("30003004")
    s.sim.wait_calls("CarregarEtiqueta_Carga", 1)
    wait_for(lambda: "Etiqueta 30003004: carregada." in d.texts("Itens do Pedido"), what="the box on the truck")
    shot("shipping-box-30003004", window)
    s.back("Itens do Pedido")
    s.back("Selecione o Pedido")
    s.back("Selecionar Carga")
    s.menu = s.wait_menu()

    window = s.open_flow("Paletização", "Criação de Paletes")
    d.scan("078912340000000019")
    s.sim.wait_calls("GetPaletBySSCC", 1)
    wait_for(lambda: "Ativo" in d.texts("Criação de Paletes"), what="pallet 1 shown")
    shot("pallet-1-found", window)
    d.press("Criação de Paletes", "Alterar Palete")
    window = d.wait_window("Montar Palete")
    d.scan("40000003")
    s.sim.wait_calls("InsereNoPalete", 1)
    wait_for(lambda: "Etiqueta 40000003: no palete 1." in d.texts("Montar Palete"), what="the box on pallet 1")
    shot("pallet-1-box-40000003", window)
    s.back("Montar Palete")
    s.back("Criação de Paletes")
    s.menu = s.wait_menu()

    returns_steps(s, shot)
    tunnel_steps(s, shot)

    # Every read of the tour, whatever its flow, with the server's verdict.
    s.click_menu("Leituras Pendentes")
    window = d.wait_window("Leituras Pendentes")
    shot("pending-reads", window)
    s.back("Leituras Pendentes")
    s.menu = s.wait_menu()

    s.click_menu("Configurações")
    window = d.wait_window("Configurações")
    shot("settings", window)
    s.back("Configurações")
    s.menu = s.wait_menu()

    s.click_menu("Sair")
    status = s.client.wait_exit()
    if status != 0:
        raise SystemExit(f"the client ended with status {status}")


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "demo-tour").resolve()
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.png"):
        old.unlink()
    with Session() as s:
        print(f"Simulator: {s.sim.url}   client home: {s.client.home}")
        print("Tour (login as admin, transfer 7001 and one label, load 1002 with a truck and one box, "
              "pallet 1 and one box, returns, tunnel entry, the reads list, settings, Sair):")
        tour(s, folder)
        print("Requests the simulator received:")
        for method, params, status in s.sim.requests():
            print(f"  {method} {params} {status}")
    print(f"Screenshots: {folder}")


if __name__ == "__main__":
    main()
