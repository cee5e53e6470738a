// The USB link through the fake HID controller: which devices are cards, their
// numbers, reports in both directions, plugging, and the report write with its
// time-out, pauses and pending write on an injected clock.
#include "uUsbHidFalso.h"
#include "uUsbNodos.h"

#include <QTest>

#include <climits>

namespace {
// Joins a bus for product 22 to a fake controller, a hand-set clock and lists of everything the
// bus reports. A test plugs fake devices into Ctl, the bus turns the cards among them into nodes,
// and its callbacks fill the lists; in the other direction Envia goes through the bus to the fake
// device, whose counters the tests read. Bus owns the controller, so Ctl is valid only while Bus
// lives. The lists are destroyed before Bus, so its destructor must not call back, which
// destruirNoAvisa checks.
struct Banco {
    THidFalso* Ctl = new THidFalso;
    TUsbBus Bus{22, std::unique_ptr<THidControlador>(Ctl)};
    // Moves only when a test adds to it, so pauses are checked to the millisecond without real
    // waiting. It is unsigned 32-bit and wraps to 0.
    quint32 Ahora = 5000;
    QList<TUsbNodo*> Nuevos, Perdidos;
    struct Recibido {
        TUsbNodo* Nodo;
        TUsbReporte B;
        qint32 Size;
    };
    QList<Recibido> Datos;

    Banco() {
        Bus.Reloj = [this] { return Ahora; };
        Bus.OnNuevo = [this](TUsbNodo* n) { Nuevos << n; };
        Bus.OnPerdido = [this](TUsbNodo* n) {
            // The node being reported is not yet in Perdidos, hence the 1: with two found and none
            // lost before, one must remain. On failure QCOMPARE leaves only this lambda, so the
            // node is not added.
            QCOMPARE(Bus.Count(), Nuevos.size() - Perdidos.size() - 1); // already out of the list
            Perdidos << n;
        };
        Bus.OnDatos = [this](TUsbNodo* n, const TUsbReporte& B, qint32 s) { Datos.append({n, B, s}); };
    }
    // One card plugged in and found; its fake device.
    THidFalsoDispositivo* Tarjeta(int largoSalida = 65) {
        // Started before the device is plugged in, so the card is found as a later arrival. It
        // becomes node 0, which Envia writes to.
        Bus.Inicia();
        return Ctl->Enchufa(InfoTarjeta(4, largoSalida));
    }
    bool Envia(QByteArray d = QByteArray(1, 'a')) { return Bus.Envia(Bus.GetNodo(0), d); }
};
} // namespace

class TstUsbBus : public QObject {
    Q_OBJECT
private slots:
    void soloLasTarjetasDelProducto() {
        Banco b;
        b.Ctl->Enchufa(InfoTarjeta(0, 65, 0x0001, 22)); // product 22 of another vendor
        b.Ctl->Enchufa(InfoTarjeta(1, 65, 0, 23));
        // The defaults give a device this bus accepts; the two before it differ in vendor or in
        // product alone, so each condition is tested by itself.
        b.Ctl->Enchufa(InfoTarjeta(2));
        QCOMPARE(b.Bus.Count(), 0); // nothing is used before Inicia
        b.Bus.Inicia();             // the cards present are found during the call
        QCOMPARE(b.Bus.Count(), 1);
        QCOMPARE(b.Nuevos.size(), 1);
        QCOMPARE(b.Bus.GetNodo(0)->Device, 2);
        // Devices put aside are handed back and never listened to.
        QVERIFY(!b.Ctl->Prestado(b.Ctl->Busca("/dev/hidraw0")));
        QVERIFY(!b.Ctl->Prestado(b.Ctl->Busca("/dev/hidraw1")));
        QVERIFY(!b.Ctl->Busca("/dev/hidraw0")->Leyendo);
        QVERIFY(b.Ctl->Busca("/dev/hidraw2")->Leyendo);

        // A later card arrives by itself, after the first in discovery order.
        b.Ctl->Enchufa(InfoTarjeta(7));
        QCOMPARE(b.Bus.Count(), 2);
        QCOMPARE(b.Bus.GetNodo(1)->Device, 7);
        QCOMPARE(b.Nuevos.size(), 2);
    }

    void numeroDeTarjeta_data() {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("numero");
        // The last four characters are read as decimal: 0012 gives 12.
        QTest::newRow("driver key ending in 0012") << "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}\\0012"
                                                   << "x" << 12;
        QTest::newRow("first HID device on Windows") << "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}\\0000"
                                                     << "x" << 0;
        QTest::newRow("driver key wins over the path")
            << "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}\\0107"
            << "\\\\?\\hid#vid_0000&pid_0016#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}" << 107;
        // 00AB is not a decimal number, so the result is 0. The 3 of the path is not used instead:
        // the path counts only when the key is empty, as in the hidraw rows below.
        QTest::newRow("driver key ending in letters") << "{745a17a0}\\00AB"
                                                      << "/dev/hidraw3" << 0;
        QTest::newRow("short driver key") << "7"
                                          << "" << 7;
        QTest::newRow("hidraw path") << ""
                                     << "/dev/hidraw3" << 3;
        // All the digits at the end of the path count, not just the last one.
        QTest::newRow("two-digit hidraw path") << ""
                                               << "/dev/hidraw12" << 12;
        QTest::newRow("path without a number") << ""
                                               << "/dev/usb/hid" << 0;
    }
    void numeroDeTarjeta() {
        QFETCH(QString, clave);
        QFETCH(QString, ruta);
        QFETCH(int, numero);
        THidInfo i;
        i.ClaveDriver = clave;
        i.Ruta = ruta;
        QCOMPARE(NumeroTarjeta(i), numero);
    }

    void reporteEscrito_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("largoSalida");
        QTest::addColumn<QByteArray>("escrito");
        const QByteArray a("\x61", 1);
        // The length includes the leading report ID 0: 1 + 1 payload byte + 63 zeros = 65. The
        // explicit 2 is needed because the literal starts with a zero byte, where a plain C string
        // would end.
        QTest::newRow("one byte, 65-byte report")
            << a << 65 << QByteArray("\x00\x61", 2) + QByteArray(63, '\0');
        QTest::newRow("report length 0 writes 9")
            << a << 0 << QByteArray("\x00\x61", 2) + QByteArray(7, '\0');
        // 65 is the longest length accepted; 66, like 0, falls back to 9 bytes: ID, payload byte
        // and 7 zeros.
        QTest::newRow("report length 66 writes 9")
            << a << 66 << QByteArray("\x00\x61", 2) + QByteArray(7, '\0');
        QTest::newRow("report length 1: only the ID") << a << 1 << QByteArray(1, '\0');
        // Five bytes less the ID leave room for four of the seven.
        QTest::newRow("seven bytes cut to 5")
            << QByteArray("\x62\x01\x02\x03\x04\x05\x06") << 5 << QByteArray("\x00\x62\x01\x02\x03", 5);
        QByteArray largo(70, '\x07');
        QTest::newRow("payload beyond 64 bytes dropped")
            << largo << 65 << QByteArray(1, '\0') + largo.left(64);
        QTest::newRow("empty payload") << QByteArray() << 9 << QByteArray(9, '\0');
    }
    void reporteEscrito() {
        QFETCH(QByteArray, payload);
        QFETCH(int, largoSalida);
        QFETCH(QByteArray, escrito);
        Banco b;
        THidFalsoDispositivo* dev = b.Tarjeta(largoSalida);
        QVERIFY(b.Envia(payload));
        QCOMPARE(dev->Escritos, QList<QByteArray>{escrito});
    }

    void reportesDeEntrada() {
        Banco b;
        THidFalsoDispositivo* dev = b.Tarjeta();
        THidFalsoDispositivo* otro = b.Ctl->Enchufa(InfoTarjeta(9, 65, 5, 22));
        // 70 bytes are cut to 64. Size does not count the ID, which is in B[0], so the data fills
        // B[1] to B[64].
        dev->Envia(3, QByteArray(70, '\x5a'));
        QCOMPARE(b.Datos.size(), 1);
        QCOMPARE(b.Datos[0].Nodo, b.Bus.GetNodo(0));
        QCOMPARE(b.Datos[0].Size, 64);
        QCOMPARE(b.Datos[0].B[0], quint8(3));
        QCOMPARE(b.Datos[0].B[64], quint8(0x5a));

        dev->Envia(0, QByteArray("\x01\x02", 2));
        QCOMPARE(b.Datos[1].Size, 2);
        QCOMPARE(b.Datos[1].B[2], quint8(2));
        // The report before left 0x5a at this position, so this also shows that nothing of it
        // carries over.
        QCOMPARE(b.Datos[1].B[3], quint8(0)); // the rest of B is zero

        otro->Envia(0, QByteArray(8, '\x01')); // not a card: nobody listens
        // With no callback set, a report from a real card must be dropped quietly; the count stays
        // at 2.
        b.Bus.OnDatos = nullptr;
        dev->Envia(0, QByteArray(8, '\x01'));
        QCOMPARE(b.Datos.size(), 2);
    }

    void desenchufe() {
        Banco b;
        b.Bus.Inicia();
        b.Ctl->Enchufa(InfoTarjeta(1));
        b.Ctl->Enchufa(InfoTarjeta(2));
        b.Ctl->Enchufa(InfoTarjeta(3, 65, 1, 22));
        // Taken before the unplugging, and afterwards only compared as a pointer, never followed:
        // the node may be gone by then.
        TUsbNodo* segundo = b.Bus.GetNodo(1);
        b.Ctl->Desenchufa("/dev/hidraw3"); // not a card: no event
        QVERIFY(b.Perdidos.isEmpty());
        b.Ctl->Desenchufa("/dev/hidraw2");
        QCOMPARE(b.Perdidos, QList<TUsbNodo*>{segundo});
        QCOMPARE(b.Bus.Count(), 1);
        QCOMPARE(b.Bus.GetNodo(0)->Device, 1);
        QCOMPARE(b.Ctl->Count(), 1);
        QVERIFY(!b.Bus.Envia(nullptr, "a"));

        // Plugged in again: a new node.
        b.Ctl->Enchufa(InfoTarjeta(2));
        QCOMPARE(b.Bus.Count(), 2);
        // Nuevos counts arrivals, not cards present: two at first and one for the return.
        QCOMPARE(b.Nuevos.size(), 3);
    }

    // Positions outside the lists give nothing, never a stray element.
    void fueraDeLaLista() {
        Banco b;
        b.Tarjeta();
        // With one card, 1 is the first position past the end; the extreme values catch index
        // arithmetic that would overflow.
        for (int i : {-1, 1, 1000, INT_MIN, INT_MAX}) {
            QVERIFY(!b.Bus.GetNodo(i));
            QVERIFY(!b.Ctl->Dispositivo(i));
        }
        QVERIFY(b.Bus.GetNodo(0));
        QVERIFY(b.Ctl->Dispositivo(0));
    }

    // Unplugged and plugged in again faster than the list is looked at: the
    // same path, but the old handle is dead, so the card is a new one.
    void reenchufeRapido() {
        Banco b;
        THidFalsoDispositivo* dev = b.Tarjeta();
        TUsbNodo* antes = b.Bus.GetNodo(0);
        // A look at an unchanged list must report nothing; only the dead handle set below makes a
        // difference.
        b.Ctl->Enumera();
        QVERIFY(b.Perdidos.isEmpty());
        dev->Muerto = true;
        // A single pass both drops the old node and finds the new one, so the count is back at 1.
        b.Ctl->Enumera();
        QCOMPARE(b.Perdidos, QList<TUsbNodo*>{antes});
        QCOMPARE(b.Nuevos.size(), 2);
        QCOMPARE(b.Bus.Count(), 1);
        QVERIFY(b.Ctl->Busca("/dev/hidraw4")->Leyendo);
    }

    void destruirNoAvisa() {
        // Declared outside the block, so it outlives the bus and can still be counted into while
        // the bus is destroyed with two cards present.
        int perdidos = 0;
        {
            auto* ctl = new THidFalso;
            TUsbBus bus(22, std::unique_ptr<THidControlador>(ctl));
            bus.OnPerdido = [&](TUsbNodo*) { ++perdidos; };
            bus.Inicia();
            ctl->Enchufa(InfoTarjeta(1));
            ctl->Enchufa(InfoTarjeta(2));
        }
        QCOMPARE(perdidos, 0);
    }

    void pausasTrasTiemposAgotados() {
        Banco b;
        THidFalsoDispositivo* dev = b.Tarjeta();
        dev->Modo = TModoFalso::Cuelga;
        QVERIFY(!b.Envia());
        // The single timed-out write makes two waits, 250 and then 50, and one cancellation.
        QCOMPARE(dev->Esperas, (QList<int>{250, 50}));
        QCOMPARE(dev->Cancelaciones, 1);
        QCOMPARE(dev->Escritura.Fallos, 1);
        QCOMPARE(dev->Escritura.Perdidas, 1);
        QVERIFY(!dev->Escritura.Pendiente); // the cancellation ended it

        // Within the second that follows: dropped without touching the device.
        b.Ahora += 999;
        QVERIFY(!b.Envia());
        QCOMPARE(dev->Iniciadas, 1);
        QCOMPARE(dev->Escritura.Perdidas, 2);

        // Two more time-outs: 2 s, then 3 s.
        b.Ahora += 1;
        QVERIFY(!b.Envia());
        b.Ahora += 2000;
        QVERIFY(!b.Envia());
        QCOMPARE(dev->Escritura.Fallos, 3);
        QCOMPARE(dev->Iniciadas, 3);
        b.Ahora += 2999;
        QVERIFY(!b.Envia());
        QCOMPARE(dev->Iniciadas, 3);
        b.Ahora += 1;
        dev->Modo = TModoFalso::Acepta;
        QVERIFY(b.Envia()); // the first success ends the pauses
        QCOMPARE(dev->Escritura.Fallos, 0);
        QVERIFY(b.Envia());
        // Three time-outs and the two sends dropped during pauses; the successful writes add
        // nothing.
        QCOMPARE(dev->Escritura.Perdidas, 5);
    }

    void pausaNoPasaDeCincoSegundos() {
        Banco b;
        THidFalsoDispositivo* dev = b.Tarjeta();
        dev->Modo = TModoFalso::Cuelga;
        // Sends go out every 5000 from 5000 to 35000. Were the pause to grow to 6 s, the next send
        // would be dropped and Fallos would not reach 7.
        for (int i = 0; i < 7; ++i) {
            QVERIFY(!b.Envia());
            b.Ahora += 5000;
        }
        QCOMPARE(dev->Escritura.Fallos, 7);
        // The seventh time-out came at 35000 and the clock now reads 40000, so the pause was 5000
        // and not 7000.
        QCOMPARE(dev->Escritura.FinPausa, b.Ahora);
    }

    void pausaSobreElGiroDelReloj() {
        Banco b;
        THidFalsoDispositivo* dev = b.Tarjeta();
        dev->Modo = TModoFalso::Cuelga;
        // 512 ms before the clock wraps, so a pause of 1000 ends at 488. The dropped send below
        // comes at 487, the accepted one at 488.
        b.Ahora = 0xFFFFFE00u;
        QVERIFY(!b.Envia());
        QCOMPARE(dev->Escritura.FinPausa, 0xFFFFFE00u + 1000u); // past the wrap
        b.Ahora += 999;
        QVERIFY(!b.Envia());
        QCOMPARE(dev->Iniciadas, 1);
        b.Ahora += 1;
        dev->Modo = TModoFalso::Acepta;
        QVERIFY(b.Envia());
    }

    void escrituraPendiente() {
        Banco b;
        THidFalsoDispositivo* dev = b.Tarjeta();
        // Here the write outlives its cancellation, unlike with Cuelga, so Pendiente stays set and
        // no other write may start on the device.
        dev->Modo = TModoFalso::CuelgaSiempre;
        QVERIFY(!b.Envia());
        QVERIFY(dev->Escritura.Pendiente);
        // After the pause the write still runs: dropped, and 1 s more of pause.
        b.Ahora += 1000;
        QVERIFY(!b.Envia());
        QCOMPARE(dev->Iniciadas, 1);
        QCOMPARE(dev->Escritura.Perdidas, 2);
        // The pause had ended at 6000; the write still pending moves its end to 7000.
        QCOMPARE(dev->Escritura.FinPausa, b.Ahora + 1000);
        b.Ahora += 1000;
        dev->Completa();
        dev->Modo = TModoFalso::Acepta;
        QVERIFY(b.Envia());
        QVERIFY(!dev->Escritura.Pendiente);
        // The send started a write of its own; the old one's late completion only cleared the way
        // for it.
        QCOMPARE(dev->Iniciadas, 2);
    }

    void otrosResultados_data() {
        // The mode goes through the table as an int and is cast back, so the enum needs no
        // metatype.
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("ok");
        QTest::newRow("completes while waited for") << int(TModoFalso::Lenta) << true;
        QTest::newRow("write error") << int(TModoFalso::Rechaza) << false;
        QTest::newRow("can not start") << int(TModoFalso::NoArranca) << false;
        QTest::newRow("no waited writes: written directly") << int(TModoFalso::SinSolapado) << true;
    }
    void otrosResultados() {
        QFETCH(int, modo);
        QFETCH(bool, ok);
        Banco b;
        THidFalsoDispositivo* dev = b.Tarjeta();
        dev->Modo = TModoFalso(modo);
        QCOMPARE(b.Envia(), ok);
        // Errors are not time-outs: no pause follows.
        QCOMPARE(dev->Escritura.Fallos, 0);
        // Sent again without moving the clock: if the first result had started a pause, this send
        // would be dropped and the successful modes would fail here.
        QCOMPARE(b.Envia(), ok);
        QCOMPARE(dev->Escritos.size(), ok ? 2 : 0);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstUsbBus)
#include "tst_usbbus.moc"
