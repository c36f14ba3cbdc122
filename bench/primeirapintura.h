#pragma once

class QWidget;

namespace bench {

// For the start-up benchmark's children: once `janela` has been painted for the first time, writes
// one line to standard output (the parent stops its clock there) and ends the event loop.
void avisarNaPrimeiraPintura(QWidget& janela);

} // namespace bench
