// Writes the settings file, a panel and the map cache over and over with the emulator's own
// writers, switching between two versions, until it is killed. It says "ready" when it is about
// to start writing, so the killer's random moments fall among the writes.
#include "versiones.h"

#include "uSesionEmu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString ajustes = dir.filePath(QStringLiteral("qivoemulator.ini"));
    const QString panel = dir.filePath(QStringLiteral("Panels/test.panel"));

    // The map comes in through the link session, as from a server, and lands in its cache.
    // The test made the served map once; reading it keeps the start of each run short.
    QFile fuente(dir.filePath(QStringLiteral("fuente.bin")));
    if (!fuente.open(QIODevice::ReadOnly)) return 2;
    const QByteArray mapa = fuente.readAll();
    TSesionEmu s;
    s.PonCarpetaMapas(dir.filePath(QStringLiteral("maps")));
    s.PonReloj([] { return quint32(1000); });
    s.PonEnvio([](const QByteArray&, const QString&, quint16, QString*) { return true; });
    s.PonResolucion([](const QString& h) { return h; });
    s.Conecta(QStringLiteral("10.9.9.9:8092"));
    const auto llega = [&s](const QByteArray& d) { s.RecibeDatagrama(d, QStringLiteral("10.9.9.9"), 8092); };
    llega("PONG");
    const QString cache =
        s.CarpetaMapas() + Muerte::CrcMapa + QLatin1Char('_') + Muerte::HuellaMapa + QStringLiteral(".map");
    constexpr int Trozo = 4000;
    const int cuenta = int((mapa.size() + Trozo - 1) / Trozo);
    const auto traeMapa = [&] {
        QFile::remove(cache); // the user emptied the cache; the next announcement fetches it
        llega("MAP:NEW;");
        llega("MAPINFO:srv;" + Muerte::CrcMapa.toLatin1() + ";x;x;x;map=" + Muerte::HuellaMapa.toLatin1());
        for (int i = 0; i < cuenta; ++i)
            llega(QStringLiteral("MAP:%1;%2;%3;").arg(Muerte::CrcMapa).arg(i).arg(cuenta).toLatin1() +
                  mapa.mid(qsizetype(i) * Trozo, Trozo));
    };

    std::printf("ready\n");
    std::fflush(stdout);
    for (long i = 1;; ++i) {
        const int v = int(i % 2);
        traeMapa();
        Muerte::GuardaAjustesVersion(ajustes, v);
        Muerte::GuardaPanelVersion(panel, v);
    }
}
