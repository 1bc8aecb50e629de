// Start-up probe: the bare label window of krb_startup_label_probe, with one
// sound back end linked in and its player made, as a game would make it at
// start (nothing plays). Built once per back end; KRB_PROBE_BACKEND names the
// header and KRB_PROBE_PLAYER the player.

#include <QApplication>
#include <QLabel>

#include "bench/first_frame.h"
#include KRB_PROBE_BACKEND

int main(int argc, char** argv) {
    const long long entered = krb::bench::MonotonicNs();
    QApplication app(argc, argv);
    KRB_PROBE_PLAYER player;
    QLabel label(QStringLiteral("Кромбики"));
    krb::bench::FirstFrame probe(label, entered, argc, argv);
    label.show();
    return QApplication::exec();
}
