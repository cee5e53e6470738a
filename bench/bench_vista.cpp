// Panel view: paints of a 200-part mixed panel into a 1200 x 700 picture at the fitted scale,
// drawn part by part and from the part pictures (nothing changed, one lamp changed, every
// picture missing, a drag step in edit mode), and a hit test on the same panel.

#include "uPanelCatalogo.h"
#include "uPanelLienzo.h"
#include "uPanelVista.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 200 parts drawn from the template library in a 20 x 10 grid of 54 x 42 cells (single-part
// templates only, so every cell holds one part), on a plate of 1120 x 460.
struct TBancoVista {
    TPanelDef panel;
    TTarjetaEmu tarjeta{4, 1, 1, -1};
    std::unique_ptr<TLienzoEditor> vista;

    TBancoVista() {
        panel.Attr.Pon(QStringLiteral("width"), QStringLiteral("1120"));
        panel.Attr.Pon(QStringLiteral("height"), QStringLiteral("460"));
        QList<TPlantilla> simples;
        for (const TPlantilla& t : Plantillas())
            if (t.Grupo != QLatin1String("Radios") && t.Xml.count(QLatin1Char('<')) == 1) simples << t;
        for (int i = 0; i < 200; ++i) {
            TListaElems partes;
            ElementosDeXml(simples[i % simples.size()].Xml, partes);
            auto& e = partes.front();
            e->PonI(QStringLiteral("x"), 20 + (i % 20) * 54);
            e->PonI(QStringLiteral("y"), 20 + (i / 20) * 42);
            e->PonI(QStringLiteral("w"), std::min(e->W(), 50));
            e->PonI(QStringLiteral("h"), std::min(e->H(), 38));
            if (e->Tipo == QLatin1String("image"))
                e->Pon(QStringLiteral("file"), QString()); // no file system in the loop
            panel.Elems.push_back(std::move(e));
        }
        for (int n = 0; n < 64; ++n)
            tarjeta.Digitos[static_cast<size_t>(n)] = n % 10;
        tarjeta.Salidas[20] = 1;
        tarjeta.Entradas[0] = 1;
        tarjeta.Analog[1] = 140;
        tarjeta.Otras[QStringLiteral("SSR:1")] = QStringLiteral("300");
        tarjeta.Otras[QStringLiteral("SCF:1")] = QStringLiteral("9000");
        vista = std::make_unique<TLienzoEditor>();
        vista->resize(1200, 700);
        vista->PonTarjeta(&tarjeta);
        vista->PonPanel(&panel);
    }
};

TBancoVista& Banco() {
    static TBancoVista b;
    return b;
}

void Pinta(TPanelVista& v, QImage& img) {
    QPainter g(&img);
    v.Dibuja(g);
}

// Every part drawn afresh, as before the part pictures.
void BM_PintaPanel200(benchmark::State& st) {
    TBancoVista& b = Banco();
    b.vista->PonUsaCache(false);
    QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        Pinta(*b.vista, img);
        benchmark::DoNotOptimize(img.constBits());
    }
    b.vista->PonUsaCache(true);
    st.counters["partes"] = static_cast<double>(b.panel.Elems.size());
    st.counters["escala"] = b.vista->Esc();
}
BENCHMARK(BM_PintaPanel200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PintaPanel200Edicion(benchmark::State& st) {
    TBancoVista& b = Banco();
    b.vista->PonUsaCache(false);
    b.vista->PonEditando(true);
    b.vista->PonSel(5);
    QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        Pinta(*b.vista, img);
        benchmark::DoNotOptimize(img.constBits());
    }
    b.vista->PonEditando(false);
    b.vista->PonUsaCache(true);
}
BENCHMARK(BM_PintaPanel200Edicion)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// (a) A whole repaint with nothing changed (a window uncovered): background and pictures.
void BM_RepintaSinCambios(benchmark::State& st) {
    TBancoVista& b = Banco();
    QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
    Pinta(*b.vista, img);
    for (auto _ : st) {
        Pinta(*b.vista, img);
        benchmark::DoNotOptimize(img.constBits());
    }
    st.counters["MiB"] = static_cast<double>(b.vista->BytesCache()) / (1 << 20);
}
BENCHMARK(BM_RepintaSinCambios)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// (b) One lamp changes: the tick finds it, its picture is drawn again and only its pixels are
// repainted.
void BM_CambiaUnaLampara(benchmark::State& st) {
    TBancoVista& b = Banco();
    // Every lamp of the library lights on output 20: one of them gets an output of its own.
    TPanelElem* lampara = nullptr;
    for (const auto& e : b.panel.Elems)
        if (e->Tipo == QLatin1String("lamp")) {
            lampara = e.get();
            break;
        }
    const QString antes = lampara->S(QStringLiteral("output"));
    lampara->PonI(QStringLiteral("output"), 300);
    QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
    Pinta(*b.vista, img);
    for (auto _ : st) {
        b.tarjeta.Salidas[300] ^= 1;
        const QRegion zona = b.vista->Cambios();
        QPainter g(&img);
        b.vista->Dibuja(g, zona);
        g.end();
        benchmark::DoNotOptimize(img.constBits());
    }
    b.tarjeta.Salidas[300] = 0;
    lampara->Pon(QStringLiteral("output"), antes);
    st.SetLabel(lampara->S(QStringLiteral("style"), QStringLiteral("round")).toStdString());
}
BENCHMARK(BM_CambiaUnaLampara)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// (d) The first paint after a resize: every picture and the background drawn anew.
void BM_PrimerPintado(benchmark::State& st) {
    TBancoVista& b = Banco();
    QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        b.vista->Refresca();
        Pinta(*b.vista, img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PrimerPintado)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// (e) One mouse-move step of a drag in edit mode: the part moves a grid step, and only where
// it was and where it is are repainted, its frame included.
void BM_PasoArrastre(benchmark::State& st) {
    TBancoVista& b = Banco();
    b.vista->PonEditando(true);
    b.vista->PonSel(5);
    TPanelElem& e = *b.panel.Elems[5];
    const qint32 x0 = e.X();
    QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
    Pinta(*b.vista, img);
    int k = 0;
    for (auto _ : st) {
        e.PonI(QStringLiteral("x"), x0 + 5 * (++k % 4));
        const QRegion zona = b.vista->Cambios();
        QPainter g(&img);
        b.vista->Dibuja(g, zona);
        g.end();
        benchmark::DoNotOptimize(img.constBits());
    }
    e.PonI(QStringLiteral("x"), x0);
    b.vista->PonEditando(false);
}
BENCHMARK(BM_PasoArrastre)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same 200 cells all holding one template: which painters cost what, drawn part by part
// (cache 0) and repainted from the pictures with nothing changed (cache 1).
void BM_PintaUnaPlantilla(benchmark::State& st) {
    const TPlantilla t = Plantillas().at(static_cast<int>(st.range(0)));
    TPanelDef panel;
    panel.Attr.Pon(QStringLiteral("width"), QStringLiteral("1120"));
    panel.Attr.Pon(QStringLiteral("height"), QStringLiteral("460"));
    for (int i = 0; i < 200; ++i) {
        TListaElems partes;
        ElementosDeXml(t.Xml, partes);
        auto& e = partes.front();
        e->PonI(QStringLiteral("x"), 20 + (i % 20) * 54);
        e->PonI(QStringLiteral("y"), 20 + (i / 20) * 42);
        e->PonI(QStringLiteral("w"), std::min(e->W(), 50));
        e->PonI(QStringLiteral("h"), std::min(e->H(), 38));
        panel.Elems.push_back(std::move(e));
    }
    TTarjetaEmu& tarjeta = Banco().tarjeta;
    TPanelVista v;
    v.resize(1200, 700);
    v.PonTarjeta(&tarjeta);
    v.PonPanel(&panel);
    v.PonUsaCache(st.range(1) != 0);
    QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
    Pinta(v, img);
    for (auto _ : st) {
        Pinta(v, img);
        benchmark::DoNotOptimize(img.constBits());
    }
    st.SetLabel(t.Nombre.toStdString());
}
BENCHMARK(BM_PintaUnaPlantilla)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 45, 1), {0, 1}});

void BM_ElementoEn(benchmark::State& st) {
    TBancoVista& b = Banco();
    int k = 0;
    for (auto _ : st) {
        // Points spread over the plate, hits and misses alike.
        const QPointF p((k * 37) % 1120, (k * 53) % 460);
        benchmark::DoNotOptimize(b.vista->ElementoEn(p));
        ++k;
    }
}
BENCHMARK(BM_ElementoEn);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
