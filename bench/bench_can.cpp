// How many gateway datagrams TCanBus::Recibe decodes per second on one core.
#include "uCanNodos.h"

#include <benchmark/benchmark.h>

namespace {

// A bus that knows `modulos` dimmers and counts the data frames handed on.
struct Banco {
    TCanBus Bus{nullptr};
    std::vector<QByteArray> Frames;
    long Entregados = 0;

    explicit Banco(int modulos)
    {
        Bus.OnDatos = [this](TCanNodo *, const TCanDatos &D) { Entregados += D[7]; };
        for (int i = 0; i < modulos; ++i)
            Bus.Recibe(CanFrame(1, quint32(i) * 256 + 22, 8, {0, 0, 0, 0, 0, 0, 0, 0}));
        for (int i = 0; i < 64; ++i)
            Frames.push_back(CanFrame(0, quint32(i % modulos) * 256 + 22, 8,
                                      {quint8(i), 1, 2, 3, 4, 5, 6, 0x63}));
    }
};

void BM_RecibeDatos(benchmark::State &state)
{
    Banco b(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        b.Bus.Recibe(b.Frames[i]);
        i = (i + 1) & 63;
    }
    benchmark::DoNotOptimize(b.Entregados);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecibeDatos)->Arg(1)->Arg(8)->Arg(32);

// Announcements of modules already known: the steady heartbeat of a busy bus.
void BM_RecibeAnuncios(benchmark::State &state)
{
    Banco b(8);
    const QByteArray anuncio = CanFrame(1, 7 * 256 + 22, 8, {0, 0, 0, 0, 0, 0, 0, 0});
    for (auto _ : state)
        b.Bus.Recibe(anuncio);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecibeAnuncios);

} // namespace

BENCHMARK_MAIN();
