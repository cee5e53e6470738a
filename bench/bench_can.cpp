// How many gateway datagrams TCanBus::Recibe decodes per second on one core, and how long the
// six spaced frames of a settings copy take (2 ms apart on every system).
#include "uCanNodos.h"
#include "uQivoPausa.h"

#include <QHostAddress>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

namespace {

// A bus that knows `modulos` dimmers and counts the data frames handed on.
struct Banco {
    TCanBus Bus{nullptr};
    std::vector<QByteArray> Frames;
    long Entregados = 0;

    explicit Banco(int modulos) {
        Bus.OnDatos = [this](TCanNodo*, const TCanDatos& D) { Entregados += D[7]; };
        for (int i = 0; i < modulos; ++i)
            Bus.Recibe(CanFrame(1, quint32(i) * 256 + 22, 8, {0, 0, 0, 0, 0, 0, 0, 0}));
        for (int i = 0; i < 64; ++i)
            Frames.push_back(
                CanFrame(0, quint32(i % modulos) * 256 + 22, 8, {quint8(i), 1, 2, 3, 4, 5, 6, 0x63}));
    }
};

void BM_RecibeDatos(benchmark::State& state) {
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
void BM_RecibeAnuncios(benchmark::State& state) {
    Banco b(8);
    const QByteArray anuncio = CanFrame(1, 7 * 256 + 22, 8, {0, 0, 0, 0, 0, 0, 0, 0});
    for (auto _ : state)
        b.Bus.Recibe(anuncio);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecibeAnuncios);

// One pause between two frames: at least 2 ms, and on Windows no longer a timer slice.
void BM_Pausa2ms(benchmark::State& state) {
    for (auto _ : state)
        PausaMs(2);
}
BENCHMARK(BM_Pausa2ms)->UseRealTime()->Unit(benchmark::kMillisecond);

// A settings copy: six frames to one module through a real socket, each followed by its pause.
void BM_CopiaSeisFrames(benchmark::State& state) {
    QUdpSocket socket;
    QUdpSocket pasarela;
    if (!socket.bind(QHostAddress::LocalHost, 0) || !pasarela.bind(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("no loopback socket");
        return;
    }
    TCanBus bus(&socket);
    bus.Host = QStringLiteral("127.0.0.1");
    bus.Puerto = pasarela.localPort();
    bus.Recibe(CanFrame(1, 3 * 256 + 22, 8, {0, 0, 0, 0, 0, 0, 0, 0}));
    TCanNodo* nodo = bus.GetNodo(0);
    for (auto _ : state) {
        for (int i = 0; i < 6; ++i)
            bus.Envia(nodo, {quint8(i), 1, 2, 3, 4, 5, 6, 7}, 8);
        while (pasarela.hasPendingDatagrams())
            pasarela.readDatagram(nullptr, 0);
    }
}
BENCHMARK(BM_CopiaSeisFrames)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
