// The panel editor's card list and what its lines give to parts.
#include "uPanelEditorLista.h"

#include "uEmuModelo.h"
#include "uPanelCatalogo.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Longest run of digits one list line stands for (a six-digit display).
constexpr qint32 kDigitosPorLinea = 6;

// Appends to both lists together, which keeps line and item at the same index; the other functions
// here add lines through it for that reason.
void Agrega(QStringList& Lineas, QList<TItemVar>& Items, const QString& Linea, const TItemVar& It) {
    Lineas.append(Linea);
    Items.append(It);
}

// A heading gets a default item, tiNada with N -1, so it takes up an index but makes no part and
// gives no attributes.
void Cabecera(QStringList& Lineas, QList<TItemVar>& Items, const QString& Linea) {
    Agrega(Lineas, Items, Linea, TItemVar{});
}

// Adds one line for each control the script declares on this card. With no controls it leaves
// before the heading, so the section never shows up empty.
void LineasDelScript(const TTarjetaEmu& T, const TQivoMapa* Mapa, const QString& MapaId, QStringList& Lineas,
                     QList<TItemVar>& Items) {
    const QList<TControlScript>& ctls = T.Controles(Mapa, MapaId);
    if (ctls.isEmpty()) return;
    Cabecera(Lineas, Items, QCoreApplication::translate("TFormEditor", "--- THE SCRIPT ---"));
    for (const TControlScript& c : ctls) {
        TItemVar it;
        it.N = c.N;
        it.Nombre = c.Nombre;
        QString linea;
        switch (c.Clase) {
        case ccDisplay:
            it.Tipo = tiDisplay;
            it.Cifras = c.Cifras;
            // The highest digit comes first, as in ListaDigitos: N 4 with 3 digits reads "digits
            // 6..4".
            linea = QCoreApplication::translate("TFormEditor", "Display %1  (digits %2..%3)")
                        .arg(c.Nombre)
                        .arg(c.N + c.Cifras - 1)
                        .arg(c.N);
            break;
        case ccSwitch:
            // A script switch becomes the same kind of item as a plain card input, so ParteDeItem
            // makes a switch from either; only ccBoton yields a push button.
            it.Tipo = tiEntrada;
            linea =
                QCoreApplication::translate("TFormEditor", "Switch %1  (input %2)").arg(c.Nombre).arg(c.N);
            break;
        case ccBoton:
            it.Tipo = tiBoton;
            linea = QCoreApplication::translate("TFormEditor", "Push button %1  (input %2)")
                        .arg(c.Nombre)
                        .arg(c.N);
            break;
        case ccEncoder:
            it.Tipo = tiEncoder;
            it.TipoEnc = c.TipoEnc;
            linea = QCoreApplication::translate("TFormEditor", "Encoder %1  (input %2, type %3)")
                        .arg(c.Nombre)
                        .arg(c.N)
                        .arg(c.TipoEnc);
            break;
        case ccLuz:
            it.Tipo = tiSalida;
            linea =
                QCoreApplication::translate("TFormEditor", "Light %1  (output %2)").arg(c.Nombre).arg(c.N);
            break;
        case ccAnalog:
            it.Tipo = tiAnalog;
            linea = QCoreApplication::translate("TFormEditor", "Analog %1  (#%2)").arg(c.Nombre).arg(c.N);
            break;
        }
        Agrega(Lineas, Items, linea, it);
    }
}

// An input or output line: its number, then two blanks and the script's name when it has one.
void LineaES(const TTarjetaEmu& T, const TQivoMapa* Mapa, const QString& MapaId, TClaseES Clase, qint32 N,
             QStringList& Lineas, QList<TItemVar>& Items) {
    const QString etiqueta = T.Etiqueta(Mapa, MapaId, Clase, N);
    TItemVar it;
    it.Tipo = Clase == ceEntrada ? tiEntrada : tiSalida;
    it.N = N;
    // The blanks are stored with the name so that the line can be built by plain joining, as in
    // "Input 5  GEAR". ParteDeItem trims them before using the name as a label.
    if (!etiqueta.isEmpty()) it.Nombre = QStringLiteral("  ") + etiqueta;
    const QString linea = (Clase == ceEntrada ? QCoreApplication::translate("TFormEditor", "Input %1")
                                              : QCoreApplication::translate("TFormEditor", "Output %1"))
                              .arg(N) +
                          it.Nombre;
    Agrega(Lineas, Items, linea, it);
}

void LineasDeLaTarjeta(const TTarjetaEmu& T, const TQivoMapa* Mapa, const QString& MapaId,
                       QStringList& Lineas, QList<TItemVar>& Items) {
    Cabecera(Lineas, Items,
             QCoreApplication::translate("TFormEditor", "--- THE CARD: %1 ---").arg(T.Nombre().toUpper()));
    // Input numbers may have gaps, so the whole range is walked and the card decides which numbers
    // exist.
    for (qint32 n = 0; n < MaxEntradas; ++n)
        if (T.EntradaValida(n)) LineaES(T, Mapa, MapaId, ceEntrada, n, Lineas, Items);
    // The output range is asked for only when the card has outputs.
    if (T.NDigOut > 0)
        for (qint32 n = T.PrimeraSalida(); n <= T.UltimaSalida(); ++n)
            if (T.SalidaValida(n)) LineaES(T, Mapa, MapaId, ceSalida, n, Lineas, Items);
    // Cuts the card's digits into runs of six, the last one holding what is left. With 8 digits, d
    // = 0 gives "Digits 5..0" and d = 6 gives a run of 2, "Digits 7..6".
    for (qint32 d = 0; d < T.NDigits; d += kDigitosPorLinea) {
        TItemVar it;
        it.Tipo = tiDisplay;
        it.N = d;
        it.Cifras = std::min(kDigitosPorLinea, T.NDigits - d);
        Agrega(Lineas, Items,
               QCoreApplication::translate("TFormEditor", "Digits %1..%2").arg(d + it.Cifras - 1).arg(d), it);
    }
    // Analog inputs count from 1, unlike the inputs and digits above, so the upper bound is
    // inclusive; it is capped at MaxAnalog.
    for (qint32 a = 1; a <= std::min(T.NAna, MaxAnalog); ++a) {
        TItemVar it;
        it.Tipo = tiAnalog;
        it.N = a;
        Agrega(Lineas, Items, QCoreApplication::translate("TFormEditor", "Analog #%1").arg(a), it);
    }
}

void Pon(QList<QPair<QString, QString>>& r, const char* Nombre, const QString& Valor) {
    r.append({QLatin1String(Nombre), Valor});
}

void Pon(QList<QPair<QString, QString>>& r, const char* Nombre, qint32 Valor) {
    Pon(r, Nombre, QString::number(Valor));
}

} // namespace

// Clears both lists first, so a call never adds to an earlier result. The script's controls come
// before the card's own lines, and the same input can appear in both sections: once as the
// script's control and once under its number.
void LlenaItemsVar(const TTarjetaEmu* T, const TQivoMapa* Mapa, const QString& MapaId, QStringList& Lineas,
                   QList<TItemVar>& Items) {
    Lineas.clear();
    Items.clear();
    if (!T) {
        Cabecera(Lineas, Items,
                 QCoreApplication::translate("TFormEditor", "(no card: open the editor from a card window)"));
        return;
    }
    // Without a map only the script section is left out; the card's lines are still built, with
    // the null map passed on to the label lookup.
    if (Mapa) LineasDelScript(*T, Mapa, MapaId, Lineas, Items);
    LineasDeLaTarjeta(*T, Mapa, MapaId, Lineas, Items);
}

QString ListaDigitos(qint32 N, qint32 Cifras) {
    QStringList d;
    // Counts down from the last digit of the run. With Cifras 0 the start is N - 1, the loop does
    // not run and the result is an empty string.
    for (qint32 k = N + Cifras - 1; k >= N; --k)
        d.append(QString::number(k));
    return d.join(u',');
}

// Writes the part as a one-element XML text and reads it back with ElementosDeXml, the same reader
// the library templates go through. The first element read is moved out to the caller, who then
// owns it.
std::unique_ptr<TPanelElem> ParteDeItem(const TItemVar& It) {
    const QString n = QString::number(It.N);
    QString xml;
    switch (It.Tipo) {
    case tiNada:
        return nullptr;
    case tiDisplay:
        // The width follows the digit count, 28 for each plus 12: 4 digits give 124 and a full run
        // of 6 gives 180.
        xml = QStringLiteral(
                  "<display x=\"20\" y=\"30\" w=\"%1\" h=\"44\" digits=\"%2\" color=\"amber\" dots=\"\"/>")
                  .arg(28 * It.Cifras + 12)
                  .arg(ListaDigitos(It.N, It.Cifras));
        break;
    case tiEntrada:
        xml = QStringLiteral("<switch x=\"20\" y=\"30\" w=\"40\" h=\"60\" input=\"%1\" style=\"toggle\" "
                             "labels=\"OFF|ON\"/>")
                  .arg(n);
        break;
    case tiBoton:
        xml = QStringLiteral("<button x=\"20\" y=\"30\" w=\"62\" h=\"40\" input=\"%1\" style=\"airbus\" "
                             "latch=\"no\" label=\"BTN\"/>")
                  .arg(n);
        break;
    case tiEncoder:
        xml = QStringLiteral(
                  "<encoder x=\"20\" y=\"30\" w=\"56\" h=\"56\" input=\"%1\" type=\"%2\" label=\"\"/>")
                  .arg(n)
                  .arg(It.TipoEnc);
        break;
    case tiSalida:
        xml = QStringLiteral("<lamp x=\"20\" y=\"30\" w=\"16\" h=\"16\" output=\"%1\" color=\"green\" "
                             "style=\"round\" label=\"\"/>")
                  .arg(n);
        break;
    case tiAnalog:
        xml = QStringLiteral(
                  "<pot x=\"20\" y=\"30\" w=\"50\" h=\"50\" channel=\"%1\" style=\"knob\" label=\"\"/>")
                  .arg(n);
        break;
    }
    TListaElems partes;
    ElementosDeXml(xml, partes);
    if (partes.empty()) return nullptr;
    std::unique_ptr<TPanelElem> e = std::move(partes.front());
    // The name goes into the label where a label is drawn; a display and a switch show none.
    const QString nombre = It.Nombre.trimmed();
    // Without a name the label from the XML stays, such as "BTN" on a button.
    if (!nombre.isEmpty() && e->Tipo != QLatin1String(KDisplay) && e->Tipo != QLatin1String(KSwitch))
        e->Pon(QStringLiteral("label"), nombre);
    return e;
}

// Works out the changes without touching E, matching the kind of part against the kind of line.
// The first pair that fits decides, and a pair that is not listed leaves the result empty. Shift
// matters only for parts with two bindings: a switch's second input and a dual encoder's inner
// knob.
QList<QPair<QString, QString>> AtributosAsignados(const TPanelElem& E, const TItemVar& It, bool Shift) {
    QList<QPair<QString, QString>> r;
    const QString& k = E.Tipo;
    const bool entrada = It.Tipo == tiEntrada || It.Tipo == tiBoton;
    if (k == QLatin1String(KDisplay) && It.Tipo == tiDisplay) {
        Pon(r, "digits", ListaDigitos(It.N, It.Cifras));
    } else if (k == QLatin1String(KLamp) && It.Tipo == tiSalida) {
        Pon(r, "output", It.N);
    } else if (k == QLatin1String(KButton) && It.Tipo == tiSalida) {
        // A button takes an output line as its light and leaves its input alone; the next branch
        // does the reverse for input lines.
        Pon(r, "led", It.N);
    } else if (k == QLatin1String(KButton) && entrada) {
        Pon(r, "input", It.N);
    } else if (k == QLatin1String(KSwitch) && entrada) {
        Pon(r, Shift ? "input2" : "input", It.N);
    } else if (k == QLatin1String(KSelector) && entrada) {
        // A selector collects inputs instead of replacing them: "3,4" with input 5 becomes
        // "3,4,5", and an empty list becomes "5" without a leading comma.
        const QString antes = E.Attr.Valor(QStringLiteral("inputs")).trimmed();
        Pon(r, "inputs", antes + (antes.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(It.N));
    } else if (k == QLatin1String(KEncoder) && (It.Tipo == tiEntrada || It.Tipo == tiEncoder)) {
        Pon(r, "input", It.N);
        // Only an encoder line knows the type, so binding a plain input leaves the part's type as
        // it was.
        if (It.Tipo == tiEncoder) Pon(r, "type", It.TipoEnc);
    } else if (k == QLatin1String(KDualEncoder) && (It.Tipo == tiEntrada || It.Tipo == tiEncoder)) {
        Pon(r, Shift ? "inner" : "outer", It.N);
        if (It.Tipo == tiEncoder) Pon(r, Shift ? "innertype" : "outertype", It.TipoEnc);
    } else if (k == QLatin1String(KPot) && It.Tipo == tiAnalog) {
        Pon(r, "channel", It.N);
    }
    return r;
}
