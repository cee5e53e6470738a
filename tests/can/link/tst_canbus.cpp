/*
 * Checks the CAN frame layout and the bus's table of nodes by feeding hand-built datagrams to
 * Recibe and comparing node counts, node fields and reported events. A Banco wires the bus's
 * callbacks to lists, so a test can check both what was reported and in which order. Time passes
 * by calling Tick directly, so ageing needs neither a timer nor an event loop. The last test goes
 * through real loopback sockets to see which frames leave and which are held back.
 */
#include "uCanNodos.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

namespace {
// Packs device and type into one identifier with the type in the low byte: device 0x0102 and type
// 22 (0x16) give 0x010216. The length is fixed at 8 data bytes.
QByteArray Datagrama(quint8 control, quint16 ndevice, quint8 tipo, const TCanDatos& D) {
    return CanFrame(control, quint32(ndevice) * 256 + tipo, 8, D);
}

// A bus with every event written down.
struct Banco {
    QStringList Eventos;
    QList<TCanDatos> Datos;
    TCanBus Bus{nullptr}; // last: its destructor still reports the nodes it frees
    Banco() {
        Bus.OnNuevo = [this](TCanNodo* n) {
            Eventos << QStringLiteral("nuevo %1/%2").arg(n->NDevice).arg(n->Tipo);
        };
        Bus.OnPerdido = [this](TCanNodo* n) {
            Eventos << QStringLiteral("perdido %1/%2").arg(n->NDevice).arg(n->Tipo);
        };
        Bus.OnDatos = [this](TCanNodo* n, const TCanDatos& D) {
            Eventos << QStringLiteral("datos %1/%2").arg(n->NDevice).arg(n->Tipo);
            Datos << D;
        };
    }
    // D0 carries the kind of announcement and D1 the net code; the frame goes through Recibe, so
    // it meets the same checks as a received one.
    void Anuncio(quint16 ndevice, quint8 tipo, quint8 d0 = 0, quint8 red = 0) {
        Bus.Recibe(Datagrama(CanDirAnuncio, ndevice, tipo, {d0, red, 0, 0, 0, 0, 0, 0}));
    }
};
} // namespace

class TstCanBus : public QObject {
    Q_OBJECT
private slots:
    void frameDelBroadcast() {
        // The pieces add up to 36 bytes: 4 of header, 17 blanks, 3 with the length 2 first, 4 of
        // identifier and 8 of data.
        QByteArray esperado = QByteArray::fromHex("00240080") + QByteArray(17, ' ') +
                              QByteArray::fromHex("022020") + QByteArray::fromHex("80000000") +
                              QByteArray(8, '\0');
        QCOMPARE(CanFrame(0, 0, 2, TCanDatos{}), esperado);
    }

    void frameAUnModulo() {
        const QByteArray f = CanFrame(CanDirOrden, 0x1234 * 256 + 22, 8, {1, 2, 3, 4, 5, 6, 7, 8});
        QCOMPARE(f.size(), 36);
        // Bytes 24 to 27 hold the identifier: device 0x1234, type 22 as 0x16, and a first byte
        // 0x82 where control 0 gave 0x80 above.
        QCOMPARE(f.mid(24, 4), QByteArray::fromHex("82123416"));
        QCOMPARE(quint8(f[21]), quint8(8));
        QCOMPARE(f.mid(28), QByteArray::fromHex("0102030405060708"));
    }

    void recibe_data() {
        QTest::addColumn<QByteArray>("datagrama");
        QTest::addColumn<int>("nodos");
        const QByteArray anuncio = Datagrama(CanDirAnuncio, 0x0102, 22, {0, 5, 0, 0, 0, 0, 0, 0});
        QTest::newRow("36 bytes") << anuncio << 1;
        QTest::newRow("35 bytes ignored") << anuncio.left(35) << 0;
        QTest::newRow("40 bytes read from the first 36") << anuncio + QByteArray::fromHex("ffffffff") << 1;
        QByteArray otroTipo = anuncio;
        // Byte 3 is 0x80 in the frames CanFrame builds; with another value there the datagram must
        // be dropped although its length is right.
        otroTipo[3] = char(0x81);
        QTest::newRow("other message type") << otroTipo << 0;
        QTest::newRow("D0 = 1 announces too")
            << Datagrama(CanDirAnuncio, 0x0102, 22, {1, 5, 0, 0, 0, 0, 0, 0}) << 1;
        QTest::newRow("D0 = 2 from unknown module")
            << Datagrama(CanDirAnuncio, 0x0102, 22, {2, 5, 0, 0, 0, 0, 0, 0}) << 0;
        QTest::newRow("data from unknown module") << Datagrama(CanDirDatos, 0x0102, 22, {}) << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void recibe() {
        QFETCH(QByteArray, datagrama);
        QFETCH(int, nodos);
        Banco b;
        b.Bus.Recibe(datagrama);
        QCOMPARE(b.Bus.Count(), nodos);
        if (nodos) {
            TCanNodo* n = b.Bus.GetNodo(0);
            QCOMPARE(n->NDevice, quint16(0x0102));
            QCOMPARE(n->Tipo, quint8(22));
            QCOMPARE(n->Red, quint8(5));
            QVERIFY(n->Datos == nullptr);
            QCOMPARE(b.Eventos, QStringList{QStringLiteral("nuevo 258/22")});
        } else {
            QVERIFY(b.Eventos.isEmpty());
        }
    }

    void anuncioConocidoRefresca() {
        Banco b;
        b.Anuncio(3, 22);
        b.Bus.Tick();
        b.Bus.Tick();
        b.Anuncio(3, 22, 2);
        QCOMPARE(b.Bus.Count(), 1);
        // UltimoPing holds the tick count at the last sign of life, not an age: two ticks came
        // before the second announcement, so it is 2.
        QCOMPARE(b.Bus.GetNodo(0)->UltimoPing, 2);
        QCOMPARE(b.Eventos.size(), 1);
    }

    void identidadEsDispositivoYTipo() {
        Banco b;
        b.Anuncio(3, 22);
        b.Anuncio(3, 30);
        b.Anuncio(3, 22);
        QCOMPARE(b.Bus.Count(), 2);
        b.Bus.Recibe(Datagrama(CanDirDatos, 3, 30, {9, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(b.Eventos.last(), QStringLiteral("datos 3/30"));
    }

    void filtroDeRedSoloEnAnuncios() {
        Banco b;
        b.Anuncio(1, 22, 0, 8);
        // Set after node 1 was found on net 8: the filter must turn away node 2 with code 8 yet
        // leave node 1 in the table.
        b.Bus.Red = 7;
        b.Anuncio(2, 22, 0, 8);
        QCOMPARE(b.Bus.Count(), 1);
        b.Anuncio(3, 22, 0, 7);
        QCOMPARE(b.Bus.Count(), 2);
        // Data of the module found with code 8 still arrives; direction 3 counts as data.
        b.Bus.Recibe(Datagrama(CanDirDatos, 1, 22, {1, 2, 3, 4, 5, 6, 7, 0x63}));
        b.Bus.Recibe(Datagrama(3, 1, 22, {}));
        QCOMPARE(b.Datos.size(), 2);
        QCOMPARE(b.Datos[0], (TCanDatos{1, 2, 3, 4, 5, 6, 7, 0x63}));
    }

    void silencioso_seSueltaAlSextoTick() {
        Banco b;
        b.Anuncio(1, 22);
        b.Anuncio(2, 22);
        for (int i = 1; i <= 5; ++i) {
            b.Bus.Tick();
            // Node 2 is heard after each tick and stays young, while node 1 was last heard at tick
            // 0: five silent ticks are still allowed, the sixth drops it.
            b.Anuncio(2, 22);
            QCOMPARE(b.Bus.Count(), 2);
        }
        b.Bus.Tick();
        QCOMPARE(b.Bus.Count(), 1);
        QCOMPARE(b.Bus.GetNodo(0)->NDevice, quint16(2));
        QCOMPARE(b.Eventos.count(QStringLiteral("perdido 1/22")), 1);
        b.Bus.Tick();
        QCOMPARE(b.Eventos.count(QStringLiteral("perdido 1/22")), 1);
    }

    void enviarCuentaComoNoticia() {
        Banco b;
        b.Anuncio(1, 22);
        for (int i = 0; i < 5; ++i)
            b.Bus.Tick();
        b.Bus.Envia(b.Bus.GetNodo(0), {}, 8); // no socket: nothing leaves, but the module stays
        QCOMPARE(b.Bus.GetNodo(0)->UltimoPing, 5);
        // The count runs on from 5 to 10, so the silence since Envia is five ticks and still
        // within the limit; without that send the node would have gone at tick 6.
        for (int i = 0; i < 5; ++i)
            b.Bus.Tick();
        QCOMPARE(b.Bus.Count(), 1);
        b.Bus.Envia(nullptr, {}, 8);
    }

    void sinTimeoutNoSeSuelta() {
        Banco b;
        b.Bus.Timeout = 0;
        b.Anuncio(1, 22);
        for (int i = 0; i < 50; ++i)
            b.Bus.Tick();
        QCOMPARE(b.Bus.Count(), 1);
    }

    void limpiaDelUltimoAlPrimero() {
        Banco b;
        b.Anuncio(1, 22);
        b.Anuncio(2, 30);
        b.Anuncio(3, 22);
        b.Eventos.clear();
        b.Bus.Limpia();
        QCOMPARE(b.Bus.Count(), 0);
        QCOMPARE(b.Eventos, (QStringList{"perdido 3/22", "perdido 2/30", "perdido 1/22"}));
        QCOMPARE(b.Bus.GetNodo(0), nullptr);
    }

    void manejadorQueLimpiaDuranteElTick() {
        Banco b;
        b.Anuncio(1, 22);
        b.Anuncio(2, 22);
        b.Anuncio(3, 22);
        b.Bus.OnPerdido = [&b](TCanNodo*) { b.Bus.OnPerdido = nullptr, b.Bus.Limpia(); };
        // All three nodes were last heard at tick 0 and are overdue together at the sixth tick, so
        // the first loss calls Limpia from inside Tick while others are due too.
        for (int i = 0; i < 6; ++i)
            b.Bus.Tick();
        QCOMPARE(b.Bus.Count(), 0);
    }

    // The frames really leave from the listener's socket to Host:Puerto.
    void enviaPorLoopback() {
        QUdpSocket pasarela, servidor;
        QVERIFY(pasarela.bind(QHostAddress::LocalHost, 0));
        TCanBus bus(&servidor);
        bus.Host = QStringLiteral("127.0.0.1");
        bus.Puerto = pasarela.localPort();
        bus.Broadcast(); // listener not bound yet: nothing
        QVERIFY(servidor.bind(QHostAddress::LocalHost, 0));
        bus.Recibe(Datagrama(CanDirAnuncio, 0x1234, 22, {}));
        bus.Tick();
        bus.Broadcast();
        bus.Envia(bus.GetNodo(0), {0x61, 0, 0, 0, 0, 0, 0, 0}, 8);
        QCOMPARE(bus.GetNodo(0)->UltimoPing, 1);

        QList<QNetworkDatagram> llegados;
        // Waits at most about 2 s (200 rounds of 10 ms) without an event loop, and stops as soon
        // as both frames are in.
        for (int i = 0; i < 200 && llegados.size() < 2; ++i) {
            if (!pasarela.waitForReadyRead(10)) continue;
            while (pasarela.hasPendingDatagrams())
                llegados << pasarela.receiveDatagram();
        }
        QCOMPARE(llegados.size(), 2);
        QCOMPARE(llegados[0].data(), CanFrame(0, 0, 2, TCanDatos{}));
        QCOMPARE(llegados[0].senderPort(), int(servidor.localPort()));
        QCOMPARE(llegados[1].data().mid(24, 5), QByteArray::fromHex("8212341661"));

        // Port 0 and then an empty host must each keep Broadcast from sending; a late frame would
        // end the wait and fail the test.
        bus.Puerto = 0;
        bus.Broadcast();
        bus.Puerto = pasarela.localPort();
        bus.Host.clear();
        bus.Broadcast();
        QVERIFY(!pasarela.waitForReadyRead(100));
    }
};

QTEST_GUILESS_MAIN(TstCanBus)
#include "tst_canbus.moc"
