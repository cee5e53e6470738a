// Panel editor on a 500-part panel (and the moves on 2,000 parts): taking an undo step, undoing one, and
// filling the property grid for a selected part and for the panel; the commands on many parts (select all,
// align left, distribute, paste 200 parts), the undo and the redo of each, and the view's repaint after each.
// Each must stay far below a frame.
#include "uPanelCatalogo.h"
#include "uPanelEditor.h"
#include "uQivoUI.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Parts cut from the template library (500 unless told), in rows across a large panel.
std::unique_ptr<TFormEditor> Editor500(int Partes = 500) {
    DialogosEditor.Pregunta = [](QWidget*, const QString&) { return reNo; };
    auto f = std::make_unique<TFormEditor>(QString(), nullptr, nullptr, QString(), nullptr);
    f->Panel.Attr.Pon(QStringLiteral("width"), QStringLiteral("2400"));
    const QList<TPlantilla> lib = Plantillas();
    // 20 columns of 110 units; a panel of more than 500 parts grows downwards with the rows.
    f->Panel.Attr.Pon(QStringLiteral("height"),
                      QString::number(Partes <= 500 ? 1600 : (Partes / 20 + 1) * 60 + 100));
    for (int i = 0, k = 0; int(f->Panel.Elems.size()) < Partes; ++i) {
        TListaElems partes;
        ElementosDeXml(lib[i % lib.size()].Xml, partes);
        for (auto& e : partes) {
            if (int(f->Panel.Elems.size()) >= Partes) break;
            e->PonI(QStringLiteral("x"), e->X() + (k % 20) * 110);
            e->PonI(QStringLiteral("y"), e->Y() + (k / 20) * 60);
            f->Panel.Elems.push_back(std::move(e));
            ++k;
        }
    }
    f->Vista->PonPanel(&f->Panel);
    return f;
}

void BM_PasoDeshacer500(benchmark::State& state) {
    auto f = Editor500();
    for (auto _ : state)
        f->GuardaDeshacer();
    state.counters["parts"] = double(f->Panel.Elems.size());
    state.counters["xml_kB"] = double(f->Panel.TextoXml().size()) * 2 / 1024;
}
BENCHMARK(BM_PasoDeshacer500)->Unit(benchmark::kMillisecond);

void BM_Deshacer500(benchmark::State& state) {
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

void BM_LlenaPropsParte(benchmark::State& state) {
    auto f = Editor500();
    // A push button with a light: one of the longest attribute lists of the library.
    qint32 i = 0;
    while (f->Panel.Elems[size_t(i)]->Tipo != QLatin1String(KButton))
        ++i;
    f->Vista->PonSel(i);
    for (auto _ : state)
        f->LlenaProps();
    state.counters["rows"] = double(f->Panel.Elems[size_t(i)]->Attr.Count());
}
BENCHMARK(BM_LlenaPropsParte)->Unit(benchmark::kMicrosecond);

void BM_LlenaPropsPanel(benchmark::State& state) {
    auto f = Editor500();
    for (auto _ : state)
        f->LlenaProps();
}
BENCHMARK(BM_LlenaPropsPanel)->Unit(benchmark::kMicrosecond);

// The view painted as on screen after each step: the region its pictures changed, or all of it
// when the selection changed (the view then asks for a repaint of everything).
struct TPantalla {
    TFormEditor& F;
    QImage Lienzo;
    QList<qint32> Sel;
    qint32 Principal = -1;

    // Opaque, as the backing store a window is painted into.
    explicit TPantalla(TFormEditor& f) : F(f), Lienzo(f.Vista->size(), QImage::Format_RGB32) {}
    void Repinta() {
        QRegion zona = F.Vista->Cambios();
        const QList<qint32>& s = F.Vista->Seleccion();
        if (s.size() != Sel.size() || (!s.isEmpty() && s != Sel) || F.Vista->Sel() != Principal)
            zona = QRegion(F.Vista->rect());
        Sel = s;
        Principal = F.Vista->Sel();
        QPainter g(&Lienzo);
        F.Vista->Dibuja(g, zona);
    }
};

// A command on the 500 parts, timed with its undo, its redo or the repaint after one of them
// (state.range(0): 0 the command, 1 its undo, 2 its redo, 3 the repaint after the command, 4 the
// repaint after its undo, 5 the repaint after its redo). The view is repainted after every step
// before the one timed, as it is on screen.
void Mide(benchmark::State& state, const std::function<void(TFormEditor&)>& Antes,
          const std::function<void(TFormEditor&)>& Orden, int Partes = 500) {
    auto f = Editor500(Partes);
    f->Vista->resize(1200, 800);
    // A view never shown gets no resize event: fit the panel as the shown editor does.
    f->Vista->AjustaAlControl();
    TPantalla pantalla(*f);
    pantalla.Repinta();
    const int que = int(state.range(0));
    const bool deshecha = que == 1 || que == 4;
    for (auto _ : state) {
        state.PauseTiming();
        Antes(*f);
        pantalla.Repinta();
        if (que != 0) Orden(*f);
        if (que == 2 || que >= 4) {
            if (que != 2) pantalla.Repinta();
            f->Deshace();
            if (que == 5) {
                pantalla.Repinta();
                f->Rehace();
            }
        }
        state.ResumeTiming();
        if (que == 0)
            Orden(*f);
        else if (que == 1)
            f->Deshace();
        else if (que == 2)
            f->Rehace();
        else
            pantalla.Repinta();
        state.PauseTiming();
        // Back to the panel as it was, with nothing to redo and the view's pictures up to date.
        if (!deshecha) f->Deshace();
        f->Rehacer.clear();
        f->SelRehacer.clear();
        f->Deshacer.clear();
        f->SelDeshacer.clear();
        f->Vista->PonSel(-1);
        pantalla.Repinta();
        state.ResumeTiming();
    }
    state.counters["parts"] = double(f->Panel.Elems.size());
}

void ConSeis(benchmark::internal::Benchmark* b) {
    b->ArgName("0cmd_1undo_2redo_3paint_4paintundo_5paintredo")
        ->DenseRange(0, 5)
        ->Unit(benchmark::kMillisecond);
}

void BM_SeleccionaTodo500(benchmark::State& state) {
    // Selecting is no change: its "undo" and "redo" are those of an arrow nudge of the whole selection.
    Mide(
        state, [](TFormEditor& f) { f.Vista->PonSel(-1); },
        [&state](TFormEditor& f) {
            f.SeleccionaTodo();
            if (state.range(0) != 0 && state.range(0) != 3) f.Mueve(1, 0);
        });
}
BENCHMARK(BM_SeleccionaTodo500)->Apply(ConSeis);

void BM_AlineaIzquierda500(benchmark::State& state) {
    Mide(
        state, [](TFormEditor& f) { f.SeleccionaTodo(); }, [](TFormEditor& f) { f.Alinea(arIzquierda); });
}
BENCHMARK(BM_AlineaIzquierda500)->Apply(ConSeis);

void BM_Distribuye500(benchmark::State& state) {
    Mide(
        state, [](TFormEditor& f) { f.SeleccionaTodo(); }, [](TFormEditor& f) { f.Distribuye(true); });
}
BENCHMARK(BM_Distribuye500)->Apply(ConSeis);

// The same on a panel of 2,000 parts: what a large cockpit panel may hold.
void BM_AlineaIzquierda2000(benchmark::State& state) {
    Mide(
        state, [](TFormEditor& f) { f.SeleccionaTodo(); }, [](TFormEditor& f) { f.Alinea(arIzquierda); },
        2000);
}
BENCHMARK(BM_AlineaIzquierda2000)->Apply(ConSeis);

void BM_Distribuye2000(benchmark::State& state) {
    Mide(
        state, [](TFormEditor& f) { f.SeleccionaTodo(); }, [](TFormEditor& f) { f.Distribuye(true); }, 2000);
}
BENCHMARK(BM_Distribuye2000)->Apply(ConSeis);

// A row of twelve parts of the 500: what a person arranges at a time.
void SeleccionaDoce(TFormEditor& f) {
    QList<qint32> sel;
    for (qint32 i = 0; i < 12; ++i)
        sel << 100 + i;
    f.Vista->PonSeleccion(sel);
}

void BM_AlineaDoce(benchmark::State& state) {
    Mide(state, SeleccionaDoce, [](TFormEditor& f) { f.Alinea(arArriba); });
}
BENCHMARK(BM_AlineaDoce)->Apply(ConSeis);

void BM_DistribuyeDoce(benchmark::State& state) {
    Mide(state, SeleccionaDoce, [](TFormEditor& f) { f.Distribuye(true); });
}
BENCHMARK(BM_DistribuyeDoce)->Apply(ConSeis);

void BM_Pega200(benchmark::State& state) {
    bool copiado = false;
    Mide(
        state,
        [&copiado](TFormEditor& f) {
            if (copiado) return;
            QList<qint32> sel;
            for (qint32 i = 0; i < 200; ++i)
                sel << i;
            f.Vista->PonSeleccion(sel);
            f.Copia();
            copiado = true;
        },
        [](TFormEditor& f) { f.Pega(); });
}
BENCHMARK(BM_Pega200)->Apply(ConSeis);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegistraFuentes();
    SustituyeFuentes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
