/*
 * Tells what kind of value a panel attribute takes by looking it up in one constant table, kFilas.
 * TipoAtributo scans the rows in order, and DeFila turns the first match into a TTipoAttr with its
 * range, its list of choices and whether it may be empty. A pair that matches no row comes back as
 * a default TTipoAttr, which means free text. A new attribute therefore needs just a row, and the
 * table is never changed at run time.
 */
#include "uPanelVocabulario.h"

namespace {

// One row of the table, kept as plain C strings so that the Qt types are built only for the row
// that is asked for.
struct TFila {
    const char* Tipo; // "" for every kind
    const char* Nombre;
    TClaseAttr Clase;
    // Meaningful for caEntero; the rows of other classes carry 0, 0.
    qint32 Min, Max;
    bool Vacio;
    // A leading "|" makes the empty string the first choice: "|wheel" splits into "" and "wheel".
    const char* Valores; // "|"-separated for caLista
};

// Limit for positions and sizes; the gauge's min and max go ten times further, to 1000000 either
// way.
constexpr qint32 kCoord = 100000;

// The panel file's vocabulary. Inputs 0..287, outputs 0..511, analog channels 1..16;
// -1 means "none" where the reader's default is -1.
const TFila kFilas[] = {
    {"", "x", caEntero, -kCoord, kCoord, false, ""},
    {"", "y", caEntero, -kCoord, kCoord, false, ""},
    {"", "w", caEntero, 4, kCoord, false, ""},
    {"", "h", caEntero, 4, kCoord, false, ""},
    {"panel", "width", caEntero, 40, kCoord, false, ""},
    {"panel", "height", caEntero, 40, kCoord, false, ""},
    {"panel", "color", caColor, 0, 0, false, ""},
    {"panel", "screws", caSiNo, 0, 0, false, ""},
    {"display", "color", caColor, 0, 0, false, ""},
    {"lamp", "output", caEntero, -1, 511, false, ""},
    {"lamp", "color", caColor, 0, 0, false, ""},
    {"lamp", "style", caLista, 0, 0, false, "round|bar|rect|text"},
    {"button", "input", caEntero, -1, 287, false, ""},
    {"button", "key", caEntero, 0, 9999, true, ""},
    {"button", "latch", caSiNo, 0, 0, false, ""},
    {"button", "led", caEntero, 0, 511, true, ""},
    {"button", "ledcolor", caColor, 0, 0, false, ""},
    {"button", "ledstyle", caLista, 0, 0, false, "bar|dot|face"},
    {"button", "style", caLista, 0, 0, false, "airbus|boeing|round|key"},
    {"button", "guard", caSiNo, 0, 0, false, ""},
    {"button", "guardcolor", caColor, 0, 0, false, ""},
    {"switch", "input", caEntero, -1, 287, false, ""},
    {"switch", "input2", caEntero, -1, 287, false, ""},
    {"switch", "invert", caSiNo, 0, 0, false, ""},
    {"switch", "style", caLista, 0, 0, false, "toggle|knob|rocker"},
    {"selector", "span", caEntero, 0, 360, false, ""},
    {"selector", "push", caEntero, -1, 287, false, ""},
    {"encoder", "input", caEntero, -1, 287, false, ""},
    {"encoder", "type", caEntero, 0, 9, false, ""},
    {"encoder", "style", caLista, 0, 0, false, "|wheel"},
    {"encoder", "push", caEntero, -1, 287, false, ""},
    {"dualencoder", "outer", caEntero, -1, 287, false, ""},
    {"dualencoder", "outertype", caEntero, 0, 9, false, ""},
    {"dualencoder", "inner", caEntero, -1, 287, false, ""},
    {"dualencoder", "innertype", caEntero, 0, 9, false, ""},
    {"dualencoder", "push", caEntero, -1, 287, false, ""},
    {"pot", "channel", caEntero, 1, 16, false, ""},
    {"pot", "style", caLista, 0, 0, false, "knob|vslider|hslider"},
    {"gauge", "field", caEntero, 0, 99, false, ""},
    {"gauge", "min", caEntero, -kCoord * 10, kCoord * 10, false, ""},
    {"gauge", "max", caEntero, -kCoord * 10, kCoord * 10, false, ""},
    {"gauge", "style", caLista, 0, 0, false, "needle|dial|lamp|number|bar"},
    {"gauge", "scale", caLista, 0, 0, false, "|compass"},
    {"gauge", "color", caColor, 0, 0, false, ""},
    {"text", "size", caEntero, 4, 400, false, ""},
    {"text", "bold", caSiNo, 0, 0, false, ""},
    {"text", "color", caColor, 0, 0, false, ""},
    {"text", "align", caLista, 0, 0, false, "left|center|right"},
    {"frame", "radius", caEntero, 0, 1000, false, ""},
    {"frame", "fill", caColor, 0, 0, true, ""},
    {"frame", "color", caColor, 0, 0, false, ""},
    {"frame", "line", caEntero, 0, 100, false, ""},
};

TTipoAttr DeFila(const TFila& f) {
    TTipoAttr t;
    t.Clase = f.Clase;
    t.Min = f.Min;
    t.Max = f.Max;
    t.Vacio = f.Vacio;
    // Split for lists alone: splitting the "" of another class would give a list with one empty
    // entry instead of an empty list.
    if (f.Clase == caLista) t.Valores = QString::fromLatin1(f.Valores).split(QLatin1Char('|'));
    return t;
}

} // namespace

TTipoAttr TipoAtributo(const QString& Tipo, const QString& Nombre) {
    for (const TFila& f : kFilas) {
        // A row without a kind fits everything except "panel", so "x" asked for the panel itself
        // falls through to free text. An empty Tipo matches those general rows and no others: "w"
        // is found, "color" is not. The kind is compared with its case, the attribute name without
        // it.
        const bool tipo = f.Tipo[0] == 0 ? Tipo != QLatin1String("panel") : Tipo == QLatin1String(f.Tipo);
        if (tipo && Nombre.compare(QLatin1String(f.Nombre), Qt::CaseInsensitive) == 0) return DeFila(f);
    }
    return TTipoAttr();
}

// Rows of class caColor carry no values of their own, so a caller that offers colour names takes
// them from here.
QStringList NombresColores() {
    return {QStringLiteral("amber"),  QStringLiteral("green"),  QStringLiteral("red"),
            QStringLiteral("white"),  QStringLiteral("blue"),   QStringLiteral("cyan"),
            QStringLiteral("yellow"), QStringLiteral("orange"), QStringLiteral("black"),
            QStringLiteral("grey"),   QStringLiteral("boeing"), QStringLiteral("dark")};
}
