// Orvetta against the cansim program running as a separate process: the traffic mode's frames,
// in the PEAK and then the CANET layout, all reach the monitor's list, none more, none less.
#include "ProcesoSim.h"
#include "uOrvetta.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

class TstCansimOrvetta : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstalaAspecto(*qApp); }
    void orvettaContraCansim();
};

void TstCansimOrvetta::orvettaContraCansim() {
    const quint16 propio = PuertoLibre();
    QTemporaryDir carpeta;
    TForm1 form({QStringLiteral("127.0.0.1"), QStringLiteral("8200"), QString::number(propio), QStringLiteral("0")});
    form.CarpetaPrograma = carpeta.path();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    constexpr int Cuantos = 300;
    for (const char* diseno : {"peak", "canet"}) {
        if (QLatin1String(diseno) == QLatin1String("canet")) {
            form.Button1Click(); // "Clear list"
            form.RadioButton2->click();
        }
        const qint64 antes = form.TotalPaquetes();
        TProcesoSim sim;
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
            QVERIFY2(l.contains(QRegularExpression(QStringLiteral("^\\d+ +(d->s|c->s|D<-S|C<-S|ALL\\*) "))), qPrintable(l));
    }
}

QTEST_MAIN(TstCansimOrvetta)
#include "tst_cansim_orvetta.moc"
