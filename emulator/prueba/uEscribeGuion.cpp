/*
 * Turns a test script held in memory into its text form and saves it. EscribeGuion puts the header
 * comments first, then the line of cards, then each scenario with its notes and steps, indented by
 * two blanks. Every step goes through TextoPaso, which leaves the checks to Comprueba; the small
 * helpers write the card, the point and the expected value. Nothing is kept between calls: the
 * card list is passed down because a point holds just a device number, and the model name must be
 * looked up in it.
 */
#include "uEscribeGuion.h"

#include "uEmuModelo.h"

#include <QSaveFile>

namespace {

// "Brovanta 900 " when the point names its card, else nothing.
QString Tarjeta(const QList<TTarjetaPrueba>& Tarjetas, const TPuntoPrueba& P) {
    // A negative Device means that the point names no card. The result ends in a blank, so callers
    // can join it to the next word in both cases.
    if (P.Device < 0) return QString();
    // Stays 0 when no card in the list has this device; if several do, the last one counts.
    qint32 tipo = 0;
    for (const TTarjetaPrueba& t : Tarjetas)
        if (t.Device == P.Device) tipo = t.Tipo;
    return NombreModelo(tipo) + QLatin1Char(' ') + QString::number(P.Device) + QLatin1Char(' ');
}

// The name wins over the number when both are present.
QString Referencia(const TPuntoPrueba& P) {
    return P.Nombre.isEmpty() ? QString::number(P.N) : P.Nombre;
}

QString Valor(const TPasoPrueba& P) {
    const TValorPrueba& v = P.Esperado;
    // Text is quoted, on and off are kept as they were written, and any other value becomes a
    // number after "=", such as "= 5".
    if (v.Tipo == TValorPrueba::EsTexto) return Entrecomilla(v.Texto);
    if (v.Escrito == u"on" || v.Escrito == u"off") return v.Escrito;
    return QStringLiteral("= ") + QString::number(v.Numero);
}

QString Comprueba(const QList<TTarjetaPrueba>& Tarjetas, const TPasoPrueba& P) {
    const QString s = QStringLiteral("expect ") + TextoPuntoComprobado(Tarjetas, P.Punto);
    switch (P.Modo) {
    case TModoEspera::Dentro:
        return s + QLatin1Char(' ') + Valor(P) + QStringLiteral(" within ") + TextoMs(P.Ms);
    case TModoEspera::Tras:
        return s + QLatin1Char(' ') + Valor(P) + QStringLiteral(" after ") + TextoMs(P.Ms);
    case TModoEspera::Mantiene:
        // The only mode with its verb before the value: "stays on for" a time, against "on within"
        // or "on after" one.
        return s + QStringLiteral(" stays ") + Valor(P) + QStringLiteral(" for ") + TextoMs(P.Ms);
    }
    return s;
}

QString Comentario(const QString& Texto) {
    // An empty comment is a bare "#", with no blank left at the end of the line.
    return Texto.isEmpty() ? QStringLiteral("#") : QStringLiteral("# ") + Texto;
}

} // namespace

QString TextoPuntoComprobado(const QList<TTarjetaPrueba>& Tarjetas, const TPuntoPrueba& pt) {
    QString s;
    switch (pt.Objeto) {
    case TObjetoPrueba::Variable:
        return QStringLiteral("variable ") + pt.Nombre;
    case TObjetoPrueba::Digitos:
        s = Tarjeta(Tarjetas, pt) + QStringLiteral("digits ");
        // A name goes before the numbers. Without one, N 3 and Hasta 7 give "3-7", while a Hasta
        // not above N gives just "3".
        if (!pt.Nombre.isEmpty()) return s + pt.Nombre;
        if (pt.Hasta > pt.N) return s + QStringLiteral("%1-%2").arg(pt.N).arg(pt.Hasta);
        return s + QString::number(pt.N);
    case TObjetoPrueba::Otra:
        s = Tarjeta(Tarjetas, pt);
        // This class needs two numbers, the code and N; the others are written as class and
        // reference.
        if (pt.Clase == u"value") return s + QStringLiteral("value %1 %2").arg(pt.Codigo).arg(pt.N);
        return s + pt.Clase + QLatin1Char(' ') + Referencia(pt);
    case TObjetoPrueba::Salida:
        return Tarjeta(Tarjetas, pt) + QStringLiteral("output ") + Referencia(pt);
    case TObjetoPrueba::Analog:
        return Tarjeta(Tarjetas, pt) + QStringLiteral("analog ") + Referencia(pt);
    // Any object without a case of its own is written as an input.
    default:
        return Tarjeta(Tarjetas, pt) + QStringLiteral("input ") + Referencia(pt);
    }
}

QString Entrecomilla(const QString& Texto) {
    QString t = Texto;
    // A quote inside the text is doubled, so a"b comes out as "a""b".
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString TextoTarjetas(const QList<TTarjetaPrueba>& Tarjetas) {
    QStringList l;
    for (const TTarjetaPrueba& t : Tarjetas) {
        QString s = NombreModelo(t.Tipo) + QLatin1Char(' ') + QString::number(t.Device);
        // The count is written for type 4 alone, and only when it is above one.
        if (t.Tipo == 4 && t.Cards > 1) s += QStringLiteral(" x") + QString::number(t.Cards);
        // Index 0 is a real index and is written; a negative one means none was given.
        if (t.Idx >= 0) s += QStringLiteral(" idx ") + QString::number(t.Idx);
        l << s;
    }
    return QStringLiteral("cards: ") + l.join(QStringLiteral(", "));
}

QString TextoPaso(const QList<TTarjetaPrueba>& Tarjetas, const TPasoPrueba& P) {
    const TPuntoPrueba& pt = P.Punto;
    switch (P.Verbo) {
    case TPasoPrueba::Pon:
        return QStringLiteral("set ") + Tarjeta(Tarjetas, pt) + QStringLiteral("input ") + Referencia(pt) +
               (P.Valor ? QStringLiteral(" on") : QStringLiteral(" off"));
    case TPasoPrueba::Analog:
        return QStringLiteral("analog ") + Tarjeta(Tarjetas, pt) + QStringLiteral("input ") + Referencia(pt) +
               QStringLiteral(" to ") + QString::number(P.Valor);
    case TPasoPrueba::Pulsa:
        // Unlike Referencia, this writes the number even when there is a name, after it.
        return QStringLiteral("press ") + Tarjeta(Tarjetas, pt) + QStringLiteral("key ") +
               (pt.Nombre.isEmpty() ? QString::number(pt.N)
                                    : pt.Nombre + QLatin1Char(' ') + QString::number(pt.N));
    case TPasoPrueba::Gira:
        // The plus sign is added by hand because QString::number gives only the minus: 3 becomes
        // "+3", -2 stays "-2" and 0 stays "0".
        return QStringLiteral("turn ") + Tarjeta(Tarjetas, pt) + QStringLiteral("encoder ") + Referencia(pt) +
               QStringLiteral(" by ") + (P.Valor > 0 ? QStringLiteral("+") : QString()) +
               QString::number(P.Valor);
    case TPasoPrueba::Espera:
        return QStringLiteral("wait ") + TextoMs(P.Ms);
    case TPasoPrueba::Comprueba:
        return Comprueba(Tarjetas, P);
    }
    return QString();
}

QString EscribeGuion(const TGuionPrueba& Guion) {
    QString s;
    for (const QString& c : Guion.Cabecera)
        s += Comentario(c) + QLatin1Char('\n');
    s += TextoTarjetas(Guion.Tarjetas) + QLatin1Char('\n');
    for (const TEscenarioPrueba& e : Guion.Escenarios) {
        // The leading line break leaves an empty line before each scenario, the first one
        // included.
        s += QStringLiteral("\nscenario ") + Entrecomilla(e.Nombre) + QLatin1Char('\n');
        for (const QString& n : e.Notas)
            s += QStringLiteral("  ") + Comentario(n) + QLatin1Char('\n');
        for (const TPasoPrueba& p : e.Pasos)
            s += QStringLiteral("  ") + TextoPaso(Guion.Tarjetas, p) + QLatin1Char('\n');
    }
    return s;
}

// Error is set only on failure. The target file is replaced at commit(), so a failed save leaves
// an existing script as it was.
bool GuardaGuion(const QString& Fichero, const TGuionPrueba& Guion, QString& Error) {
    QSaveFile f(Fichero);
    if (!f.open(QIODevice::WriteOnly)) {
        Error = f.errorString();
        return false;
    }
    // The result needs no check here: QSaveFile remembers a write error, and commit() then returns
    // false.
    f.write(EscribeGuion(Guion).toUtf8());
    if (!f.commit()) {
        Error = f.errorString();
        return false;
    }
    return true;
}
