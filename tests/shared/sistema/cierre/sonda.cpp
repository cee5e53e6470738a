// A console program that ends through the shutdown handler: it says when it listens, and what
// its closing did.
#include "uQivoCierre.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QObject contexto;
    CierraAlTerminar(&contexto, [] {
        std::printf("closed\n");
        std::fflush(stdout);
    });
    QTimer::singleShot(0, [] {
        std::printf("listening\n");
        std::fflush(stdout);
    });
    // Never left running by a test that fails halfway.
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    const int r = app.exec();
    std::printf("end %d\n", r);
    return r;
}
