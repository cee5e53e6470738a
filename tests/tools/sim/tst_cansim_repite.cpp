// cansim --replay as a separate process: a long silence of the capture is cut short and said
// where, and a capture whose time stamp does not fit is refused with its place before anything
// is sent.
#include "ProcesoSim.h"

#include <QNetworkDatagram>
#include <QTemporaryDir>

namespace {

QString Fichero(const QTemporaryDir& Dir, const QString& Nombre, const QByteArray& Datos) {
    const QString ruta = Dir.filePath(Nombre);
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly)) f.write(Datos);
    return ruta;
}

QStringList Argumentos(quint16 Herramienta, const QString& Captura) {
    return {QStringLiteral("--port"),     QStringLiteral("0"),          QStringLiteral("--tool-port"),
            QString::number(Herramienta), QStringLiteral("--announce"), QStringLiteral("0"),
            QStringLiteral("--dimmers"),  QStringLiteral("0"),          QStringLiteral("--servos"),
            QStringLiteral("0"),          QStringLiteral("--replay"),   Captura};
}

} // namespace

class TstCansimRepite : public QObject {
    Q_OBJECT
private slots:
    // Two frames 100,000 s apart: the wait is cut to the default 5 s, one line names the frame
    // after the gap, and every frame arrives.
    void HuecoLargo() {
        QTemporaryDir dir;
        const QString ruta = Fichero(dir, QStringLiteral("gap.log"),
                                     "(1700000000.000000) can0 0A001616#01\n"
                                     "(1700000000.100000) can0 0A001616#02\n"
                                     "# the logger slept\n"
                                     "(1700100000.100000) can0 0A001616#03\n");
        QUdpSocket herramienta;
        QVERIFY(herramienta.bind(QHostAddress::LocalHost, 0));
        TProcesoSim sim;
        QVERIFY2(sim.Arranca(QStringLiteral(CANSIM), Argumentos(herramienta.localPort(), ruta)),
                 qPrintable(sim.Salida));
        int recibidos = 0;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         while (herramienta.hasPendingDatagrams()) {
                             herramienta.receiveDatagram();
                             ++recibidos;
                         }
                         return recibidos >= 3;
                     },
                     30000),
                 qPrintable(QStringLiteral("%1 frames; %2").arg(recibidos).arg(sim.Salida)));
        QVERIFY2(sim.Dice(QStringLiteral("Replay done: 3 frame(s)")), qPrintable(sim.Salida));
        QVERIFY2(
            sim.Salida.contains(
                ruta + QStringLiteral(":4: 100000.000 s without a frame in the capture, replayed as 5 s")),
            qPrintable(sim.Salida));
        // Under Wine a process can take several seconds to end after its last line; one that has
        // ended already makes waitForFinished say false.
        QVERIFY(sim.P.state() == QProcess::NotRunning || sim.P.waitForFinished(30000));
        QCOMPARE(sim.P.exitCode(), 0);
    }

    void NumeroQueNoCabe() {
        QTemporaryDir dir;
        const QString ruta = Fichero(dir, QStringLiteral("far.log"),
                                     "(1700000000.000000) can0 0A001616#01\n"
                                     "(9300000000000.000000) can0 12345678#0102\n");
        int codigo = -1;
        const QString errores = ErroresSim(QStringLiteral(CANSIM), Argumentos(PuertoLibre(), ruta), codigo);
        QCOMPARE(codigo, 2);
        QCOMPARE(
            errores,
            QStringLiteral("cansim: cannot replay %1:2: the time stamp's seconds do not fit (cansim --help "
                           "lists the options)")
                .arg(ruta));
    }
};

QTEST_GUILESS_MAIN(TstCansimRepite)
#include "tst_cansim_repite.moc"
