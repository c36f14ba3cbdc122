// The baseline of bench_inicio: a bare Qt window with the same kinds of widgets as the main menu
// (a picture from the resources, labels, framed panels, push buttons, some with a style sheet), the
// same style and font, and none of the program's code.
#include "primeirapintura.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    QApplication::setFont(fonte);

    QWidget janela;
    janela.setFixedSize(240, 320);
    janela.setWindowTitle(QStringLiteral("Janela"));
    auto* imagem = new QLabel(&janela);
    imagem->setGeometry(0, 24, 254, 56);
    imagem->setPixmap(QPixmap(QStringLiteral(":/banner.png")));
    auto* titulo = new QLabel(QStringLiteral("Versão 1.0"), &janela);
    titulo->setGeometry(72, 64, 150, 14);
    for (int p = 0; p < 2; ++p) {
        auto* painel = new QFrame(&janela);
        painel->setFrameShape(QFrame::StyledPanel);
        painel->setGeometry(7 + p * 112, 86, 105, 144);
        for (int b = 0; b < 4; ++b) {
            auto* botao = new QPushButton(QStringLiteral("Botão %1").arg(p * 4 + b), painel);
            botao->setGeometry(4, 4 + b * 34, 97, 30);
            if (p == 0)
                botao->setStyleSheet(
                    QStringLiteral("QPushButton { background: #c8e6b4; border: 1px solid #5a7a4a; }"));
        }
    }
    auto* sair = new QPushButton(QStringLiteral("Sair"), &janela);
    sair->setGeometry(7, 236, 217, 30);
    auto* rodape = new QFrame(&janela);
    rodape->setGeometry(0, 307, 240, 13);
    auto* servidor = new QLabel(QStringLiteral("Servidor: http://127.0.0.1"), &janela);
    servidor->setGeometry(2, 292, 236, 15);

    bench::avisarNaPrimeiraPintura(janela);
    janela.show();
    return QApplication::exec();
}
