// Shipped folders beside the program or in the installed layout, files a user provides, and the
// user's data folder.
#include "uQivoCarpetas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks where the suite looks for things: shipped folders, a configuration file, the user's
// configuration folder and the data folder. Most tests build a small tree in a fresh temporary
// folder, pass the program's folder or set an environment variable, and compare the answer with a
// path below that root. The data folder's rules are tested on a filled-in structure instead, with
// neither disk nor environment. Folders are expected with a slash at the end, and an empty string
// means that nothing was found. A test that changes the environment keeps the old value and writes
// it back after the call.
class TstCarpetas : public QObject {
    Q_OBJECT

    static void Crea(const QString& ruta, bool carpeta) {
        // A folder is made whole, a file only gets its parent: for "prog/qivo.ini" this makes
        // "prog".
        QVERIFY(QDir().mkpath(carpeta ? ruta : QFileInfo(ruta).path()));
        if (!carpeta) {
            // Opening for writing creates an empty file, which is enough because the tests compare
            // paths and not contents.
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

private slots:
    // A tree like an installation: <raiz>/bin holds the program, <raiz>/share/qivo what it ships.
    void carpetaEntregada_data() {
        QTest::addColumn<QStringList>("existen"); // folders below <raiz>
        QTest::addColumn<QString>("esperada");    // below <raiz>, or empty
        QTest::newRow("beside the program") << QStringList{"bin/Ayuda"} << "bin/Ayuda/";
        QTest::newRow("installed") << QStringList{"share/qivo/Ayuda"} << "share/qivo/Ayuda/";
        QTest::newRow("beside wins over installed")
            << QStringList{"bin/Ayuda", "share/qivo/Ayuda"} << "bin/Ayuda/";
        // Both folders have the right name in the wrong place: one lacks the "qivo" level below
        // share, the other lies in the root itself.
        QTest::newRow("neither") << QStringList{"share/Ayuda", "Ayuda"} << QString();
    }
    void carpetaEntregada() {
        QFETCH(QStringList, existen);
        QFETCH(QString, esperada);
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        // Made in every row, so the program's folder exists even where the row puts nothing in it.
        QVERIFY(QDir(raiz.path()).mkpath(QStringLiteral("bin")));
        for (const QString& c : existen)
            Crea(raiz.filePath(c), true);
        const QString r =
            BuscaCarpetaEntregada(QStringLiteral("Ayuda"), raiz.filePath(QStringLiteral("bin")));
        // Nothing found needs its own case: the root plus an empty string would still be a path.
        QCOMPARE(r, esperada.isEmpty() ? QString() : QDir(raiz.path()).absolutePath() + u'/' + esperada);
        // Expected in every row, including those without share/qivo: the path is worked out from
        // the program's folder, not looked up on the disk.
        QCOMPARE(CarpetaInstalada(raiz.filePath(QStringLiteral("bin"))),
                 QDir(raiz.path()).absolutePath() + QStringLiteral("/share/qivo/"));
    }

    // The file beside the program first, then in the user's configuration folder; a folder of
    // that name is no file.
    void ficheroConfig_data() {
        QTest::addColumn<QStringList>("existen"); // "prog/..." or "usuario/...", "/" at the end = folder
        QTest::addColumn<QString>("esperado");
        QTest::newRow("beside the program") << QStringList{"prog/qivo.ini"} << "prog/qivo.ini";
        QTest::newRow("user's folder") << QStringList{"usuario/qivo/qivo.ini"} << "usuario/qivo/qivo.ini";
        QTest::newRow("program's wins")
            << QStringList{"prog/qivo.ini", "usuario/qivo/qivo.ini"} << "prog/qivo.ini";
        // The slash at the end makes Crea build a folder named qivo.ini; the search must pass over
        // it and go on to the user's folder.
        QTest::newRow("a folder is no file")
            << QStringList{"prog/qivo.ini/", "usuario/qivo/qivo.ini"} << "usuario/qivo/qivo.ini";
        // The file lies one level above the configured usuario/qivo, where it must not be found.
        QTest::newRow("none") << QStringList{"usuario/qivo.ini"} << QString();
    }
    void ficheroConfig() {
        QFETCH(QStringList, existen);
        QFETCH(QString, esperado);
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        const QString base = QDir(raiz.path()).absolutePath() + u'/';
        QVERIFY(QDir().mkpath(base + QStringLiteral("prog")));
        const QByteArray antes = qgetenv("QIVO_CONFIG_DIR");
        // The override names the suite's own folder: usuario/qivo gives usuario/qivo/, while
        // XDG_CONFIG_HOME gets "/qivo/" added.
        qputenv("QIVO_CONFIG_DIR", QFile::encodeName(base + QStringLiteral("usuario/qivo")));
        for (const QString& e : existen)
            Crea(base + e, e.endsWith(u'/'));
        QCOMPARE(CarpetaConfigUsuario(), base + QStringLiteral("usuario/qivo/"));
        const QString r = BuscaFicheroConfig(QStringLiteral("qivo.ini"), base + QStringLiteral("prog"));
        // Put back before the comparison, because a failing QCOMPARE leaves the function at once.
        qputenv("QIVO_CONFIG_DIR", antes);
        QCOMPARE(r, esperado.isEmpty() ? QString() : base + esperado);
    }

    // Without the override, the desktop's own configuration folder holds the suite's.
    void configDelEscritorio() {
        if (QSysInfo::productType() == QLatin1String("windows"))
            QSKIP("XDG_CONFIG_HOME is a Linux desktop setting");
        QTemporaryDir raiz;
        const QByteArray antesQivo = qgetenv("QIVO_CONFIG_DIR"), antesXdg = qgetenv("XDG_CONFIG_HOME");
        qunsetenv("QIVO_CONFIG_DIR");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(raiz.path()));
        const QString c = CarpetaConfigUsuario();
        qputenv("QIVO_CONFIG_DIR", antesQivo);
        qputenv("XDG_CONFIG_HOME", antesXdg);
        QCOMPARE(c, QDir(raiz.path()).absolutePath() + QStringLiteral("/qivo/"));
    }

    // The folder below which the programs keep their data, on both systems.
    void carpetaDatos_data() {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QStringList>("entorno"); // QIVO_DATA_DIR, LOCALAPPDATA, TEMP, XDG_DATA_HOME, home
        QTest::addColumn<QString>("esperada");
        const QString tmp = QStringLiteral("/tmp");
        // Backslashes become slashes and one is added at the end: D:\q gives D:/q/, although
        // LOCALAPPDATA is set too.
        QTest::newRow("override wins") << true << QStringList{"D:\\q", "C:\\l", "C:\\t", "", ""} << "D:/q/";
        QTest::newRow("windows: LOCALAPPDATA")
            << true << QStringList{"", "C:\\Users\\ana\\AppData\\Local", "C:\\t", "", ""}
            << "C:/Users/ana/AppData/Local/";
        // A path that already ends in a separator gets no second one. The XDG folder and the home
        // are filled in to show that Windows ignores them.
        QTest::newRow("windows: TEMP")
            << true << QStringList{"", "", "C:\\Temp\\", "/x", "/home/ana"} << "C:/Temp/";
        // A LOCALAPPDATA of a single blank counts as not set, so the choice falls through to
        // Temporal.
        QTest::newRow("windows: nothing") << true << QStringList{"", " ", "", "/x", "/home/ana"} << tmp + "/";
        // LOCALAPPDATA comes before XDG_DATA_HOME on Linux too; TEMP, set in all the Linux rows,
        // is not used there.
        QTest::newRow("linux: LOCALAPPDATA")
            << false << QStringList{"", "/l", "/t", "/x", "/home/ana"} << "/l/";
        QTest::newRow("linux: XDG_DATA_HOME")
            << false << QStringList{"", "", "/t", "/x/", "/home/ana"} << "/x/";
        QTest::newRow("linux: home") << false << QStringList{"", "", "/t", "", "/home/ana"}
                                     << "/home/ana/.local/share/";
        QTest::newRow("linux: nothing") << false << QStringList{"", "", "/t", "", ""} << tmp + "/";
    }
    void carpetaDatos() {
        QFETCH(bool, windows);
        QFETCH(QStringList, entorno);
        QFETCH(QString, esperada);
        TEntornoDatos e;
        e.Windows = windows;
        // The indices follow the order given at the column's declaration, and a row must hold all
        // five strings.
        e.DatosQivo = entorno[0];
        e.LocalAppData = entorno[1];
        e.Temp = entorno[2];
        e.XdgDataHome = entorno[3];
        e.Casa = entorno[4];
        // A fixed value, so that the fallback rows expect the same text on any machine.
        e.Temporal = QStringLiteral("/tmp");
        QCOMPARE(EligeCarpetaDatos(e), esperada);
    }

    // This process's choice follows QIVO_DATA_DIR, and a program's folder is created there.
    void carpetaDePrograma() {
        QTemporaryDir raiz;
        const QByteArray antes = qgetenv("QIVO_DATA_DIR");
        // Folder "a" does not exist yet, so the call has to create both levels, a and a/Orvetta.
        qputenv("QIVO_DATA_DIR", QFile::encodeName(raiz.filePath(QStringLiteral("a"))));
        const QString c = CarpetaDatosPrograma(QStringLiteral("Orvetta"));
        qputenv("QIVO_DATA_DIR", antes);
        QCOMPARE(c, raiz.filePath(QStringLiteral("a/Orvetta/")));
        QVERIFY(QFileInfo(c).isDir());
    }
};

QTEST_GUILESS_MAIN(TstCarpetas)
#include "tst_carpetas.moc"
