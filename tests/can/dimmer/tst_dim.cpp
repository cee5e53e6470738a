/*
 * Checks the dimmer's rules on plain values, with no window or socket: how a command is packed
 * into eight bytes, which answers are accepted, and how moving one control affects the other of
 * its channel. A limit and its power are tied together, so each change is checked on both.
 */
#include "uDim.h"

#include <QTest>

class TstDim : public QObject {
    Q_OBJECT
private slots:
    void ordenes() {
        TDim d;
        d.lim = {200, 150, 0x1FF};
        d.pot = {100, 120, -1};
        QCOMPARE(DatosOrdenDim(TOrdenDim::Leer, d), (TCanDatos{0x61, 0, 0, 0, 0, 0, 0, 0}));
        // Values go out as their low 8 bits.
        QCOMPARE(DatosOrdenDim(TOrdenDim::Fijar, d), (TCanDatos{0x60, 200, 150, 0xFF, 100, 120, 0xFF, 0}));
        QCOMPARE(DatosOrdenDim(TOrdenDim::Grabar, d), (TCanDatos{0x63, 200, 150, 0xFF, 100, 120, 0xFF, 0}));
    }

    void respuestaSoloConD7_63() {
        TDim d;
        // A refused answer must leave the values as they were, here still zero.
        QVERIFY(!LeeValoresDim({1, 2, 3, 4, 5, 6, 7, 0x62}, d));
        QCOMPARE(d.lim, (std::array<qint32, 3>{0, 0, 0}));
        // Byte 6 is ignored: the 99 ends up in neither array.
        QVERIFY(LeeValoresDim({10, 20, 30, 4, 5, 6, 99, 0x63}, d));
        QCOMPARE(d.lim, (std::array<qint32, 3>{10, 20, 30}));
        QCOMPARE(d.pot, (std::array<qint32, 3>{4, 5, 6}));
    }

    void cambios_data() {
        // Tag 2 moves the power of channel 2, tags 12 and 13 the limits of channels 2 and 3. Tag 4
        // belongs to none.
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<int>("pot2");
        QTest::addColumn<int>("lim2");
        // Channel 2 starts with power 120 and limit 150.
        QTest::newRow("power below limit") << 2 << 140 << 140 << 150;
        QTest::newRow("power above limit stays at limit") << 2 << 200 << 150 << 150;
        QTest::newRow("limit below power pulls power down") << 12 << 100 << 100 << 100;
        QTest::newRow("limit raised leaves power") << 12 << 255 << 120 << 255;
        QTest::newRow("limit 0") << 12 << 0 << 0 << 0;
        QTest::newRow("other channel untouched") << 13 << 10 << 120 << 150;
        QTest::newRow("unknown tag") << 4 << 10 << 120 << 150;
    }
    void cambios() {
        QFETCH(int, tag);
        QFETCH(int, posicion);
        QFETCH(int, pot2);
        QFETCH(int, lim2);
        TDim d;
        d.pot = {1, 120, 50};
        d.lim = {200, 150, 100};
        // Tag 13 is accepted although channel 2 stays the same.
        QCOMPARE(CambiaValorDim(d, tag, posicion), tag != 4);
        QCOMPARE(d.pot[1], pot2);
        QCOMPARE(d.lim[1], lim2);
        QCOMPARE(d.pot[0], 1);
    }
};

QTEST_GUILESS_MAIN(TstDim)
#include "tst_dim.moc"
