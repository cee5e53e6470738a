/*
 * Reads and writes the emulator's settings through a small INI store that keeps comments, blank
 * lines and the order of sections. PonTexto splits text into sections of key lines and raw lines,
 * and Texto joins them again, so whatever is not changed passes through. CargaAjustes adds the
 * stored servers and cards to the given settings and drops damaged or repeated entries.
 * GuardaAjustes loads the present file first, changes the general keys, builds the card and server
 * sections anew and writes the whole. Names of sections and keys are compared without regard to
 * case throughout the store.
 */
#include "uAjustesEmu.h"

#include "uDatosEmu.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString SecGeneral = QStringLiteral("General");
const QString SecCards = QStringLiteral("Cards");
const QString SecQivo = QStringLiteral("Qivo");

bool Igual(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// A value is one line: a server name that arrived over the network with a line break in it
// would otherwise start new keys or sections in the file.
QString UnaLinea(const QString& Valor) {
    QString v = Valor;
    // "a", a line break and "[Cards]" become "a [Cards]" on one line, which no longer reads as a
    // section header.
    for (QChar& c : v)
        if (c < QLatin1Char(' ')) c = QLatin1Char(' ');
    return v.trimmed();
}

// A decimal number with an optional sign, blanks around it allowed; Defecto otherwise.
qint32 Entero(QStringView Texto, qint32 Defecto) {
    bool ok = false;
    // toInt also fails on trailing text and on overflow, so "12a" and "3000000000" both give
    // Defecto.
    const qint32 v = Texto.trimmed().toInt(&ok, 10);
    return ok ? v : Defecto;
}

// Splits a card entry into fields: commas separate, and so do blanks; blanks next to a comma
// belong to it, so "5, 12" is two fields and "5,,12" three. Double quotes group.
QStringList Campos(const QString& Texto) {
    // The text 5, "a ""b""", 12 gives three fields: 5, then a "b", then 12. Each round takes one
    // field, the blanks after it and at most one comma. Two commas in a row therefore start a
    // round that reads nothing and adds an empty field.
    QStringList res;
    const QString s = Texto.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto saltaBlancos = [&] {
        while (i < n && s.at(i) <= QLatin1Char(' '))
            ++i;
    };
    while (i < n) {
        QString campo;
        if (s.at(i) == QLatin1Char('"')) {
            ++i;
            // Inside quotes, blanks and commas are plain text and a doubled quote stands for one.
            // A quote that is never closed runs to the end of the text.
            while (i < n) {
                if (s.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                        campo += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                campo += s.at(i++);
            }
        } else {
            while (i < n && s.at(i) > QLatin1Char(' ') && s.at(i) != QLatin1Char(','))
                campo += s.at(i++);
        }
        res << campo;
        saltaBlancos();
        if (i < n && s.at(i) == QLatin1Char(',')) {
            ++i;
            saltaBlancos();
            if (i >= n) res << QString(); // "a," ends with an empty field
        }
    }
    return res;
}

} // namespace

// ---- TFicheroIni -------------------------------------------------------------------------------

bool TFicheroIni::Carga(const QString& Fichero) {
    // Cleared before the file is opened, so a failed load leaves an empty store and not the
    // content of an earlier file.
    FSecciones.clear();
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray datos = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(datos);
    // Bytes that are not valid UTF-8 are all read again as Latin-1, where every byte is a
    // character, so no text is lost.
    if (utf8.hasError()) texto = QString::fromLatin1(datos);
    // A byte order mark left in front would keep a "[" on the first line from being seen as a
    // header.
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    PonTexto(texto);
    return true;
}

void TFicheroIni::PonTexto(const QString& Texto) {
    FSecciones.clear();
    // One CRLF anywhere makes the whole text CRLF when written. Otherwise the field stays empty,
    // and Texto() uses the platform's own line end.
    FFinLinea = Texto.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QString();
    QStringList lineas = Texto.split(QLatin1Char('\n'));
    // The line break that ends the text leaves an empty last piece; kept, it would add a blank
    // line with every load and save.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    // Holds the lines before the first header. It also means that FSecciones.last() below always
    // exists, and Cabecera false keeps it out of searches and stops Texto() from writing "[]".
    FSecciones.append(TSeccion{QString(), false, {}});
    for (QString l : lineas) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            FSecciones.append(TSeccion{t.mid(1, t.size() - 2).trimmed(), true, {}});
            continue;
        }
        TLinea linea;
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        // A line counts as a key only with some text before the "=" and no ";" or "#" in front.
        // Only the first "=" splits, so "Qivo=a=b" has the value "a=b"; lines such as "=x" are
        // kept raw.
        if (igual > 0 && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#')) &&
            !l.left(igual).trimmed().isEmpty()) {
            linea.EsClave = true;
            linea.Clave = l.left(igual).trimmed();
            linea.Valor = l.mid(igual + 1).trimmed();
        } else {
            linea.Cruda = l;
        }
        FSecciones.last().Lineas.append(linea);
    }
}

QString TFicheroIni::Texto() const {
#ifdef Q_OS_WIN
    const QString fin = FFinLinea.isEmpty() ? QStringLiteral("\r\n") : FFinLinea;
#else
    const QString fin = FFinLinea.isEmpty() ? QStringLiteral("\n") : FFinLinea;
#endif
    QString res;
    for (const TSeccion& s : FSecciones) {
        if (s.Cabecera) res += QLatin1Char('[') + s.Nombre + QLatin1Char(']') + fin;
        for (const TLinea& l : s.Lineas)
            res += (l.EsClave ? l.Clave + QLatin1Char('=') + l.Valor : l.Cruda) + fin;
    }
    return res;
}

bool TFicheroIni::Guarda(const QString& Fichero) const {
    // QSaveFile writes to a temporary file that replaces the real one only at commit(), so a write
    // that fails halfway leaves the old settings whole.
    QSaveFile f(Fichero);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray datos = Texto().toUtf8();
    if (f.write(datos) != datos.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

const TFicheroIni::TSeccion* TFicheroIni::BuscaSeccion(const QString& Seccion) const {
    // With a section name that occurs twice, the first one is used for both reading and writing.
    for (const TSeccion& s : FSecciones)
        if (s.Cabecera && Igual(s.Nombre, Seccion)) return &s;
    return nullptr;
}

TFicheroIni::TSeccion* TFicheroIni::BuscaSeccion(const QString& Seccion) {
    return const_cast<TSeccion*>(std::as_const(*this).BuscaSeccion(Seccion));
}

QStringList TFicheroIni::Secciones() const {
    QStringList res;
    for (const TSeccion& s : FSecciones)
        if (s.Cabecera) res << s.Nombre;
    return res;
}

QStringList TFicheroIni::Claves(const QString& Seccion) const {
    QStringList res;
    if (const TSeccion* s = BuscaSeccion(Seccion))
        for (const TLinea& l : s->Lineas)
            if (l.EsClave) res << l.Clave;
    return res;
}

bool TFicheroIni::ExisteClave(const QString& Seccion, const QString& Clave) const {
    if (const TSeccion* s = BuscaSeccion(Seccion))
        for (const TLinea& l : s->Lineas)
            if (l.EsClave && Igual(l.Clave, Clave)) return true;
    return false;
}

QString TFicheroIni::Lee(const QString& Seccion, const QString& Clave, const QString& Defecto) const {
    if (const TSeccion* s = BuscaSeccion(Seccion))
        for (const TLinea& l : s->Lineas)
            if (l.EsClave && Igual(l.Clave, Clave)) return l.Valor;
    return Defecto;
}

qint32 TFicheroIni::LeeEntero(const QString& Seccion, const QString& Clave, qint32 Defecto) const {
    // A missing key is read as empty text, which is no number, so it too ends in Defecto.
    return Entero(Lee(Seccion, Clave, QString()), Defecto);
}

void TFicheroIni::Escribe(const QString& Seccion, const QString& Clave, const QString& Valor) {
    TSeccion* s = BuscaSeccion(Seccion);
    if (!s) {
        FSecciones.append(TSeccion{UnaLinea(Seccion), true, {}});
        // Taken after the append, because adding to the list may move its elements.
        s = &FSecciones.last();
    }
    for (TLinea& l : s->Lineas)
        if (l.EsClave && Igual(l.Clave, Clave)) {
            l.Valor = UnaLinea(Valor);
            return;
        }
    // After the section's last key, so blank lines that part it from the next stay below.
    qsizetype pos = s->Lineas.size();
    // With lines "A=1", "B=2" and two blank ones, pos goes from 4 down to 2 and the new key lands
    // right under B. A comment line stops the walk, so the key goes below it.
    while (pos > 0 && !s->Lineas.at(pos - 1).EsClave && s->Lineas.at(pos - 1).Cruda.trimmed().isEmpty())
        --pos;
    TLinea nueva;
    nueva.EsClave = true;
    nueva.Clave = Clave;
    nueva.Valor = UnaLinea(Valor);
    s->Lineas.insert(pos, nueva);
}

void TFicheroIni::Escribe(const QString& Seccion, const QString& Clave, qint32 Valor) {
    Escribe(Seccion, Clave, QString::number(Valor));
}

void TFicheroIni::BorraSeccion(const QString& Seccion) {
    // Removes each section of that name with everything in it, comments included. A later Escribe
    // makes a new one at the end of the file.
    FSecciones.removeIf([&](const TSeccion& s) { return s.Cabecera && Igual(s.Nombre, Seccion); });
}

// ---- Settings ----------------------------------------------------------------------------------

QString FicheroAjustes() {
    // Joined without a separator, so CarpetaDatos() has to end with one.
    return CarpetaDatos() + QStringLiteral("qivoemulator.ini");
}

QString QivoPorDefecto() {
    return QStringLiteral("127.0.0.1:8092");
}

void CargaAjustes(const QString& Fichero, TAjustesEmu& A) {
    TFicheroIni ini;
    // With no readable file, A stays exactly as the caller prepared it.
    if (!ini.Carga(Fichero)) return;

    for (const QString& clave : ini.Claves(SecQivo)) {
        const QString v = ini.Lee(SecQivo, clave);
        if (v.isEmpty()) continue;
        // Checked against A's whole list, so servers that were there before the load are not
        // repeated either.
        const bool ya = std::any_of(A.Servidores.cbegin(), A.Servidores.cend(),
                                    [&](const QString& s) { return Igual(s, v); });
        if (!ya) A.Servidores << v;
    }

    A.Qivo = ini.Lee(SecGeneral, QStringLiteral("Qivo"), QivoPorDefecto());
    A.ConectarAlInicio = ini.LeeEntero(SecGeneral, QStringLiteral("ConnectAtStart"), 0) != 0;

    // Only the entries that exist are visited, in number order: a damaged Count of two thousand
    // million must not keep the program looking for keys that are not there.
    const qint32 cuenta = ini.LeeEntero(SecCards, QStringLiteral("Count"), 0);
    // Sorted by number, so Card10 comes after Card2 wherever they stand in the file.
    QMap<qint32, QString> entradas;
    for (const QString& clave : ini.Claves(SecCards)) {
        if (!clave.startsWith(QLatin1String("Card"), Qt::CaseInsensitive)) continue;
        const QStringView resto = QStringView(clave).mid(4);
        // "Card" and n exactly as written back: "Card01" and "Card1On" are not card entries.
        const qint32 n = Entero(resto, 0);
        if (resto != QString::number(n)) continue;
        if (n >= 1 && n <= cuenta && !entradas.contains(n)) entradas.insert(n, ini.Lee(SecCards, clave));
    }
    for (auto it = entradas.cbegin(); it != entradas.cend(); ++it) {
        const QStringList c = Campos(it.value());
        // Fields beyond the fourth are ignored. "5,12,2,0" gives type 5, device 12, cards 2 and
        // index 0.
        if (c.size() < 4) continue;
        const qint32 tipo = Entero(c.at(0), -1);
        // A field that is no number becomes -1 and is thrown out by the test below, while a bad
        // card count is taken as 1 and a bad index stays -1.
        const qint32 device = Entero(c.at(1), -1);
        const qint32 cards = Entero(c.at(2), 1);
        const qint32 idx = Entero(c.at(3), -1);
        if (!ModeloConocido(tipo) || device < 0) continue;
        // Each device number may be used once: the first card with it wins, counting those A
        // already held.
        const bool usado = std::any_of(A.Tarjetas.cbegin(), A.Tarjetas.cend(),
                                       [&](const auto& t) { return t->Device == device; });
        if (usado) continue;
        auto t = std::make_unique<TTarjetaEmu>(tipo, device, cards, idx);
        const QString n = QString::number(it.key());
        t->PonEntradasOn(ini.Lee(SecCards, QStringLiteral("Card") + n + QStringLiteral("On")));
        t->Panel = ini.Lee(SecCards, QStringLiteral("Card") + n + QStringLiteral("Panel"));
        t->ReloadAuto = false;
        A.Tarjetas.push_back(std::move(t));
    }
}

bool GuardaAjustes(const QString& Fichero, const QString& Qivo, bool ConectarAlInicio,
                   const QList<const TTarjetaEmu*>& Tarjetas, const QStringList& Servidores) {
    // Unknown sections and keys of the file stay where they are.
    TFicheroIni ini;
    // On a first save there is no file: the store is then empty, and the calls below create its
    // sections.
    ini.Carga(Fichero);
    ini.Escribe(SecGeneral, QStringLiteral("Qivo"), Qivo.trimmed());
    ini.Escribe(SecGeneral, QStringLiteral("ConnectAtStart"), ConectarAlInicio ? 1 : 0);

    // Emptied first, or going from three cards to two would leave the old Card3 keys behind.
    ini.BorraSeccion(SecCards);
    ini.Escribe(SecCards, QStringLiteral("Count"), qint32(Tarjetas.size()));
    for (qsizetype i = 0; i < Tarjetas.size(); ++i) {
        const TTarjetaEmu& t = *Tarjetas.at(i);
        // Numbered from 1 without gaps, since the load accepts only numbers from 1 to Count.
        const QString n = QStringLiteral("Card") + QString::number(i + 1);
        ini.Escribe(SecCards, n,
                    QStringLiteral("%1,%2,%3,%4").arg(t.Tipo).arg(t.Device).arg(t.Cards).arg(t.Idx));
        ini.Escribe(SecCards, n + QStringLiteral("On"), t.EntradasOn());
        // Left out when empty, as the load reads a missing key as an empty panel anyway.
        if (!t.Panel.isEmpty()) ini.Escribe(SecCards, n + QStringLiteral("Panel"), t.Panel);
    }

    ini.BorraSeccion(SecQivo);
    // Only the first MaxServidoresGuardados servers are kept, so the caller's order decides which
    // are dropped.
    const qsizetype nServ = std::min<qsizetype>(Servidores.size(), MaxServidoresGuardados);
    for (qsizetype i = 0; i < nServ; ++i)
        ini.Escribe(SecQivo, QStringLiteral("Qivo") + QString::number(i + 1), Servidores.at(i));
    return ini.Guarda(Fichero);
}
