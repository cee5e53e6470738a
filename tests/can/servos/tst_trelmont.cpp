/*
 * Checks the servo tool's state object with no window and no bus. The tests fill a TTrelmont or
 * feed it an answer, and Envios catches the frames it would send, to be compared byte by byte.
 * Sending and reading are joined in a round trip, where the limit frames sent get answer codes and
 * are read into a second object. Values run from 0 to 1023 but travel as nine bits, a low byte and
 * a high bit, so the lowest bit is lost on the way.
 */
#include "uTrelmont.h"

#include <QTest>

namespace {
// Collects what the state sends instead of a bus.
struct Envios {
    QList<TCanDatos> Tramas;
    TEnviaServos Envio() {
        // The callback points at this object, so the Envios has to outlive it.
        return [this](const TCanDatos& D) { Tramas.append(D); };
    }
};
} // namespace

class TstTrelmont : public QObject {
    Q_OBJECT
private slots:
    void grupos() {
        const int esperado[NumServos] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2};
        for (int n = 1; n <= NumServos; ++n)
            QCOMPARE(GrupoDeServo(n), esperado[n - 1]);
        QCOMPARE(GrupoDeServo(0), -1);
        QCOMPARE(GrupoDeServo(17), -1);
    }

    void posicion_data() {
        QTest::addColumn<int>("servo");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<TCanDatos>("trama");
        QTest::addColumn<int>("bufAlto"); // index of the high-bit byte of buf
        QTest::addColumn<int>("bitAlto"); // its expected value
        QTest::newRow("servo 9 at 1023") << 9 << 1023 << TCanDatos{7, 0x04, 0, 0, 0xFF, 0, 0, 0} << 2 << 0x01;
        QTest::newRow("servo 1 at 513") << 1 << 513 << TCanDatos{0, 0x01, 0, 0, 0, 0, 0, 0} << 1 << 0x01;
        QTest::newRow("servo 1 at 511") << 1 << 511 << TCanDatos{0, 0, 0xFF, 0, 0, 0, 0, 0} << 1 << 0;
        QTest::newRow("servo 6 at 1000") << 6 << 1000 << TCanDatos{0, 0x20, 0, 0, 0, 0, 0, 0xF4} << 1 << 0x20;
        // In buf the high bits run over servos 1 to 8 in byte 1 and 9 to 16 in byte 2, whatever
        // the group. Servo 8 is thus bit 7 there, 0x80, but bit 1 of its frame, 0x02.
        QTest::newRow("servo 8 at 1023") << 8 << 1023 << TCanDatos{7, 0x02, 0, 0xFF, 0, 0, 0, 0} << 1 << 0x80;
        QTest::newRow("servo 16 at 1023")
            << 16 << 1023 << TCanDatos{8, 0x08, 0, 0, 0, 0xFF, 0, 0} << 2 << 0x80;
        QTest::newRow("servo 13 at 1") << 13 << 1 << TCanDatos{8, 0, 0, 0, 0, 0, 0, 0} << 2 << 0;
        QTest::newRow("above the range goes out as 0")
            << 12 << 1024 << TCanDatos{7, 0, 0, 0, 0, 0, 0, 0} << 2 << 0;
        QTest::newRow("below the range goes out as 0")
            << 3 << -2 << TCanDatos{0, 0, 0, 0, 0, 0, 0, 0} << 1 << 0;
    }
    void posicion() {
        QFETCH(int, servo);
        QFETCH(int, posicion);
        QFETCH(TCanDatos, trama);
        QFETCH(int, bufAlto);
        QFETCH(int, bitAlto);
        TTrelmont t;
        Envios e;
        t.PonPosicion(servo, posicion, e.Envio());
        QCOMPARE(e.Tramas, QList<TCanDatos>{trama});
        // The position is kept as given even when it is out of range: 1024 stays in ser while the
        // frame carries 0.
        QCOMPARE(t.ser[servo - 1], posicion);
        QCOMPARE(int(t.buf[bufAlto]), bitAlto);
        // Low bytes sit in buf at 2 + servo and in the frame at 2 plus the place within the group:
        // servo 8 is buf[10] and D3.
        QCOMPARE(t.buf[2 + servo], trama[2 + servo - GruposServos[GrupoDeServo(servo)].Primero]);
        QCOMPARE(t.buf[19], quint8(0)); // nothing left pending
    }

    void posicionLlevaTodoElGrupo() {
        TTrelmont t;
        Envios e;
        t.PonPosicion(1, 513, e.Envio());
        t.PonPosicion(2, 600, e.Envio()); // 300 = 0x12C
        t.PonPosicion(1, 100, e.Envio()); // servo 1's high bit goes again
        t.PonPosicion(7, 20, e.Envio());  // another group: its own frame only
        QCOMPARE(e.Tramas, (QList<TCanDatos>{{0, 0x01, 0x00, 0, 0, 0, 0, 0},
                                             {0, 0x03, 0x00, 0x2C, 0, 0, 0, 0},
                                             {0, 0x02, 50, 0x2C, 0, 0, 0, 0},
                                             {7, 0, 10, 0, 0, 0, 0, 0}}));
        // Pending groups go out in order 1, 2, 3, once each.
        t.buf[19] = 0x05;
        e.Tramas.clear();
        // Byte 19 has one pending bit per group, so 0x05 sends groups 1 and 3, with codes 0 and 8.
        // Sending clears it, and the second call adds no frame.
        t.EnviaPosiciones(e.Envio());
        QCOMPARE(e.Tramas.size(), 2);
        QCOMPARE(e.Tramas[0][0], quint8(0));
        QCOMPARE(e.Tramas[1][0], quint8(8));
        t.EnviaPosiciones(e.Envio());
        QCOMPARE(e.Tramas.size(), 2);
    }

    void limites() {
        TTrelmont t;
        QCOMPARE(t.lu, (std::array<quint16, NumServos>{1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023,
                                                       1023, 1023, 1023, 1023, 1023, 1023, 1023}));
        Envios e;
        t.ser[0] = 700;
        t.FijaMin(1);
        QCOMPARE(t.ld[0], quint16(700));
        t.ld[15] = 3; // halved to 1
        t.EnviaLimites(true, e.Envio());
        QCOMPARE(e.Tramas,
                 (QList<TCanDatos>{
                     {1, 0x01, 94, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0}, {9, 0, 0, 0, 0, 1, 0, 0}}));
        e.Tramas.clear();
        t.ser[12] = 2;
        t.FijaMax(13);
        t.EnviaLimites(false, e.Envio());
        // The default of 1023 is halved to 511, a low byte of 0xFF with the high bit set, so six
        // servos make 0x3F. Servo 13 at 2 goes out as 1 without a high bit, which leaves 0x0E.
        QCOMPARE(e.Tramas, (QList<TCanDatos>{{10, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                             {11, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                             {12, 0x0E, 1, 0xFF, 0xFF, 0xFF, 0, 0}}));
    }

    void reversaYOrdenes() {
        TTrelmont t;
        Envios e;
        t.CambiaReversa(1);
        t.CambiaReversa(16);
        t.CambiaReversa(9);
        t.CambiaReversa(9);
        t.CambiaReversa(17); // no such servo
        t.EnviaReversa(e.Envio());
        // Servo 9 was toggled twice and is off again, and servo 17 changed nothing, so just bit 0
        // of D1 and bit 7 of D2 remain.
        QCOMPARE(e.Tramas, (QList<TCanDatos>{{6, 0x01, 0x80, 0, 0, 0, 0, 0}}));
        QCOMPARE(DatosOrdenServos(OrdenServosLeer), (TCanDatos{3, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(DatosOrdenServos(OrdenServosPrevia), (TCanDatos{4, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(DatosOrdenServos(OrdenServosGrabar), (TCanDatos{5, 0, 0, 0, 0, 0, 0, 0}));
    }

    void respuestas() {
        TTrelmont t;
        // All flags start on so that an answer which wrongly cleared them would show.
        t.re.fill(true);
        QVERIFY(t.LeeRespuesta({4, 0x01, 0xFF, 0, 0, 0, 0, 0}));
        QCOMPARE(t.lu[0], quint16(1022));
        QCOMPARE(t.lu[1], quint16(0));
        QCOMPARE(t.lu[6], quint16(1023)); // other groups untouched
        QVERIFY(t.re[0] && t.re[15]);     // only D0 = 3 carries reverse flags

        // 0x09 sets the high bits of the first and fourth servo of the group, 13 and 16, giving 2
        // * 257 = 514 and 2 * 260 = 520.
        QVERIFY(t.LeeRespuesta({3, 0x09, 1, 2, 3, 4, 0x01, 0x80}));
        QCOMPARE(t.ld[12], quint16(2 * (256 + 1)));
        QCOMPARE(t.ld[13], quint16(4));
        QCOMPARE(t.ld[14], quint16(6));
        QCOMPARE(t.ld[15], quint16(2 * (256 + 4)));
        for (int i = 0; i < NumServos; ++i)
            QCOMPARE(t.re[i], i == 0 || i == 15);

        QVERIFY(t.LeeRespuesta({2, 0x20, 10, 0, 0, 0, 0, 7}));
        QCOMPARE(t.ld[6], quint16(20));
        QCOMPARE(t.ld[11], quint16(2 * (256 + 7)));
        // D6 and D7 mean nothing in the last maximum answer: filled with 0xFF they must not turn
        // the reverse flags on.
        QVERIFY(t.LeeRespuesta({6, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}));
        QCOMPARE(t.lu[15], quint16(256));
        QVERIFY(t.re[0] && !t.re[1]);

        // Anything but D0 = 1..6 changes nothing.
        const TTrelmont antes = t;
        for (quint8 d0 : {0, 7, 8, 0x61, 0xFF})
            QVERIFY(!t.LeeRespuesta({d0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        QCOMPARE(t.ld, antes.ld);
        QCOMPARE(t.lu, antes.lu);
        QCOMPARE(t.re, antes.re);
    }

    // What the tool sends as a limit comes back from the module's answer as
    // the same value rounded down to even, over the whole range.
    void limitesIdaYVuelta() {
        for (int v = 0; v <= MaxServo; ++v) {
            TTrelmont t;
            t.ld.fill(quint16(v));
            t.lu.fill(quint16(MaxServo - v));
            Envios e;
            t.EnviaLimites(true, e.Envio());
            t.EnviaLimites(false, e.Envio());
            TTrelmont leido;
            for (int g = 0; g < 3; ++g) {
                TCanDatos inf = e.Tramas[g], sup = e.Tramas[3 + g];
                // Commands and answers lay out the limits alike and differ in D0, so changing the
                // code turns a sent frame into an answer. With v = 701, 350 is sent and 700 is
                // read.
                inf[0] = GruposServos[g].RespuestaMin;
                sup[0] = GruposServos[g].RespuestaMax;
                QVERIFY(leido.LeeRespuesta(inf));
                QVERIFY(leido.LeeRespuesta(sup));
            }
            for (int i = 0; i < NumServos; ++i) {
                QCOMPARE(leido.ld[i], quint16(v & ~1));
                QCOMPARE(leido.lu[i], quint16((MaxServo - v) & ~1));
            }
        }
    }

    void reiniciaYCopia() {
        TTrelmont t;
        t.ser.fill(300);
        t.ld.fill(5);
        t.lu.fill(6);
        // Junk in the buffer, so that Reinicia() has to clear the pending bits as well as the
        // positions.
        t.buf.fill(0xAA);
        t.re[2] = true;
        t.Reinicia();
        for (int i = 0; i < NumServos; ++i) {
            QCOMPARE(t.ser[i], 0);
            QCOMPARE(t.ld[i], quint16(0));
            QCOMPARE(t.lu[i], quint16(1023));
        }
        QCOMPARE(t.buf, (std::array<quint8, 20>{}));
        QVERIFY(t.re[2]);

        t.ld[0] = 100;
        t.lu[0] = 900;
        t.CopiaLimitesServo1();
        for (int i = 0; i < NumServos; ++i) {
            QCOMPARE(t.ld[i], quint16(100));
            QCOMPARE(t.lu[i], quint16(900));
            QCOMPARE(t.re[i], i == 2);
        }
    }
};

QTEST_GUILESS_MAIN(TstTrelmont)
#include "tst_trelmont.moc"
