/*
 * Checks CargaConfigCan, which builds the CAN settings from a qivo.ini file and the program's
 * arguments. The table test writes each file into a fresh temporary folder, loads it and compares
 * the five settings as texts. The other tests cover a path that cannot be read as a file and the
 * choice between the folder given and the one named by QIVO_CONFIG_DIR.
 */
#include "uCanNodos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstCanConfig : public QObject {
    Q_OBJECT
private slots:
    void carga_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("esperado"); // Host, Puerto, PuertoServidor, Red, Timeout

        QTest::newRow("no file") << QByteArray() << QStringList() << QStringList{"", "", "", "0", "5"};
        QTest::newRow("lower-case key with spaces")
            << QByteArray("  canbus_host = 10.0.0.99 \r\n") << QStringList()
            << QStringList{"10.0.0.99", "", "", "0", "5"};
        // The section line, the comment and the line without = must be skipped, and gateway.local
        // comes back in capitals.
        QTest::newRow("all keys, values upper-cased")
            << QByteArray("[QIVO]\r\nCANBUS_HOST=gateway.local\r\nCANBUS_PORT=8200\r\nCANBUS_RPORT=50000\r\n"
                          "CANBUS_MODULES=12\r\nCANBUS_TIMEOUT=9\r\n; comment\r\nnot a setting\r\n")
            << QStringList() << QStringList{"GATEWAY.LOCAL", "8200", "50000", "12", "9"};
        // The literal is split because a hex escape takes all the hex digits that follow: joined,
        // \xBF would swallow the C and A of CANBUS.
        QTest::newRow("UTF-8 mark, lone CR line ends")
            << QByteArray("\xEF\xBB\xBF"
                          "CANBUS_HOST=h\rCANBUS_PORT=8200\r")
            << QStringList() << QStringList{"H", "8200", "", "0", "5"};
        QTest::newRow("invalid module and time-out keep defaults")
            << QByteArray("CANBUS_MODULES=300\nCANBUS_TIMEOUT=0\nCANBUS_MODULES=x\nCANBUS_TIMEOUT=-3\n")
            << QStringList() << QStringList{"", "", "", "0", "5"};
        // Cut at the first =, the second line gives key CANBUS_PORT and value 2=3.
        QTest::newRow("later line wins, first = splits")
            << QByteArray("CANBUS_PORT=1\nCANBUS_PORT=2=3\n") << QStringList()
            << QStringList{"", "2=3", "", "0", "5"};
        // The arguments stand for host, port, server port and module. abc is taken as it is,
        // though the file's module value is checked; the time-out has no argument, so the file's 7
        // stays.
        QTest::newRow("four arguments override")
            << QByteArray(
                   "CANBUS_HOST=1.2.3.4\nCANBUS_PORT=1\nCANBUS_RPORT=2\nCANBUS_MODULES=3\nCANBUS_TIMEOUT=7\n")
            << QStringList{"10.0.0.99", "8200", "50000", "abc"}
            << QStringList{"10.0.0.99", "8200", "50000", "abc", "7"};
        QTest::newRow("three arguments ignored")
            << QByteArray("CANBUS_HOST=1.2.3.4\n") << QStringList{"10.0.0.99", "8200", "50000"}
            << QStringList{"1.2.3.4", "", "", "0", "5"};
    }
    void carga() {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, args);
        QFETCH(QStringList, esperado);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An empty table entry means no file at all, not an empty one. The block also closes f, so
        // its content is on disk before loading.
        if (!ini.isEmpty()) {
            QFile f(dir.filePath(QStringLiteral("qivo.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        const TCanConfig c = CargaConfigCan(dir.path(), args);
        QCOMPARE((QStringList{c.Host, c.Puerto, c.PuertoServidor, c.Red, QString::number(c.Timeout)}),
                 esperado);
    }

    void ficheroIlegibleDaLosValoresPorDefecto() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("qivo.ini"))); // a folder cannot be read as lines
        const TCanConfig c = CargaConfigCan(dir.path(), {});
        QCOMPARE(c.Host, QString());
        QCOMPARE(c.Red, QStringLiteral("0"));
        QCOMPARE(c.Timeout, 5);
    }

    // Installed, the program's folder holds no qivo.ini: the user's own is read instead, and
    // one beside the program still comes first.
    void ficheroDelUsuario() {
        QTemporaryDir prog, config;
        QVERIFY(prog.isValid() && config.isValid());
        const QByteArray antes = qgetenv("QIVO_CONFIG_DIR");
        qputenv("QIVO_CONFIG_DIR", QFile::encodeName(config.filePath(QStringLiteral("qivo"))));
        QVERIFY(QDir(config.path()).mkdir(QStringLiteral("qivo")));
        QFile usuario(config.filePath(QStringLiteral("qivo/qivo.ini")));
        QVERIFY(usuario.open(QIODevice::WriteOnly));
        usuario.write("CANBUS_HOST=user.host\r\n");
        usuario.close();
        // prog is still empty here, so the user's file is what gets read.
        const QString deUsuario = CargaConfigCan(prog.path(), {}).Host;
        QFile junto(QDir(prog.path()).filePath(QStringLiteral("qivo.ini")));
        QVERIFY(junto.open(QIODevice::WriteOnly));
        junto.write("CANBUS_HOST=beside.host\r\n");
        junto.close();
        const QString deJunto = CargaConfigCan(prog.path(), {}).Host;
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once.
        qputenv("QIVO_CONFIG_DIR", antes);
        QCOMPARE(deUsuario, QStringLiteral("USER.HOST"));
        QCOMPARE(deJunto, QStringLiteral("BESIDE.HOST"));
    }
};

QTEST_GUILESS_MAIN(TstCanConfig)
#include "tst_canconfig.moc"
