// A card window over a real link: a fake QIVO server on 127.0.0.1 sends an output, the open
// window shows it on the next refresh, and a click on a panel button reaches the server.
#include "uEmuTarjeta.h"
#include "uQivoNet.h"
#include "uQivoUI.h"
#include "uSesionEmu.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QUdpSocket>
#include <QtTest>

namespace {

// The peer in this test: it records each datagram it receives as text in Recibidos, in order of
// arrival. The lambda runs only while an event loop turns, so Recibidos grows during the waits of
// the test.
struct TServidorFalso {
    QUdpSocket Socket;
    QStringList Recibidos;
    TServidorFalso() {
        // Port 0 lets the system pick a free port; the test reads it back with localPort() to
        // build the address for Conecta.
        Socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&Socket, &QUdpSocket::readyRead, [this] {
            QivoNet::LeeDatagramas(&Socket, [this](const QByteArray& d, const QString&, quint16) {
                Recibidos << QString::fromLatin1(d);
            });
        });
    }
    void Envia(const QString& texto, quint16 puerto) {
        QivoNet::EnviaTexto(&Socket, texto, QStringLiteral("127.0.0.1"), puerto);
    }
    // Searches all that has been received so far, so an earlier copy of Mensaje also counts. False
    // after 5 seconds without it.
    bool Espera(const QString& Mensaje) {
        return QTest::qWaitFor([&] { return Recibidos.contains(Mensaje); }, 5000);
    }
};

} // namespace

class TstTarjetaUdp : public QObject {
    Q_OBJECT
private slots:
    void salidaYPanelPorLoopback();
};

void TstTarjetaUdp::salidaYPanelPorLoopback() {
    RegistraFuentes();
    SustituyeFuentes();
    const QString carpeta = CarpetaPanelesUsuario();
    QDir().mkpath(carpeta);
    {
        // The inner block closes the file, and so flushes it, before the window looks for panels.
        QFile f(carpeta + QStringLiteral("prueba.panel"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "<panel name=\"Test\" card=\"X\" width=\"200\" height=\"100\">\r\n"
            "  <lamp x=\"20\" y=\"20\" w=\"24\" h=\"24\" output=\"20\" color=\"green\" style=\"round\"/>\r\n"
            "  <button x=\"100\" y=\"20\" w=\"60\" h=\"40\" input=\"9\" style=\"airbus\" label=\"GO\"/>\r\n"
            "</panel>\r\n");
    }

    TSesionEmu s;
    auto propia = std::make_unique<TTarjetaEmu>(5, 12, 1, -1);
    // Taken before the move below, which leaves propia empty.
    TTarjetaEmu* t = propia.get();
    t->Panel = QStringLiteral("-");
    QVERIFY(s.AdoptaTarjeta(std::move(propia)));
    QVERIFY(s.AbreSocket());
    auto servicios = std::make_shared<TServiciosVentanas>();
    servicios->Mapa = FuenteMapaSesion(&s);
    // Carries a change made in the window to the session, which sends it. It holds s by reference,
    // so the windows are closed before s goes away.
    servicios->AlCambiar = [&s](TTarjetaEmu* c, TClaseES k, qint32 n, qint32 v) {
        s.EnviaCambio(c, k, n, v);
    };

    TServidorFalso servidor;
    s.Conecta(QStringLiteral("127.0.0.1:%1").arg(servidor.Socket.localPort()));
    const quint16 emu = s.PuertoLocal();
    servidor.Envia(QStringLiteral("LINKDEVICE 12"), emu);
    QVERIFY(QTest::qWaitFor([&] { return t->Enlazada; }, 5000));

    MuestraVentanaTarjeta(t, nullptr, servicios);
    TFormTarjeta* f = VentanaDeTarjeta(t);
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    RefrescaVentanasTarjeta();
    QTRY_VERIFY(f->Zonas.size() > 0);
    const TZona* z = nullptr;
    for (const TZona& c : f->Zonas)
        if (c.Clase == ceSalida && c.N == 20) z = &c;
    QVERIFY(z);
    // Copied out as a point, because z points into Zonas and should not be relied on after a later
    // refresh.
    const QPoint centro(z->R.left() + 15, z->R.top() + 9);
    // Never received since the link: only the outline, the inside is the canvas.
    QCOMPARE(f->Lienzo->grab().toImage().pixelColor(centro), QColor(0x0B, 0x11, 0x18));

    servidor.Envia(QStringLiteral("SD:12:20,1;"), emu);
    QVERIFY(QTest::qWaitFor([&] { return t->Salidas[20] == 1; }, 5000));
    QVERIFY(t->Sucia);
    // Read before the refresh, so that a higher count proves a new paint and the pixel below is
    // not from the old one.
    const int antes = f->Pintados;
    RefrescaVentanasTarjeta();
    QTRY_VERIFY(f->Pintados > antes);
    QCOMPARE(f->Lienzo->grab().toImage().pixelColor(centro), QColor(0x70, 0xD0, 0x50));

    // The panel: its lamp on output 20 is lit, and its button sends input 9.
    const int i = f->ComboPanel->findText(QStringLiteral("Panel: Test   (prueba.panel)"));
    // findText gives -1 when the panel was not found, and entry 0 is not a panel file, so both
    // fail here.
    QVERIFY(i > 0);
    f->ComboPanel->setCurrentIndex(i);
    QVERIFY(f->Vista->isVisible());
    QTRY_VERIFY(f->Vista->width() > 0);
    const QImage img = f->Vista->grab().toImage();
    // Lamp centre in panel units: 20 + 24 / 2 = 32 on both axes, then scaled by Esc and shifted by
    // the panel's origin in the view. The button below gives 100 + 60 / 2 = 130 and 20 + 40 / 2 =
    // 40.
    const QPointF lampara = QPointF(f->Vista->Ox(), f->Vista->Oy()) + QPointF(32, 32) * f->Vista->Esc();
    const QColor luz = img.pixelColor(lampara.toPoint());
    QVERIFY2(luz.green() > 150 && luz.red() < 150, qPrintable(luz.name()));
    const QPoint boton =
        (QPointF(f->Vista->Ox(), f->Vista->Oy()) + QPointF(130, 40) * f->Vista->Esc()).toPoint();
    // Emptied so that Espera can only match what the click sends.
    servidor.Recibidos.clear();
    QTest::mousePress(f->Vista, Qt::LeftButton, {}, boton);
    QVERIFY(servidor.Espera(QStringLiteral("ED:12:9,1;")));
    QTest::mouseRelease(f->Vista, Qt::LeftButton, {}, boton);
    QVERIFY(servidor.Espera(QStringLiteral("ED:12:9,0;")));

    CierraVentanasTarjeta();
    s.Desconecta();
    s.CierraSocket();
}

QTEST_MAIN(TstTarjetaUdp)
#include "tst_tarjeta_udp.moc"
