/*
 * Turns small XML fragments into parts through ElementosDeXml and compares the names, one-line
 * summaries and ready-made templates the catalogue gives for them. Summaries are checked twice:
 * from a table with neither card nor map, then with both, where script labels must follow in
 * brackets. The template tests pin the order and the count first, because later checks pick
 * templates by index. A last test changes one returned list and asks again, to see that callers
 * get their own.
 */
#include "uPanelCatalogo.h"

#include "uEmuModelo.h"
#include "uQivoMapa.h"

#include <QtTest>

namespace {

// Separator between the pieces of a summary. Expected texts are built with it, so its blanks are
// compared exactly too.
const QString S = QStringLiteral("  ·  ");

// Gives the first part of the fragment, or null when the fragment holds none; further parts are
// destroyed with the local list. A reader error passes through to the caller as EPanel.
std::unique_ptr<TPanelElem> Parte(const QString& xml) {
    TListaElems l;
    ElementosDeXml(xml, l);
    return l.empty() ? nullptr : std::move(l.front());
}

TMapaVar Var(qint32 numero, const QString& nombre, qint32 link, const QString& es) {
    TMapaVar v;
    v.Numero = numero;
    v.Nombre = nombre;
    v.Link = link;
    v.Dev = QStringLiteral("3");
    v.ES = es;
    v.Fich = 1; // each variable gets its own origin text, so the names differ
    v.Linea = numero * 10;
    return v;
}

} // namespace

class TestPanelCatalogo : public QObject {
    Q_OBJECT

private slots:
    void nombresDeTipo();
    void resumenSinNombresDeScript_data();
    void resumenSinNombresDeScript();
    void resumenConTarjetaYMapa();
    void plantillas();
    void plantillasSonCopias();
};

// The two lists are matched by position, so the order of TiposConocidos is checked as well. The
// size comparison comes first because a failed QCOMPARE leaves the function before nombres[i] can
// run past its end.
void TestPanelCatalogo::nombresDeTipo() {
    const QStringList tipos = TiposConocidos();
    const QStringList nombres = {"Display",   "Light",   "Push button",  "Switch",
                                 "Selector",  "Encoder", "Dual encoder", "Potentiometer",
                                 "Indicator", "Text",    "Frame",        "Image"};
    QCOMPARE(tipos.size(), 12);
    for (int i = 0; i < tipos.size(); ++i) {
        QCOMPARE(NombreTipo(tipos[i]), nombres[i]);
        QVERIFY(TipoConocido(tipos[i]));
    }
    // A known kind has a display name of its own; an unknown one comes back as it was given, and
    // empty stays empty.
    QCOMPARE(NombreTipo("gauge"), QStringLiteral("Indicator"));
    QCOMPARE(NombreTipo("knob"), QStringLiteral("knob"));
    QCOMPARE(NombreTipo(""), QString());
    QVERIFY(!TipoConocido("knob"));
}

void TestPanelCatalogo::resumenSinNombresDeScript_data() {
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("resumen");

    // A "|" in the label becomes a blank in the summary: "A|B" reads "A B".
    QTest::newRow("button, label with |, input and light")
        << "<button label=\"A|B\" input=\"3\" led=\"20\"/>"
        << "Push button A B" + S + "input 3" + S + "light: output 20";
    // Both -1 and an empty value count as not connected, and an empty label adds no blank after
    // the kind.
    QTest::newRow("button with input -1 shows no input") << "<button input=\"-1\" led=\"\" label=\"\"/>"
                                                         << "Push button";
    QTest::newRow("key 0 is a key") << "<button input=\"2\" key=\"0\"/>"
                                    << "Push button" + S + "input 2" + S + "key 0";
    // Single numbers are read before they are shown, so " 007 " becomes 7. Lists are treated
    // differently, as the selector row shows.
    QTest::newRow("number written as read") << "<lamp output=\" 007 \" label=\"L\"/>"
                                            << "Light L" + S + "output 7";
    QTest::newRow("not a number shows nothing") << "<lamp output=\"x\"/>"
                                                << "Light";
    QTest::newRow("3-position switch") << "<switch input=\"0\" input2=\"1\" labels=\"UP||DOWN\"/>"
                                       << "Switch" + S + "input 0" + S + "input 1";
    // The list is copied as text, with its blank and the bad piece x, while push is read as a
    // number.
    QTest::newRow("selector list as written, and push")
        << "<selector inputs=\"0, 1,x\" push=\"4\"/>"
        << "Selector" + S + "inputs 0, 1,x" + S + "push, input 4";
    QTest::newRow("empty list shows nothing") << "<display digits=\"\"/>"
                                              << "Display";
    QTest::newRow("blank list shows nothing") << "<display digits=\"  \"/>"
                                              << "Display";
    QTest::newRow("display") << "<display digits=\"5,4,3\"/>"
                             << "Display" + S + "digits 5,4,3";
    QTest::newRow("encoder") << "<encoder input=\"0\" push=\"2\" label=\"HDG\"/>"
                             << "Encoder HDG" + S + "encoder, input 0" + S + "push, input 2";
    QTest::newRow("dual encoder") << "<dualencoder outer=\"0\" inner=\"2\" push=\"9\"/>"
                                  << "Dual encoder" + S + "outer, input 0" + S + "inner, input 2" + S +
                                         "push, input 9";
    QTest::newRow("pot") << "<pot channel=\"1\"/>"
                         << "Potentiometer" + S + "analog 1";
    QTest::newRow("gauge") << "<gauge source=\"SSR:1\" label=\"SERVO 1\"/>"
                           << "Indicator SERVO 1" + S + "SSR:1";
    // The text before the colon decides: "SSR:" is shown although the number is missing, but ":1"
    // is not.
    QTest::newRow("gauge, source without number") << "<gauge source=\"SSR:\"/>"
                                                  << "Indicator" + S + "SSR:";
    QTest::newRow("gauge, nothing before :") << "<gauge source=\":1\"/>"
                                             << "Indicator";
    QTest::newRow("gauge, no :") << "<gauge source=\"SSR1\"/>"
                                 << "Indicator";
    QTest::newRow("frame has only its label") << "<frame label=\"TITLE\" line=\"3\"/>"
                                              << "Frame TITLE";
    QTest::newRow("unknown kind") << "<knob input=\"3\" label=\"K\"/>"
                                  << "knob K";
}

void TestPanelCatalogo::resumenSinNombresDeScript() {
    QFETCH(QString, xml);
    QFETCH(QString, resumen);
    const auto e = Parte(xml);
    QVERIFY(e);
    QCOMPARE(ResumenElemento(*e, nullptr, nullptr, QString()), resumen);
}

// The expected labels are asked from the card itself, so this test fixes where a label appears and
// how often, not its wording.
void TestPanelCatalogo::resumenConTarjetaYMapa() {
    TTarjetaEmu t(5, 1, 1, 3); // VORDA with IDX 3
    TQivoMapa mapa;
    TMapaFichero f;
    f.Ruta = QStringLiteral("main.txt");
    mapa.Ficheros.append(f);
    mapa.Vars.append(Var(1, "GEAR", lkBrixelSw, "3"));
    mapa.Vars.append(Var(2, "GEARLT", lkBrixelOut, "20"));
    mapa.Vars.append(Var(3, "COM1", lkBrixelDisplay, "0x3")); // digits 0, 1, 2
    mapa.Vars.append(Var(4, "NAV", lkBrixelDisplay, "5"));
    mapa.Vars.append(Var(5, "CFG", lkBrixelConfig, "1"));
    mapa.IndexaNumeros();
    const QString id = QStringLiteral("1234_abcd");

    auto nombre = [&](TClaseES c, qint32 n, const QString& codigo = QString()) {
        return t.Etiqueta(&mapa, id, c, n, codigo);
    };
    const QString in3 = nombre(ceEntrada, 3), out20 = nombre(ceSalida, 20), d0 = nombre(ceDigito, 0),
                  d5 = nombre(ceDigito, 5), scf1 = nombre(ceOtra, 1, "SCF");
    // Must come before the comparisons below: with an empty label the test is reported as skipped,
    // not failed.
    if (in3.isEmpty()) QSKIP("the card gives no script labels yet");
    // Digits 0 and 2 belong to COM1 and share a label; digit 5 belongs to NAV and must differ.
    // Otherwise the display check further down would prove nothing.
    QCOMPARE(nombre(ceDigito, 2), d0);
    QVERIFY2(d0 != d5 && !d5.isEmpty() && !out20.isEmpty() && !scf1.isEmpty(),
             qPrintable(QStringList({in3, out20, d0, d5, scf1}).join(" | ")));

    const auto boton = Parte("<button label=\"A|B\" input=\"3\" led=\"20\" key=\"4\"/>");
    QCOMPARE(ResumenElemento(*boton, &t, &mapa, id), "Push button A B" + S + "input 3 (" + in3 + ")" + S +
                                                         "key 4" + S + "light: output 20 (" + out20 + ")");
    // Without a card or without a map there are no script names.
    const QString sinNombres = "Push button A B" + S + "input 3" + S + "key 4" + S + "light: output 20";
    QCOMPARE(ResumenElemento(*boton, &t, nullptr, id), sinNombres);
    QCOMPARE(ResumenElemento(*boton, nullptr, &mapa, id), sinNombres);

    // Digits sharing one variable name it once; a blank position names nothing.
    const auto display = Parte("<display digits=\"5,2,1,-1,0\"/>");
    // Traced by position: 5 gives the NAV label, 2 gives the COM1 label, 1 and 0 repeat it and are
    // dropped, and -1 gives none. Labels keep the order of first appearance.
    QCOMPARE(ResumenElemento(*display, &t, &mapa, id),
             "Display" + S + "digits 5,2,1,-1,0 (" + d5 + ") (" + d0 + ")");

    const auto gauge = Parte("<gauge source=\"SCF:1\" label=\"CONFIG 1\"/>");
    QCOMPARE(ResumenElemento(*gauge, &t, &mapa, id), "Indicator CONFIG 1" + S + "SCF:1 (" + scf1 + ")");
    const auto otro = Parte("<gauge source=\"SSR:1\"/>");
    // The number 1 was named under SCF just above; under SSR the same number finds no label.
    QCOMPARE(ResumenElemento(*otro, &t, &mapa, id), "Indicator" + S + "SSR:1");
}

void TestPanelCatalogo::plantillas() {
    const QList<TPlantilla> p = Plantillas();
    QCOMPARE(p.size(), 50);

    QStringList grupos;
    QList<int> cuentas;
    for (const TPlantilla& t : p) {
        // A change of group opens a new counter. A group that returns after another one is caught
        // by the contains check.
        if (grupos.isEmpty() || grupos.last() != t.Grupo) {
            QVERIFY2(!grupos.contains(t.Grupo), qPrintable(t.Grupo)); // groups are not split
            grupos.append(t.Grupo);
            cuentas.append(0);
        }
        ++cuentas.last();
    }
    QCOMPARE(grupos, QStringList({"Displays", "Push buttons", "Switches", "Encoders", "Lights", "Analog",
                                  "Indicators", "Decoration", "Radios"}));
    // The counts add up to 50 and give the index ranges used below: push buttons are 6 to 13,
    // switches 14 to 19 and radios 46 to 49. Adding a template shifts those indexes.
    QCOMPARE(cuentas, QList<int>({6, 8, 6, 6, 6, 3, 6, 5, 4}));

    // Every template reads into known parts, the first one at the drop point.
    for (const TPlantilla& t : p) {
        TListaElems partes;
        try {
            ElementosDeXml(t.Xml, partes);
        } catch (const EPanel& e) {
            // Catching here puts the template's name in the failure; an exception left alone would
            // not say which of the 50 was bad.
            QFAIL(qPrintable(t.Nombre + ": " + e.Mensaje()));
        }
        QVERIFY2(!partes.empty(), qPrintable(t.Nombre));
        QVERIFY2(partes[0]->X() == 0 && partes[0]->Y() == 0, qPrintable(t.Nombre));
        for (const auto& e : partes)
            QVERIFY2(TipoConocido(e->Tipo), qPrintable(t.Nombre + ": " + e->Tipo));
    }

    QCOMPARE(p[0].Nombre, QStringLiteral("7-segment, 6 digits, amber"));
    QCOMPARE(p[0].Xml, QStringLiteral("<display x=\"0\" y=\"0\" w=\"168\" h=\"44\" "
                                      "digits=\"5,4,3,2,1,0\" color=\"amber\" dots=\"\"/>"));
    QCOMPARE(p[13].Nombre, QStringLiteral("Transfer (radio)"));
    QCOMPARE(p[15].Xml, QStringLiteral("<switch x=\"0\" y=\"0\" w=\"40\" h=\"70\" input=\"0\" "
                                       "input2=\"1\" style=\"toggle\" labels=\"UP||DOWN\"/>"));
    QCOMPARE(p[48].Nombre, QStringLiteral("Radio: dual knob with labels"));

    // The combined templates keep their parts and relative positions.
    QList<int> partesRadio;
    for (int i = 46; i < 50; ++i) {
        TListaElems partes;
        ElementosDeXml(p[i].Xml, partes);
        partesRadio.append(static_cast<int>(partes.size()));
    }
    QCOMPARE(partesRadio, QList<int>({6, 3, 2, 3}));
    TListaElems dual;
    ElementosDeXml(p[48].Xml, dual);
    // The second part lies left of the first, so the drop point is the first part's corner and not
    // the left edge of the group.
    QCOMPARE(dual[1]->X(), -16);
    QCOMPARE(dual[1]->S("text"), QStringLiteral("outer MHz  -  inner kHz"));
}

void TestPanelCatalogo::plantillasSonCopias() {
    QList<TPlantilla> a = Plantillas();
    const QList<TPlantilla> b = Plantillas();
    QCOMPARE(a, b);
    // An element and the length are both changed, so a shared text and a shared list would each
    // show in the next call.
    a[0].Xml = "changed";
    a.removeLast();
    const QList<TPlantilla> c = Plantillas();
    QCOMPARE(c, b);
    QCOMPARE(c.size(), 50);
    QVERIFY(c[0].Xml.startsWith("<display"));
}

QTEST_GUILESS_MAIN(TestPanelCatalogo)
#include "tst_panelcatalogo.moc"
