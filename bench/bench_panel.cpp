// Reading and writing a large panel: a card window loads one on every open, the editor saves
// on every change. Goal: a 500-part panel each way in well under 2 ms.
#include "uPanelDef.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A panel of n parts of the common kinds, each with the attributes the templates give it.
void Llena(TPanelDef& p, int n) {
    static const char* const KModelos[] = {
        "<display x=\"0\" y=\"0\" w=\"168\" h=\"44\" digits=\"5,4,3,2,1,0\" color=\"amber\" dots=\"2:on\"/>",
        "<button x=\"0\" y=\"0\" w=\"62\" h=\"40\" input=\"0\" led=\"20\" ledcolor=\"green\" "
        "ledstyle=\"bar\" style=\"airbus\" latch=\"no\" label=\"A|B &amp; C\"/>",
        "<lamp x=\"0\" y=\"0\" w=\"16\" h=\"16\" output=\"20\" color=\"green\" style=\"round\" label=\"\"/>",
        "<switch x=\"0\" y=\"0\" w=\"40\" h=\"70\" input=\"0\" input2=\"1\" style=\"toggle\" "
        "labels=\"UP||DOWN\"/>",
        "<text x=\"0\" y=\"0\" w=\"80\" h=\"16\" text=\"TEXT &lt;1&gt;\" size=\"10\" color=\"white\" "
        "align=\"center\"/>",
    };
    p.Limpia();
    for (int i = 0; i < n; ++i) {
        TListaElems uno;
        ElementosDeXml(QString::fromLatin1(KModelos[i % 5]), uno);
        uno[0]->PonI("x", (i * 37) % 900);
        uno[0]->PonI("y", (i * 53) % 700);
        p.Elems.push_back(std::move(uno[0]));
    }
}

void BM_PanelTextoXml(benchmark::State& st) {
    TPanelDef p;
    Llena(p, static_cast<int>(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(p.TextoXml());
}

void BM_PanelDeTextoXml(benchmark::State& st) {
    TPanelDef p;
    Llena(p, static_cast<int>(st.range(0)));
    const QString xml = p.TextoXml();
    TPanelDef q;
    for (auto _ : st)
        q.DeTextoXml(xml);
    st.counters["bytes"] = static_cast<double>(xml.toUtf8().size());
}

void BM_PanelGuarda(benchmark::State& st) {
    QTemporaryDir tmp;
    TPanelDef p;
    Llena(p, static_cast<int>(st.range(0)));
    const QString ruta = tmp.filePath(QStringLiteral("bench.panel"));
    for (auto _ : st)
        p.Guarda(ruta);
}

void BM_PanelCarga(benchmark::State& st) {
    QTemporaryDir tmp;
    TPanelDef p;
    Llena(p, static_cast<int>(st.range(0)));
    const QString ruta = tmp.filePath(QStringLiteral("bench.panel"));
    p.Guarda(ruta);
    TPanelDef q;
    for (auto _ : st)
        q.Carga(ruta);
}

} // namespace

BENCHMARK(BM_PanelTextoXml)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelDeTextoXml)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelGuarda)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelCarga)->Arg(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
