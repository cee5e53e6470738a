// Start-up of the emulator's main window and drawing of its card list.
#include "uAjustesEmu.h"
#include "uDatosEmu.h"
#include "uEmuListas.h"
#include "uEmulador.h"
#include "uQivoUI.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Replaces the whole settings file, since WriteOnly truncates, so it must run before the TFormEmu
// that is to show these cards is built. The first arg() fills both %1 marks of a card: i = 2 gives
// "Card2=5,102,1,-1" and "Card2On=3 9".
void AjustesConTarjetas(int n) {
    QString ini =
        QStringLiteral("[General]\nQivo=127.0.0.1:8092\nConnectAtStart=0\n[Cards]\nCount=%1\n").arg(n);
    for (int i = 1; i <= n; ++i)
        ini += QStringLiteral("Card%1=5,%2,1,-1\nCard%1On=3 9\n").arg(i).arg(100 + i);
    QFile f(FicheroAjustes());
    f.open(QIODevice::WriteOnly);
    f.write(ini.toUtf8());
}

// From nothing to the main window shown on screen with 50 cards read from the settings.
void BM_ArranqueVentana50(benchmark::State& st) {
    AjustesConTarjetas(50);
    for (auto _ : st) {
        auto v = std::make_unique<TFormEmu>();
        v->Inicia({});
        v->show();
        if (!QTest::qWaitForWindowExposed(v.get())) st.SkipWithError("window not exposed");
        // Events still queued after the window is exposed are run here, so their cost counts as
        // start-up.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(v.get());
        // Destroying the window is left out of the time.
        st.PauseTiming();
        v.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_ArranqueVentana50)->Unit(benchmark::kMillisecond);

// Every row of a 500-card list drawn.
void BM_DibujaTarjetas500(benchmark::State& st) {
    std::vector<std::unique_ptr<TTarjetaEmu>> tarjetas;
    for (int i = 0; i < 500; ++i) {
        // The remainders mix the kinds of row: card 7 gets 5, 107, 2, 7, is linked and has no
        // state, while card 15 is unlinked and shows RELOAD.
        auto t = std::make_unique<TTarjetaEmu>(i % 2 ? 5 : 4, 100 + i, 1 + i % 3, i % 128);
        t->Enlazada = i % 3 != 0;
        t->Estado = i % 5 == 0 ? QStringLiteral("RELOAD") : QString();
        tarjetas.push_back(std::move(t));
    }
    // One 24-pixel strip per card, 12,000 in all, so every row falls inside the image.
    QImage img(470, 24 * 500, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        QPainter p(&img);
        for (int i = 0; i < 500; ++i)
            DibujaTarjeta(p, QRect(0, 24 * i, 470, 24), tarjetas[size_t(i)].get(), i == 7);
    }
    st.SetItemsProcessed(st.iterations() * 500);
}
BENCHMARK(BM_DibujaTarjetas500)->Unit(benchmark::kMillisecond);

// The main window's card list repainted with 500 cards (only the rows in view are drawn).
void BM_PintaLista500(benchmark::State& st) {
    AjustesConTarjetas(500);
    TFormEmu v;
    v.show();
    // An error set before the loop makes it run zero times.
    if (!QTest::qWaitForWindowExposed(&v)) st.SkipWithError("window not exposed");
    // Found by object name, so the list widget must keep the name "Lista".
    QWidget* lista = v.findChild<QWidget*>(QStringLiteral("Lista"));
    for (auto _ : st)
        benchmark::DoNotOptimize(lista->grab());
}
BENCHMARK(BM_PintaLista500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is built, which loads the platform plugin; a platform
    // chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before app, so the folder is removed only after the application object is gone.
    QTemporaryDir datos;
    qputenv("LOCALAPPDATA", datos.path().toUtf8());
    QApplication app(argc, argv);
    InstalaAspecto(app, QStringLiteral("qivoemulator"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
