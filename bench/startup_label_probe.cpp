// Start-up probe, the yardstick: a bare Qt Widgets window with one label,
// up to its first frame.

#include <QApplication>
#include <QLabel>

#include "bench/first_frame.h"

int main(int argc, char** argv) {
    const long long entered = krb::bench::MonotonicNs();
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Кромбики"));
    krb::bench::FirstFrame probe(label, entered, argc, argv);
    label.show();
    return QApplication::exec();
}
