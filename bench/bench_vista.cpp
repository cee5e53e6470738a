// Panel view: a full repaint of a 200-part mixed panel into a 1200 x 700 picture at the fitted
// scale (goal: at most 8 ms median), and a hit test on the same panel.

#include "uPanelCatalogo.h"
#include "uPanelVista.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 200 parts drawn from the template library in a 20 x 10 grid of 54 x 42 cells (single-part
// templates only, so every cell holds one part), on a plate of 1120 x 460.
struct TBancoVista {
  TPanelDef panel;
  TTarjetaEmu tarjeta{4, 1, 1, -1};
  std::unique_ptr<TPanelVista> vista;

  TBancoVista()
  {
    panel.Attr.Pon(QStringLiteral("width"), QStringLiteral("1120"));
    panel.Attr.Pon(QStringLiteral("height"), QStringLiteral("460"));
    QList<TPlantilla> simples;
    for (const TPlantilla& t : Plantillas())
      if (t.Grupo != QLatin1String("Radios") && t.Xml.count(QLatin1Char('<')) == 1)
        simples << t;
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
    vista = std::make_unique<TPanelVista>();
    vista->resize(1200, 700);
    vista->PonTarjeta(&tarjeta);
    vista->PonPanel(&panel);
  }
};

TBancoVista& Banco()
{
  static TBancoVista b;
  return b;
}

void BM_PintaPanel200(benchmark::State& st)
{
  TBancoVista& b = Banco();
  QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : st) {
    QPainter g(&img);
    b.vista->Dibuja(g);
    g.end();
    benchmark::DoNotOptimize(img.constBits());
  }
  st.counters["partes"] = static_cast<double>(b.panel.Elems.size());
  st.counters["escala"] = b.vista->Esc();
}
BENCHMARK(BM_PintaPanel200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PintaPanel200Edicion(benchmark::State& st)
{
  TBancoVista& b = Banco();
  b.vista->PonEditando(true);
  b.vista->PonSel(5);
  QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : st) {
    QPainter g(&img);
    b.vista->Dibuja(g);
    g.end();
    benchmark::DoNotOptimize(img.constBits());
  }
  b.vista->PonEditando(false);
}
BENCHMARK(BM_PintaPanel200Edicion)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same 200 cells all holding one template: which painters cost what.
void BM_PintaUnaPlantilla(benchmark::State& st)
{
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
  QImage img(1200, 700, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : st) {
    QPainter g(&img);
    v.Dibuja(g);
    g.end();
    benchmark::DoNotOptimize(img.constBits());
  }
  st.SetLabel(t.Nombre.toStdString());
}
BENCHMARK(BM_PintaUnaPlantilla)->Unit(benchmark::kMillisecond)->DenseRange(0, 45, 1);

void BM_ElementoEn(benchmark::State& st)
{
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

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
