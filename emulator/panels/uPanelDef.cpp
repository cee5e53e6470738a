/*
 * Holds a panel as text and turns it into typed values on demand. Each part and the panel itself
 * keep their settings as "name=value" strings, and every getter looks its entry up and parses it
 * again, so an edit through the attribute list shows at the next read with nothing to refresh. Bad
 * input does not raise an error here: text that does not parse gives the caller's default, and
 * sizes are then raised to a minimum. The lookups share one rule, that the first entry of a name
 * counts, and the rectangle reader repeats that rule by hand for speed, so the two must change
 * together.
 */
#include "uPanelDef.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Decimal integer after trimming; ok false for empty text, garbage or overflow.
qint32 LeeEntero(QStringView texto, bool* ok) {
    return texto.trimmed().toInt(ok, 10);
}

// A missing attribute arrives as empty text and fails like a malformed one, so both give def: " 12
// " reads as 12, "12px" as def.
qint32 EnteroDef(QStringView texto, qint32 def) {
    bool ok = false;
    const qint32 v = LeeEntero(texto, &ok);
    return ok ? v : def;
}

// Takes lower case digits only; ColorDeTexto lowers its text before calling.
int ValorHex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

struct TColorNombre {
    const char* Nombre;
    QRgb Color;
};

// Names must be lower case here, because the lookup compares exactly against lowered text. Colours
// are 0xRRGGBB without alpha; QColor::fromRgb makes them opaque.
const TColorNombre KColores[] = {
    {"amber", 0xFFB000}, {"green", 0x3CE06A},  {"red", 0xFF4040},     {"white", 0xE8EDF2},
    {"blue", 0x40A0F0},  {"cyan", 0x40E0F0},   {"yellow", 0xFFE830},  {"black", 0x080A0C},
    {"grey", 0x434C55},  {"gray", 0x434C55},   {"airbus", 0x434C55},  {"boeing", 0x303840},
    {"dark", 0x283038},  {"orange", 0xFF8000}, {"magenta", 0xE040FF}, {"off", 0x242A30},
};

} // namespace

// ---------------------------------------------------------------------------------------------

EPanel::EPanel(const QString& mensaje, qsizetype posicion)
    : std::runtime_error(mensaje.toStdString()), FMensaje(mensaje), FPosicion(posicion) {}

// ---------------------------------------------------------------------------------------------

QString TListaAttr::Nombre(int i) const {
    const QString& e = FEntradas.at(i);
    const qsizetype p = e.indexOf(u'=');
    return p < 0 ? e : e.left(p);
}

QString TListaAttr::Valor(int i) const {
    const QString& e = FEntradas.at(i);
    const qsizetype p = e.indexOf(u'=');
    // Splits at the first "=" only: "a=b=c" has the value "b=c".
    return p < 0 ? QString() : e.mid(p + 1);
}

int TListaAttr::Indice(const QString& nombre) const {
    const qsizetype n = nombre.size();
    // An entry's name is what comes before its first '='. A name without '=' matches an entry
    // that holds it (in any case) followed by '=' or by nothing, which spares looking for the '='
    // in every entry's value: this runs for every attribute a painter or the editor reads.
    if (nombre.contains(u'=')) {
        for (int i = 0; i < Count(); ++i)
            if (Nombre(i).compare(nombre, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    for (int i = 0; i < Count(); ++i) {
        const QString& e = FEntradas.at(i);
        // The length test comes first so that at(n) stays inside the entry. With nombre "w",
        // "w=40" goes on to the comparison, while "width=560" has "i" at position 1 and is
        // skipped.
        if (e.size() < n || (e.size() > n && e.at(n) != u'=')) continue;
        if (QStringView(e).left(n).compare(nombre, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString TListaAttr::Valor(const QString& nombre) const {
    const int i = Indice(nombre);
    return i < 0 ? QString() : Valor(i);
}

// An existing entry keeps its place but takes the name as spelled in nombre; PonValor keeps the
// stored spelling.
void TListaAttr::Pon(const QString& nombre, const QString& valor) {
    const int i = Indice(nombre);
    if (i < 0)
        Agrega(nombre, valor);
    else
        FEntradas[i] = nombre + u'=' + valor;
}

void TListaAttr::Agrega(const QString& nombre, const QString& valor) {
    FEntradas.append(nombre + u'=' + valor);
}

void TListaAttr::PonValor(int i, const QString& valor) {
    FEntradas[i] = Nombre(i) + u'=' + valor;
}

// Later entries move down one position, so indices taken before the call are stale.
void TListaAttr::Borra(int i) {
    FEntradas.removeAt(i);
}

// With duplicates, the next entry of that name becomes the one that reads find.
bool TListaAttr::Quita(const QString& nombre) {
    const int i = Indice(nombre);
    if (i < 0) return false;
    FEntradas.removeAt(i);
    return true;
}

// ---------------------------------------------------------------------------------------------

TPanelElem::TPanelElem(const QString& ATipo) : Tipo(ATipo.toLower()) {}

QString TPanelElem::S(const QString& N, const QString& Def) const {
    const QString v = Attr.Valor(N);
    return v.isEmpty() ? Def : v;
}

qint32 TPanelElem::I(const QString& N, qint32 Def) const {
    return EnteroDef(Attr.Valor(N), Def);
}

// Def covers only missing or blank values. Any other unknown word is false, even when Def is true.
bool TPanelElem::B(const QString& N, bool Def) const {
    const QString v = Attr.Valor(N).trimmed();
    if (v.isEmpty()) return Def;
    return TextoEsVerdad(v);
}

QColor TPanelElem::C(const QString& N, const QColor& Def) const {
    return ColorDeTexto(Attr.Valor(N), Def);
}

qint32 TPanelElem::X() const {
    return I(QStringLiteral("x"), 0);
}
qint32 TPanelElem::Y() const {
    return I(QStringLiteral("y"), 0);
}
qint32 TPanelElem::W() const {
    return std::max<qint32>(4, I(QStringLiteral("w"), 40));
}
qint32 TPanelElem::H() const {
    return std::max<qint32>(4, I(QStringLiteral("h"), 30));
}

QRect TPanelElem::Rect() const {
    // X(), Y(), W() and H() in one pass over the attributes, without copying a value: the view
    // asks for the rectangles of hundreds of parts at a time. The first entry of each name counts.
    QStringView v[4];
    bool hay[4] = {false, false, false, false};
    for (const QString& e : Attr.Entradas()) {
        // A name of one letter: the entry is that letter alone or has "=" second (a first "=" would
        // be no letter below).
        if (e.isEmpty() || (e.size() > 1 && e[1] != u'=')) continue;
        const bool p = e.size() > 1;
        int k;
        switch (e[0].unicode()) {
        case u'x':
        case u'X':
            k = 0;
            break;
        case u'y':
        case u'Y':
            k = 1;
            break;
        case u'w':
        case u'W':
            k = 2;
            break;
        case u'h':
        case u'H':
            k = 3;
            break;
        default:
            continue;
        }
        // The first entry counts even without a value: "x" followed by "x=5" gives 0, as X() does.
        if (hay[k]) continue;
        hay[k] = true;
        // The views point into the strings of Attr, which must not change before they are parsed
        // below.
        if (p) v[k] = QStringView(e).mid(2);
    }
    // A hand-edited file may put a part at the very end of the integer range; keep the far edge
    // representable rather than let it wrap.
    constexpr qint64 KMax = std::numeric_limits<qint32>::max();
    const qint64 x = EnteroDef(v[0], 0), y = EnteroDef(v[1], 0);
    // The subtraction is done in 64 bits, so a negative x cannot overflow it. With x = 2147483640
    // and w = 40 the width becomes 7; this close to the limit the result can be smaller than W().
    const qint64 w = std::min<qint64>(std::max<qint32>(4, EnteroDef(v[2], 40)), KMax - x);
    const qint64 h = std::min<qint64>(std::max<qint32>(4, EnteroDef(v[3], 30)), KMax - y);
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

// The copy belongs to the caller and is in no panel's list until it is put there.
std::unique_ptr<TPanelElem> TPanelElem::Copia() const {
    auto e = std::make_unique<TPanelElem>(Tipo);
    e->Attr = Attr;
    return e;
}

// The comparison is exact. The constructor lowers Tipo, so code that assigns the field directly
// must keep it lower case.
bool TPanelElem::Interactivo() const {
    static const QSet<QString> KInteractivos = {QStringLiteral("button"),      QStringLiteral("switch"),
                                                QStringLiteral("selector"),    QStringLiteral("encoder"),
                                                QStringLiteral("dualencoder"), QStringLiteral("pot")};
    return KInteractivos.contains(Tipo);
}

// ---------------------------------------------------------------------------------------------

TListaAttr AtributosPanelNuevo() {
    // Width, height and colour repeat the fallbacks in Ancho, Alto and Fondo; change them
    // together, or a panel lacking the entry will differ from a new one.
    return TListaAttr({QStringLiteral("name=New panel"), QStringLiteral("card="), QStringLiteral("width=560"),
                       QStringLiteral("height=300"), QStringLiteral("color=#434C55"),
                       QStringLiteral("screws=yes")});
}

TPanelDef::TPanelDef() {
    Limpia();
}

// Destroys the parts, so plain pointers to them, such as those a TControlPanel keeps for its
// pointers, must be dropped first.
void TPanelDef::Limpia() {
    Elems.clear();
    Attr = AtributosPanelNuevo();
}

QString TPanelDef::Nombre() const {
    const QString n = Attr.Valor(QStringLiteral("name"));
    if (!n.isEmpty() || Fichero.isEmpty()) return n;
    // Only the last extension goes: "a.b.panel" gives "a.b".
    return QFileInfo(Fichero).completeBaseName();
}

qint32 TPanelDef::Ancho() const {
    return std::max<qint32>(40, EnteroDef(Attr.Valor(QStringLiteral("width")), 560));
}

qint32 TPanelDef::Alto() const {
    return std::max<qint32>(40, EnteroDef(Attr.Valor(QStringLiteral("height")), 300));
}

QColor TPanelDef::Fondo() const {
    return ColorDeTexto(Attr.Valor(QStringLiteral("color")), QColor(0x43, 0x4C, 0x55));
}

// A missing value keeps the screws, and so do "0" and "false", since TextoEsVerdad is not used
// here.
bool TPanelDef::Tornillos() const {
    return Attr.Valor(QStringLiteral("screws")).compare(QLatin1String("no"), Qt::CaseInsensitive) != 0;
}

// ---------------------------------------------------------------------------------------------

bool NombreAtributoValido(const QString& nombre) {
    if (nombre.isEmpty()) return false;
    for (const QChar c : nombre) {
        // "=" must stay out because it would end the name early in a stored entry. Letters beyond
        // ASCII pass if lower case, such as "ñ".
        const bool ok =
            c.isDigit() || c == u'_' || c == u'-' || c == u'.' || (c.isLetter() && c == c.toLower());
        if (!ok) return false;
    }
    return true;
}

QColor ColorDeTexto(const QString& texto, const QColor& Def) {
    const QString t = texto.trimmed().toLower();
    if (t.isEmpty()) return Def;
    if (t.size() == 7 && t[0] == u'#') {
        QRgb rgb = 0;
        bool ok = true;
        for (int i = 1; i < 7 && ok; ++i) {
            const int d = ValorHex(t[i]);
            ok = d >= 0;
            // Each digit shifts in four bits. A bad digit also spoils rgb, but ok then ends the
            // loop and the value is dropped.
            rgb = (rgb << 4) | static_cast<QRgb>(d);
        }
        if (ok) return QColor::fromRgb(rgb);
    }
    // Malformed hex also gets here and ends at Def, as no colour name starts with "#".
    for (const TColorNombre& c : KColores)
        if (t == QLatin1String(c.Nombre)) return QColor::fromRgb(c.Color);
    return Def;
}

QList<qint32> ListaEnteros(const QString& texto) {
    QList<qint32> r;
    QString t = texto;
    // Blanks go even between digits, so "1 2" reads as 12.
    t.remove(u' ');
    if (t.isEmpty()) return r;
    const QList<QStringView> piezas = QStringView(t).split(u',');
    r.reserve(piezas.size());
    for (const QStringView& p : piezas) {
        bool ok = false;
        const qint32 v = p.toInt(&ok, 10);
        // Bad or empty pieces keep their slot, so positions still match the text: "1,,3" gives 1,
        // -1, 3.
        r.append(ok ? v : -1);
    }
    return r;
}

bool TextoEsVerdad(const QString& texto) {
    const QString v = texto.trimmed().toLower();
    // The accented word needs a UTF-16 literal; QLatin1String would take its UTF-8 bytes as
    // separate characters and never match.
    return v == QLatin1String("yes") || v == QLatin1String("si") || v == QStringLiteral("sí") ||
           v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("on");
}
