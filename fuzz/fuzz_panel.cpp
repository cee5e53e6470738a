// Panel files come from anywhere (shared on forums, edited by hand): the reader must survive
// any text, and whatever it accepts must be safe to query and to write back.
#include "uPanelDef.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    TListaElems fragmento;
    try {
        ElementosDeXml(texto, fragmento);
    } catch (const EPanel&) {
    }

    TPanelDef p;
    try {
        p.DeTextoXml(texto);
    } catch (const EPanel&) {
        return 0;
    }
    volatile qint64 suma = p.Ancho() + p.Alto() + p.Fondo().rgb() + p.Nombre().size();
    for (const auto& e : p.Elems) {
        const QRect r = e->Rect();
        suma = suma + r.width() + r.height() + e->B(QStringLiteral("latch"), false) +
               e->C(QStringLiteral("color"), QColor()).rgb() + e->Interactivo();
        for (int i = 0; i < e->Attr.Count(); ++i)
            suma = suma + ListaEnteros(e->Attr.Valor(i)).size();
    }
    // What was read is written and read again; an odd name may make the second reading fail,
    // but never crash.
    const QString xml = p.TextoXml();
    TPanelDef q;
    try {
        q.DeTextoXml(xml);
    } catch (const EPanel&) {
    }
    return 0;
}
