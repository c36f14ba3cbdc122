#pragma once

#include <QLockFile>
#include <QString>

// One program per home folder: a second one would send the same waiting reads again, and the first one
// would then write its journal into a file the second one had replaced. The lock lives beside the
// settings file for as long as this object; a lock left by a program that crashed is taken over.
class InstanciaUnica {
public:
    enum class Resultado {
        Obtida,   // this program is the only one
        JaAberta, // another program holds the lock
        SemTrava, // the folder takes no lock file: the program runs unguarded (its journal says why)
    };

    explicit InstanciaUnica(const QString& caminho = caminhoPadrao());

    Resultado obtem();

    static QString caminhoPadrao();

private:
    const QString m_caminho;
    QLockFile m_trava;
};
