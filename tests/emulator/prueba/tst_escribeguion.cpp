// The scenario writer is the reader's inverse: every form of line written reads back as the
// same step, and a written file read and written again is the same text.
#include "uEscribeGuion.h"
#include "uGuionPrueba.h"

#include <QtTest>

namespace {

// Checks that writing and reading scenarios undo each other. Lee turns text into a TGuionPrueba,
// TextoPaso gives back the line of one step, and EscribeGuion gives back the whole file. The line
// tests put one step under the Tarjetas line and a scenario heading, while the file tests compare
// complete texts, including two example files from disk. Guarda takes the same round trip through
// a real file.
const QString Tarjetas =
    QStringLiteral("cards: VORDA 12 idx 1, Brovanta 900 x2 idx 0, Ixandel 50, Plenmora 51, Brovanta 7\n");

// A reading error becomes a warning that carries the reader's message, and g is returned as it
// stands. The comparison in the calling test is what passes or fails.
TGuionPrueba Lee(const QString& Texto) {
    TGuionPrueba g;
    TErrorGuion e;
    if (!LeeGuionTexto(QStringLiteral("t.qt"), Texto, g, e)) qWarning("%s", qPrintable(e.Mensaje()));
    return g;
}

} // namespace

class TstEscribeGuion : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and data row. The C locale keeps the decimal
    // point in times such as 1.5 s, whatever the machine's own settings.
    void init() { QLocale::setDefault(QLocale::c()); }

    // Lines already in the writer's form come back unchanged.
    void LineasCanonicas_data() {
        QTest::addColumn<QString>("linea");
        // The line doubles as the row's name, so a failure shows which form broke. Times below a
        // second stay in ms and longer ones use s, with a decimal where needed: 250 ms, 1.5 s, 3
        // s.
        for (const char* l : {
                 "set VORDA 12 input 20 on",
                 "set Brovanta 900 input BANK_20 off",
                 "set input BANK_20 on",
                 "analog Brovanta 900 input 1 to -5",
                 "analog input THROTTLE to 512",
                 "press Plenmora 51 key 3",
                 "press key FMC_KEYS 12",
                 "turn Brovanta 900 encoder 3 by +5",
                 "turn Brovanta 900 encoder SPD_KNOB by -12",
                 "wait 250 ms",
                 "wait 1.5 s",
                 "wait 3 s",
                 "expect VORDA 12 output 20 on within 500 ms",
                 "expect VORDA 12 output 21 = 3 after 2 s",
                 "expect VORDA 12 output 20 stays off for 1 s",
                 "expect Brovanta 900 digits 0-2 \"005\" within 1 s",
                 "expect Brovanta 900 digits 4 \"-\" within 300 ms",
                 "expect Brovanta 900 digits SPD_DISPLAY \"  5\" within 1.2 s",
                 "expect digits ALT_DISPLAY = 12000 within 1 s",
                 "expect variable HDG_BUG = -5 within 1 s",
                 "expect Brovanta 900 servo 2 = 300 within 1 s",
                 "expect Ixandel 50 servo 1 = 1023 within 1 s",
                 "expect servo FLAPS_GAUGE = 10 within 1 s",
                 "expect VORDA 12 value CST 1 \"12, 4\" within 1 s",
                 "expect VORDA 12 value SR 1 \"a\"\"b\" within 1 s",
                 "expect Brovanta 7 relay 0 on within 400 ms",
                 "expect Brovanta 900 input 3 off within 1 s",
                 "expect Brovanta 900 analog 2 = 40 within 1 s",
             })
            QTest::newRow(l) << QString::fromUtf8(l);
    }
    void LineasCanonicas() {
        QFETCH(QString, linea);
        const TGuionPrueba g = Lee(Tarjetas + QStringLiteral("scenario \"s\"\n  ") + linea + u'\n');
        QCOMPARE(g.Escenarios.size(), 1);
        // The step identifies its card by device number, so the card list goes along to supply the
        // model written before it, as in VORDA 12.
        QCOMPARE(TextoPaso(g.Tarjetas, g.Escenarios[0].Pasos[0]), linea);
    }

    // Lines in any other accepted form are written in the canonical one, which reads back as
    // the same step.
    void FormasLibres_data() {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("escrita");
        // clang-format off
        QTest::newRow("case and spacing") << "SET vorda 12   INPUT 20 On" << "set VORDA 12 input 20 on";
        // A check without a time means within 1 s, and the writer spells that default out.
        QTest::newRow("default within") << "expect VORDA 12 output 20 off" << "expect VORDA 12 output 20 off within 1 s";
        // 1500 ms reaches a full second, so it is written in seconds: 1500 / 1000 = 1.5.
        QTest::newRow("time joined") << "wait 1500ms" << "wait 1.5 s";
        // The equals sign is optional before on and off and is dropped, while a number keeps it,
        // as in "= 3".
        QTest::newRow("equals before on") << "expect VORDA 12 output 20 = on within 2s" << "expect VORDA 12 output 20 on within 2 s";
        QTest::newRow("value code any case") << "expect VORDA 12 value cst 1 = \"x\"" << "expect VORDA 12 value CST 1 \"x\" within 1 s";
        // clang-format on
    }
    void FormasLibres() {
        QFETCH(QString, linea);
        QFETCH(QString, escrita);
        const QString cabeza = Tarjetas + QStringLiteral("scenario \"s\"\n");
        // The text has no final newline here, so the last line must also read when the file simply
        // ends.
        const TGuionPrueba g = Lee(cabeza + linea);
        QCOMPARE(TextoPaso(g.Tarjetas, g.Escenarios[0].Pasos[0]), escrita);
        // Reading the canonical line again shows that it is accepted and stable, not just what the
        // writer happens to print.
        const TGuionPrueba otra = Lee(cabeza + escrita);
        QCOMPARE(TextoPaso(otra.Tarjetas, otra.Escenarios[0].Pasos[0]), escrita);
    }

    // A whole file with its head comments, notes under a scenario and odd names.
    void FicheroEntero() {
        // This text is already laid out as the writer does it: a bare # for an empty head line, a
        // blank line before each scenario, notes above the steps, two spaces of indent and quotes
        // doubled inside a name.
        const QString texto = QStringLiteral("# Recorded with the QIVO emulator on 2026-12-18T13:40:00\n"
                                             "#\n"
                                             "# against sample.ssi (map 5A17C0DE)\n"
                                             "cards: Brovanta 900 idx 0, VORDA 12 idx 1\n"
                                             "\n"
                                             "scenario \"first \"\"quoted\"\" name\"\n"
                                             "  # Brovanta 900 output 12 changes by itself\n"
                                             "  set Brovanta 900 input N1 on\n"
                                             "  expect Brovanta 900 output N1_LED on within 300 ms\n"
                                             "\n"
                                             "scenario \"second\"\n"
                                             "  wait 3 s\n");
        QCOMPARE(EscribeGuion(Lee(texto)), texto);
    }

    // The example files are hand-written: their written form is a fixed point of read and write.
    void Ejemplos() {
        for (const char* f : {"autopilot-pass.qt", "autopilot-fail.qt"}) {
            TGuionPrueba g;
            TErrorGuion e;
            QVERIFY2(LeeGuion(QStringLiteral(QIVO_EJEMPLOS "/") + QLatin1String(f), g, e),
                     qPrintable(e.Mensaje()));
            const QString una = EscribeGuion(g);
            // The comparison is with the first written text, not with the file on disk, because a
            // hand-written file may use other spacing or forms.
            const TGuionPrueba otra = Lee(una);
            QCOMPARE(EscribeGuion(otra), una);
            // Something lost in the first writing would be missing from both texts, which would
            // still match. Comparing with g, read straight from the file, catches that for the
            // scenarios and the head comments.
            QCOMPARE(otra.Escenarios.size(), g.Escenarios.size());
            QCOMPARE(otra.Cabecera, g.Cabecera);
        }
    }

    void Guarda() {
        QTemporaryDir dir;
        // The accented letters in the head comment and in the scenario name must survive the
        // encoding to disk and back.
        const TGuionPrueba g =
            Lee(QStringLiteral("# ñandú\ncards: VORDA 12\n\nscenario \"año\"\n  set VORDA 12 input 20 on\n"));
        QString error;
        const QString ruta = dir.filePath(QStringLiteral("r.qt"));
        QVERIFY(GuardaGuion(ruta, g, error));
        TGuionPrueba otra;
        TErrorGuion e;
        QVERIFY(LeeGuion(ruta, otra, e));
        QCOMPARE(EscribeGuion(otra), EscribeGuion(g));
        // The parent folder does not exist, so saving must return false and explain why in error.
        QVERIFY(!GuardaGuion(dir.filePath(QStringLiteral("no/such/folder/r.qt")), g, error));
        QVERIFY(!error.isEmpty());
    }
};

// A guiless main runs the tests with a QCoreApplication, so no display is needed. The class has
// Q_OBJECT inside a .cpp, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TstEscribeGuion)
#include "tst_escribeguion.moc"
