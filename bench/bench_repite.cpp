// cansim --replay over a generated candump log of 2 GB (about 40 million frames), the whole
// process: it reads the capture once to check and count it, then sends every frame to a tool
// socket as fast as it can (a rate factor of a million). The figure that matters is the peak
// resident memory of the cansim process, which must stay small whatever the file's size.
//
//   bench_repite                          the figures (the log is written to a temporary folder)
//   bench_repite --write-log PATH [MB]    only writes a log of MB megabytes (default 2048)
//
// QIVO_BENCH_DIR chooses the folder of the temporary log.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#ifndef CANSIM
#define CANSIM "cansim"
#endif

namespace {

// "(1700000000.000010) can0 0A001616#0102030405060708\n", 10 us apart, until Mb megabytes.
bool EscribeLog(const QString& Ruta, qint64 Mb, qint64& Frames) {
    QFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const qint64 total = Mb * 1024 * 1024;
    QByteArray trozo;
    trozo.reserve(1 << 22);
    qint64 escrito = 0, us = 0;
    Frames = 0;
    char linea[96];
    static const char hex[] = "0123456789ABCDEF";
    while (escrito < total) {
        trozo.clear();
        while (trozo.size() < (1 << 22) - 96) {
            const qint64 s = 1700000000 + us / 1000000;
            const int n = std::snprintf(linea, sizeof linea, "(%lld.%06lld) can0 %08X#",
                                        static_cast<long long>(s), static_cast<long long>(us % 1000000),
                                        unsigned(0x0A001616 + (Frames & 0xFF) * 0x100));
            trozo.append(linea, n);
            for (int b = 0; b < 8; ++b) {
                const unsigned v = unsigned((Frames * 8 + b) & 0xFF);
                trozo.append(hex[v >> 4]);
                trozo.append(hex[v & 15]);
            }
            trozo.append('\n');
            us += 10;
            ++Frames;
        }
        if (f.write(trozo) != trozo.size()) return false;
        escrito += trozo.size();
    }
    return true;
}

// The peak resident memory of the largest child that has ended, in MB.
double PicoHijosMb() {
#ifdef Q_OS_UNIX
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_maxrss) / 1024.0; // kilobytes on Linux
#else
    return -1;
#endif
}

void BM_ReplayCandump2GB(benchmark::State& state) {
    const QString carpeta = qEnvironmentVariable("QIVO_BENCH_DIR");
    QTemporaryDir dir(carpeta.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_repite-XXXXXX")
                                        : carpeta + QStringLiteral("/bench_repite-XXXXXX"));
    const QString ruta = dir.filePath(QStringLiteral("big.log"));
    qint64 frames = 0;
    if (!EscribeLog(ruta, 2048, frames)) {
        state.SkipWithError("cannot write the log");
        return;
    }
    const double mbFichero = double(QFile(ruta).size()) / (1024.0 * 1024.0);
    // The tool: a socket that never reads; the system drops what its buffer cannot hold.
    QUdpSocket herramienta;
    herramienta.bind(QHostAddress::LocalHost, 0);
    int codigo = -1;
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral(CANSIM),
                {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--tool-port"),
                 QString::number(herramienta.localPort()), QStringLiteral("--announce"), QStringLiteral("0"),
                 QStringLiteral("--dimmers"), QStringLiteral("0"), QStringLiteral("--servos"),
                 QStringLiteral("0"), QStringLiteral("--replay"), ruta, QStringLiteral("--rate-factor"),
                 QStringLiteral("1000000")});
        p.waitForFinished(-1);
        codigo = p.exitCode();
    }
    state.counters["exit"] = codigo;
    state.counters["file_mb"] = mbFichero;
    state.counters["frames"] = double(frames);
    state.counters["peak_rss_mb"] = PicoHijosMb();
}
BENCHMARK(BM_ReplayCandump2GB)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--write-log") == 0) {
        qint64 frames = 0;
        return EscribeLog(QString::fromLocal8Bit(argv[2]), argc == 4 ? std::atoll(argv[3]) : 2048, frames)
                   ? 0
                   : 1;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
