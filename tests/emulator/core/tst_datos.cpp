#include "uDatosEmu.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestDatos : public QObject {
    Q_OBJECT
private slots:
    // The emulator's folder below the user's data folder, created with its parents.
    void creaLaCarpetaBajoLaDeDatos() {
        QTemporaryDir tmp;
        const QByteArray antes = qgetenv("QIVO_DATA_DIR");
        qputenv("QIVO_DATA_DIR", (tmp.path() + "/a/b").toUtf8());
        const QString c = CarpetaDatos();
        QCOMPARE(c, tmp.path() + "/a/b/QIVO Emulator/");
        QVERIFY(QDir(c).exists());
        // A trailing separator in the variable is not doubled.
        qputenv("QIVO_DATA_DIR", (tmp.path() + "/").toUtf8());
        QCOMPARE(CarpetaDatos(), tmp.path() + "/QIVO Emulator/");
        qputenv("QIVO_DATA_DIR", antes);
    }
};

QTEST_GUILESS_MAIN(TestDatos)
#include "tst_datos.moc"
