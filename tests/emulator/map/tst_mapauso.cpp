/*
 * Builds small maps in memory and checks the warnings that CompruebaTarjetas adds when variables
 * of different files claim the same input, output, servo, display digit or FSUIPC offset. Rows of
 * TDef go through Mapa, which turns them into numbered variables. The check then appends its
 * findings to Avisos, and the tests compare the returned count, the texts and the place each
 * warning points at. A map is built anew for each test or data row, so no state passes from one to
 * the next.
 */
#include "uQivoMapa.h"

#include <QtTest>

namespace {

// The part of a variable that varies between cases. Mapa derives its number and line from the
// position in the list, so reordering the rows of a case changes the expected texts.
struct TDef {
    qint32 Link;
    QString Dev;
    // The claim as text: a plain number or one with a letter before it ("12", "O12"), first digit
    // and count for a display ("D2x2"), or a hex offset with an optional length ("0BC0/4").
    QString ES;
    // Counts from 1 into the three files of Mapa: 1 is a.txt and 3 is c.txt. 0 means no listed
    // file and shows as "*" in a warning.
    qint32 Fich;
    QString Nombre;
};

} // namespace
// Has to stand at global scope, because the macro specialises a Qt template; that is why the
// unnamed namespace is closed before it and opened again after. It lets QList<TDef> serve as a
// test data column.
Q_DECLARE_METATYPE(TDef)
namespace {

// A map over the files a.txt, b.txt, c.txt; variable k is numbered k+1 and sits on line 10*(k+1).
TQivoMapa Mapa(const QList<TDef>& Defs) {
    TQivoMapa m;
    // Full paths on purpose: the expected texts show just "a.txt", so the check must drop the
    // folder.
    for (const char* f : {"C:\\s\\a.txt", "C:\\s\\b.txt", "C:\\s\\c.txt"})
        m.Ficheros.append({f, "", "", 0});
    for (const TDef& d : Defs) {
        TMapaVar v;
        v.Numero = qint32(m.Vars.size()) + 1;
        v.Original = v.Numero;
        v.Linea = 10 * v.Numero;
        v.Fich = d.Fich;
        v.Nombre = d.Nombre;
        v.Link = d.Link;
        v.Dev = d.Dev;
        v.ES = d.ES;
        m.Vars.append(v);
    }
    // Comes after the loop, when the list is complete and the variables have their final numbers.
    m.IndexaNumeros();
    return m;
}

// Keeps the order of Avisos, so comparing the result with a list also checks the order of the
// warnings.
QStringList Textos(const TQivoMapa& m) {
    QStringList r;
    for (const TMapaAviso& a : m.Avisos)
        r.append(a.Texto);
    return r;
}

} // namespace

class TestMapaUso : public QObject {
    Q_OBJECT
private slots:
    void colisiones_data() {
        QTest::addColumn<QList<TDef>>("defs");
        QTest::addColumn<QStringList>("textos");
        // Two variables of one file may share an output; a warning needs members from at least two
        // files.
        QTest::newRow("same file") << QList<TDef>{{lkBrixelOut, "0", "12", 1, "A"},
                                                  {lkBrixelOut, "0", "12", 1, "B"}}
                                   << QStringList{};
        QTest::newRow("two devices") << QList<TDef>{{lkBrixelOut, "0", "12", 1, "A"},
                                                    {lkBrixelOut, "1", "12", 2, "B"}}
                                     << QStringList{};
        // "O12" and "12" name the same output: the letter in front is not part of the number.
        QTest::newRow("one output") << QList<TDef>{{lkBrixelOut, "0", "O12", 1, "LAMPA"},
                                                   {lkBrixelOut, "0", "12", 2, "LAMPB"}}
                                    << QStringList{"Output 12 (Device 0) shared by 2 variables: V0001 LAMPA "
                                                   "(a.txt:10), V0002 LAMPB (b.txt:20)"};
        QTest::newRow("encoder and switch")
            << QList<TDef>{{lkBrixelEncoder, "3", "7", 1, "ENC"}, {lkBrixelSw, "3", "I8", 2, "SW"}}
            << QStringList{
                   "Input 8 (Device 3) shared by 2 variables: V0001 ENC (a.txt:10), V0002 SW (b.txt:20)"};
        // An encoder claims two inputs, its number and the next, so both cover 7 and 8 and the
        // text turns plural. The second has no name, and its entry goes straight from number to
        // place.
        QTest::newRow("two encoders")
            << QList<TDef>{{lkBrixelEncoder, "0", "7", 1, "A"}, {lkBrixelEncoder, "0", "7", 2, ""}}
            << QStringList{
                   "Inputs 7-8 (Device 0) shared by 2 variables: V0001 A (a.txt:10), V0002 (b.txt:20)"};
        // The claims are 1-2, 2-3 and 3-4. D1 and D3 have no digit in common, but D2 links them,
        // so one warning names the three. Its digits are just the shared ones, 2 and 3.
        QTest::newRow("display chain")
            << QList<TDef>{{lkBrixelDisplay, "0", "D1x2", 1, "D1"},
                           {lkBrixelDisplay, "0", "D2x2", 2, "D2"},
                           {lkBrixelDisplay, "0", "D3x2", 3, "D3"}}
            << QStringList{"Display digits 2-3 (Device 0) shared by 3 variables: V0001 D1 (a.txt:10), V0002 "
                           "D2 (b.txt:20), V0003 D3 (c.txt:30)"};
        // A covers 1-4 and B 2-3, while C covers 5-13 and D 9. No variable links the two pairs, so
        // they give separate warnings.
        QTest::newRow("two groups") << QList<TDef>{{lkBrixelDisplay, "0", "D1x4", 1, "A"},
                                                   {lkBrixelDisplay, "0", "D2x2", 2, "B"},
                                                   {lkBrixelDisplay, "0", "D5x9", 1, "C"},
                                                   {lkBrixelDisplay, "0", "D9x1", 2, "D"}}
                                    << QStringList{"Display digits 2-3 (Device 0) shared by 2 variables: "
                                                   "V0001 A (a.txt:10), V0002 B (b.txt:20)",
                                                   "Display digit 9 (Device 0) shared by 2 variables: V0003 "
                                                   "C (a.txt:30), V0004 D (b.txt:40)"};
        // A covers 1-9 and meets the other three at 2-3, 5 and 7-8. The group is one warning, with
        // its shared digits written as runs.
        QTest::newRow("runs joined")
            << QList<TDef>{{lkBrixelDisplay, "0", "D1x9", 1, "A"},
                           {lkBrixelDisplay, "0", "D2x2", 2, "B"},
                           {lkBrixelDisplay, "0", "D5x1", 2, "C"},
                           {lkBrixelDisplay, "0", "D7x2", 3, "D"}}
            << QStringList{"Display digits 2-3, 5, 7-8 (Device 0) shared by 4 variables: V0001 A (a.txt:10), "
                           "V0002 B (b.txt:20), V0003 C (b.txt:30), V0004 D (c.txt:40)"};
        // "0x", "$" and surrounding spaces are dropped before the offset is read, and an output
        // link collides with an in/out link.
        QTest::newRow("fsuipc prefixes")
            << QList<TDef>{{lkFsuipcOut, "", "0x0BC0", 1, "A"}, {lkFsuipcInout, "", " $0BC0 ", 2, "B"}}
            << QStringList{
                   "FSUIPC offset $0BC0 shared by 2 variables: V0001 A (a.txt:10), V0002 B (b.txt:20)"};
        // 0BC0/4 covers 0BC0 to 0BC3 and $0bc1/2 covers 0BC1 to 0BC2, so two bytes are shared. Hex
        // letters may be in either case.
        QTest::newRow("fsuipc range")
            << QList<TDef>{{lkFsuipcOut, "", "0BC0/4", 1, "A"}, {lkFsuipcOut, "", "$0bc1/2", 2, "B"}}
            << QStringList{"FSUIPC offsets $0BC1-$0BC2 shared by 2 variables: V0001 A (a.txt:10), V0002 B "
                           "(b.txt:20)"};
        // One variable claims at most 256 bytes: $1000 plus 255 is $10FF, which collides, while
        // 1100 lies outside although a length of 300 would reach it.
        QTest::newRow("fsuipc length 300")
            << QList<TDef>{{lkFsuipcOut, "", "$1000/300", 1, "A"},
                           {lkFsuipcOut, "", "10FF", 2, "B"},
                           {lkFsuipcOut, "", "1100", 2, "C"}}
            << QStringList{
                   "FSUIPC offset $10FF shared by 2 variables: V0001 A (a.txt:10), V0002 B (b.txt:20)"};
        QTest::newRow("fsuipc device is part of the key")
            << QList<TDef>{{lkFsuipcOut, "1", "66C0/x", 1, "A"}, {lkFsuipcOut, "2", "66C0", 2, "B"}}
            << QStringList{};
        // A length of 0 claims no byte; otherwise A and B, in different files, would meet at 66C0.
        QTest::newRow("fsuipc no length") << QList<TDef>{{lkFsuipcOut, "", "66C0/0", 1, "A"},
                                                         {lkFsuipcOut, "", "66C0", 2, "B"},
                                                         {lkFsuipcOut, "", "GG", 1, "C"},
                                                         {lkFsuipcOut, "", "", 1, "D"}}
                                          << QStringList{};
        // "12a" is not taken as 12, or BAD would be a third member of the group. DIGIT is number
        // 12 too, but a display digit and an output are separate resources. The rejected rows
        // still use up variable numbers, hence V0007 and V0009.
        QTest::newRow("no number claims nothing")
            << QList<TDef>{{lkBrixelOut, "0", "abc", 1, "NONE"},
                           {lkBrixelOut, "0", "12a", 2, "BAD"},
                           {lkBrixelDisplay, "0", "D1", 2, "NOX"},
                           {lkBrixelDisplay, "0", "Dax1", 2, "NOFIRST"},
                           {lkBrixelDisplay, "0", "D1x0", 2, "ZERO"},
                           {lkBrixelOut, "0", "", 3, "EMPTY"},
                           {lkBrixelOut, "0", "O12", 3, "REAL"},
                           {lkBrixelDisplay, "0", "D12x1", 2, "DIGIT"},
                           {lkBrixelOut, "0", "12", 1, "TWIN"}}
            << QStringList{"Output 12 (Device 0) shared by 2 variables: V0007 REAL (c.txt:70), V0009 TWIN "
                           "(a.txt:90)"};
        // Same number and device in different files, so a link kind that did make a claim here
        // would bring up a warning.
        QTest::newRow("links that claim nothing") << QList<TDef>{{lkFsuipcIn, "0", "12", 1, "A"},
                                                                 {lkBrixelAnalogic, "0", "12", 2, "B"},
                                                                 {lkUsbAnalogic, "0", "12", 3, "C"},
                                                                 {lkKeys, "0", "12", 2, "D"},
                                                                 {0, "0", "12", 1, "E"}}
                                                  << QStringList{};
        QTest::newRow("file 0 is a file of its own")
            << QList<TDef>{{lkBrixelServo, "0", "1", 0, "A"}, {lkBrixelServo, "0", "1", 1, "B"}}
            << QStringList{"Servo 1 (Device 0) shared by 2 variables: V0001 A (*:10), V0002 B (a.txt:20)"};
    }
    void colisiones() {
        QFETCH(QList<TDef>, defs);
        QFETCH(QStringList, textos);
        TQivoMapa m = Mapa(defs);
        // The return value counts the warnings added. An empty expected list therefore demands 0
        // as well as no texts.
        QCOMPARE(m.CompruebaTarjetas(), textos.size());
        QCOMPARE(Textos(m), textos);
    }

    void recursos_data() {
        // The links are cast to int in the rows because QFETCH must name exactly the type given to
        // addColumn.
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("recurso");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("switch") << int(lkBrixelSw) << "Input"
                                << "ENTRADA_DOBLE";
        QTest::newRow("output") << int(lkBrixelOut) << "Output"
                                << "SALIDA_DOBLE";
        QTest::newRow("servo") << int(lkBrixelServo) << "Servo"
                               << "SALIDA_DOBLE";
        QTest::newRow("motor") << int(lkBrixelMotor) << "Motor"
                               << "SALIDA_DOBLE";
        QTest::newRow("usb stepper") << int(lkUsbStepper) << "USB stepper"
                                     << "SALIDA_DOBLE";
        QTest::newRow("usb servo") << int(lkUsbServos) << "USB servo"
                                   << "SALIDA_DOBLE";
        QTest::newRow("usb relay") << int(lkUsbRelays) << "USB relay"
                                   << "SALIDA_DOBLE";
        QTest::newRow("usb dc motor") << int(lkUsbDcmotor) << "USB DC motor"
                                      << "SALIDA_DOBLE";
    }
    void recursos() {
        QFETCH(int, link);
        QFETCH(QString, recurso);
        QFETCH(QString, tipo);
        TQivoMapa m = Mapa({{link, "4", "N3", 1, "A"}, {link, "4", "3", 2, "B"}, {link, "4", "3", 3, "C"}});
        // A failed QCOMPARE leaves the test function, so Avisos[0] below is reached only when a
        // warning exists.
        QCOMPARE(m.CompruebaTarjetas(), 1);
        const TMapaAviso& a = m.Avisos[0];
        QCOMPARE(a.Tipo, tipo);
        QVERIFY2(a.Texto.startsWith(recurso + " 3 (Device 4) shared by 3 variables: V0001 A"),
                 qPrintable(a.Texto));
        // The warning points at the last member of the group.
        QCOMPARE(a.Numero, 3);
        QCOMPARE(a.Fich, 3);
        QCOMPARE(a.Linea, 30);
    }

    void grupoDeQuince() {
        QList<TDef> defs;
        // The files alternate between a.txt and b.txt, since fifteen outputs in a single file
        // would raise no warning.
        for (int k = 0; k < 15; ++k)
            defs.append({lkBrixelOut, "0", "20", k % 2 + 1, QString("L%1").arg(k + 1)});
        TQivoMapa m = Mapa(defs);
        QCOMPARE(m.CompruebaTarjetas(), 1);
        const QString t = m.Avisos[0].Texto;
        QVERIFY2(
            t.startsWith(
                "Output 20 (Device 0) shared by 15 variables: V0001 L1 (a.txt:10), V0002 L2 (b.txt:20),"),
            qPrintable(t));
        // Twelve members are written out and the rest counted: 15 - 12 = 3. The twelfth has k =
        // 11, so it sits in file 11 % 2 + 1 = 2, b.txt.
        QVERIFY2(t.endsWith(", V0012 L12 (b.txt:120) ... (3 more)"), qPrintable(t));
        QVERIFY(!t.contains("V0013"));
        // The position still comes from the fifteenth member, although the text leaves it out.
        QCOMPARE(m.Avisos[0].Numero, 15);
    }

    void tipoDelPrimerMiembro() {
        // A switch first and an encoder last: the kind comes from the first member, the place
        // and device from the last.
        TQivoMapa m = Mapa({{lkBrixelSw, "0", "8", 1, "SW"}, {lkBrixelEncoder, "0", "7", 2, "ENC"}});
        QCOMPARE(m.CompruebaTarjetas(), 1);
        QCOMPARE(m.Avisos[0].Tipo, QString("ENTRADA_DOBLE"));
        QCOMPARE(m.Avisos[0].Numero, 2);
        QCOMPARE(m.Avisos[0].Fich, 2);
    }

    void avisosAnterioresSeConservan() {
        TQivoMapa m = Mapa({{lkBrixelOut, "0", "1", 1, "A"}, {lkBrixelOut, "0", "1", 2, "B"}});
        m.AnadeAviso("COMPILER", -1, 0, 0, "kept");
        QCOMPARE(m.CompruebaTarjetas(), 1);
        // A second run neither clears nor merges earlier warnings: it adds the same one again and
        // returns 1, its own count, while the list grows to 3.
        QCOMPARE(m.CompruebaTarjetas(), 1);
        QCOMPARE(m.Avisos.size(), 3);
        QCOMPARE(m.Avisos[0].Texto, QString("kept"));
        QCOMPARE(m.Avisos[1].Texto, m.Avisos[2].Texto);
    }

    void displayDesmesurado() {
        // A digit count of many millions must not make the check walk them all: one display
        // claims at most 256 digits.
        TQivoMapa m = Mapa({{lkBrixelDisplay, "0", "D0x999999999", 1, "HUGE"},
                            {lkBrixelDisplay, "0", "D255x1", 2, "LAST"},
                            {lkBrixelDisplay, "0", "D256x1", 2, "BEYOND"}});
        // HUGE covers digits 0 to 255, so it meets LAST at 255 and misses BEYOND at 256. A second
        // warning or a wider range would mean the limit has moved.
        QCOMPARE(m.CompruebaTarjetas(), 1);
        QVERIFY2(m.Avisos[0].Texto.startsWith("Display digit 255 (Device 0) shared by 2 variables"),
                 qPrintable(m.Avisos[0].Texto));
    }
};

QTEST_GUILESS_MAIN(TestMapaUso)
#include "tst_mapauso.moc"
