// CANHalvex against the cansim program running as a separate process: the tool finds the
// simulated dimmer, reads its values, changes them, saves the limits, reads back what the module
// remembered, and reports the module lost when it leaves the bus.
#include "ProcesoSim.h"
#include "uCanHalvex.h"

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

class TstCansimHalvex : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstalaAspecto(*qApp); }

    // "--lang=es" chooses the language and is none of the program's own options.
    void espanolSinTomarLaOpcion() {
        int codigo = 0;
        QCOMPARE(
            ErroresSim(QStringLiteral(CANSIM),
                       {QStringLiteral("--lang=es"), QStringLiteral("--code"), QStringLiteral("0")}, codigo),
            QStringLiteral("cansim: --code necesita un número 1..255 (cansim --help lista las opciones)"));
        QCOMPARE(codigo, 2);
    }
    void halvexContraCansim();
};

void TstCansimHalvex::halvexContraCansim() {
    const quint16 propio = PuertoLibre();
    TProcesoSim sim;
    QVERIFY2(sim.Arranca(QStringLiteral(CANSIM),
                         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--tool-port"),
                          QString::number(propio), QStringLiteral("--dimmers"), QStringLiteral("2")}),
             qPrintable(sim.Salida));

    QTemporaryDir sinIni;
    TForm1 form(CargaConfigCan(sinIni.path(), {QStringLiteral("127.0.0.1"), QString::number(sim.Puerto),
                                               QString::number(propio), QStringLiteral("0")}));
    form.show();
    TCanMarco& m = form.Marco();
    const auto lista = [&m] {
        QStringList r;
        for (int i = 0; i < m.ListDevices->count(); ++i)
            r << m.ListDevices->item(i)->text();
        return r;
    };
    // Two dimmers listed (the servo module is not a dimmer), the first selected and read.
    QTRY_COMPARE_WITH_TIMEOUT(lista(), (QStringList{QStringLiteral("5001"), QStringLiteral("5002")}), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m.LabelEstado->text(), QStringLiteral("Values read from module 5001"), 10000);
    QCOMPARE(form.TLim[0]->value(), 255);
    QCOMPARE(form.TLim[1]->value(), 200);
    QCOMPARE(form.TPot[2]->value(), 50);
    QCOMPARE(form.ELim[2]->text(), QStringLiteral("150"));

    // The limit of channel B below its power pulls the power down; the module hears both.
    form.TLim[1]->setValue(90);
    QCOMPARE(form.TPot[1]->value(), 90);
    QVERIFY2(sim.Dice(QStringLiteral("Halvex 5001: set: limits 255 90 150, power 128 90 50")),
             qPrintable(sim.Salida));
    QTest::mouseClick(form.BtnGrabar, Qt::LeftButton);
    QVERIFY(sim.Dice(QStringLiteral("Halvex 5001: limits saved: limits 255 90 150")));

    // The second module still has its own values; back on the first, it tells what it remembered.
    const QRect fila2 = m.ListDevices->visualItemRect(m.ListDevices->item(1));
    QTest::mouseClick(m.ListDevices->viewport(), Qt::LeftButton, {}, fila2.center());
    QTRY_COMPARE_WITH_TIMEOUT(m.LabelEstado->text(), QStringLiteral("Values read from module 5002"), 5000);
    QCOMPARE(form.TLim[1]->value(), 200);
    const QRect fila1 = m.ListDevices->visualItemRect(m.ListDevices->item(0));
    QTest::mouseClick(m.ListDevices->viewport(), Qt::LeftButton, {}, fila1.center());
    QTRY_COMPARE_WITH_TIMEOUT(m.LabelEstado->text(), QStringLiteral("Values read from module 5001"), 5000);
    QCOMPARE(form.TLim[1]->value(), 90);
    QCOMPARE(form.TPot[1]->value(), 90);

    // Taken off the bus: after the tool's time-out the selected module is reported lost.
    sim.P.write("remove 5001\n");
    QTRY_COMPARE_WITH_TIMEOUT(m.LabelEstado->text(), QStringLiteral("Module 5001 lost"), 12000);
    QCOMPARE(lista(), QStringList{QStringLiteral("5002")});
}

QTEST_MAIN(TstCansimHalvex)
#include "tst_cansim_halvex.moc"
