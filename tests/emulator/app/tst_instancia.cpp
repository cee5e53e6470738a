#include "uInstanciaEmu.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

class TestInstancia : public QObject {
    Q_OBJECT

    static QProcessEnvironment Entorno(const QString& datos) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QIVO_DATA_DIR", datos);
        e.insert("QT_QPA_PLATFORM", "offscreen");
        return e;
    }

    // The running emulator of that data folder takes hand-overs.
    static bool Escucha(const QString& carpeta) {
        QLocalSocket s;
        s.connectToServer(TInstanciaEmu::NombreServidor(carpeta));
        const bool si = s.waitForConnected(200);
        s.abort();
        return si;
    }

private slots:
    void uneYDivide() {
        const QStringList p{"192.168.1.20", "", "my pc", "/missing"};
        const QString t = TInstanciaEmu::Une(p);
        QCOMPARE(t, QStringLiteral("192.168.1.20\x01\x01my pc\x01/missing"));
        QCOMPARE(TInstanciaEmu::Divide(t), p);
        QCOMPARE(TInstanciaEmu::Divide(QString()), QStringList());
    }

    void unaPorCarpetaDeDatos() {
        QTemporaryDir a, b;
        QVERIFY(TInstanciaEmu::NombreServidor(a.path()) != TInstanciaEmu::NombreServidor(b.path()));
        TInstanciaEmu primera(a.path());
        QVERIFY(primera.Inicia());
        TInstanciaEmu otraCarpeta(b.path());
        QVERIFY(otraCarpeta.Inicia());
        TInstanciaEmu segunda(a.path());
        QVERIFY(!segunda.Inicia());
    }

    // In one process: the first takes what the second hands over, also before it has a
    // receiver. The second's Entrega blocks, so it runs on a thread of its own.
    void entregaEnElMismoProceso() {
        QTemporaryDir dir;
        TInstanciaEmu primera(dir.path());
        QVERIFY(primera.Inicia());
        bool entregado = false;
        std::unique_ptr<QThread> hilo(QThread::create([&] {
            TInstanciaEmu segunda(dir.path());
            entregado = !segunda.Inicia() && segunda.Entrega({"pc", "9000"}, 5000);
        }));
        hilo->start();
        QTRY_VERIFY_WITH_TIMEOUT(hilo->isFinished(), 8000);
        QVERIFY(entregado);
        QList<QStringList> recibidos;
        primera.PonAlRecibir([&](const QStringList& p) { recibidos << p; });
        QCOMPARE(recibidos, QList<QStringList>{QStringList({"pc", "9000"})});
    }

    // The lock of an emulator that crashed does not keep the next one from starting.
    void cerrojoDeUnProcesoMuerto() {
        QTemporaryDir dir;
        QFile f(QDir(dir.path()).filePath("qivoemulator.lock"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("2147480000\nqivoemulator\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        f.close();
        TInstanciaEmu nueva(dir.path());
        QVERIFY(nueva.Inicia());
    }

    void sinPrimeraNoSeEntrega() {
        QTemporaryDir dir;
        TInstanciaEmu sola(dir.path());
        QVERIFY(!sola.Entrega({"x"}, 300));
    }

    // Two real programs sharing a data folder: the second hands its parameters over and ends
    // unseen; the first connects where they say. A third with its own folder keeps running.
    // The first is stopped as a terminal would stop it and still closes properly.
    void dosProgramas() {
        QTemporaryDir datos, otros;
        QUdpSocket servidor;
        QVERIFY(servidor.bind(QHostAddress::LocalHost, 0));
        const QString puerto = QString::number(servidor.localPort());

        QProcess primero;
        primero.setProcessEnvironment(Entorno(datos.path()));
        primero.start(QStringLiteral(QIVOEMULATOR), {});
        QVERIFY(primero.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(Escucha(datos.filePath("QIVO Emulator")), 15000);

        QProcess segundo;
        segundo.setProcessEnvironment(Entorno(datos.path()));
        segundo.start(QStringLiteral(QIVOEMULATOR), {"127.0.0.1", puerto});
        // Under Wine on a busy machine a second start can take over 20 s to hand over and end.
        QVERIFY(segundo.waitForFinished(60000));
        QCOMPARE(segundo.exitCode(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(servidor.hasPendingDatagrams(), 15000);
        QByteArray d(int(servidor.pendingDatagramSize()), 0);
        servidor.readDatagram(d.data(), d.size());
        QVERIFY2(d.startsWith("VIRTUALQIVO #"), d.constData());
        QByteArray salida;
        QTRY_VERIFY_WITH_TIMEOUT((salida += primero.readAllStandardOutput())
                                     .contains("Connecting to QIVO 127.0.0.1:" + puerto.toLatin1()),
                                 5000);

        QProcess tercero;
        tercero.setProcessEnvironment(Entorno(otros.path()));
        tercero.start(QStringLiteral(QIVOEMULATOR), {});
        QVERIFY(tercero.waitForStarted());
        QVERIFY(!tercero.waitForFinished(3000));

        tercero.kill();
        tercero.waitForFinished();
        // A stop from the system closes the window properly: the session ends with its log line.
        primero.terminate();
        QVERIFY(primero.waitForFinished(15000));
        QCOMPARE(primero.exitStatus(), QProcess::NormalExit);
        QVERIFY2((salida += primero.readAllStandardOutput()).contains("Disconnected"), salida.constData());
    }
};

QTEST_MAIN(TestInstancia)
#include "tst_instancia.moc"
