// --panel on a first run: the data folder is empty, so the cards come from /missing only once the
// stand-in server has answered, and the panels asked for wait for them. A request that cannot be
// done is said on standard error; a second start hands its requests to the running emulator.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestPanelesPedidos : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    QProcessEnvironment Entorno(const QString& Datos) const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QIVO_DATA_DIR"), Datos);
        e.insert(QStringLiteral("QIVO_LANG"), QStringLiteral("en"));
        // Named from the working folder: the platform's options are parted at ':', which a
        // Windows path holds after its drive letter.
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=pantallas.json"));
        return e;
    }

    void Arranca(QProcess& P, const QString& Programa, const QStringList& Args, const QString& Datos) {
        P.setWorkingDirectory(FDir.path());
        P.setProcessEnvironment(Entorno(Datos));
        P.start(Programa, Args);
    }

private slots:
    void initTestCase() {
        QVERIFY(FDir.isValid());
        QFile f(FDir.filePath(QStringLiteral("pantallas.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [
            {"name": "Izq", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "Der", "x": 1024, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})");
    }

    void primeraVez() {
        QProcess sim;
        Arranca(sim, QStringLiteral(QIVOSIM),
                {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--no-lamp-test")},
                FDir.path());
        QByteArray salidaSim;
        static const QRegularExpression escucha(QStringLiteral("listening on UDP port (\\d+)"));
        QRegularExpressionMatch m;
        QTRY_VERIFY_WITH_TIMEOUT(
            (m = escucha.match(QString::fromUtf8(salidaSim += sim.readAllStandardOutput()))).hasMatch(),
            30000);
        const QString puerto = m.captured(1);

        QTemporaryDir datos; // a first run: no settings, no cards
        QProcess emu;
        Arranca(emu, QStringLiteral(QIVOEMULATOR),
                {QStringLiteral("127.0.0.1"), puerto, QStringLiteral("/missing"), QStringLiteral("--panel"),
                 QStringLiteral("900@2"), QStringLiteral("--panel"), QStringLiteral("4321")},
                datos.path());
        QByteArray salida, errores;
        const auto lee = [&] {
            // Windows ends the lines CR LF: the checks below read them as lines.
            salida += emu.readAllStandardOutput();
            errores += emu.readAllStandardError();
            salida.replace("\r\n", "\n");
            errores.replace("\r\n", "\n");
        };
        // The card /missing adds is waited for and goes full screen on the second screen.
        QTRY_VERIFY_WITH_TIMEOUT((lee(), salida.contains("--panel 900@2: ")), 40000);
        // Screens are numbered from the primary one, which the platform chooses.
        static const QRegularExpression completa(
            QStringLiteral("--panel (900@\\d): VORDA 900 .*full screen on (\\w+)"));
        const auto pantallaDe = [&](const QString& Pedido) {
            QString r;
            for (auto it = completa.globalMatch(QString::fromUtf8(salida)); it.hasNext();) {
                const QRegularExpressionMatch c = it.next();
                if (c.captured(1) == Pedido) r = c.captured(2);
            }
            return r;
        };
        const QString segunda = pantallaDe(QStringLiteral("900@2"));
        QVERIFY2(segunda == QLatin1String("Izq") || segunda == QLatin1String("Der"), salida.constData());
        // A device no card has is said once the first round is over, on standard error too.
        QTRY_VERIFY_WITH_TIMEOUT((lee(), errores.contains("--panel: there is no card with device 4321")),
                                 40000);
        QVERIFY2(errores.contains("qivoemulator: --panel: there is no card with device 4321\n"),
                 errores.constData());
        QVERIFY2(!errores.contains("device 900"), errores.constData());
        QVERIFY(salida.contains("*** --panel: there is no card with device 4321"));

        // A second start hands its requests over: the running emulator opens them and says so.
        QProcess segundo;
        Arranca(segundo, QStringLiteral(QIVOEMULATOR),
                {QStringLiteral("--panel"), QStringLiteral("900@1"), QStringLiteral("--panel"),
                 QStringLiteral("x@")},
                datos.path());
        QVERIFY(segundo.waitForFinished(60000));
        QCOMPARE(segundo.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT((lee(), salida.contains("--panel 900@1: ")), 20000);
        QVERIFY2(salida.contains("A second start handed over: --panel=900@1"), salida.constData());
        const QString primera = pantallaDe(QStringLiteral("900@1"));
        QVERIFY2(!primera.isEmpty() && primera != segunda, salida.constData());
        QTRY_VERIFY_WITH_TIMEOUT(
            (lee(), errores.contains("qivoemulator: --panel x@: DEVICE is a card's device number")), 10000);

        emu.terminate();
        QVERIFY(emu.waitForFinished(20000));
        sim.terminate();
        QVERIFY(sim.waitForFinished(20000));
    }
};

QTEST_GUILESS_MAIN(TestPanelesPedidos)
#include "tst_paneles_pedidos.moc"
