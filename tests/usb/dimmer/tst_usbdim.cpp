// The dimmer card's payloads and values report.
#include "uUsbDimEstado.h"

#include <QTest>

// Checks the two conversions between a TDim and the card's bytes, without a window or a device.
// One test builds payloads from limits and powers; the data-driven one fills a report buffer,
// reads it into a TDim holding known values, and checks both the returned flag and the three
// channels.
class TstUsbDim : public QObject {
    Q_OBJECT
private slots:
    void payloads() {
        TDim d;
        d.lim = {200, 150, 0x1FF};
        d.pot = {100, 120, -1};
        QCOMPARE(PayloadDim(TOrdenDim::Leer, d), QByteArray("a"));
        // Values go out as their low 8 bits.
        QCOMPARE(PayloadDim(TOrdenDim::Fijar, d), QByteArray::fromHex("62c896ff6478ff"));
        QCOMPARE(PayloadDim(TOrdenDim::Grabar, d), QByteArray::fromHex("63c896ff6478ff"));
    }

    void informeDeValores_data() {
        QTest::addColumn<QByteArray>("datos"); // B[1...]
        QTest::addColumn<bool>("tomado");
        QTest::addColumn<QList<int>>("lim");
        QTest::addColumn<QList<int>>("pot");
        // Data byte 0 (09) is skipped: c8 96 64 are the limits 200, 150, 100, then 50 40 30 the
        // powers 80, 64, 48; the trailing 20 is ignored.
        QTest::newRow("limits then powers") << QByteArray::fromHex("09c8966450403020") << true
                                            << QList<int>{200, 150, 100} << QList<int>{80, 64, 48};
        // Seven bytes are enough. Power b4 is 180, above limit 64 (100), so it is read as 100.
        QTest::newRow("power above limit clamped") << QByteArray::fromHex("0064ffff b4 ff 00") << true
                                                   << QList<int>{100, 255, 255} << QList<int>{100, 255, 0};
        QTest::newRow("6 data bytes change nothing")
            << QByteArray::fromHex("0102030405 06") << false << QList<int>{7, 7, 7} << QList<int>{5, 5, 5};
    }
    void informeDeValores() {
        QFETCH(QByteArray, datos);
        QFETCH(QList<int>, lim);
        QFETCH(QList<int>, pot);
        TUsbReporte B{};
        for (qsizetype i = 0; i < datos.size(); ++i)
            B[size_t(i) + 1] = quint8(datos[i]);
        TDim d;
        d.lim = {7, 7, 7};
        d.pot = {5, 5, 5};
        QTEST(LeeValoresDim(B, qint32(datos.size()), d), "tomado");
        QCOMPARE(QList<int>(d.lim.begin(), d.lim.end()), lim);
        QCOMPARE(QList<int>(d.pot.begin(), d.pot.end()), pot);
    }
};

QTEST_GUILESS_MAIN(TstUsbDim)
#include "tst_usbdim.moc"
