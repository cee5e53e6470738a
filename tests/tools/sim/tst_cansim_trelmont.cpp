// CANTrelmont against the cansim program running as a separate process: the tool finds the
// simulated servo module, reads its limits, moves a servo, sets a lower limit and a reverse
// flag, saves, and reports the module lost when it leaves the bus.
#include "ProcesoSim.h"
#include "uCanTrelmont.h"

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

class TstCansimTrelmont : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstalaAspecto(*qApp); }
    void trelmontContraCansim();
};

void TstCansimTrelmont::trelmontContraCansim() {
    const quint16 propio = PuertoLibre();
    TProcesoSim sim;
    QVERIFY2(sim.Arranca(QStringLiteral(CANSIM),
                         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--tool-port"),
                          QString::number(propio), QStringLiteral("--dimmers"), QStringLiteral("1"),
                          QStringLiteral("--servos"), QStringLiteral("1")}),
             qPrintable(sim.Salida));

    QTemporaryDir sinIni;
    TForm1 form(CargaConfigCan(sinIni.path(), {QStringLiteral("127.0.0.1"), QString::number(sim.Puerto),
                                               QString::number(propio), QStringLiteral("0")}));
    form.Pregunta = [](const QString&) { return true; };
    form.Informa = [](const QString&) {};
    form.show();
    TCanMarco& m = form.Marco();
    // Only the servo module is listed (the dimmer is another tool's), selected and read.
    QTRY_COMPARE_WITH_TIMEOUT(m.ListDevices->count(), 1, 10000);
    const QString modulo = m.ListDevices->item(0)->text();
    QTRY_COMPARE_WITH_TIMEOUT(m.LabelEstado->text(), QStringLiteral("Limits read from module %1").arg(modulo),
                              10000);
    // The limits come in six frames and the status line follows the first: wait for the last.
    QTRY_COMPARE_WITH_TIMEOUT(form.EMin[0]->text(), QStringLiteral("200"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(form.EMax[15]->text(), QStringLiteral("824"), 10000);

    // Servo 9 moved to the end of its travel reaches the module as a 9-bit value.
    form.Track[8]->setValue(1023);
    QVERIFY2(sim.Dice(QStringLiteral("positions of servos 7-12: 0 0 1022 ")), qPrintable(sim.Salida));
    // Servo 1's slider at 700, then "Set" Min: the module keeps 700 as servo 1's lower limit.
    form.Track[0]->setValue(700);
    QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("BtnMin1")), Qt::LeftButton);
    QVERIFY2(sim.Dice(QStringLiteral("lower limits of servos 1-")), qPrintable(sim.Salida));
    QCOMPARE(form.EMin[0]->text(), QStringLiteral("700"));
    QTest::mouseClick(form.BRev[2], Qt::LeftButton);
    QVERIFY2(sim.Dice(QStringLiteral("reversed 3")), qPrintable(sim.Salida));
    QTest::mouseClick(form.BtnGrabar, Qt::LeftButton);
    QVERIFY2(sim.Dice(QStringLiteral("limits saved: lower 700 ")), qPrintable(sim.Salida));

    // Read again: what the module remembered comes back.
    QTest::mouseClick(form.BtnLeer, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m.LabelEstado->text(), QStringLiteral("Limits read from module %1").arg(modulo),
                              5000);
    QCOMPARE(form.EMin[0]->text(), QStringLiteral("700"));

    sim.P.write(QStringLiteral("remove %1\n").arg(modulo).toLatin1());
    QTRY_COMPARE_WITH_TIMEOUT(m.LabelEstado->text(), QStringLiteral("Module %1 lost").arg(modulo), 12000);
    QCOMPARE(m.ListDevices->count(), 0);
}

QTEST_MAIN(TstCansimTrelmont)
#include "tst_cansim_trelmont.moc"
