// Script map figures: loading a large map, number lookups, the usage check and file checksums.
#include "uMapaGrande.h"
#include "uQivoMapa.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The big cockpit's map written to a file and read back.
struct TMapaGrande {
    // Dir comes first, so the folder exists before Ruta is built in it and is removed only after
    // Mapa is gone.
    QTemporaryDir Dir;
    QString Ruta;
    TQivoMapa Mapa;
    TMapaGrande() {
        Ruta = Dir.filePath("cockpit.map");
        MapaGrande().Guarda(Ruta);
        Mapa.Carga(Ruta);
    }
};

// Built on the first call and then shared. Callers fetch it before their loop, so writing and
// loading the map stays out of the timings.
TMapaGrande& Grande() {
    static TMapaGrande g;
    return g;
}

void BM_Carga(benchmark::State& state) {
    TMapaGrande& g = Grande();
    state.counters["bytes"] = double(QFile(g.Ruta).size());
    for (auto _ : state) {
        // A new object each time, so no iteration loads over the result of the one before.
        TQivoMapa m;
        benchmark::DoNotOptimize(m.Carga(g.Ruta));
    }
}
BENCHMARK(BM_Carga)->Unit(benchmark::kMillisecond);

void BM_IndiceFinal(benchmark::State& state) {
    const TQivoMapa& m = Grande().Mapa;
    qint32 n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.IndiceFinal(n));
        // 7919 and 10000 share no factor, so n goes 0, 7919, 5838, 3757 and meets every number
        // from 0 to 9999 before it repeats.
        n = (n + 7919) % 10000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndiceFinal);

void BM_OrigenVar(benchmark::State& state) {
    const TQivoMapa& m = Grande().Mapa;
    qint32 n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.OrigenVar(n));
        n = (n + 7919) % 10000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OrigenVar);

void BM_CompruebaTarjetas(benchmark::State& state) {
    TQivoMapa& m = Grande().Mapa;
    const qsizetype antes = m.Avisos.size();
    qint32 avisos = 0;
    for (auto _ : state) {
        avisos = m.CompruebaTarjetas();
        state.PauseTiming();
        // Cuts the list back to its length before the loop, so added warnings do not pile up
        // across iterations; the pause keeps this out of the figure.
        m.Avisos.resize(antes);
        state.ResumeTiming();
    }
    state.counters["warnings"] = avisos;
}
BENCHMARK(BM_CompruebaTarjetas)->Unit(benchmark::kMillisecond);

void BM_CrcFichero(benchmark::State& state) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("big.ssi");
    QByteArray datos(64 << 20, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run. 64 MiB divides evenly by 4, so the fill
    // leaves no byte unset.
    QRandomGenerator gen(2);
    gen.fillRange(reinterpret_cast<quint32*>(datos.data()), datos.size() / 4);
    {
        // The inner block closes the file, and so flushes it, before the loop reads it.
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(datos);
    }
    for (auto _ : state) {
        qint64 bytes = 0;
        benchmark::DoNotOptimize(CrcFichero(ruta, bytes));
    }
    state.SetBytesProcessed(state.iterations() * datos.size());
}
BENCHMARK(BM_CrcFichero)->Unit(benchmark::kMillisecond);

void BM_Crc32Memoria(benchmark::State& state) {
    QByteArray datos(1 << 20, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32(0, datos.constData(), datos.size()));
    state.SetBytesProcessed(state.iterations() * datos.size());
}
BENCHMARK(BM_Crc32Memoria);

} // namespace

BENCHMARK_MAIN();
