// qivotest against the qivosim stand-in on loopback, both real programs: one scenario of 1,000
// set/expect pairs on a VORDA (the stand-in lights output n for input n). Each iteration starts
// qivotest and waits for it to end, so the figure is the whole process: start, link, 2,000 steps,
// STOPDEVICE and exit.
//
//   bench_qivotest                      the figures
//   bench_qivotest --write-file PATH    only writes the scenario file, for timing by hand
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#ifndef QIVOTEST
#define QIVOTEST "qivotest"
#endif
#ifndef QIVOSIM
#define QIVOSIM "qivosim"
#endif

namespace {

// 1,000 sets and 1,000 expects, each expect waiting for the answer to the set before it.
QByteArray Escenario(int Pares) {
    QByteArray s = "cards: VORDA 12 idx 1\nscenario \"1,000 set/expect steps\"\n";
    const int entradas[] = {20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34};
    for (int i = 0; i < Pares; ++i) {
        const int n = entradas[i % 14];
        const char* v = (i / 14) % 2 == 0 ? "on" : "off";
        s += "  set VORDA 12 input " + QByteArray::number(n) + ' ' + v + '\n';
        s += "  expect VORDA 12 output " + QByteArray::number(n) + ' ' + v + " within 1 s\n";
    }
    return s;
}

QString RutaEscenario() {
    static QTemporaryDir dir;
    static const QString ruta = [] {
        const QString r = dir.filePath(QStringLiteral("mil.qt"));
        QFile f(r);
        if (f.open(QIODevice::WriteOnly)) f.write(Escenario(1000));
        return r;
    }();
    return ruta;
}

// The stand-in on a free port, its output thrown away, answering before the first iteration.
struct TSim {
    QProcess P;
    quint16 Puerto = 0;
    TSim() {
        QUdpSocket s;
        s.bind(QHostAddress::LocalHost, 0);
        Puerto = s.localPort();
        s.close();
        P.setStandardOutputFile(QProcess::nullDevice());
        P.setStandardErrorFile(QProcess::nullDevice());
        P.start(QStringLiteral(QIVOSIM),
                {QStringLiteral("--port"), QString::number(Puerto), QStringLiteral("--no-lamp-test")});
        P.waitForStarted();
        QUdpSocket sonda;
        sonda.bind(QHostAddress::LocalHost, 0);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            sonda.writeDatagram("MAPINFO", QHostAddress::LocalHost, Puerto);
            if (sonda.waitForReadyRead(200)) break;
        }
    }
    ~TSim() {
        P.terminate();
        P.waitForFinished(5000);
    }
};

void BM_Qivotest1000(benchmark::State& state) {
    TSim sim;
    const QString servidor = QStringLiteral("127.0.0.1:%1").arg(sim.Puerto);
    const QString fichero = RutaEscenario();
    int codigo = -1;
    double segundosPasos = 0;
    const QRegularExpression re(QStringLiteral(" in (\\d+\\.\\d+) s "));
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(QIVOTEST), {QStringLiteral("--server"), servidor, fichero});
        p.waitForFinished(-1);
        codigo = p.exitCode();
        const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
        if (m.hasMatch()) segundosPasos = m.captured(1).toDouble();
    }
    state.counters["exit"] = codigo;
    state.counters["steps"] = 2000;
    // The run's own figure (link and steps, without the program's start and end).
    state.counters["run_s"] = segundosPasos;
}
BENCHMARK(BM_Qivotest1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-file") == 0) {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(Escenario(1000));
        return 0;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
