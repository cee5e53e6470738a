// The shared connection frame in a bare window for servo modules (type 30), as
// the servo tool will use it.
#include "PasarelaFalsa.h"
#include "uCanMarco.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {
// Con and M are made with &Form and are not deleted here. The destructor closes the connection
// first, while the window and the fake gateway still exist. Device 3 has type 22 and the
// connection asks for type 30, so device 7 alone should reach the list.
struct Banco {
    TPasarelaFalsa Pasarela;
    QWidget Form;
    TCanConexion* Con;
    TCanMarco* M;
    int Selecciones = 0;

    explicit Banco(const TCanConfig& config) {
        Pasarela.Modulos = {TModuloFalso{3, 22, 0, {}, {}}, TModuloFalso{7, 30, 0, {}, {}}};
        Form.setFixedSize(984, 488);
        Con = new TCanConexion(30, QStringLiteral("Trelmont"), &Form);
        Con->DireccionLocal = QHostAddress::LocalHost;
        M = new TCanMarco(&Form, Con, {"CANBUS TRELMONT", "Limits", "Trelmont modules", 170});
        M->CargaConfig(config);
        QObject::connect(Con, &TCanConexion::Seleccionado, [this] { ++Selecciones; });
    }
    ~Banco() { Con->Cierra(); }
};
} // namespace

class TstCanMarco : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstalaAspecto(*qApp); }

    void disposicion() {
        Banco b(TCanConfig{});
        const auto geo = [&](const char* nombre) { return b.Form.findChild<QWidget*>(nombre)->geometry(); };
        // The panels stand 8 pixels apart: 8 + 150 + 8 = 166, 166 + 120 + 8 = 294, 294 + 92 + 8 =
        // 394. The button bar ends at the bottom edge, 448 + 40 = 488.
        QCOMPARE(geo("PanelCabecera"), QRect(0, 0, 984, 44));
        QCOMPARE(geo("PanelControlador"), QRect(8, 52, 150, 92));
        QCOMPARE(geo("PanelServidor"), QRect(166, 52, 120, 92));
        QCOMPARE(geo("PanelRed"), QRect(294, 52, 92, 92));
        QCOMPARE(geo("PanelModulo"), QRect(394, 52, 170, 92));
        QCOMPARE(geo("PanelBotones"), QRect(0, 448, 984, 40));
        // The right edge of PanelModulo, 394 + 170, where 170 is the width given to the frame in
        // Banco.
        QCOMPARE(b.M->FinModulos(), 564);
        QCOMPARE(b.M->ListDevices->font().family(), QStringLiteral("B612 Mono"));
        QCOMPARE(b.M->EditRed->text(), QStringLiteral("0"));
        QCOMPARE(b.Con->Can()->Timeout, 5);
    }

    // The first showing connects from the settings; later showings do not.
    void conectaAlMostrarseYListaSuTipo() {
        Banco b(TCanConfig{});
        // Loads a second configuration over the one from the constructor, because the gateway's
        // port is known only once Banco exists.
        b.M->CargaConfig(TCanConfig{"127.0.0.1", QString::number(b.Pasarela.Puerto()),
                                    QString::number(PuertoLibre()), "0", 9});
        QCOMPARE(b.M->EditHost->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(b.Con->Can()->Timeout, 9);
        b.Form.show();
        QCOMPARE(b.M->LabelEstado->text(), QStringLiteral("Searching Trelmont modules on net 0..."));
        QTRY_COMPARE_WITH_TIMEOUT(b.M->ListDevices->count(), 1, 2000);
        // The list shows 5000 plus the device number, so device 7 reads 5007.
        QCOMPARE(b.M->ListDevices->item(0)->text(), QStringLiteral("5007"));
        QCOMPARE(b.M->LabelEstado->text(), QStringLiteral("1 Trelmont module(s) found"));
        QCOMPARE(b.Selecciones, 1);
        b.Form.hide();
        b.Form.show();
        // Gives a second broadcast time to arrive; without the wait the count below would still be
        // 1 even if the second showing had searched again.
        QTest::qWait(50);
        QCOMPARE(b.Pasarela.Broadcasts, 1);
    }

    void estadoLargoSeCortaConPuntos() {
        Banco b(TCanConfig{});
        b.Form.show();
        const QString largo = QStringLiteral("W").repeated(300);
        b.M->Estado(largo, true);
        // The label keeps the whole text; the shortening happens in the painting, which is why the
        // check below looks at pixels.
        QCOMPARE(b.M->LabelEstado->text(), largo);
        QCOMPARE(b.M->LabelEstado->palette().color(QPalette::WindowText), ColorEstado(4));
        // The text ends before the "Exit" button instead of running under it.
        const QImage img = b.M->PanelBotones->grab().toImage();
        // Scans the pixel column 4 to the left of the button from top to bottom for the colour of
        // the status text.
        const int xSalir = b.M->BtnSalir->x();
        bool tintaBajoSalir = false;
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(xSalir - 4, y) == ColorEstado(4)) tintaBajoSalir = true;
        QVERIFY(!tintaBajoSalir);
        b.M->Estado(QStringLiteral("ok"), false);
        QCOMPARE(b.M->LabelEstado->palette().color(QPalette::WindowText), clQivoTextoSec);
    }
};

QTEST_MAIN(TstCanMarco)
#include "tst_canmarco.moc"
