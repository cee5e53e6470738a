// Card window: a full raw paint of the largest card (type 4 with four chained cards, every
// input, output and digit set) and one refresh tick over 20 open windows of which one is dirty.
#include "uEmuTarjeta.h"
#include "uQivoUI.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TTarjetaEmu> Llena(qint32 Tipo, qint32 Device, qint32 Cards) {
    auto t = std::make_unique<TTarjetaEmu>(Tipo, Device, Cards, -1);
    t->Panel = QStringLiteral("-");
    for (auto& e : t->Entradas)
        e = 1;
    for (auto& s : t->Salidas)
        s = 1;
    for (int k = 0; k < MaxDigitos; ++k)
        t->Digitos[size_t(k)] = k % 10;
    // Analog inputs count from 1 to MaxAnalog inclusive, so slot 0 is left as it was.
    for (int a = 1; a <= MaxAnalog; ++a)
        t->Analog[size_t(a)] = 200;
    return t;
}

void BM_PintaCrudoExpansion(benchmark::State& state) {
    auto t = Llena(4, 1, 4);
    // The window holds a bare pointer to the card, so it is deleted by hand below while t still
    // lives.
    auto* f = new TFormTarjeta(t.get(), nullptr);
    QImage img(540, 1400, QImage::Format_ARGB32_Premultiplied);
    qint32 alto = 0;
    for (auto _ : state) {
        // The painter is made and ended inside the loop, so its cost is part of the figure.
        QPainter g(&img);
        alto = f->PintaCrudo(g, 540);
        benchmark::DoNotOptimize(alto);
    }
    state.counters["zones"] = double(f->Zonas.size());
    state.counters["height_px"] = alto;
    delete f;
}
BENCHMARK(BM_PintaCrudoExpansion)->Unit(benchmark::kMillisecond);

void BM_RefrescoVeinteVentanas(benchmark::State& state) {
    std::vector<std::unique_ptr<TTarjetaEmu>> tarjetas;
    for (int i = 0; i < 20; ++i) {
        // Types 4 and 5 alternate over devices 1 to 20, ten cards of each.
        tarjetas.push_back(Llena(i % 2 ? 5 : 4, i + 1, 1));
        MuestraVentanaTarjeta(tarjetas.back().get(), nullptr);
    }
    // Lets the windows show and do their first paints before the count is taken, so these do not
    // enter the repaints per tick.
    QApplication::processEvents();
    RefrescaVentanasTarjeta();
    QApplication::processEvents();
    auto pintados = [] {
        qint64 n = 0;
        for (const TFormTarjeta* f : VentanasTarjetaAbiertas())
            n += f->Pintados;
        return n;
    };
    const qint64 antes = pintados();
    int i = 0;
    for (auto _ : state) {
        // Takes the cards in turn, so each tick has one newly dirty card.
        tarjetas[size_t(i++ % 20)]->Sucia = true;
        RefrescaVentanasTarjeta();
        // Runs the repaints the refresh has queued, inside the timed part.
        QApplication::processEvents();
    }
    // Near 1 when only the dirty window repaints; 20 would mean that all of them do.
    state.counters["repaints_per_tick"] = double(pintados() - antes) / double(state.iterations());
    // The windows were given bare card pointers, so they close before tarjetas frees the cards.
    CierraVentanasTarjeta();
}
BENCHMARK(BM_RefrescoVeinteVentanas)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is built, so this must come first; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegistraFuentes();
    SustituyeFuentes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
