/*
 * Parses scenario text into a TGuionPrueba and holds the checks on cards and points that go with
 * it. LeeGuion loads the file and LeeGuionTexto feeds its lines to one TLector, whose Linea cuts
 * each into pieces and hands them to the method for the first word. Those methods share the pieces
 * F and the cursor I, and the first failure fills the error and stops the whole read. Cards have
 * to be listed above the steps that name them, because each step looks them up while it is read.
 * UneTarjetas then joins the cards of several files.
 */
#include "uGuionPrueba.h"

#include "uEmuModelo.h"
#include "uTextosPrueba.h"

#include <QFile>
#include <QHash>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr qint32 MaxMs = 3600 * 1000; // one hour: a wait longer than that is a typing error
// The recorder begins a new turn step at this same count, so a long recorded turn can be read
// back.
constexpr qint32 MaxPasosEncoder = 10000;

// One piece of a line. Quoted text keeps its own kind, so "on" in quotes is a text to compare and
// not the keyword.
struct TFicha {
    enum TTipo : quint8 { Palabra, Cadena, Simbolo } Tipo = Palabra;
    QString Texto;
    int Columna = 0; // 1-based
};

bool EsSimbolo(QChar c) {
    // These characters end a word by themselves: N1=on gives three pieces without needing spaces.
    return c == u',' || c == u'=' || c == u':';
}

// The pieces of one line: words, quoted texts ("" inside is one quote) and the symbols , = :.
// A # outside quotes starts a comment. False (with the column) for a quote left open.
bool Trocea(const QString& Linea, QList<TFicha>& Fichas, int& Fin, int& ColumnaError) {
    Fichas.clear();
    qsizetype i = 0;
    const qsizetype n = Linea.size();
    // Fin ends up at the # or, without one, at the end of the line, and Linea cuts the text there.
    Fin = int(n);
    while (i < n) {
        const QChar c = Linea[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'#') {
            Fin = int(i);
            break;
        }
        TFicha f;
        f.Columna = int(i) + 1;
        if (c == u'"') {
            f.Tipo = TFicha::Cadena;
            ++i;
            bool cerrada = false;
            while (i < n) {
                if (Linea[i] == u'"') {
                    // A doubled quote is looked for before a closing one is accepted: "a""b" gives
                    // a"b as one piece.
                    if (i + 1 < n && Linea[i + 1] == u'"') {
                        f.Texto += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    cerrada = true;
                    break;
                }
                f.Texto += Linea[i++];
            }
            if (!cerrada) {
                // The error points at the opening quote, since the scan has run to the end of the
                // line.
                ColumnaError = f.Columna;
                return false;
            }
        } else if (EsSimbolo(c)) {
            f.Tipo = TFicha::Simbolo;
            f.Texto = c;
            ++i;
        } else {
            // A quote or # ends a word even without a space before it. The first character is
            // already known to be none of these, so the word takes at least one and the outer loop
            // moves on.
            while (i < n && !Linea[i].isSpace() && !EsSimbolo(Linea[i]) && Linea[i] != u'"' &&
                   Linea[i] != u'#')
                f.Texto += Linea[i++];
        }
        Fichas << f;
    }
    return true;
}

// A whole decimal number with an optional sign.
std::optional<qint32> Entero(const QString& t) {
    bool ok = false;
    // An empty text, stray characters or a value outside 32 bits give nullopt. A leading plus is
    // accepted, which turn steps such as +5 rely on.
    const qint32 v = t.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

bool EsNombre(const QString& t) {
    // The first character tells a name from a number: N1_LED is a name and 12 is not.
    if (t.isEmpty() || !(t[0].isLetter() || t[0] == u'_')) return false;
    for (const QChar c : t)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.')) return false;
    return true;
}

const TModeloTarjeta* ModeloPorNombre(const QString& t) {
    for (const TModeloTarjeta& m : Modelos)
        if (t.compare(QLatin1String(m.Nombre), Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

// The value prefix of a friendly name on a card of this type.
QString CodigoDe(const QString& Clase, qint32 Tipo) {
    // An empty result means the word is none of the friendly ones, and Comprueba uses it as that
    // test. The recorder's ClaseOtra is the opposite mapping, so a change here needs the same
    // change there.
    const QString c = Clase.toLower();
    if (c == u"servo") return Tipo == 92 ? QStringLiteral("SSR") : QStringLiteral("SSE");
    if (c == u"motor") return Tipo == 94 ? QStringLiteral("SDC") : QStringLiteral("SMO");
    if (c == u"stepper") return QStringLiteral("SST");
    if (c == u"relay") return QStringLiteral("SR");
    if (c == u"config") return QStringLiteral("SCF");
    return QString();
}

// The codes accepted after the word value; the error message lists them in this order.
const QStringList CodigosOtras = {QStringLiteral("SSE"), QStringLiteral("SMO"), QStringLiteral("SCF"),
                                  QStringLiteral("SSR"), QStringLiteral("SST"), QStringLiteral("CST"),
                                  QStringLiteral("SR"),  QStringLiteral("SDC"), QStringLiteral("DDN")};

// Reads one file line after line; each method reads a piece of the current line or fails with
// the place and what was expected.
class TLector {
public:
    // Guion and Error are held by reference and must outlive the reader. Just the file name is set
    // here; Falla fills in the place and the text.
    TLector(const QString& Fichero, TGuionPrueba& Guion, TErrorGuion& Error) : FGuion(Guion), FError(Error) {
        FError.Fichero = Fichero;
    }

    // A step is appended once its whole line has been read, so a failed line leaves no half step
    // behind. A cards line differs: it adds each card as soon as that card is read.
    bool Linea(const QString& Texto, int Numero) {
        FNumero = Numero;
        int fin = 0, col = 0;
        if (!Trocea(Texto, F, fin, col)) return Falla(col, qivotest::tr("the quoted text is not closed"));
        FTexto = Texto.left(fin).trimmed();
        // The column reported when something is missing at the end of the line; fin counts from 0
        // and columns from 1.
        FFinColumna = fin + 1;
        I = 0;
        if (F.isEmpty()) {
            // Here fin falls short of the length only when a # was found, so a blank line adds no
            // comment.
            if (fin < Texto.size()) Comentario(Texto.mid(fin + 1));
            return true;
        }
        const QString verbo = F[0].Texto.toLower();
        // Cards and scenario lines return directly because their methods check the end of the line
        // themselves.
        if (F[0].Tipo == TFicha::Palabra && verbo == u"cards") return Tarjetas();
        if (F[0].Tipo == TFicha::Palabra && verbo == u"scenario") return Escenario();
        TPasoPrueba p;
        p.Linea = Numero;
        p.Texto = FTexto;
        bool ok = false;
        if (F[0].Tipo == TFicha::Palabra) {
            if (verbo == u"set")
                ok = Pon(p);
            else if (verbo == u"analog")
                ok = Analog(p);
            else if (verbo == u"press")
                ok = Pulsa(p);
            else if (verbo == u"turn")
                ok = Gira(p);
            else if (verbo == u"wait")
                ok = Espera(p);
            else if (verbo == u"expect")
                ok = Comprueba(p);
            else
                return Espero(
                    qivotest::tr("cards:, scenario or a step (set, analog, press, turn, wait, expect)"));
        } else {
            return Espero(
                qivotest::tr("cards:, scenario or a step (set, analog, press, turn, wait, expect)"));
        }
        if (!ok) return false;
        if (!FinLinea()) return false;
        // Tested after the line itself, so a mistyped step reports its own error first.
        if (FGuion.Escenarios.isEmpty()) {
            I = 0;
            return Falla(F[0].Columna, qivotest::tr("a step needs a scenario \"NAME\" line above it"));
        }
        FGuion.Escenarios.last().Pasos << p;
        return true;
    }

private:
    // A line that holds only a comment: kept where the writer puts comments.
    void Comentario(QString Texto) {
        // Drops one space after the # and leaves further indentation. Comments before the first
        // card or scenario become the head, and those between a scenario and its first step become
        // its notes; a comment anywhere else is not stored.
        if (Texto.startsWith(u' ')) Texto.remove(0, 1);
        if (FGuion.Tarjetas.isEmpty() && FGuion.Escenarios.isEmpty())
            FGuion.Cabecera << Texto;
        else if (!FGuion.Escenarios.isEmpty() && FGuion.Escenarios.last().Pasos.isEmpty())
            FGuion.Escenarios.last().Notas << Texto;
    }

    // ---- Pieces ----
    bool Falla(int Columna, const QString& Texto) {
        // The result is false so that a caller can report the error and leave in one statement.
        FError.Linea = FNumero;
        FError.Columna = Columna;
        FError.Texto = Texto;
        return false;
    }
    int ColumnaActual() const { return I < F.size() ? F[I].Columna : FFinColumna; }
    QString Encontrado() const {
        if (I >= F.size()) return qivotest::tr("the end of the line");
        return QLatin1Char('"') + Cita(F[I].Texto) + QLatin1Char('"');
    }
    bool Espero(const QString& Que) {
        return Falla(ColumnaActual(), qivotest::tr("expected %1, found %2").arg(Que, Encontrado()));
    }
    bool Hay() const { return I < F.size(); }
    bool EsPalabra(const char* P) const {
        return I < F.size() && F[I].Tipo == TFicha::Palabra &&
               F[I].Texto.compare(QLatin1String(P), Qt::CaseInsensitive) == 0;
    }
    bool EsSimbolo(char c) const {
        return I < F.size() && F[I].Tipo == TFicha::Simbolo && F[I].Texto == QLatin1Char(c);
    }
    bool Toma(const char* P) {
        if (!EsPalabra(P)) return Espero(QLatin1Char('"') + QLatin1String(P) + QLatin1Char('"'));
        ++I;
        return true;
    }
    bool FinLinea() { return !Hay() || Espero(qivotest::tr("the end of the line")); }
    bool LeeEntero(qint32& V, const QString& Que, qint64 Min = std::numeric_limits<qint32>::min(),
                   qint64 Max = std::numeric_limits<qint32>::max()) {
        // V and the cursor change only on success. A number out of range is reported like a wrong
        // word, by naming what was expected.
        if (!Hay() || F[I].Tipo != TFicha::Palabra) return Espero(Que);
        const auto v = Entero(F[I].Texto);
        if (!v || *v < Min || *v > Max) return Espero(Que);
        V = *v;
        ++I;
        return true;
    }

    // A time: a number and ms or s, apart or together ("500 ms", "500ms", "1.5 s").
    bool LeeTiempo(qint32& Ms) {
        const QString que = qivotest::tr("a time such as 500 ms or 2 s");
        if (!Hay() || F[I].Tipo != TFicha::Palabra) return Espero(que);
        QString t = F[I].Texto.toLower();
        const int col = F[I].Columna;
        QString unidad;
        // The unit ms has to be tried first, since "500ms" also ends in "s". The size test leaves
        // a lone unit whole, and it then fails as a number.
        for (const char* u : {"ms", "s"})
            if (t.endsWith(QLatin1String(u)) && t.size() > qsizetype(strlen(u))) {
                unidad = QLatin1String(u);
                t.chop(unidad.size());
                break;
            }
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 0) return Espero(que);
        ++I;
        // No unit was joined to the number, so the next piece has to be one.
        if (unidad.isEmpty()) {
            if (EsPalabra("ms"))
                unidad = QStringLiteral("ms");
            else if (EsPalabra("s"))
                unidad = QStringLiteral("s");
            else
                return Espero(qivotest::tr("ms or s after the number"));
            ++I;
        }
        const double ms = unidad == u"s" ? v * 1000 : v;
        // Checked before the conversion, so the rounded value fits in 32 bits; 1.5 s becomes 1500.
        // The column was saved because the cursor is already past the number.
        if (ms > MaxMs) return Falla(col, qivotest::tr("a time of at most one hour"));
        Ms = qint32(std::llround(ms));
        return true;
    }

    // "MODEL DEVICE" of a card of this file's cards: line, when one is written here.
    bool LeeTarjetaOpcional(TPuntoPrueba& P, const TTarjetaPrueba*& T) {
        // Finding no model name is not an error: the result is true with T null, and the caller
        // decides whether a card was needed. T points into FGuion.Tarjetas, so it is good only
        // until a card is added.
        T = nullptr;
        if (!Hay() || F[I].Tipo != TFicha::Palabra || !ModeloPorNombre(F[I].Texto)) return true;
        const TModeloTarjeta* m = ModeloPorNombre(F[I].Texto);
        const int col = F[I].Columna;
        ++I;
        qint32 d = 0;
        if (!LeeEntero(d, qivotest::tr("the device number of the %1").arg(QLatin1String(m->Nombre)), 0))
            return false;
        // Device and model both have to match, so the number of a listed card after another
        // model's name is refused.
        for (const TTarjetaPrueba& t : FGuion.Tarjetas)
            if (t.Device == d && t.Tipo == m->Tipo) T = &t;
        if (!T)
            return Falla(col, qivotest::tr("%1 %2 is not one of the cards of this file (cards: line)")
                                  .arg(QLatin1String(m->Nombre))
                                  .arg(d));
        P.Device = d;
        return true;
    }

    // A number or a script variable name after the kind word.
    bool LeeReferencia(TPuntoPrueba& P, const TTarjetaPrueba* T, const QString& Que) {
        if (!Hay() || F[I].Tipo != TFicha::Palabra) return Espero(Que);
        const QString& t = F[I].Texto;
        // A name is accepted without a card, but a number is not, because several cards can have a
        // point with the same number.
        if (EsNombre(t)) {
            P.Nombre = t;
            ++I;
            return true;
        }
        if (!T)
            return Falla(F[I].Columna,
                         qivotest::tr("a point named by number needs its card (MODEL DEVICE) before it"));
        return LeeEntero(P.N, Que, 0);
    }

    // Checks a numbered point against the card's model. Other values are checked when the map
    // names them: a number written here may be any value code's.
    bool Valida(const TPuntoPrueba& P, const TTarjetaPrueba* T, int Columna) {
        if (!T || !P.Nombre.isEmpty() || P.Objeto == TObjetoPrueba::Otra) return true;
        // A temporary card built from the cards line supplies the limits, with the chain length
        // and idx given there.
        const TTarjetaEmu t(T->Tipo, T->Device, T->Cards, T->Idx);
        if (PuntoEnTarjeta(t, P.Objeto, P.Codigo, P.N, P.Hasta < 0 ? P.N : P.Hasta)) return true;
        const QString punto = P.Objeto == TObjetoPrueba::Digitos && P.Hasta != P.N
                                  ? QStringLiteral("%1 %2-%3").arg(P.Clase).arg(P.N).arg(P.Hasta)
                                  : QStringLiteral("%1 %2").arg(P.Clase).arg(P.N);
        return Falla(Columna,
                     qivotest::tr("%1 %2 has no %3").arg(NombreModelo(T->Tipo)).arg(T->Device).arg(punto));
    }

    // ---- Lines ----
    bool Tarjetas() {
        ++I;
        if (!EsSimbolo(':')) return Espero(QStringLiteral("\":\""));
        ++I;
        // Each turn reads one card and wants a model name first, so a comma at the end of the line
        // is an error.
        for (;;) {
            if (!Hay() || F[I].Tipo != TFicha::Palabra || !ModeloPorNombre(F[I].Texto))
                return Espero(qivotest::tr("a card model (VORDA, Brovanta, ...)"));
            const int col = F[I].Columna;
            TTarjetaPrueba t;
            t.Tipo = ModeloPorNombre(F[I].Texto)->Tipo;
            t.Linea = FNumero;
            ++I;
            if (!LeeEntero(t.Device, qivotest::tr("a device number"), 0, 1000000)) return false;
            for (;;) {
                // The x must be followed by a whole number; another word starting with x falls
                // through to the error about the comma. Chain length and idx may come in either
                // order.
                if (Hay() && F[I].Tipo == TFicha::Palabra &&
                    F[I].Texto.startsWith(u'x', Qt::CaseInsensitive) && Entero(F[I].Texto.mid(1))) {
                    const qint32 c = *Entero(F[I].Texto.mid(1));
                    if (t.Tipo != 4 || c < 1 || c > 4)
                        return Falla(F[I].Columna, qivotest::tr("only a Brovanta chains cards, x1 to x4"));
                    t.Cards = c;
                    ++I;
                } else if (EsPalabra("idx")) {
                    ++I;
                    if (!LeeEntero(t.Idx, qivotest::tr("an IDX 0..127"), 0, 127)) return false;
                } else {
                    break;
                }
            }
            // The list also holds cards of earlier lines, so a device stays unique even when the
            // file has several cards lines.
            for (const TTarjetaPrueba& o : FGuion.Tarjetas)
                if (o.Device == t.Device)
                    return Falla(col, qivotest::tr("device %1 is already a card of this file").arg(t.Device));
            FGuion.Tarjetas << t;
            if (!Hay()) return true;
            if (!EsSimbolo(',')) return Espero(qivotest::tr("\",\" or the end of the line"));
            ++I;
        }
    }

    bool Escenario() {
        ++I;
        // A name made of spaces alone is refused as if it were missing.
        if (!Hay() || F[I].Tipo != TFicha::Cadena || F[I].Texto.trimmed().isEmpty())
            return Espero(qivotest::tr("the scenario's name in double quotes"));
        TEscenarioPrueba e;
        e.Nombre = F[I].Texto;
        e.Linea = FNumero;
        ++I;
        if (!FinLinea()) return false;
        FGuion.Escenarios << e;
        return true;
    }

    // The head every input step shares: the verb, an optional card, the kind word and the point.
    bool CabezaAccion(TPasoPrueba& P, TPasoPrueba::TVerbo Verbo, const char* Palabra, TObjetoPrueba Objeto,
                      const char* Clase, const QString& Que) {
        // Starts with the cursor on the verb and leaves it after the point, where each verb reads
        // its own ending.
        P.Verbo = Verbo;
        ++I;
        const TTarjetaPrueba* t = nullptr;
        if (!LeeTarjetaOpcional(P.Punto, t)) return false;
        // Kept so that a number the card does not have is reported at the kind word.
        const int col = ColumnaActual();
        if (!Toma(Palabra)) return false;
        P.Punto.Objeto = Objeto;
        P.Punto.Clase = QLatin1String(Clase);
        if (!LeeReferencia(P.Punto, t, Que)) return false;
        // A keyboard variable names the card; the key still needs its number.
        if (Objeto == TObjetoPrueba::Tecla && !P.Punto.Nombre.isEmpty())
            return LeeEntero(P.Punto.N, qivotest::tr("a key number"), 0);
        // A key given through a variable has already returned without this check: in "press key KB
        // 5", KB is the name and 5 the key.
        return Valida(P.Punto, t, col);
    }

    bool Pon(TPasoPrueba& P) {
        if (!CabezaAccion(P, TPasoPrueba::Pon, "input", TObjetoPrueba::Entrada, "input",
                          qivotest::tr("an input number or script variable name")))
            return false;
        if (EsPalabra("on"))
            P.Valor = 1;
        else if (EsPalabra("off"))
            P.Valor = 0;
        else
            return Espero(qivotest::tr("on or off"));
        ++I;
        return true;
    }

    bool Analog(TPasoPrueba& P) {
        if (!CabezaAccion(P, TPasoPrueba::Analog, "input", TObjetoPrueba::Analog, "analog input",
                          qivotest::tr("an analog input number or script variable name")))
            return false;
        if (!Toma("to")) return false;
        return LeeEntero(P.Valor, qivotest::tr("a whole number"));
    }

    bool Pulsa(TPasoPrueba& P) {
        if (!CabezaAccion(P, TPasoPrueba::Pulsa, "key", TObjetoPrueba::Tecla, "key",
                          qivotest::tr("a key number or the keyboard's script variable name")))
            return false;
        // Valor repeats the key number, as the recorder stores it too.
        P.Valor = P.Punto.N;
        return true;
    }

    bool Gira(TPasoPrueba& P) {
        if (!CabezaAccion(P, TPasoPrueba::Gira, "encoder", TObjetoPrueba::Encoder, "encoder",
                          qivotest::tr("an encoder's first input or script variable name")))
            return false;
        if (!Toma("by")) return false;
        // Zero lies inside the range LeeEntero accepts and is refused afterwards, when the cursor
        // has already moved on, so the column is saved now.
        const int colValor = ColumnaActual();
        if (!LeeEntero(P.Valor, qivotest::tr("steps such as +5 or -3"), -MaxPasosEncoder, MaxPasosEncoder))
            return false;
        if (P.Valor == 0) return Falla(colValor, qivotest::tr("steps such as +5 or -3, not 0"));
        return true;
    }

    bool Espera(TPasoPrueba& P) {
        P.Verbo = TPasoPrueba::Espera;
        ++I;
        return LeeTiempo(P.Ms);
    }

    bool Comprueba(TPasoPrueba& P) {
        // The order is point, optional stays, optional equals sign, value and time, as in "expect
        // VORDA 12 output 3 stays on for 2 s".
        P.Verbo = TPasoPrueba::Comprueba;
        ++I;
        TPuntoPrueba& pt = P.Punto;
        const int colPunto = ColumnaActual();
        if (EsPalabra("variable")) {
            ++I;
            pt.Objeto = TObjetoPrueba::Variable;
            pt.Clase = QStringLiteral("variable");
            if (!Hay() || F[I].Tipo != TFicha::Palabra || !EsNombre(F[I].Texto))
                return Espero(qivotest::tr("a script variable name"));
            pt.Nombre = F[I].Texto;
            ++I;
        } else {
            const TTarjetaPrueba* t = nullptr;
            if (!LeeTarjetaOpcional(pt, t)) return false;
            const int col = ColumnaActual();
            const QString clase = Hay() && F[I].Tipo == TFicha::Palabra ? F[I].Texto.toLower() : QString();
            pt.Clase = clase;
            if (clase == u"output") {
                pt.Objeto = TObjetoPrueba::Salida;
                ++I;
                if (!LeeReferencia(pt, t, qivotest::tr("an output number or script variable name")))
                    return false;
            } else if (clase == u"input" || clase == u"analog") {
                pt.Objeto = clase == u"input" ? TObjetoPrueba::Entrada : TObjetoPrueba::Analog;
                ++I;
                if (!LeeReferencia(pt, t, qivotest::tr("an input number or script variable name")))
                    return false;
            } else if (clase == u"digits") {
                pt.Objeto = TObjetoPrueba::Digitos;
                ++I;
                if (!Digitos(pt, t)) return false;
            } else if (!CodigoDe(clase, 0).isEmpty()) {
                // Type 0 served just to recognise the word. The real code depends on the card's
                // type and is not set when no card was given.
                pt.Objeto = TObjetoPrueba::Otra;
                ++I;
                if (t) pt.Codigo = CodigoDe(clase, t->Tipo);
                if (!LeeReferencia(pt, t, qivotest::tr("a number or script variable name"))) return false;
            } else if (clase == u"value") {
                pt.Objeto = TObjetoPrueba::Otra;
                ++I;
                // This form takes a number and no variable name, so the card cannot be left out.
                if (!t)
                    return Falla(col, qivotest::tr("value CODE N needs its card (MODEL DEVICE) before it"));
                if (!Hay() || !CodigosOtras.contains(F[I].Texto.toUpper()))
                    return Espero(
                        qivotest::tr("a value code (%1)").arg(CodigosOtras.join(QStringLiteral(", "))));
                pt.Codigo = F[I].Texto.toUpper();
                ++I;
                if (!LeeEntero(pt.N, qivotest::tr("a number"), 0)) return false;
            } else {
                return Espero(
                    qivotest::tr("what to check: output, digits, input, analog, servo, motor, stepper, "
                                 "relay, config, value or variable"));
            }
            // A single point ends where it starts. Digitos has already set Hasta for a numbered
            // range, and Valor counts characters with it.
            if (pt.Hasta < 0) pt.Hasta = pt.N;
            if (!Valida(pt, t, col)) return false;
        }
        (void)colPunto;
        if (EsPalabra("stays")) {
            P.Modo = TModoEspera::Mantiene;
            ++I;
        }
        // The equals sign may be left out, so "= on" and "on" read the same.
        if (EsSimbolo('=')) ++I;
        if (!Valor(P)) return false;
        // A stays check has no default time: the word for and a duration are required, while the
        // other forms fall back on MsDentroDefecto.
        if (P.Modo == TModoEspera::Mantiene) {
            if (!Toma("for")) return false;
            return LeeTiempo(P.Ms);
        }
        P.Ms = MsDentroDefecto;
        if (EsPalabra("within")) {
            ++I;
            return LeeTiempo(P.Ms);
        }
        if (EsPalabra("after")) {
            P.Modo = TModoEspera::Tras;
            ++I;
            return LeeTiempo(P.Ms);
        }
        if (Hay()) return Espero(qivotest::tr("within, after or the end of the line"));
        return true;
    }

    // "digits 3", "digits 0-2" or "digits NAME" (a display variable).
    bool Digitos(TPuntoPrueba& P, const TTarjetaPrueba* T) {
        const QString que =
            qivotest::tr("a digit, a digit range such as 0-2, or a display's script variable name");
        if (!Hay() || F[I].Tipo != TFicha::Palabra) return Espero(que);
        const QString t = F[I].Texto;
        if (EsNombre(t)) {
            P.Nombre = t;
            ++I;
            return true;
        }
        if (!T)
            return Falla(F[I].Columna,
                         qivotest::tr("a point named by number needs its card (MODEL DEVICE) before it"));
        // The search starts at the second character, so the dash in "-3" is a sign and the
        // negative number is refused below, while "0-2" splits into 0 and 2.
        const qsizetype guion = t.indexOf(u'-', 1);
        const auto a = Entero(guion < 0 ? t : t.left(guion));
        const auto b = guion < 0 ? a : Entero(t.mid(guion + 1));
        // A range has to go upwards; "2-2" is allowed and means one digit.
        if (!a || !b || *a < 0 || *b < *a) return Espero(que);
        P.N = *a;
        P.Hasta = *b;
        ++I;
        return true;
    }

    bool Valor(TPasoPrueba& P) {
        TValorPrueba& v = P.Esperado;
        const QString que = qivotest::tr("on, off, a number or a quoted text");
        if (!Hay() || F[I].Tipo == TFicha::Simbolo) return Espero(que);
        const TFicha& f = F[I];
        if (f.Tipo == TFicha::Cadena) {
            v.Tipo = TValorPrueba::EsTexto;
            v.Texto = f.Texto;
            v.Escrito = QLatin1Char('"') + f.Texto + QLatin1Char('"');
            const TPuntoPrueba& pt = P.Punto;
            // A check on digits 0-2 needs exactly three characters. The width of a display given
            // by name is not known here, so its text is not measured.
            if (pt.Objeto == TObjetoPrueba::Digitos && pt.Nombre.isEmpty() &&
                f.Texto.size() != pt.Hasta - pt.N + 1)
                return Falla(f.Columna,
                             qivotest::tr("%n character(s) for the digits", nullptr, pt.Hasta - pt.N + 1));
        } else if (f.Texto.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0) {
            // Quoted texts were handled above, so this is the bare word on.
            v.Numero = 1;
            v.Escrito = QStringLiteral("on");
        } else if (f.Texto.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
            v.Numero = 0;
            v.Escrito = QStringLiteral("off");
        } else if (const auto n = Entero(f.Texto)) {
            v.Numero = *n;
            v.Escrito = QString::number(*n);
        } else {
            return Espero(que);
        }
        ++I;
        return true;
    }

    TGuionPrueba& FGuion;
    TErrorGuion& FError;
    QList<TFicha> F;
    // The next piece to read; the reading methods move it past what they took.
    qsizetype I = 0;
    int FNumero = 0;
    int FFinColumna = 1;
    QString FTexto;
};

} // namespace

QString TErrorGuion::Mensaje() const {
    // Errors about the whole file have no line and are shown with the file name alone.
    if (Linea <= 0) return Fichero + QStringLiteral(": ") + Texto;
    return QStringLiteral("%1:%2:%3: %4").arg(Fichero).arg(Linea).arg(Columna).arg(Texto);
}

bool LeeGuionTexto(const QString& Fichero, const QString& Texto, TGuionPrueba& Guion, TErrorGuion& Error) {
    Guion = TGuionPrueba();
    Guion.Fichero = Fichero;
    // Reset before the reader is made, because its constructor writes the file name into Error.
    Error = TErrorGuion();
    TLector lector(Fichero, Guion, Error);
    QStringView todo(Texto);
    // The byte order mark would otherwise stick to the first word of the file, which would then
    // not be recognised.
    if (todo.startsWith(QChar(0xFEFF))) todo = todo.mid(1);
    const QStringList lineas = todo.toString().split(u'\n');
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QString l = lineas[i];
        // Splitting at the line feed leaves the carriage return on lines that end in both.
        if (l.endsWith(u'\r')) l.chop(1);
        if (!lector.Linea(l, int(i) + 1)) return false;
    }
    // These checks need the complete file. No line is set for a missing scenario or a missing
    // cards line, so the message names just the file.
    if (Guion.Escenarios.isEmpty()) {
        Error.Texto = qivotest::tr("no scenario in the file (scenario \"NAME\" and its steps)");
        return false;
    }
    if (Guion.Tarjetas.isEmpty()) {
        Error.Texto = qivotest::tr("no cards: line in the file");
        return false;
    }
    for (const TEscenarioPrueba& e : std::as_const(Guion.Escenarios))
        if (e.Pasos.isEmpty()) {
            // Points at the scenario's own line, as there is no step to point at.
            Error.Linea = e.Linea;
            Error.Columna = 1;
            Error.Texto = qivotest::tr("the scenario \"%1\" has no steps").arg(Cita(e.Nombre));
            return false;
        }
    return true;
}

bool LeeGuion(const QString& Fichero, TGuionPrueba& Guion, TErrorGuion& Error) {
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) {
        // LeeGuionTexto, which normally resets Error, is not reached on this path.
        Error = TErrorGuion();
        Error.Fichero = Fichero;
        Error.Texto = qivotest::tr("cannot be read (%1)").arg(f.errorString());
        return false;
    }
    QByteArray datos = f.readAll();
    if (datos.startsWith("\xEF\xBB\xBF")) datos.remove(0, 3);
    return LeeGuionTexto(Fichero, QString::fromUtf8(datos), Guion, Error);
}

bool UneTarjetas(const QList<TGuionPrueba>& Guiones, QList<TTarjetaPrueba>& Tarjetas, TErrorGuion& Error) {
    // The joined list keeps the order of first appearance. On failure it holds the cards joined up
    // to the conflict.
    Tarjetas.clear();
    QHash<qint32, QString> donde;
    for (const TGuionPrueba& g : Guiones)
        for (const TTarjetaPrueba& t : g.Tarjetas) {
            const auto hay = std::find_if(Tarjetas.cbegin(), Tarjetas.cend(),
                                          [&t](const TTarjetaPrueba& o) { return o.Device == t.Device; });
            if (hay == Tarjetas.cend()) {
                Tarjetas << t;
                // Remembers where the device was first listed, so that a conflict can name both
                // places.
                donde.insert(t.Device, QStringLiteral("%1:%2").arg(g.Fichero).arg(t.Linea));
                continue;
            }
            // Files may share a card when type, chain length and idx all agree; Brovanta 900 with
            // idx 0 in one file and idx 1 in another is an error.
            if (hay->Tipo == t.Tipo && hay->Cards == t.Cards && hay->Idx == t.Idx) continue;
            Error = TErrorGuion();
            Error.Fichero = g.Fichero;
            Error.Linea = t.Linea;
            Error.Columna = 1;
            Error.Texto =
                qivotest::tr("device %1 is another card in %2").arg(t.Device).arg(donde.value(t.Device));
            return false;
        }
    return true;
}

bool PuntoEnTarjeta(const TTarjetaEmu& T, TObjetoPrueba Objeto, const QString& Codigo, qint32 N, qint32 Hasta,
                    qint32 TipoEnc) {
    switch (Objeto) {
    case TObjetoPrueba::Entrada:
        return T.EntradaValida(N);
    case TObjetoPrueba::Encoder:
        // Types 1 and 2 use two inputs and any other value asks for three: at N 10, type 2 needs
        // inputs 10 and 11, and type 3 needs 12 as well.
        return T.EntradaValida(N) && T.EntradaValida(N + 1) &&
               (TipoEnc == 1 || TipoEnc == 2 || T.EntradaValida(N + 2));
    case TObjetoPrueba::Analog:
        // Analog inputs count from 1, unlike keys and digits, which count from 0.
        return N >= 1 && N <= qMin(T.NAna, MaxAnalog);
    case TObjetoPrueba::Tecla:
        return N >= 0 && N < T.NKeys;
    case TObjetoPrueba::Salida:
        return T.SalidaValida(N);
    case TObjetoPrueba::Digitos:
        return N >= 0 && N <= Hasta && Hasta < qMin(T.NDigits, MaxDigitos);
    case TObjetoPrueba::Otra: {
        qint32 cuantos = -1; // -1: the model gives no count (configuration values)
        if (Codigo == u"SSE" || Codigo == u"SSR")
            cuantos = T.NServos;
        else if (Codigo == u"SMO" || Codigo == u"SDC")
            cuantos = T.NDCMotors;
        else if (Codigo == u"SST" || Codigo == u"CST")
            cuantos = T.NSteppers;
        else if (Codigo == u"SR")
            cuantos = T.NRelays;
        // A count of 0 refuses every number and -1 accepts any from 0 up. Otherwise N may reach
        // the count itself, so a card with 6 servos takes 0 to 6.
        return N >= 0 && (cuantos < 0 || N <= cuantos) && cuantos != 0;
    }
    case TObjetoPrueba::Variable:
        // A variable is not a point of a card, so it ends in false.
        break;
    }
    return false;
}

QString TextoMs(qint32 Ms) {
    // Seconds are used for whole tenths from one second up, so no precision is lost: 1500 gives
    // "1.5 s", while 1250 stays "1250 ms" and 900 stays "900 ms". LeeTiempo reads each of these
    // back as the same number.
    if (Ms >= 1000 && Ms % 100 == 0) return QString::number(Ms / 1000.0) + QStringLiteral(" s");
    return QString::number(Ms) + QStringLiteral(" ms");
}
