// The ".panel" file: the tolerant tag reader, the writer, and loading and saving a panel.

#include "uPanelDef.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// In lower case because LeeUnaEtiqueta lowers tag names before they are compared with it, so
// <PANEL> is accepted too.
const QString KPanel = QStringLiteral("panel");

// Blanks between attributes: the file is hand-edited, so tabs and line breaks count too.
bool EsBlanco(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// CR LF, a lone CR and a lone LF all end a line; every line ends with CR LF afterwards, the
// way the file is read and written.
QString LineasCrLf(const QString& texto) {
    const qsizetype n = texto.size();
    const QChar* d = texto.constData();
    // Our own writer already gives this form: hand the text back without copying it.
    bool limpio = n == 0 || d[n - 1] == u'\n';
    // A text is already in form when each CR is followed by LF, each LF preceded by CR, and the
    // last character is LF. The first break of the rule ends the scan.
    for (qsizetype i = 0; i < n && limpio; ++i) {
        if (d[i] == u'\r')
            limpio = i + 1 < n && d[i + 1] == u'\n';
        else if (d[i] == u'\n')
            limpio = i > 0 && d[i - 1] == u'\r';
    }
    if (limpio) return texto;
    QString s;
    s.reserve(n + n / 16 + 2);
    for (qsizetype i = 0; i < n; ++i) {
        // CR LF is consumed as a pair so that it yields one line end, not two. For "a\nb\r" the
        // result is "a\r\nb\r\n".
        if (d[i] == u'\r') {
            if (i + 1 < n && d[i + 1] == u'\n') ++i;
            s += QLatin1String("\r\n");
        } else if (d[i] == u'\n') {
            s += QLatin1String("\r\n");
        } else {
            s += d[i];
        }
    }
    // A last line without an end gets one. Empty text never arrives here, as it was handed back
    // above.
    if (!s.endsWith(u'\n')) s += QLatin1String("\r\n");
    return s;
}

// Appends v escaped as the writer stores values.
void AnadeEscapado(QString& s, QStringView v) {
    // Each character is looked at once, so the "&" of a reference just written is not escaped
    // again.
    for (const QChar c : v) {
        switch (c.unicode()) {
        case u'&':
            s += QLatin1String("&amp;");
            break;
        case u'<':
            s += QLatin1String("&lt;");
            break;
        case u'>':
            s += QLatin1String("&gt;");
            break;
        case u'"':
            s += QLatin1String("&quot;");
            break;
        // Line breaks as references: the reader turns raw ones into CR LF, which would change the value.
        case u'\n':
            s += QLatin1String("&#10;");
            break;
        case u'\r':
            s += QLatin1String("&#13;");
            break;
        default:
            s += c;
        }
    }
}

// Appends one tag to s (see EscribeEtiqueta).
void AnadeEtiqueta(QString& s, const QString& nombre, const TListaAttr& attr, bool autoCierre) {
    s += u'<';
    s += nombre;
    for (const QString& e : attr.Entradas()) {
        // Entries are stored as name=value and split at the first "=", so later ones stay in the
        // value: text=a=b is written as text="a=b".
        const qsizetype p = e.indexOf(u'=');
        s += u' ';
        // An entry without "=" is written with an empty value, which gives the reader the
        // name=value form it stores.
        if (p < 0) {
            s += e;
            s += QLatin1String("=\"");
        } else {
            s += QStringView(e).left(p);
            s += QLatin1String("=\"");
            AnadeEscapado(s, QStringView(e).mid(p + 1));
        }
        s += u'"';
    }
    s += autoCierre ? QLatin1String("/>") : QLatin1String(">");
}

} // namespace

// Writes the panel tag with the panel's own attributes and then one self-closing tag per part,
// indented, in the order of Elems. Reading the text back keeps that order.
QString TPanelDef::TextoXml() const {
    const QLatin1String fin("\r\n");
    QString s;
    s.reserve(128 + static_cast<qsizetype>(Elems.size()) * 128);
    s += QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + fin;
    s += QLatin1String("<!-- QIVO Emulator panel: see the help, \"QIVO Emulator\", Panels -->") + fin;
    AnadeEtiqueta(s, KPanel, Attr, false);
    s += fin;
    for (const auto& e : Elems) {
        s += QLatin1String("  ");
        AnadeEtiqueta(s, e->Tipo, e->Attr, true);
        s += fin;
    }
    s += QLatin1String("</panel>") + fin;
    return s;
}

void TPanelDef::DeTextoXml(const QString& Texto) {
    std::vector<TEtiqueta> tags;
    // A tag that is never closed throws here, before any member has been touched.
    LeeEtiquetas(Texto, tags);
    // A closing tag alone does not count: a text with just </panel> is refused.
    const bool hayPanel = std::any_of(tags.begin(), tags.end(),
                                      [](const TEtiqueta& t) { return !t.Cierre && t.Nombre == KPanel; });
    if (!hayPanel) throw EPanel(QCoreApplication::translate("EPanel", "it is not a panel (no <panel> tag)"));

    // Build aside and swap, so nothing the caller sees changes on the way.
    TListaAttr attr;
    TListaElems elems;
    for (TEtiqueta& t : tags) {
        // Closing tags carry nothing, since parts are a flat list: a part counts wherever its tag
        // stands, even outside the panel tag.
        if (t.Cierre) continue;
        if (t.Nombre == KPanel) {
            // If there are several panel tags, the attributes of the last one replace those before
            // it.
            attr = std::move(t.Attr);
        } else {
            auto e = std::make_unique<TPanelElem>(t.Nombre);
            e->Attr = std::move(t.Attr);
            elems.push_back(std::move(e));
        }
    }
    // From here on nothing is parsed any more, so the panel changes as a whole or, after an
    // exception, not at all.
    Attr = std::move(attr);
    Elems = std::move(elems);
}

// Reads the bytes, drops the byte order mark, brings the line ends to CR LF and then parses. An
// empty file reads without error but is refused by DeTextoXml for want of a panel tag.
void TPanelDef::Carga(const QString& Ruta) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw EPanel(QCoreApplication::translate("EPanel", "cannot be read: %1").arg(f.errorString()));
    QByteArray datos = f.readAll();
    // readAll() returns what it got and cannot report a failure itself, so the error state is
    // asked for separately; otherwise half a file could be parsed as if it were whole.
    if (f.error() != QFileDevice::NoError)
        throw EPanel(QCoreApplication::translate("EPanel", "cannot be read: %1").arg(f.errorString()));
    // Removed while the data is still bytes: the mark is three bytes in UTF-8.
    if (datos.startsWith("\xEF\xBB\xBF")) datos.remove(0, 3);
    DeTextoXml(LineasCrLf(QString::fromUtf8(datos)));
    // Set last, so a failed load leaves the previous path along with the previous content.
    Fichero = Ruta;
}

// Creates missing folders first, since QSaveFile does not make them. Fichero takes the new path
// only after the commit has succeeded.
void TPanelDef::Guarda(const QString& Ruta) {
    const QString carpeta = QFileInfo(Ruta).absolutePath();
    if (!QDir().mkpath(carpeta))
        throw EPanel(
            QCoreApplication::translate("EPanel", "cannot be written: the folder \"%1\" cannot be created")
                .arg(carpeta));
    // A temporary file renamed over the old one: a crash or a full disk mid-write leaves the
    // user's previous panel in place instead of a truncated one.
    QSaveFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly))
        throw EPanel(QCoreApplication::translate("EPanel", "cannot be written: %1").arg(f.errorString()));
    const QByteArray datos = LineasCrLf(TextoXml()).toUtf8();
    // A short write skips commit(). The exception then destroys f, which discards the temporary
    // file and leaves the old one as it was.
    if (f.write(datos) != datos.size() || !f.commit())
        throw EPanel(QCoreApplication::translate("EPanel", "cannot be written: %1").arg(f.errorString()));
    Fichero = Ruta;
}

// ---------------------------------------------------------------------------------------------

QString EscapaXml(const QString& valor) {
    QString s;
    s.reserve(valor.size() + 8);
    AnadeEscapado(s, valor);
    return s;
}

// Knows just the references listed here; any other, such as &#65;, stays in the value as written.
QString DesescapaXml(const QString& valor) {
    if (!valor.contains(u'&')) return valor;
    QString s = valor;
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&#10;"), QLatin1String("\n"));
    s.replace(QLatin1String("&#13;"), QLatin1String("\r"));
    // Must come last. The text "&amp;lt;" stands for a literal "&lt;"; replacing &amp; first would
    // produce a new "&lt;" that a later step turned into "<".
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

namespace {

// One tag's inner text (between "<" and ">"), already trimmed and not empty.
TEtiqueta LeeUnaEtiqueta(QStringView in) {
    // Splits the inner text by hand and tolerates missing quotes and blanks around "=". For lamp
    // x=10 Color = "a b"/ it gives the name lamp and the entries x=10 and color=a b.
    TEtiqueta t;
    if (in.startsWith(u'/')) {
        t.Cierre = true;
        in = in.mid(1);
    }
    // The slash goes before the attributes are read, or an unquoted last value would swallow it.
    // Whether it was there is not recorded: <lamp/> and <lamp> read the same.
    if (in.endsWith(u'/')) in.chop(1);
    in = in.trimmed();

    const qsizetype n = in.size();
    qsizetype i = 0;
    while (i < n && !EsBlanco(in[i]))
        ++i;
    t.Nombre = in.left(i).toString().toLower();

    // Each round consumes at least a name character or an "=", so the loop ends on malformed text
    // too.
    while (true) {
        while (i < n && EsBlanco(in[i]))
            ++i;
        if (i >= n) break;
        const qsizetype ini = i;
        // A name also ends at a blank, so a word without "=" becomes an attribute with an empty
        // value.
        while (i < n && !EsBlanco(in[i]) && in[i] != u'=')
            ++i;
        const QStringView nombre = in.mid(ini, i - ini);
        while (i < n && EsBlanco(in[i]))
            ++i;
        QStringView valor;
        if (i < n && in[i] == u'=') {
            ++i;
            while (i < n && EsBlanco(in[i]))
                ++i;
            if (i < n && (in[i] == u'"' || in[i] == u'\'')) {
                const QChar comilla = in[i];
                const qsizetype cierra = in.indexOf(comilla, i + 1);
                // With no closing quote the value takes the rest of the tag.
                if (cierra < 0) {
                    valor = in.mid(i + 1);
                    i = n;
                } else {
                    valor = in.mid(i + 1, cierra - i - 1);
                    i = cierra + 1;
                }
            } else {
                const qsizetype vi = i;
                while (i < n && !EsBlanco(in[i]))
                    ++i;
                valor = in.mid(vi, i - vi);
            }
        }
        // A value with no name in front, as in ="5", is consumed and dropped.
        if (!nombre.isEmpty()) {
            QString e;
            e.reserve(nombre.size() + 1 + valor.size());
            e += nombre;
            e += u'=';
            if (valor.contains(u'&'))
                e += DesescapaXml(valor.toString());
            else
                e += valor;
            // Names are nearly always lower-case ASCII already; lower only what needs it.
            bool minusculas = true;
            for (const QChar c : nombre)
                minusculas = minusculas && c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z');
            // Only the name part is lowered; the value keeps its case.
            if (!minusculas) e.replace(0, nombre.size(), nombre.toString().toLower());
            t.Attr.AgregaEntrada(e);
        }
    }
    return t;
}

} // namespace

// Appends to lista without clearing it. If it throws, the tags read before the bad one are already
// in the list.
void LeeEtiquetas(const QString& texto, std::vector<TEtiqueta>& lista) {
    const qsizetype n = texto.size();
    qsizetype p = 0;
    while (p < n) {
        if (texto[p] != u'<') {
            // Text between tags means nothing to a panel; jump straight to the next tag.
            const qsizetype sig = texto.indexOf(u'<', p);
            if (sig < 0) return;
            p = sig;
        }
        // Tested before the general "<!" case because a comment may contain ">", which would end
        // it too early there. A comment or declaration that never closes ends the reading quietly,
        // with the tags found so far.
        if (QStringView(texto).mid(p, 4) == QLatin1String("<!--")) {
            const qsizetype fin = texto.indexOf(QLatin1String("-->"), p + 4);
            if (fin < 0) return;
            p = fin + 3;
            continue;
        }
        if (p + 1 < n && (texto[p + 1] == u'!' || texto[p + 1] == u'?')) {
            const qsizetype fin = texto.indexOf(u'>', p);
            if (fin < 0) return;
            p = fin + 1;
            continue;
        }
        qsizetype q = p + 1;
        QChar comilla;
        // Looks for the ">" that ends the tag, passing over those inside quotes, as in caption="a
        // > b". A null comilla means outside quotes; only the same quote character closes what it
        // opened.
        for (; q < n; ++q) {
            const QChar c = texto[q];
            if (!comilla.isNull()) {
                if (c == comilla) comilla = QChar();
            } else if (c == u'"' || c == u'\'') {
                comilla = c;
            } else if (c == u'>') {
                break;
            }
        }
        if (q >= n)
            throw EPanel(QCoreApplication::translate("EPanel", "a tag is not closed (\">\" missing)"), p);
        // An empty tag such as <> is skipped, which keeps LeeUnaEtiqueta's input non-empty.
        const QStringView in = QStringView(texto).mid(p + 1, q - p - 1).trimmed();
        p = q + 1;
        if (!in.isEmpty()) lista.push_back(LeeUnaEtiqueta(in));
    }
}

QString EscribeEtiqueta(const QString& nombre, const TListaAttr& attr, bool autoCierre) {
    QString s;
    s.reserve(16 + attr.Count() * 16);
    AnadeEtiqueta(s, nombre, attr, autoCierre);
    return s;
}

// Appends the parts of a fragment to lista. Unlike DeTextoXml it needs no panel tag and ignores
// one if present. All tags are read before the first part is added, so an unclosed tag leaves
// lista unchanged.
void ElementosDeXml(const QString& texto, TListaElems& lista) {
    std::vector<TEtiqueta> tags;
    LeeEtiquetas(texto, tags);
    for (TEtiqueta& t : tags) {
        if (t.Cierre || t.Nombre == KPanel) continue;
        auto e = std::make_unique<TPanelElem>(t.Nombre);
        e->Attr = std::move(t.Attr);
        lista.push_back(std::move(e));
    }
}

// ---------------------------------------------------------------------------------------------
