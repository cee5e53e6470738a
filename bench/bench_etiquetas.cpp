// Label cache of a card over a 10,000-variable script map: how long a rebuild takes (the card
// window pays it once after every new map or IDX) and how many labels a repaint can look up.
#include "uEmuModelo.h"
#include "uQivoMapa.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int NumVars = 10000;

// A map of 10,000 card variables spread evenly over `dispositivos` IDX values 0..n-1, with the mix
// of a real cockpit: switches, lamps, displays, encoders and analog inputs.
struct Banco {
    TQivoMapa Mapa;
    TTarjetaEmu Tarjeta{4, 1, 4, 0};

    explicit Banco(int dispositivos) {
        for (int f = 0; f < 8; ++f)
            Mapa.Ficheros.append(TMapaFichero{QStringLiteral("C:\\cockpit\\panel%1.txt").arg(f), {}, {}, 0});
        static const qint32 Links[] = {lkBrixelSw,  lkBrixelSw,      lkBrixelSw,      lkBrixelOut,
                                       lkBrixelOut, lkBrixelDisplay, lkBrixelEncoder, lkBrixelAnalogic};
        for (int i = 0; i < NumVars; ++i) {
            TMapaVar v;
            v.Numero = i;
            v.Fich = 1 + i % 8;
            v.Linea = 10 + i;
            v.Nombre = QStringLiteral("VAR_%1").arg(i);
            v.Link = Links[i % 8];
            v.Dev = QString::number(i % dispositivos);
            const int k = i / dispositivos;
            switch (v.Link) {
            case lkBrixelOut:
                v.ES = QString::number(11 + k % 237);
                break;
            case lkBrixelDisplay:
                v.ES = QStringLiteral("%1x5").arg(k % 250);
                break;
            case lkBrixelAnalogic:
                v.ES = QString::number(1 + k % 4);
                break;
            default:
                v.ES = QString::number(k % 286);
                v.Tipo = v.Link == lkBrixelSw && k % 3 == 0 ? QStringLiteral("P") : QStringLiteral("2");
            }
            Mapa.Vars.append(v);
        }
        Mapa.IndexaNumeros();
    }
};

// Every call asks under a new map identifier, so every call rebuilds the cache.
void BM_ReconstruyeEtiquetas(benchmark::State& state) {
    Banco b(static_cast<int>(state.range(0)));
    const QString Ids[2] = {QStringLiteral("A1B2C3D4_1"), QStringLiteral("A1B2C3D4_2")};
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.Tarjeta.Etiqueta(&b.Mapa, Ids[i], ceEntrada, 3));
        i ^= 1;
    }
    state.counters["vars"] = NumVars;
}
BENCHMARK(BM_ReconstruyeEtiquetas)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_ReconstruyeControles(benchmark::State& state) {
    Banco b(static_cast<int>(state.range(0)));
    const QString Ids[2] = {QStringLiteral("A1B2C3D4_1"), QStringLiteral("A1B2C3D4_2")};
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.Tarjeta.Controles(&b.Mapa, Ids[i]).size());
        i ^= 1;
    }
}
BENCHMARK(BM_ReconstruyeControles)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

// Lookups against a built cache, as a raw-view repaint does for every input, output and digit.
void BM_BuscaEtiqueta(benchmark::State& state) {
    Banco b(static_cast<int>(state.range(0)));
    const QString Id = QStringLiteral("A1B2C3D4_1");
    b.Tarjeta.Etiqueta(&b.Mapa, Id, ceEntrada, 0);
    static const TClaseES Clases[] = {ceEntrada, ceSalida, ceDigito, ceAnalog};
    qint32 n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.Tarjeta.Etiqueta(&b.Mapa, Id, Clases[n & 3], n % 288));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuscaEtiqueta)->Arg(1)->Arg(20);

} // namespace

BENCHMARK_MAIN();
