// The scenario reader: a table of lines that read and of lines that do not, with the place and
// the words of the error.
#include "uGuionPrueba.h"

#include <QtTest>

namespace {

const QString Cabeza =
    QStringLiteral("cards: VORDA 12 idx 1, Brovanta 900 x2 idx 0, Ixandel 50, Plenmora 51\n"
                   "scenario \"s\"\n");

const char* Verbo(TPasoPrueba::TVerbo v) {
    switch (v) {
    case TPasoPrueba::Pon:
        return "set";
    case TPasoPrueba::Analog:
        return "analog";
    case TPasoPrueba::Pulsa:
        return "press";
    case TPasoPrueba::Gira:
        return "turn";
    case TPasoPrueba::Espera:
        return "wait";
    case TPasoPrueba::Comprueba:
        return "expect";
    }
    // Reached when v matches none of the cases. The "?" then shows up in the compared summary
    // instead of the function ending without a value.
    return "?";
}

// Turns the way a check uses its time into the word that introduces it in the summary.
const char* Modo(TModoEspera m) {
    switch (m) {
    case TModoEspera::Dentro:
        return "within";
    case TModoEspera::Tras:
        return "after";
    case TModoEspera::Mantiene:
        return "stays";
    }
    return "?";
}

// A step in one line: verb, card, point (number or name, code), value, expected value and time.
QString Resumen(const TPasoPrueba& p) {
    const TPuntoPrueba& pt = p.Punto;
    // A point is given by name or by number. An empty name means that the number in N counts.
    QString punto = pt.Nombre.isEmpty() ? QString::number(pt.N) : pt.Nombre;
    // Only a real range gets its end: digits 0-2 appear as "0-2", while digit 4 alone stays "4".
    if (pt.Hasta > pt.N) punto += QLatin1Char('-') + QString::number(pt.Hasta);
    // The code goes before the point, as in "SSE 2" for a servo of a Brovanta.
    if (!pt.Codigo.isEmpty()) punto = pt.Codigo + QLatin1Char(' ') + punto;
    QString s =
        QStringLiteral("%1 d%2 %3 %4").arg(QLatin1String(Verbo(p.Verbo))).arg(pt.Device).arg(pt.Clase, punto);
    // A wait has no card or point, so the text built above is dropped and just the milliseconds
    // are shown.
    if (p.Verbo == TPasoPrueba::Espera) return QStringLiteral("wait %1").arg(p.Ms);
    // Steps that act show their value as a number, with on as v1 and off as v0.
    if (p.Verbo != TPasoPrueba::Comprueba) return s + QStringLiteral(" v%1").arg(p.Valor);
    // Escrito keeps the quotes of a text, so the number 3 appears as =3 and the text 005 as
    // ="005".
    return s + QStringLiteral(" =%1 %2 %3").arg(p.Esperado.Escrito, QLatin1String(Modo(p.Modo))).arg(p.Ms);
}

} // namespace

class TstGuion : public QObject {
    Q_OBJECT
private slots:
    // Sets the C locale before each test and row, so numbers and times do not depend on the
    // machine's language settings.
    void init() { QLocale::setDefault(QLocale::c()); }

    void PasosQueSeLeen_data() {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("resumen");
        // clang-format off
        QTest::newRow("set by number") << "  set VORDA 12 input 20 on" << "set d12 input 20 v1";
        QTest::newRow("set any case") << "SET vorda 12 INPUT 20 Off" << "set d12 input 20 v0";
        // Without a card in the line, the device stays at -1 and the name alone identifies the
        // point. The comment at the end of the line must not reach the step.
        QTest::newRow("set by name") << "set input BANK_20 on   # a comment" << "set d-1 input BANK_20 v1";
        QTest::newRow("set by name on a card") << "set Brovanta 900 input BANK_20 on" << "set d900 input BANK_20 v1";
        QTest::newRow("analog") << "analog Brovanta 900 input 1 to 512" << "analog d900 analog input 1 v512";
        QTest::newRow("analog negative") << "analog input THROTTLE to -5" << "analog d-1 analog input THROTTLE v-5";
        // With a named keyboard, the key number is kept as the value, v12. The next row has no
        // name, so its 3 appears both as the point and as the value.
        QTest::newRow("key by name") << "press key FMC_KEYS 12" << "press d-1 key FMC_KEYS v12";
        QTest::newRow("key") << "press Plenmora 51 key 3" << "press d51 key 3 v3";
        QTest::newRow("turn up") << "turn Brovanta 900 encoder 3 by +5" << "turn d900 encoder 3 v5";
        QTest::newRow("turn down by name") << "turn encoder HDG_KNOB by -12" << "turn d-1 encoder HDG_KNOB v-12";
        QTest::newRow("wait ms") << "wait 250 ms" << "wait 250";
        // The unit may touch the number, and decimals are accepted: 1.5 x 1000 = 1500 ms.
        QTest::newRow("wait s joined") << "wait 1.5s" << "wait 1500";
        QTest::newRow("output on within") << "expect VORDA 12 output 20 on within 500 ms" << "expect d12 output 20 =on within 500";
        // Without a time the check gets 1000 ms, and the mode is within.
        QTest::newRow("default within") << "expect VORDA 12 output 20 off" << "expect d12 output 20 =off within 1000";
        QTest::newRow("output number after") << "expect VORDA 12 output 21 = 3 after 2 s" << "expect d12 output 21 =3 after 2000";
        // For stays, the time is how long the value must hold, not a limit for reaching it.
        QTest::newRow("stays") << "expect VORDA 12 output 20 stays off for 1 s" << "expect d12 output 20 =off stays 1000";
        QTest::newRow("digits range text") << "expect Brovanta 900 digits 0-2 \"005\" within 1 s" << "expect d900 digits 0-2 =\"005\" within 1000";
        QTest::newRow("digit single") << "expect Brovanta 900 digits 4 \"-\"" << "expect d900 digits 4 =\"-\" within 1000";
        QTest::newRow("digits by name number") << "expect digits ALT_DISPLAY = 12000" << "expect d-1 digits ALT_DISPLAY =12000 within 1000";
        QTest::newRow("variable") << "expect variable HDG_BUG = 5 within 1 s   # through the map" << "expect d-1 variable HDG_BUG =5 within 1000";
        // The servo's code depends on the card's model: SSE for the Brovanta here, SSR for the
        // Ixandel below. A servo given by name has no card in its line, so it gets no code.
        QTest::newRow("servo classic") << "expect Brovanta 900 servo 2 = 300" << "expect d900 servo SSE 2 =300 within 1000";
        QTest::newRow("servo USB") << "expect Ixandel 50 servo 1 = 1023" << "expect d50 servo SSR 1 =1023 within 1000";
        QTest::newRow("servo by name") << "expect servo FLAPS_GAUGE = 10" << "expect d-1 servo FLAPS_GAUGE =10 within 1000";
        QTest::newRow("value code") << "expect VORDA 12 value cst 1 = \"12, 4\"" << "expect d12 value CST 1 =\"12, 4\" within 1000";
        // Two quotes inside a quoted text stand for one, so a""b is stored as a"b.
        QTest::newRow("quote in text") << "expect VORDA 12 value SR 1 \"a\"\"b\"" << "expect d12 value SR 1 =\"a\"b\" within 1000";
        // Cabeza declares this Brovanta with x2, and the row addresses an output in the chained
        // part.
        QTest::newRow("chained card output") << "expect Brovanta 900 output 75 on" << "expect d900 output 75 =on within 1000";
        // clang-format on
    }
    void PasosQueSeLeen() {
        QFETCH(QString, linea);
        QFETCH(QString, resumen);
        TGuionPrueba g;
        TErrorGuion e;
        QVERIFY2(LeeGuionTexto(QStringLiteral("t.qt"), Cabeza + linea, g, e), qPrintable(e.Mensaje()));
        QCOMPARE(g.Escenarios.size(), 1);
        QCOMPARE(g.Escenarios[0].Pasos.size(), 1);
        const TPasoPrueba& p = g.Escenarios[0].Pasos[0];
        QCOMPARE(Resumen(p), resumen);
        QCOMPARE(p.Linea, 3);
        // The text kept with the step must end before a trailing comment.
        QVERIFY(!p.Texto.contains(u'#'));
    }

    // The expected errors start with line and column, both counted from 1. In "set VORDA 12 input
    // 20 maybe" the word maybe starts at character 23, hence 3:23.
    void LineasQueNo_data() {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("unknown verb") << "push VORDA 12 input 1" << "3:1: expected cards:, scenario or a step (set, analog, press, turn, wait, expect), found \"push\"";
        QTest::newRow("on or off") << "set VORDA 12 input 20 maybe" << "3:23: expected on or off, found \"maybe\"";
        // When a word is missing, the column is one past the end: the line has 21 characters, so
        // the error is at 22.
        QTest::newRow("missing value") << "set VORDA 12 input 20" << "3:22: expected on or off, found the end of the line";
        // The error points at the model, because model and device number together name the card.
        // The number 13 alone would not show what is wrong.
        QTest::newRow("card not declared") << "set VORDA 13 input 20 on" << "3:5: VORDA 13 is not one of the cards of this file (cards: line)";
        QTest::newRow("device missing") << "set VORDA input 2 on" << "3:11: expected the device number of the VORDA, found \"input\"";
        // The same number exists on several cards, so it means nothing without one. A name can
        // stand alone, as the rows that read show.
        QTest::newRow("number needs card") << "set input 20 on" << "3:11: a point named by number needs its card (MODEL DEVICE) before it";
        // The column is that of the word input, not of the 8, since the whole phrase fails to
        // match a point of the card.
        QTest::newRow("input the card lacks") << "set VORDA 12 input 8 on" << "3:14: VORDA 12 has no input 8";
        QTest::newRow("output the card lacks") << "expect VORDA 12 output 5 on" << "3:17: VORDA 12 has no output 5";
        QTest::newRow("digits past the card") << "expect VORDA 12 digits 20-22 \"123\"" << "3:17: VORDA 12 has no digits 20-22";
        // Digits 0 to 2 are three places, so the text must have exactly three characters, and "05"
        // has two.
        QTest::newRow("digits text length") << "expect Brovanta 900 digits 0-2 \"05\"" << "3:32: 3 character(s) for the digits";
        QTest::newRow("digit range backwards") << "expect Brovanta 900 digits 3-1 \"12\"" << "3:28: expected a digit, a digit range such as 0-2, or a display's script variable name, found \"3-1\"";
        QTest::newRow("analog outside") << "analog VORDA 12 input 1 to 5" << "3:17: VORDA 12 has no analog input 1";
        QTest::newRow("key the card lacks") << "press VORDA 12 key 1" << "3:16: VORDA 12 has no key 1";
        QTest::newRow("analog to") << "analog Brovanta 900 input 1 512" << "3:29: expected \"to\", found \"512\"";
        // A turn of no steps would do nothing, so zero is refused even though it is a number.
        QTest::newRow("turn zero") << "turn Brovanta 900 encoder 3 by 0" << "3:32: steps such as +5 or -3, not 0";
        QTest::newRow("turn by") << "turn Brovanta 900 encoder 3 +5" << "3:29: expected \"by\", found \"+5\"";
        QTest::newRow("time unit") << "wait 5" << "3:7: expected ms or s after the number, found the end of the line";
        QTest::newRow("time word") << "wait soon" << "3:6: expected a time such as 500 ms or 2 s, found \"soon\"";
        QTest::newRow("time too long") << "wait 2 h" << "3:8: expected ms or s after the number, found \"h\"";
        // The limit is one hour, 3600 s, so 3601 s is the first whole second refused.
        QTest::newRow("hour") << "wait 3601 s" << "3:6: a time of at most one hour";
        QTest::newRow("expect what") << "expect VORDA 12 lamp 20 on" << "3:17: expected what to check: output, digits, input, analog, servo, motor, stepper, relay, config, value or variable, found \"lamp\"";
        QTest::newRow("expect value") << "expect VORDA 12 output 20 bright" << "3:27: expected on, off, a number or a quoted text, found \"bright\"";
        // After stays the reader expects for. The words within and after belong to the other two
        // modes.
        QTest::newRow("stays without for") << "expect VORDA 12 output 20 stays on within 1 s" << "3:36: expected \"for\", found \"within\"";
        QTest::newRow("trailing words") << "expect VORDA 12 output 20 on within 1 s please" << "3:41: expected the end of the line, found \"please\"";
        QTest::newRow("after what") << "expect VORDA 12 output 20 on soon" << "3:30: expected within, after or the end of the line, found \"soon\"";
        // The column is that of the opening quote, where the unclosed text begins, and not the end
        // of the line.
        QTest::newRow("open quote") << "expect Brovanta 900 digits 0-2 \"005" << "3:32: the quoted text is not closed";
        QTest::newRow("value code unknown") << "expect VORDA 12 value XYZ 1 = 3" << "3:23: expected a value code (SSE, SMO, SCF, SSR, SST, CST, SR, SDC, DDN), found \"XYZ\"";
        QTest::newRow("variable needs name") << "expect variable 12 = 3" << "3:17: expected a script variable name, found \"12\"";
        // clang-format on
    }
    void LineasQueNo() {
        QFETCH(QString, linea);
        QFETCH(QString, error);
        TGuionPrueba g;
        TErrorGuion e;
        QVERIFY(!LeeGuionTexto(QStringLiteral("t.qt"), Cabeza + linea, g, e));
        // The whole message is compared, with the file name in front, so a change in wording or
        // column breaks the row.
        QCOMPARE(e.Mensaje(), QStringLiteral("t.qt:") + error);
    }

    // Errors of the file as a whole and of its head lines.
    void Ficheros_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("step before scenario") << "cards: VORDA 12\nset VORDA 12 input 20 on\n" << "t.qt:2:1: a step needs a scenario \"NAME\" line above it";
        // This error belongs to the file as a whole, so it has a file name but no line or column.
        QTest::newRow("no scenario") << "cards: VORDA 12\n# nothing\n" << "t.qt: no scenario in the file (scenario \"NAME\" and its steps)";
        QTest::newRow("no cards") << "scenario \"a\"\nwait 1 s\n" << "t.qt: no cards: line in the file";
        QTest::newRow("empty scenario") << "cards: VORDA 12\nscenario \"a\"\nscenario \"b\"\nwait 1 s\n" << "t.qt:2:1: the scenario \"a\" has no steps";
        QTest::newRow("scenario without name") << "cards: VORDA 12\nscenario a\n" << "t.qt:2:10: expected the scenario's name in double quotes, found \"a\"";
        // This text also lacks a scenario, yet the error of the line is the one reported: a bad
        // line comes before the checks on the whole file.
        QTest::newRow("unknown model") << "cards: VORDA 12, Zeppelin 3\n" << "t.qt:1:18: expected a card model (VORDA, Brovanta, ...), found \"Zeppelin\"";
        QTest::newRow("cards colon") << "cards VORDA 12\n" << "t.qt:1:7: expected \":\", found \"VORDA\"";
        QTest::newRow("cards comma") << "cards: VORDA 12 Brovanta 3\n" << "t.qt:1:17: expected \",\" or the end of the line, found \"Brovanta\"";
        // Device numbers are unique across models, so a Brovanta cannot take the 12 already used
        // by a VORDA.
        QTest::newRow("device twice") << "cards: VORDA 12, Brovanta 12\n" << "t.qt:1:18: device 12 is already a card of this file";
        QTest::newRow("chain only Brovanta") << "cards: VORDA 12 x2\n" << "t.qt:1:17: only a Brovanta chains cards, x1 to x4";
        // The highest IDX accepted is 127, so 300 is refused, with the column on the number
        // itself.
        QTest::newRow("idx range") << "cards: VORDA 12 idx 300\n" << "t.qt:1:21: expected an IDX 0..127, found \"300\"";
        // clang-format on
    }
    void Ficheros() {
        QFETCH(QString, texto);
        QFETCH(QString, error);
        TGuionPrueba g;
        TErrorGuion e;
        QVERIFY(!LeeGuionTexto(QStringLiteral("t.qt"), texto, g, e));
        QCOMPARE(e.Mensaje(), error);
    }

    // Whatever a file holds, an error message quotes only the readable start of it.
    void CitasCortas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("error");
        const QString largo(2000000, u'x');
        // The expected quote is the first 60 characters followed by one ellipsis character, so two
        // million characters leave 61 in the message.
        const QString cita = QString(60, u'x') + QChar(0x2026);
        QTest::newRow("a 2 MB word")
            << Cabeza + QStringLiteral("set VORDA 12 input 20 ") + largo
            << QStringLiteral("t.qt:3:23: expected on or off, found \"%1\"").arg(cita);
        // The shortening must also apply to a scenario's name inside another message, not just to
        // the word after "found".
        QTest::newRow("a 2 MB scenario name")
            << QStringLiteral("cards: VORDA 12\nscenario \"%1\"\n").arg(largo)
            << QStringLiteral("t.qt:2:1: the scenario \"%1\" has no steps").arg(cita);
        // The two control characters each become a question mark, while the printable [2Jn after
        // them stays. Printing the message therefore sends no escape sequence to a terminal.
        QTest::newRow("control characters")
            << Cabeza + QStringLiteral("set VORDA 12 input 20 o\x01\x1b[2Jn")
            << QStringLiteral("t.qt:3:23: expected on or off, found \"o??[2Jn\"");
    }
    void CitasCortas() {
        QFETCH(QString, texto);
        QFETCH(QString, error);
        TGuionPrueba g;
        TErrorGuion e;
        QVERIFY(!LeeGuionTexto(QStringLiteral("t.qt"), texto, g, e));
        QCOMPARE(e.Mensaje(), error);
    }

    void VariosEscenariosYTarjetas() {
        TGuionPrueba g;
        TErrorGuion e;
        // The text starts with a byte order mark and its lines end in CR LF, as editors on Windows
        // may save them. Neither may end up in a word, a name or the line count.
        const QString texto =
            QString(QChar(0xFEFF)) +
            QStringLiteral("# head\r\ncards: VORDA 12 idx 1\r\ncards: Brovanta 900 x3\r\n\r\n"
                           "scenario \"one\"\r\n  wait 1 ms\r\nscenario \"two \"\"quoted\"\"\"\r\n"
                           "  wait 2 ms\r\n  wait 3 ms\r\n");
        QVERIFY2(LeeGuionTexto(QStringLiteral("t.qt"), texto, g, e), qPrintable(e.Mensaje()));
        // The file has two cards: lines, and their cards add up in the order written.
        QCOMPARE(g.Tarjetas.size(), 2);
        // Type 5 is VORDA and type 4 is Brovanta.
        QCOMPARE(g.Tarjetas[0].Tipo, 5);
        QCOMPARE(g.Tarjetas[0].Idx, 1);
        QCOMPARE(g.Tarjetas[1].Tipo, 4);
        QCOMPARE(g.Tarjetas[1].Cards, 3);
        // A card without idx gets -1, which cannot be confused with the valid IDX 0.
        QCOMPARE(g.Tarjetas[1].Idx, -1);
        QCOMPARE(g.Escenarios.size(), 2);
        QCOMPARE(g.Escenarios[1].Nombre, QStringLiteral("two \"quoted\""));
        QCOMPARE(g.Escenarios[1].Linea, 7);
        QCOMPARE(g.Escenarios[1].Pasos.size(), 2);
        QCOMPARE(g.Escenarios[1].Pasos[1].Linea, 9);
    }

    // Two files may share a card only when they describe it alike.
    void TarjetasDeVariosFicheros() {
        TGuionPrueba a, b, c;
        TErrorGuion e;
        QVERIFY(LeeGuionTexto(QStringLiteral("a.qt"),
                              QStringLiteral("cards: VORDA 12\nscenario \"x\"\nwait 1 ms\n"), a, e));
        QVERIFY(LeeGuionTexto(QStringLiteral("b.qt"),
                              QStringLiteral("cards: VORDA 12, Brovanta 3\nscenario \"y\"\nwait 1 ms\n"), b,
                              e));
        QVERIFY(LeeGuionTexto(QStringLiteral("c.qt"),
                              QStringLiteral("\ncards: Brovanta 12\nscenario \"z\"\nwait 1 ms\n"), c, e));
        QList<TTarjetaPrueba> t;
        QVERIFY(UneTarjetas({a, b}, t, e));
        // VORDA 12 is declared in both files but joined into one entry. With Brovanta 3 that makes
        // two cards, not three.
        QCOMPARE(t.size(), 2);
        // The third file declares device 12 as a Brovanta, so joining must fail. The message
        // points at the later declaration, c.qt:2, and names the earlier one, a.qt:1.
        QVERIFY(!UneTarjetas({a, b, c}, t, e));
        QCOMPARE(e.Mensaje(), QStringLiteral("c.qt:2:1: device 12 is another card in a.qt:1"));
    }

    void FicheroQueNoSeLee() {
        TGuionPrueba g;
        TErrorGuion e;
        QVERIFY(!LeeGuion(QStringLiteral("/nonexistent/x.qt"), g, e));
        // Just the start of the message is compared, since the reason in the brackets can differ
        // from one system to another.
        QVERIFY2(e.Mensaje().startsWith(QStringLiteral("/nonexistent/x.qt: cannot be read (")),
                 qPrintable(e.Mensaje()));
    }
};

// No window system is needed to run these tests. The moc output is included below because the
// class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstGuion)
#include "tst_guion.moc"
