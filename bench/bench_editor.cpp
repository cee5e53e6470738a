// Panel editor on a 500-part panel: taking an undo step, undoing one, and filling the property
// grid for a selected part and for the panel. Each must stay far below a frame.
#include "uPanelCatalogo.h"
#include "uPanelEditor.h"
#include "uQivoUI.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 500 parts cut from the template library, in rows across a large panel.
std::unique_ptr<TFormEditor> Editor500()
{
    DialogosEditor.Pregunta = [](QWidget*, const QString&) { return reNo; };
    auto f = std::make_unique<TFormEditor>(QString(), nullptr, nullptr, QString(), nullptr);
    f->Panel.Attr.Pon(QStringLiteral("width"), QStringLiteral("2400"));
    f->Panel.Attr.Pon(QStringLiteral("height"), QStringLiteral("1600"));
    const QList<TPlantilla> lib = Plantillas();
    for (int i = 0, k = 0; int(f->Panel.Elems.size()) < 500; ++i) {
        TListaElems partes;
        ElementosDeXml(lib[i % lib.size()].Xml, partes);
        for (auto& e : partes) {
            if (int(f->Panel.Elems.size()) >= 500) break;
            e->PonI(QStringLiteral("x"), e->X() + (k % 20) * 110);
            e->PonI(QStringLiteral("y"), e->Y() + (k / 20) * 60);
            f->Panel.Elems.push_back(std::move(e));
            ++k;
        }
    }
    f->Vista->PonPanel(&f->Panel);
    return f;
}

void BM_PasoDeshacer500(benchmark::State& state)
{
    auto f = Editor500();
    for (auto _ : state) f->GuardaDeshacer();
    state.counters["parts"] = double(f->Panel.Elems.size());
    state.counters["xml_kB"] = double(f->Panel.TextoXml().size()) * 2 / 1024;
}
BENCHMARK(BM_PasoDeshacer500)->Unit(benchmark::kMillisecond);

void BM_Deshacer500(benchmark::State& state)
{
    auto f = Editor500();
    for (auto _ : state) {
        state.PauseTiming();
        f->GuardaDeshacer();
        state.ResumeTiming();
        f->Deshace();
    }
    state.counters["parts"] = double(f->Panel.Elems.size());
}
BENCHMARK(BM_Deshacer500)->Unit(benchmark::kMillisecond);

void BM_LlenaPropsParte(benchmark::State& state)
{
    auto f = Editor500();
    // A push button with a light: one of the longest attribute lists of the library.
    qint32 i = 0;
    while (f->Panel.Elems[size_t(i)]->Tipo != QLatin1String(KButton)) ++i;
    f->Vista->PonSel(i);
    for (auto _ : state) f->LlenaProps();
    state.counters["rows"] = double(f->Panel.Elems[size_t(i)]->Attr.Count());
}
BENCHMARK(BM_LlenaPropsParte)->Unit(benchmark::kMicrosecond);

void BM_LlenaPropsPanel(benchmark::State& state)
{
    auto f = Editor500();
    for (auto _ : state) f->LlenaProps();
}
BENCHMARK(BM_LlenaPropsPanel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegistraFuentes();
    SustituyeFuentes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
