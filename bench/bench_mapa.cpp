// Script map figures: loading a large map, number lookups, the usage check and file checksums.
#include "uQivoMapa.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A map the size of a big cockpit: 10000 variables over 50 files, 500 warnings (about 1 MB).
struct TMapaGrande {
  QTemporaryDir Dir;
  QString Ruta;
  TQivoMapa Mapa;
  TMapaGrande() {
    static const qint32 links[] = {lkBrixelSw, lkBrixelOut, lkBrixelDisplay, lkBrixelEncoder,
                                   lkFsuipcOut, lkFsuipcIn, lkBrixelServo, lkUsbRelays, 0, lkSubrutine};
    TQivoMapa m;
    m.Generador = "QIVO Compiler 5.1";
    m.Ssi = "cockpit.ssi";
    m.SsiCrc = 0x12345678;
    for (int f = 1; f <= 50; ++f)
      m.Ficheros.append({QString("C:\\QIVO\\Scripts\\cockpit\\panel_%1.txt").arg(f), "", "2025-01-01 10:00:00",
                         quint32(f) * 2654435761u});
    QRandomGenerator gen(1);
    for (int n = 0; n < 10000; ++n) {
      TMapaVar v;
      v.Numero = n;
      v.Fich = n % 50 + 1;
      v.Linea = 10 + n / 50;
      v.Original = n;
      v.Nombre = QString("VAR_%1_SOMETHING_LONGER_FOR_A_PANEL_SWITCH").arg(n);
      v.Link = links[n % 10];
      v.Dev = QString::number(gen.bounded(8));
      switch (v.Link) {
        case lkBrixelDisplay: v.ES = QString("D%1x4").arg(gen.bounded(64)); break;
        case lkFsuipcOut:
        case lkFsuipcIn: v.ES = QString("$%1/4").arg(0x0BC0 + gen.bounded(4096), 4, 16, QChar('0')); break;
        default: v.ES = QString::number(gen.bounded(256)); break;
      }
      v.Tipo = n % 3 ? "int" : "";
      m.Vars.append(v);
    }
    for (int a = 0; a < 500; ++a)
      m.AnadeAviso("COMPILER", a, a % 50 + 1, a + 1, QString("Warning number %1 about something in the script; see the manual, chapter on variables and links").arg(a));
    Ruta = Dir.filePath("cockpit.map");
    m.Guarda(Ruta);
    Mapa.Carga(Ruta);
  }
};

TMapaGrande &Grande() {
  static TMapaGrande g;
  return g;
}

void BM_Carga(benchmark::State &state) {
  TMapaGrande &g = Grande();
  state.counters["bytes"] = double(QFile(g.Ruta).size());
  for (auto _ : state) {
    TQivoMapa m;
    benchmark::DoNotOptimize(m.Carga(g.Ruta));
  }
}
BENCHMARK(BM_Carga)->Unit(benchmark::kMillisecond);

void BM_IndiceFinal(benchmark::State &state) {
  const TQivoMapa &m = Grande().Mapa;
  qint32 n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.IndiceFinal(n));
    n = (n + 7919) % 10000;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IndiceFinal);

void BM_OrigenVar(benchmark::State &state) {
  const TQivoMapa &m = Grande().Mapa;
  qint32 n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.OrigenVar(n));
    n = (n + 7919) % 10000;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OrigenVar);

void BM_CompruebaTarjetas(benchmark::State &state) {
  TQivoMapa &m = Grande().Mapa;
  const qsizetype antes = m.Avisos.size();
  qint32 avisos = 0;
  for (auto _ : state) {
    avisos = m.CompruebaTarjetas();
    state.PauseTiming();
    m.Avisos.resize(antes);
    state.ResumeTiming();
  }
  state.counters["warnings"] = avisos;
}
BENCHMARK(BM_CompruebaTarjetas)->Unit(benchmark::kMillisecond);

void BM_CrcFichero(benchmark::State &state) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath("big.ssi");
  QByteArray datos(64 << 20, Qt::Uninitialized);
  QRandomGenerator gen(2);
  gen.fillRange(reinterpret_cast<quint32 *>(datos.data()), datos.size() / 4);
  {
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

void BM_Crc32Memoria(benchmark::State &state) {
  QByteArray datos(1 << 20, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(Crc32(0, datos.constData(), datos.size()));
  state.SetBytesProcessed(state.iterations() * datos.size());
}
BENCHMARK(BM_Crc32Memoria);

}  // namespace

BENCHMARK_MAIN();
