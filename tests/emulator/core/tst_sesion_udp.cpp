// The session over real loopback UDP against a fake QIVO server living in the test.
#include "uQivoNet.h"
#include "uSesionEmu.h"

#include <QHostAddress>
#include <QTest>
#include <QUdpSocket>

namespace {

// A peer on 127.0.0.1 that keeps whatever reaches it.
struct TPar {
    QUdpSocket Socket;
    QStringList Recibidos;
    // The source port of the last datagram received, and so 0 until one has come.
    quint16 PuertoEmulador = 0;

    TPar() {
        // Port 0 lets the system choose a free one, so test runs do not collide; Puerto tells
        // which it was.
        Socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&Socket, &QUdpSocket::readyRead, [this] {
            QivoNet::LeeDatagramas(&Socket, [this](const QByteArray& d, const QString&, quint16 p) {
                Recibidos << QString::fromLatin1(d);
                PuertoEmulador = p;
            });
        });
    }
    quint16 Puerto() const { return Socket.localPort(); }
    void Envia(const QString& texto, quint16 puerto) {
        QivoNet::EnviaTexto(&Socket, texto, QStringLiteral("127.0.0.1"), puerto);
    }
    // Waits (bounded) until n messages have come, and hands them over.
    QStringList Espera(int n) {
        // Datagrams are read while this wait runs the event loop. A timeout is not reported here:
        // the caller notices it from the missing messages. Everything received is handed over,
        // even if more than n came.
        static_cast<void>(QTest::qWaitFor([&] { return Recibidos.size() >= n; }, 5000));
        const QStringList r = Recibidos;
        Recibidos.clear();
        return r;
    }
};

} // namespace

class TstSesionUdp : public QObject {
    Q_OBJECT
private slots:
    void enlaceCompletoPorLoopback();
};

void TstSesionUdp::enlaceCompletoPorLoopback() {
    TSesionEmu s;
    QStringList log;
    s.AlLog = [&log](const QString& t) { log << t; };
    auto propia = std::make_unique<TTarjetaEmu>(5, 12, 1, -1);
    TTarjetaEmu* t = propia.get();
    t->Entradas[9] = 1;
    QVERIFY(s.AdoptaTarjeta(std::move(propia)));
    // No sender is injected in this test, so the session uses its own UDP socket, which has to be
    // open before connecting.
    QVERIFY(s.AbreSocket());
    QVERIFY(s.PuertoLocal() != 0);

    TPar servidor;
    TPar intruso;
    s.Conecta(QStringLiteral("127.0.0.1:%1").arg(servidor.Puerto()));
    QVERIFY(s.Conectado());
    QStringList m = servidor.Espera(2);
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[0], QStringLiteral("VIRTUALQIVO #%1.1").arg(s.Sesion()));
    QCOMPARE(m[1], QStringLiteral("MAPINFO"));
    // Replies go to the port the datagrams came from, as a real server would learn it.
    const quint16 emu = servidor.PuertoEmulador;
    QCOMPARE(emu, s.PuertoLocal());

    // MAPINFO is not answered, so LISTDEVICES follows it: once its reply is here, the name has
    // been read as well.
    servidor.Envia(QStringLiteral("MAPINFO:x;00000000;x;x;x;name=Fake"), emu);
    servidor.Envia(QStringLiteral("LISTDEVICES"), emu);
    m = servidor.Espera(1);
    QCOMPARE(m, QStringList{"DEVICES:IDX = * - VORDA - Device = 12"});
    QCOMPARE(s.NombreQivo(), QStringLiteral("Fake"));
    QVERIFY(!s.SinRespuesta());

    servidor.Envia(QStringLiteral("LINKDEVICE 12"), emu);
    m = servidor.Espera(2);
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[0], QStringLiteral("DEVICE_INFO:12:5:34:16:20:0:0:0:0:22:0:0:1:"));
    QVERIFY(m[1].startsWith(QStringLiteral("ED:12:0,0;1,0;")));
    QVERIFY(m[1].contains(QStringLiteral(";9,1;")));
    QVERIFY(t->Enlazada);

    servidor.Envia(QStringLiteral("SD:12:20,1;DDP:12:0,5;"), emu);
    servidor.Envia(QStringLiteral("DDP:12:0,5;"), emu);
    // These commands get no reply, so the wait watches the card itself.
    QVERIFY(QTest::qWaitFor([&] { return t->Digitos[0] == 5; }, 5000));
    QCOMPARE(t->Salidas[20], 1);

    // Another port on the same machine is not the linked server.
    intruso.Envia(QStringLiteral("SD:12:21,1;"), emu);
    intruso.Envia(QStringLiteral("PING:intruso"), emu);
    intruso.Envia(QStringLiteral("STOPDEVICE 12"), emu);
    servidor.Envia(QStringLiteral("PING:9"), emu);
    m = servidor.Espera(1);
    QCOMPARE(m, QStringList{"PONG:9:"});
    QVERIFY(!intruso.Socket.waitForReadyRead(200));
    QVERIFY(intruso.Recibidos.isEmpty());
    QCOMPARE(t->Salidas[21], -1);
    QVERIFY(t->Enlazada);

    // An input change reaches the server.
    t->Entradas[3] = 1;
    s.EnviaCambio(t, ceEntrada, 3, 1);
    QCOMPARE(servidor.Espera(1), QStringList{"ED:12:3,1;"});

    s.Desconecta();
    QCOMPARE(servidor.Espera(1), QStringList{"STOPDEVICE 12:"});
    // Send errors are logged with "*** " in front, so this shows that every send worked.
    QVERIFY(!log.filter(QStringLiteral("*** ")).size());
    s.CierraSocket();
    QCOMPARE(s.PuertoLocal(), quint16(0));
}

QTEST_GUILESS_MAIN(TstSesionUdp)
#include "tst_sesion_udp.moc"
