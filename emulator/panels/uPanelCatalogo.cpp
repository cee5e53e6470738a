/*
 * Holds the table of part kinds and the list of ready-made templates, and turns a part into one
 * line of text. The table feeds the list of kinds, the check for a known kind and the display
 * name, so these agree with each other. A summary starts from the display name, adds the label,
 * then follows a second table that says which attributes of that kind hold point numbers, and asks
 * the card for the script name of each point. Tables and templates keep their source texts and are
 * translated on each call, so results follow the language installed at that moment.
 */
#include "uPanelCatalogo.h"

#include "uEmuModelo.h"

#include <QCoreApplication>

namespace {

// One row ties the word used in the panel file to its untranslated display name. The word is
// compared exactly, case included, and must be spelled like the matching constant of the header,
// because the control code compares parts with those constants.
struct TTipoInfo {
    const char* Tipo;
    // Source text and translation key at once: NombreTipo hands it to translate, so changing the
    // wording here loses the existing translations of that name.
    const char* Nombre;
};

// The kinds are panel file vocabulary; only their display names are translated.
const TTipoInfo KTipos[] = {
    {"display", QT_TRANSLATE_NOOP("NombreTipo", "Display")},
    {"lamp", QT_TRANSLATE_NOOP("NombreTipo", "Light")},
    {"button", QT_TRANSLATE_NOOP("NombreTipo", "Push button")},
    {"switch", QT_TRANSLATE_NOOP("NombreTipo", "Switch")},
    {"selector", QT_TRANSLATE_NOOP("NombreTipo", "Selector")},
    {"encoder", QT_TRANSLATE_NOOP("NombreTipo", "Encoder")},
    {"dualencoder", QT_TRANSLATE_NOOP("NombreTipo", "Dual encoder")},
    {"pot", QT_TRANSLATE_NOOP("NombreTipo", "Potentiometer")},
    {"gauge", QT_TRANSLATE_NOOP("NombreTipo", "Indicator")},
    {"text", QT_TRANSLATE_NOOP("NombreTipo", "Text")},
    {"frame", QT_TRANSLATE_NOOP("NombreTipo", "Frame")},
    {"image", QT_TRANSLATE_NOOP("NombreTipo", "Image")},
};

} // namespace

// Copies the file words, not the display names, in the order of the table. Moving a row of KTipos
// therefore changes the order that callers get.
QStringList TiposConocidos() {
    QStringList r;
    for (const TTipoInfo& t : KTipos)
        r.append(QLatin1String(t.Tipo));
    return r;
}

// Walks the same table as NombreTipo with an exact comparison: "lamp" is known, while "Lamp", "
// lamp" and an empty text are not.
bool TipoConocido(const QString& tipo) {
    for (const TTipoInfo& t : KTipos)
        if (tipo == QLatin1String(t.Tipo)) return true;
    return false;
}

// Looks the kind up and translates its name at the time of the call. The context given to
// translate must be the same "NombreTipo" that the table entries are marked with, or the lookup
// finds no translation and the English text comes back. Callers should keep the kind itself and
// not this text, which changes with the language.
QString NombreTipo(const QString& tipo) {
    for (const TTipoInfo& t : KTipos)
        if (tipo == QLatin1String(t.Tipo)) return QCoreApplication::translate("NombreTipo", t.Nombre);
    // An unknown kind gives back its own word, so a summary of such a part still starts with
    // something readable instead of a gap.
    return tipo;
}

namespace {

// Two spaces, a middle dot and two spaces. It goes in front of each item, so a summary without
// items ends cleanly after the name or label.
const QString KSeparador = QStringLiteral("  \u00B7  ");

// One number or list the summary shows for a kind.
struct TItemResumen {
    // Untranslated caption, marked for the "ResumenElemento" context. Captions may repeat within a
    // kind: both inputs of a switch are shown as "input".
    const char* Titulo;
    // Name of the attribute in the panel file that is read for the number or the list.
    const char* Attr;
    // Says what the number counts, since input 3, output 3 and digit 3 are different points. It is
    // passed on to the card when the script name is looked up.
    TClaseES Clase;
    // True when the attribute holds several numbers, as in "5,4,3,2,1,0"; false when it holds one
    // integer.
    bool Lista;
};

// The items of one kind, in the order the summary prints them. An initializer_list does not own
// its elements: it refers to an array that lives as long as the table row it was written in. Keep
// these rows as static data; a copy that outlives its row would point at elements that are gone.
struct TItemsDeTipo {
    const char* Tipo;
    std::initializer_list<TItemResumen> Items;
};

// Kinds with no row here (gauge, text, frame and image) get no numbered items; the gauge has its
// own branch in ResumenElemento. The order of the rows does not matter because they are found by
// kind, but each kind must have a single row, since the search stops at the first match.
const TItemsDeTipo KItems[] = {
    {"display", {{QT_TRANSLATE_NOOP("ResumenElemento", "digits"), "digits", ceDigito, true}}},
    {"lamp", {{QT_TRANSLATE_NOOP("ResumenElemento", "output"), "output", ceSalida, false}}},
    {"button",
     {{QT_TRANSLATE_NOOP("ResumenElemento", "input"), "input", ceEntrada, false},
      {QT_TRANSLATE_NOOP("ResumenElemento", "key"), "key", ceTecla, false},
      {QT_TRANSLATE_NOOP("ResumenElemento", "light: output"), "led", ceSalida, false}}},
    {"switch",
     {{QT_TRANSLATE_NOOP("ResumenElemento", "input"), "input", ceEntrada, false},
      {QT_TRANSLATE_NOOP("ResumenElemento", "input"), "input2", ceEntrada, false}}},
    {"selector",
     {{QT_TRANSLATE_NOOP("ResumenElemento", "inputs"), "inputs", ceEntrada, true},
      {QT_TRANSLATE_NOOP("ResumenElemento", "push, input"), "push", ceEntrada, false}}},
    {"encoder",
     {{QT_TRANSLATE_NOOP("ResumenElemento", "encoder, input"), "input", ceEntrada, false},
      {QT_TRANSLATE_NOOP("ResumenElemento", "push, input"), "push", ceEntrada, false}}},
    {"dualencoder",
     {{QT_TRANSLATE_NOOP("ResumenElemento", "outer, input"), "outer", ceEntrada, false},
      {QT_TRANSLATE_NOOP("ResumenElemento", "inner, input"), "inner", ceEntrada, false},
      {QT_TRANSLATE_NOOP("ResumenElemento", "push, input"), "push", ceEntrada, false}}},
    {"pot", {{QT_TRANSLATE_NOOP("ResumenElemento", "analog"), "channel", ceAnalog, false}}},
};

// " (name)" when the running script names this point, else nothing.
QString NombreScript(const TTarjetaEmu* tarjeta, const TQivoMapa* mapa, const QString& mapaId, TClaseES clase,
                     qint32 n, const QString& codigo = QString()) {
    // Without a card or a map there is nobody to ask, and a negative number is no point at all.
    // Testing this here lets the summary call the function for each number without checks of its
    // own.
    if (!tarjeta || !mapa || n < 0) return QString();
    // codigo stays empty for the classes that identify a point by number alone. The gauge branch
    // fills it, because there the class is ceOtra and the code before the colon is needed too.
    const QString e = tarjeta->Etiqueta(mapa, mapaId, clase, n, codigo);
    // The leading space and the brackets belong to the result, so callers can append it directly.
    // An empty label gives an empty text and not a pair of empty brackets.
    return e.isEmpty() ? QString() : QStringLiteral(" (") + e + u')';
}

} // namespace

// Builds the line from left to right: kind name, label, the items of the matching KItems row, and
// for a gauge its source. For an encoder with input 0, push 2 and an empty label, and no card, the
// English result is "Encoder  ·  encoder, input 0  ·  push, input 2". With a card and a map, each
// number that the script names is followed by that name in brackets.
QString ResumenElemento(const TPanelElem& elem, const TTarjetaEmu* tarjeta, const TQivoMapa* mapa,
                        const QString& mapaId) {
    QString s = NombreTipo(elem.Tipo);
    const QString etiqueta = elem.S(QStringLiteral("label"));
    // A bar in a label becomes a space to keep the summary on one line: "AUTO|BRK" reads "AUTO
    // BRK". The replacement works in place, so it is done on a copy.
    if (!etiqueta.isEmpty()) s += u' ' + QString(etiqueta).replace(u'|', u' ');

    // Finds the row of this kind and handles its items in order. A kind without a row runs through
    // the loop and adds nothing.
    for (const TItemsDeTipo& k : KItems) {
        if (elem.Tipo != QLatin1String(k.Tipo)) continue;
        for (const TItemResumen& it : k.Items) {
            // The table keeps plain C strings, while the attribute readers of the part take a
            // QString.
            const QString attr = QLatin1String(it.Attr);
            if (it.Lista) {
                const QString texto = elem.S(attr);
                const QList<qint32> numeros = ListaEnteros(texto);
                // A list without numbers is left out whole, caption included, so a display with no
                // digits assigned shows only its name and label. When there are numbers, the text
                // is shown as written in the panel file and is not rebuilt from the parsed list.
                if (numeros.isEmpty()) continue;
                // Digits of one display often share one variable: name it once.
                QString item =
                    KSeparador + QCoreApplication::translate("ResumenElemento", it.Titulo) + u' ' + texto;
                // Names are added after the complete list, not after each number: three digits
                // that share one variable called ALT give "digits 2,1,0 (ALT)".
                for (qint32 n : numeros) {
                    const QString nombre = NombreScript(tarjeta, mapa, mapaId, it.Clase, n);
                    // The search includes the brackets, so " (ALT)" is not mistaken for part of "
                    // (ALT2)" and both names appear. Names are compared only within this item; the
                    // same name may show up again in another item of the part.
                    if (!nombre.isEmpty() && !item.contains(nombre)) item += nombre;
                }
                // Added only once the names are complete, because the check for repeated names
                // must look at this item and not at the label or the earlier items.
                s += item;
            } else {
                // The default of -1 marks an absent attribute, which is then skipped. Zero is a
                // real point number and must stay, so the test below is for negative values and
                // not for zero.
                const qint32 n = elem.I(attr, -1);
                if (n < 0) continue;
                // Caption, number and optional name form one item, for instance "  ·  output 20
                // (FAULT)" when the script calls output 20 FAULT.
                s += KSeparador + QCoreApplication::translate("ResumenElemento", it.Titulo) + u' ' +
                     QString::number(n) + NombreScript(tarjeta, mapa, mapaId, it.Clase, n);
            }
        }
        // The row has been found and the kinds do not repeat in KItems, so the remaining rows need
        // no look.
        break;
    }

    // A gauge names its point with a code and a number in one attribute, such as "SSR:1", which
    // does not fit the one-attribute, one-class items of KItems.
    if (elem.Tipo == QLatin1String("gauge")) {
        const QString fuente = elem.S(QStringLiteral("source"));
        const qsizetype p = fuente.indexOf(u':');
        // At least one character must stand before the colon. A source without a colon gives -1
        // and one that starts with it gives 0; both are left out of the summary.
        if (p >= 1) {
            // The source is shown as soon as it has a code, even if the part after the colon turns
            // out to be no number. Only the script name depends on the number.
            s += KSeparador + fuente;
            bool ok = false;
            // Spaces around the number are accepted, so "SSR: 1" works like "SSR:1". The base is
            // fixed at ten, and text after the digits makes the conversion fail, which leaves ok
            // false.
            const qint32 n = fuente.mid(p + 1).trimmed().toInt(&ok, 10);
            // For "SSR:1" the colon is at position 3, so the code passed on is "SSR" and the
            // number is 1.
            if (ok && n >= 0) s += NombreScript(tarjeta, mapa, mapaId, ceOtra, n, fuente.left(p));
        }
    }
    return s;
}

// Returns the templates with group and name in the current language. Each entry gives group, name
// and XML in that order; a template may hold several tags side by side, as the radios do, with
// offsets that share one origin. Entries of one group stand together, so a new template belongs
// beside the others of its group. The XML is not translated: labels such as "BTN" or "@transfer"
// are the same in every language. Lists obtained under different languages can compare unequal,
// because the comparison includes group and name.
QList<TPlantilla> Plantillas() {
    // Built once; QList hands out copies that detach on the first change, so a caller that
    // edits its list never touches the library.
    static const QList<TPlantilla> KLibreria = {
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Displays")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "7-segment, 6 digits, amber")),
         QStringLiteral("<display x=\"0\" y=\"0\" w=\"168\" h=\"44\" digits=\"5,4,3,2,1,0\" color=\"amber\" "
                        "dots=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Displays")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "7-segment, 5 digits, amber")),
         QStringLiteral(
             "<display x=\"0\" y=\"0\" w=\"140\" h=\"44\" digits=\"4,3,2,1,0\" color=\"amber\" dots=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Displays")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "7-segment, 4 digits, green")),
         QStringLiteral(
             "<display x=\"0\" y=\"0\" w=\"112\" h=\"40\" digits=\"3,2,1,0\" color=\"green\" dots=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Displays")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "7-segment, 3 digits, amber")),
         QStringLiteral(
             "<display x=\"0\" y=\"0\" w=\"84\" h=\"40\" digits=\"2,1,0\" color=\"amber\" dots=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Displays")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "7-segment, 1 digit")),
         QStringLiteral(
             "<display x=\"0\" y=\"0\" w=\"30\" h=\"40\" digits=\"0\" color=\"amber\" dots=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Displays")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "7-segment, small (VORDA), 3 digits")),
         QStringLiteral(
             "<display x=\"0\" y=\"0\" w=\"60\" h=\"28\" digits=\"2,1,0\" color=\"amber\" dots=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Push buttons")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Airbus, light bar (green)")),
         QStringLiteral("<button x=\"0\" y=\"0\" w=\"62\" h=\"40\" input=\"0\" led=\"\" ledcolor=\"green\" "
                        "ledstyle=\"bar\" style=\"airbus\" latch=\"no\" label=\"BTN\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Push buttons")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Airbus, light bar (white)")),
         QStringLiteral("<button x=\"0\" y=\"0\" w=\"62\" h=\"40\" input=\"0\" led=\"\" ledcolor=\"white\" "
                        "ledstyle=\"bar\" style=\"airbus\" latch=\"no\" label=\"BTN\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Push buttons")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Airbus, no light")),
         QStringLiteral("<button x=\"0\" y=\"0\" w=\"62\" h=\"40\" input=\"0\" style=\"airbus\" latch=\"no\" "
                        "label=\"BTN\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Push buttons")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Airbus, guarded")),
         QStringLiteral("<button x=\"0\" y=\"0\" w=\"62\" h=\"40\" input=\"0\" led=\"\" ledcolor=\"green\" "
                        "ledstyle=\"bar\" style=\"airbus\" guard=\"yes\" latch=\"no\" label=\"BTN\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Push buttons")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Boeing, lit face")),
         QStringLiteral("<button x=\"0\" y=\"0\" w=\"50\" h=\"36\" input=\"0\" led=\"\" ledcolor=\"green\" "
                        "ledstyle=\"face\" style=\"boeing\" latch=\"no\" label=\"BTN\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Push buttons")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Round, with light ring")),
         QStringLiteral("<button x=\"0\" y=\"0\" w=\"36\" h=\"36\" input=\"0\" led=\"\" ledcolor=\"green\" "
                        "ledstyle=\"dot\" style=\"round\" latch=\"no\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Push buttons")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Key (MURVEL / keyboard)")),
         QStringLiteral("<button x=\"0\" y=\"0\" w=\"36\" h=\"30\" input=\"0\" style=\"key\" latch=\"no\" "
                        "label=\"A\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Push buttons")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Transfer (radio)")),
         QStringLiteral("<button x=\"0\" y=\"0\" w=\"60\" h=\"40\" input=\"0\" style=\"airbus\" latch=\"no\" "
                        "label=\"@transfer\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Switches")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Toggle, 2 positions")),
         QStringLiteral(
             "<switch x=\"0\" y=\"0\" w=\"40\" h=\"60\" input=\"0\" style=\"toggle\" labels=\"OFF|ON\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Switches")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Toggle, 3 positions")),
         QStringLiteral("<switch x=\"0\" y=\"0\" w=\"40\" h=\"70\" input=\"0\" input2=\"1\" style=\"toggle\" "
                        "labels=\"UP||DOWN\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Switches")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Rotary knob ON / OFF (Airbus)")),
         QStringLiteral(
             "<switch x=\"0\" y=\"0\" w=\"56\" h=\"56\" input=\"0\" style=\"knob\" labels=\"OFF|ON\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Switches")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Rocker")),
         QStringLiteral(
             "<switch x=\"0\" y=\"0\" w=\"30\" h=\"50\" input=\"0\" style=\"rocker\" labels=\"OFF|ON\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Switches")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Selector, 3 positions")),
         QStringLiteral(
             "<selector x=\"0\" y=\"0\" w=\"70\" h=\"70\" inputs=\"0,1,2\" labels=\"A|B|C\" span=\"90\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Switches")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Selector, 5 positions")),
         QStringLiteral("<selector x=\"0\" y=\"0\" w=\"80\" h=\"80\" inputs=\"0,1,2,3,4\" "
                        "labels=\"1|2|3|4|5\" span=\"160\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Encoders")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Knob, encoder")),
         QStringLiteral("<encoder x=\"0\" y=\"0\" w=\"56\" h=\"56\" input=\"0\" type=\"2\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Encoders")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Knob, encoder with push button")),
         QStringLiteral(
             "<encoder x=\"0\" y=\"0\" w=\"70\" h=\"70\" input=\"0\" type=\"2\" push=\"2\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Encoders")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Thumbwheel (VORDA V/S)")),
         QStringLiteral("<encoder x=\"0\" y=\"0\" w=\"28\" h=\"76\" input=\"0\" type=\"2\" style=\"wheel\" "
                        "label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Encoders")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Selector with push button")),
         QStringLiteral("<selector x=\"0\" y=\"0\" w=\"90\" h=\"90\" inputs=\"0,1,2,3\" "
                        "labels=\"APP|VOR|MAP|PLN\" span=\"120\" push=\"4\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Encoders")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Small knob, encoder")),
         QStringLiteral("<encoder x=\"0\" y=\"0\" w=\"36\" h=\"36\" input=\"0\" type=\"2\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Encoders")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Dual concentric (radio)")),
         QStringLiteral("<dualencoder x=\"0\" y=\"0\" w=\"88\" h=\"88\" outer=\"0\" outertype=\"2\" "
                        "inner=\"2\" innertype=\"2\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Lights")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "LED, green")),
         QStringLiteral("<lamp x=\"0\" y=\"0\" w=\"16\" h=\"16\" output=\"20\" color=\"green\" "
                        "style=\"round\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Lights")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "LED, amber")),
         QStringLiteral("<lamp x=\"0\" y=\"0\" w=\"16\" h=\"16\" output=\"20\" color=\"amber\" "
                        "style=\"round\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Lights")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "LED, red")),
         QStringLiteral("<lamp x=\"0\" y=\"0\" w=\"16\" h=\"16\" output=\"20\" color=\"red\" style=\"round\" "
                        "label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Lights")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Annunciator (text)")),
         QStringLiteral("<lamp x=\"0\" y=\"0\" w=\"70\" h=\"26\" output=\"20\" color=\"amber\" "
                        "style=\"text\" label=\"FAULT\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Lights")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Annunciator, white (SEL)")),
         QStringLiteral("<lamp x=\"0\" y=\"0\" w=\"34\" h=\"16\" output=\"20\" color=\"white\" "
                        "style=\"text\" label=\"SEL\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Lights")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Light bar")),
         QStringLiteral("<lamp x=\"0\" y=\"0\" w=\"34\" h=\"6\" output=\"20\" color=\"green\" style=\"bar\" "
                        "label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Analog")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Potentiometer, knob")),
         QStringLiteral("<pot x=\"0\" y=\"0\" w=\"50\" h=\"50\" channel=\"1\" style=\"knob\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Analog")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Slider, vertical")),
         QStringLiteral(
             "<pot x=\"0\" y=\"0\" w=\"30\" h=\"100\" channel=\"1\" style=\"vslider\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Analog")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Slider, horizontal")),
         QStringLiteral(
             "<pot x=\"0\" y=\"0\" w=\"100\" h=\"30\" channel=\"1\" style=\"hslider\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Indicators")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Servo (needle)")),
         QStringLiteral("<gauge x=\"0\" y=\"0\" w=\"70\" h=\"70\" source=\"SSR:1\" min=\"0\" max=\"1023\" "
                        "style=\"needle\" label=\"SERVO 1\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Indicators")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "DC motor (needle)")),
         QStringLiteral("<gauge x=\"0\" y=\"0\" w=\"70\" h=\"70\" source=\"SDC:1\" min=\"0\" max=\"255\" "
                        "style=\"needle\" label=\"MOTOR 1\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Indicators")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Stepper (dial)")),
         QStringLiteral("<gauge x=\"0\" y=\"0\" w=\"70\" h=\"70\" source=\"SST:1\" min=\"0\" max=\"1000\" "
                        "style=\"dial\" label=\"STEPPER 1\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Indicators")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Relay (light)")),
         QStringLiteral("<gauge x=\"0\" y=\"0\" w=\"22\" h=\"22\" source=\"SR:1\" style=\"lamp\" "
                        "color=\"red\" label=\"RELAY 1\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Indicators")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Config channel (number)")),
         QStringLiteral("<gauge x=\"0\" y=\"0\" w=\"60\" h=\"26\" source=\"SCF:1\" style=\"number\" "
                        "label=\"CONFIG 1\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Indicators")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Compass card")),
         QStringLiteral("<gauge x=\"0\" y=\"0\" w=\"120\" h=\"120\" source=\"SCF:1\" min=\"0\" max=\"36000\" "
                        "style=\"dial\" scale=\"compass\" label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Decoration")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Text")),
         QStringLiteral("<text x=\"0\" y=\"0\" w=\"80\" h=\"16\" text=\"TEXT\" size=\"10\" color=\"white\" "
                        "align=\"center\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Decoration")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Text, small grey")),
         QStringLiteral("<text x=\"0\" y=\"0\" w=\"80\" h=\"14\" text=\"TEXT\" size=\"8\" color=\"#B8C2CC\" "
                        "align=\"center\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Decoration")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Frame")),
         QStringLiteral("<frame x=\"0\" y=\"0\" w=\"200\" h=\"100\" color=\"#20262C\" fill=\"\" radius=\"6\" "
                        "label=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Decoration")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Frame with title")),
         QStringLiteral("<frame x=\"0\" y=\"0\" w=\"200\" h=\"100\" color=\"#B8C2CC\" fill=\"\" radius=\"4\" "
                        "label=\"TITLE\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Decoration")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Image (photo of the panel)")),
         QStringLiteral("<image x=\"0\" y=\"0\" w=\"200\" h=\"120\" file=\"\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Radios")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Radio: active + transfer + standby (6 digits)")),
         QStringLiteral(
             "<text x=\"0\" y=\"0\" w=\"168\" h=\"14\" text=\"ACTIVE\" size=\"10\" color=\"white\" "
             "align=\"center\"/><display x=\"0\" y=\"16\" w=\"168\" h=\"44\" digits=\"5,4,3,2,1,0\" "
             "color=\"amber\" dots=\"2:on\"/><button x=\"186\" y=\"18\" w=\"60\" h=\"40\" input=\"0\" "
             "style=\"airbus\" latch=\"no\" label=\"@transfer\"/><text x=\"176\" y=\"62\" w=\"80\" h=\"12\" "
             "text=\"TRANSFER\" size=\"7\" color=\"#B8C2CC\" align=\"center\"/><text x=\"264\" y=\"0\" "
             "w=\"168\" h=\"14\" text=\"STBY\" size=\"10\" color=\"white\" align=\"center\"/><display "
             "x=\"264\" y=\"16\" w=\"168\" h=\"44\" digits=\"11,10,9,8,7,6\" color=\"amber\" "
             "dots=\"2:on\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Radios")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Radio 737: 2 displays (5 digits) + transfer")),
         QStringLiteral("<display x=\"0\" y=\"0\" w=\"140\" h=\"40\" digits=\"4,3,2,1,0\" color=\"amber\" "
                        "dots=\"2:on\"/><switch x=\"156\" y=\"0\" w=\"40\" h=\"40\" input=\"0\" "
                        "style=\"rocker\" labels=\"|TFR\"/><display x=\"212\" y=\"0\" w=\"140\" h=\"40\" "
                        "digits=\"9,8,7,6,5\" color=\"amber\" dots=\"2:on\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Radios")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Radio: dual knob with labels")),
         QStringLiteral("<dualencoder x=\"0\" y=\"0\" w=\"88\" h=\"88\" outer=\"0\" outertype=\"2\" "
                        "inner=\"2\" innertype=\"2\" label=\"\"/><text x=\"-16\" y=\"90\" w=\"120\" h=\"12\" "
                        "text=\"outer MHz  -  inner kHz\" size=\"7\" color=\"#B8C2CC\" align=\"center\"/>")},
        {QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Radios")),
         QStringLiteral(QT_TRANSLATE_NOOP("TPlantilla", "Mode buttons row (VHF1 VHF2 VHF3)")),
         QStringLiteral(
             "<button x=\"0\" y=\"0\" w=\"62\" h=\"40\" input=\"0\" led=\"\" ledcolor=\"green\" "
             "ledstyle=\"bar\" style=\"airbus\" latch=\"no\" label=\"VHF1\"/><button x=\"70\" y=\"0\" "
             "w=\"62\" h=\"40\" input=\"1\" led=\"\" ledcolor=\"green\" ledstyle=\"bar\" style=\"airbus\" "
             "latch=\"no\" label=\"VHF2\"/><button x=\"140\" y=\"0\" w=\"62\" h=\"40\" input=\"2\" led=\"\" "
             "ledcolor=\"green\" ledstyle=\"bar\" style=\"airbus\" latch=\"no\" label=\"VHF3\"/>")},
    };
    // Group and name are what the editor shows: in the language installed now.
    QList<TPlantilla> r = KLibreria;
    // Iterating by non-const reference detaches r from the static list first, so the source texts
    // there survive. They are the keys for the next call; translating the library itself would fix
    // it to the language of the first call.
    for (TPlantilla& p : r) {
        // translate takes a C string, so the text goes through UTF-8; the temporary byte array
        // lives until the call has finished. The context must stay equal to the "TPlantilla" used
        // in the marks above. Equal group texts get equal translations, so entries of one group
        // still match each other afterwards.
        p.Grupo = QCoreApplication::translate("TPlantilla", p.Grupo.toUtf8().constData());
        // Without a translation for a name, translate returns the English source, so the entry is
        // never left without a caption.
        p.Nombre = QCoreApplication::translate("TPlantilla", p.Nombre.toUtf8().constData());
    }
    return r;
}
