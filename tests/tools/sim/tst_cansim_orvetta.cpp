// Orvetta against the cansim program running as a separate process: the traffic mode's frames,
// in the PEAK and then the CANET layout, all reach the monitor's list, none more, none less; a
// capture saved by one monitor and replayed by cansim shows the same frames in a second one.
#include "ProcesoSim.h"
#include "uOrvetta.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

// Starts cansim against a live monitor window and compares counts and lines in the window's list.
// Each test picks a free port first and gives the same number to the form and to cansim's
// --tool-port, since that is where the frames must arrive. The window is up and its layout chosen
// before cansim starts, because cansim sends without being asked. The replay test runs once per
// data row and uses a second form, fed directly, as the reference.
class TstCansimOrvetta : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests; qApp already exists because QTEST_MAIN creates the application
    // first.
    void initTestCase() { InstalaAspecto(*qApp); }
    void orvettaContraCansim();
    void repeticion_data();
    void repeticion();
};

void TstCansimOrvetta::orvettaContraCansim() {
    const quint16 propio = PuertoLibre();
    // Declared before the form, so the folder is removed only after the form is destroyed.
    QTemporaryDir carpeta;
    TForm1 form(
        {QStringLiteral("127.0.0.1"), QStringLiteral("8200"), QString::number(propio), QStringLiteral("0")});
    form.CarpetaPrograma = carpeta.path();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    constexpr int Cuantos = 300;
    for (const char* diseno : {"peak", "canet"}) {
        if (QLatin1String(diseno) == QLatin1String("canet")) {
            // The same form serves both rounds: without clearing, the list would hold 600 lines in
            // the second one and the check for 300 would fail.
            form.Button1Click(); // "Clear list"
            form.RadioButton2->click();
        }
        // Taken before cansim starts, since frames may arrive while Arranca is still waiting; the
        // difference then counts this round alone.
        const qint64 antes = form.TotalPaquetes();
        TProcesoSim sim;
        // Dimmers, servos and announcements are all set to 0 so that traffic frames alone reach
        // the monitor and the count can be exact.
        QVERIFY2(sim.Arranca(QStringLiteral(CANSIM),
                             {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--tool-port"),
                              QString::number(propio), QStringLiteral("--dimmers"), QStringLiteral("0"),
                              QStringLiteral("--servos"), QStringLiteral("0"), QStringLiteral("--announce"),
                              QStringLiteral("0"), QStringLiteral("--traffic"), QStringLiteral("1000"),
                              QStringLiteral("--count"), QString::number(Cuantos), QStringLiteral("--layout"),
                              QLatin1String(diseno)}),
                 qPrintable(sim.Salida));
        QVERIFY2(sim.P.waitForFinished(20000), qPrintable(sim.Salida));
        QTRY_COMPARE_WITH_TIMEOUT(form.TotalPaquetes() - antes, qint64(Cuantos), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(form.Vista().size(), qsizetype(Cuantos), 5000);
        // Every line names a direction the monitor knows.
        for (const QString& l : form.Vista())
            QVERIFY2(l.contains(QRegularExpression(QStringLiteral("^\\d+ +(d->s|c->s|D<-S|C<-S|ALL\\*) "))),
                     qPrintable(l));
    }
}

// The file name's extension selects the capture format in the test; each format and each layout is
// covered once, not every pairing.
void TstCansimOrvetta::repeticion_data() {
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<QString>("diseno");
    QTest::newRow("candump, PEAK") << QStringLiteral("c.log") << QStringLiteral("peak");
    QTest::newRow("pcap, CANET") << QStringLiteral("c.pcap") << QStringLiteral("canet");
}

void TstCansimOrvetta::repeticion() {
    QFETCH(QString, fichero);
    QFETCH(QString, diseno);
    QTemporaryDir carpeta;
    // The first monitor's view, filled without a network, frames 3 ms apart.
    TForm1 origen({QStringLiteral("127.0.0.1"), QStringLiteral("8200"), QString::number(PuertoLibre()),
                   QStringLiteral("0")});
    origen.CarpetaPrograma = carpeta.path();
    constexpr int Cuantos = 240;
    for (int i = 0; i < Cuantos; ++i) {
        const quint8 tipo = i % 3 == 0 ? 22 : i % 3 == 1 ? 30 : 5;
        // The first byte runs 0 to 239 without wrapping, so no two frames are equal; the second
        // wraps, e.g. i = 37 gives 259, stored as 3.
        const TCanDatos D{quint8(i), quint8(i * 7), 0x61, 255, 0, 1, quint8(i >> 2), 0x63};
        origen.Monitor().Recibe(CanFrame(quint8(i % 4), quint32(1000 + i % 17) * 256 + tipo, 8, D), 3 * i);
    }
    const QString ruta = carpeta.filePath(fichero);
    QVERIFY(origen.GuardaComo(ruta, fichero.endsWith(QLatin1String(".pcap")) ? TFormatoCaptura::Pcap
                                                                             : TFormatoCaptura::Candump));
    QCOMPARE(origen.Vista().size(), qsizetype(Cuantos));

    const quint16 propio = PuertoLibre();
    TForm1 destino(
        {QStringLiteral("127.0.0.1"), QStringLiteral("8200"), QString::number(propio), QStringLiteral("0")});
    destino.CarpetaPrograma = carpeta.path();
    destino.show();
    QVERIFY(QTest::qWaitForWindowExposed(&destino));
    if (diseno == QLatin1String("canet")) destino.RadioButton2->click();
    TProcesoSim sim;
    QVERIFY2(
        sim.Arranca(QStringLiteral(CANSIM),
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--tool-port"),
                     QString::number(propio), QStringLiteral("--dimmers"), QStringLiteral("0"),
                     QStringLiteral("--servos"), QStringLiteral("0"), QStringLiteral("--announce"),
                     QStringLiteral("0"), QStringLiteral("--replay"), ruta, QStringLiteral("--rate-factor"),
                     QStringLiteral("4"), QStringLiteral("--layout"), diseno}),
        qPrintable(sim.Salida));
    QVERIFY2(sim.P.waitForFinished(20000), qPrintable(sim.Salida));
    // Collects what was printed since Arranca returned; waiting for the process to end does not
    // add it to Salida.
    sim.Lee();
    QVERIFY2(sim.Salida.contains(QStringLiteral("Replay done: %1 frame(s)").arg(Cuantos)),
             qPrintable(sim.Salida));
    // Must hold before the loop below, which indexes both lists up to Cuantos.
    QTRY_COMPARE_WITH_TIMEOUT(destino.Vista().size(), qsizetype(Cuantos), 10000);
    // The same frames in the same order; only the time column differs.
    for (qsizetype i = 0; i < Cuantos; ++i)
        QCOMPARE(destino.Vista()[i].mid(9), origen.Vista()[i].mid(9));
}

QTEST_MAIN(TstCansimOrvetta)
#include "tst_cansim_orvetta.moc"
