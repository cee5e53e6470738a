// CANHalvex in Spanish against a gateway on loopback: captions, status lines and nothing
// clipped in its fixed-size window.
#include "PasarelaFalsa.h"
#include "uCanHalvex.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Runs the real window through connecting, reading and disconnecting, and looks for clipped texts
// in both states, since the captions change with the connection.
class TstCanHalvexEs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Qt Test calls this before the other tests, so the translations are in place when the
        // window is built. If they cannot be installed, the failure here keeps the rest from
        // running.
        InstalaAspecto(*qApp);
        QVERIFY(InstalaTraducciones(*qApp, QStringLiteral("es")));
    }

    void ventanaEnEspanol() {
        TPasarelaFalsa pasarela;
        pasarela.Modulos = {TModuloFalso{3, 22, 0, {200, 150, 100}, {100, 120, 50}}};
        QTemporaryDir sinIni;
        TForm1 f(
            CargaConfigCan(sinIni.path(), {QStringLiteral("127.0.0.1"), QString::number(pasarela.Puerto()),
                                           QString::number(PuertoLibre()), QStringLiteral("0")}));
        // Set before show(), which starts the connection.
        f.Conexion().DireccionLocal = QHostAddress::LocalHost;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QLabel* estado = f.Marco().LabelEstado;
        // Reaching this line takes the search, the announcement, the read command and its answer.
        QTRY_COMPARE_WITH_TIMEOUT(estado->text(), QStringLiteral("Valores leídos del módulo 5003"), 5000);
        QCOMPARE(f.Marco().BtnConectar->Caption(), QStringLiteral("Desconectar"));
        QCOMPARE(f.BtnLeer->Caption(), QStringLiteral("Leer del módulo"));
        QCOMPARE(f.BtnGrabar->Caption(), QStringLiteral("Guardar límites"));
        // The status label is left out because it shortens long texts itself.
        QCOMPARE(TextosRecortados(&f, {QStringLiteral("LabelEstado")}), QStringList());

        const QString carpeta = qEnvironmentVariable("QIVO_CAPTURAS");
        if (!carpeta.isEmpty()) f.grab().save(QDir(carpeta).filePath(QStringLiteral("canhalvex_es.png")));

        // A status line that names the switch: the longest one of the connection part.
        f.Marco().BtnConectar->OnClick();
        // The handler runs directly, without a mouse event, and has finished by now, so the text
        // is compared without waiting.
        QCOMPARE(estado->text(), QStringLiteral("Desconectado"));
        QCOMPARE(f.Marco().BtnConectar->Caption(), QStringLiteral("Conectar"));
        QCOMPARE(TextosRecortados(&f, {QStringLiteral("LabelEstado")}), QStringList());
    }
};

QTEST_MAIN(TstCanHalvexEs)
#include "tst_canhalvex_es.moc"
