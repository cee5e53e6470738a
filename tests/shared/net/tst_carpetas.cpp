// Shipped folders beside the program or in the installed layout, and files a user provides.
#include "uQivoCarpetas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstCarpetas : public QObject {
    Q_OBJECT

    static void Crea(const QString& ruta, bool carpeta) {
        // For a file only the parent folder is made here, and the file itself follows below. With
        // carpeta set the whole path becomes a folder, even when its last part looks like a file
        // name.
        QVERIFY(QDir().mkpath(carpeta ? ruta : QFileInfo(ruta).path()));
        if (!carpeta) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

private slots:
    // A tree like an installation: <raiz>/bin holds the program, <raiz>/share/qivo what it ships.
    void carpetaEntregada_data() {
        // The paths in existen are made as folders before the search, and nothing else but bin
        // exists in the tree.
        QTest::addColumn<QStringList>("existen"); // folders below <raiz>
        QTest::addColumn<QString>("esperada");    // below <raiz>, or empty
        QTest::newRow("beside the program") << QStringList{"bin/Ayuda"} << "bin/Ayuda/";
        QTest::newRow("installed") << QStringList{"share/qivo/Ayuda"} << "share/qivo/Ayuda/";
        QTest::newRow("beside wins over installed")
            << QStringList{"bin/Ayuda", "share/qivo/Ayuda"} << "bin/Ayuda/";
        // Two near misses: share/Ayuda lacks the qivo level and Ayuda lies directly in the root,
        // so neither may be found.
        QTest::newRow("neither") << QStringList{"share/Ayuda", "Ayuda"} << QString();
    }
    void carpetaEntregada() {
        QFETCH(QStringList, existen);
        QFETCH(QString, esperada);
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        // The program's folder is made in every row, because the "installed" row would otherwise
        // have no bin to start the search from.
        QVERIFY(QDir(raiz.path()).mkpath(QStringLiteral("bin")));
        for (const QString& c : existen) Crea(raiz.filePath(c), true);
        const QString r = BuscaCarpetaEntregada(QStringLiteral("Ayuda"), raiz.filePath(QStringLiteral("bin")));
        // An empty expectation has to stay empty here. Joined to the root it would turn into the
        // root folder with a slash.
        QCOMPARE(r, esperada.isEmpty() ? QString() : QDir(raiz.path()).absolutePath() + u'/' + esperada);
        // This is checked in every row, also where share/qivo was never made, so the installed
        // path must come back whether or not the folder exists.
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
        QTest::newRow("program's wins") << QStringList{"prog/qivo.ini", "usuario/qivo/qivo.ini"} << "prog/qivo.ini";
        // The slash at the end makes the test create a folder called prog/qivo.ini, which the
        // search must pass over to reach the user's file.
        QTest::newRow("a folder is no file") << QStringList{"prog/qivo.ini/", "usuario/qivo/qivo.ini"}
                                            << "usuario/qivo/qivo.ini";
        // The file lies directly in the configuration root, without the qivo folder between, so it
        // does not count.
        QTest::newRow("none") << QStringList{"usuario/qivo.ini"} << QString();
    }
    void ficheroConfig() {
        QFETCH(QStringList, existen);
        QFETCH(QString, esperado);
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        const QString base = QDir(raiz.path()).absolutePath() + u'/';
        QVERIFY(QDir().mkpath(base + QStringLiteral("prog")));
        // The user's configuration root is moved into the temporary tree, so that a real qivo.ini
        // of whoever runs the test cannot change the result. The former value is kept to be put
        // back.
        const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("usuario")));
        for (const QString& e : existen) Crea(base + e, e.endsWith(u'/'));
        QCOMPARE(CarpetaConfigUsuario(), base + QStringLiteral("usuario/qivo/"));
        // The result is held in r so that the variable is put back before the comparison, which
        // leaves the function when it fails.
        const QString r = BuscaFicheroConfig(QStringLiteral("qivo.ini"), base + QStringLiteral("prog"));
        qputenv("XDG_CONFIG_HOME", antes);
        QCOMPARE(r, esperado.isEmpty() ? QString() : base + esperado);
    }
};

QTEST_GUILESS_MAIN(TstCarpetas)
#include "tst_carpetas.moc"
