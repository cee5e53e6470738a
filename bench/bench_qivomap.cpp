// qivomap check on the big cockpit's map: the whole process, from start to exit, as a script
// writer runs it. Each iteration starts the real program and waits for it.
//
//   bench_qivomap                      the figures
//   bench_qivomap --write-map PATH     only writes the map, for timing the program by hand
#include "uMapaGrande.h"

#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#ifndef QIVOMAP
#define QIVOMAP "qivomap" // found on the PATH
#endif

namespace {

QString RutaMapa() {
    static QTemporaryDir dir;
    static const QString ruta = [] {
        const QString r = dir.filePath("cockpit.map");
        MapaGrande().Guarda(r);
        return r;
    }();
    return ruta;
}

void Corre(benchmark::State& state, const QStringList& Args) {
    int codigo = -1;
    qint64 bytes = 0;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(QIVOMAP), Args);
        p.waitForFinished(-1);
        codigo = p.exitCode();
        bytes = p.readAllStandardOutput().size();
    }
    state.counters["exit"] = codigo;
    state.counters["stdout_bytes"] = double(bytes);
}

void BM_QivomapCheck(benchmark::State& state) {
    Corre(state, {"check", RutaMapa()});
}
BENCHMARK(BM_QivomapCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QivomapCheckJson(benchmark::State& state) {
    Corre(state, {"check", "--json", RutaMapa()});
}
BENCHMARK(BM_QivomapCheckJson)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the program costs when it reads no map: the floor under every command.
void BM_QivomapHelp(benchmark::State& state) {
    Corre(state, {"--help"});
}
BENCHMARK(BM_QivomapHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-map") == 0) {
        MapaGrande().Guarda(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
