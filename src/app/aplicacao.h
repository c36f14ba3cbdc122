#pragma once

#include "instanciaunica.h"
#include "messageboxdialogs.h"
#include "soundeffects.h"

#include <memory>

class DadosDoColetor;
class FilaLeituras;
class TelaMenu;

// What the program sets up around its event loop: the look of the handheld's screen, the real
// message boxes and sounds, the data module and the main menu; torn down in the opposite order,
// after the workers still in flight have been stopped. Create it after the QApplication.
//
// When another program already runs with this home folder, the operator is told so and nothing else is
// set up: iniciada() is then false and the program ends.
class Aplicacao {
public:
    Aplicacao();
    ~Aplicacao();
    Aplicacao(const Aplicacao&) = delete;
    Aplicacao& operator=(const Aplicacao&) = delete;

    bool iniciada() const { return m_menu != nullptr; }
    TelaMenu& menu() { return *m_menu; }

private:
    platform::MessageBoxDialogs m_caixas;
    platform::SoundEffects m_sons;
    InstanciaUnica m_instancia;
    // Created first, freed last: the menu and every screen and worker are handed the parts they use.
    std::unique_ptr<DadosDoColetor> m_dados;
    std::unique_ptr<FilaLeituras> m_fila;
    std::unique_ptr<TelaMenu> m_menu;
};
