#include "uDatosEmu.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestDatos : public QObject {
    Q_OBJECT
private slots:
    void creaLaCarpetaBajoLocalAppData() {
        QTemporaryDir tmp;
        const QByteArray antes = qgetenv("LOCALAPPDATA");
        qputenv("LOCALAPPDATA", (tmp.path() + "/a/b").toUtf8());
        const QString c = CarpetaDatos();
        QCOMPARE(c, tmp.path() + "/a/b/QIVO Emulator/");
        QVERIFY(QDir(c).exists());
        // A trailing separator in the variable is not doubled.
        qputenv("LOCALAPPDATA", (tmp.path() + "/").toUtf8());
        QCOMPARE(CarpetaDatos(), tmp.path() + "/QIVO Emulator/");
        qputenv("LOCALAPPDATA", antes);
    }
};

QTEST_GUILESS_MAIN(TestDatos)
#include "tst_datos.moc"
