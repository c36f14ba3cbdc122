#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace bench {

// The fair baseline of a burst of label reads: what any Qt client must do for them, and none of ours. The
// labels are typed into a bare QLineEdit on the GUI thread, one per turn of the event loop, as the
// benchmark types into a scan box; each Enter hands the GET of that label (urls[i] for etiquetas[i]) to
// `simultaneos` threads (bare libcurl GETs, a new handle each), and each reply comes back to the GUI thread
// as a queued call that counts it. The time until every label is typed and every reply is back; `falhas`
// counts the GETs that did not come back with 200.
double rajadaSimples(const QStringList& etiquetas, const QList<QByteArray>& urls, int simultaneos,
                     int& falhas);

} // namespace bench
