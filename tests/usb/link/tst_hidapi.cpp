// The hidapi controller and the report lengths it reads from descriptors.
#include "uUsbHidApi.h"
#include "uUsbNodos.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

class TstHidApi : public QObject {
    Q_OBJECT
private slots:
    void capacidades_data()
    {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<int>("entrada");
        QTest::addColumn<int>("salida");
        QTest::addColumn<bool>("numerados");
        // Vendor page, 64 bytes in and 64 bytes out, no report IDs.
        QTest::newRow("64 in, 64 out") << QByteArray::fromHex("0600ff0901a101150026ff0075089540090181029540090191 02c0")
                                       << 65 << 65 << false;
        // Two input reports with IDs (8 and 16 bytes) and no output report.
        QTest::newRow("numbered inputs, no output")
            << QByteArray::fromHex("0600ff0901a1017508850195080901810285029510090181 02c0") << 17 << 0 << true;
        // Bits that do not fill a byte round up; Push and Pop restore the sizes.
        QTest::newRow("push, pop, odd bits")
            << QByteArray::fromHex("a101750195 03 8102 a4 7508 9502 9102 b4 9105 9102 c0") << 2 << 4 << false;
        QTest::newRow("cut in the middle of an item") << QByteArray::fromHex("750895409102 26ff") << 0 << 65 << false;
        QTest::newRow("long item skipped") << QByteArray::fromHex("fe0200aabb 7508 9504 8102") << 5 << 0 << false;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << false;
    }
    void capacidades()
    {
        QFETCH(QByteArray, descriptor);
        const THidCapacidades c = CapacidadesHid(descriptor);
        QTEST(c.LargoEntrada, "entrada");
        QTEST(c.LargoSalida, "salida");
        QTEST(c.Numerados, "numerados");
    }

    // Where the machine has no HID device at all: the real controller starts,
    // lists nothing, and the bus finds no card, without an error.
    void sinDispositivos()
    {
        if (!QDir(QStringLiteral("/sys/class/hidraw")).isEmpty())
            QSKIP("this machine has HID devices");
        int nuevos = 0;
        TUsbBus bus(22);
        bus.OnNuevo = [&](TUsbNodo *) { ++nuevos; };
        bus.Inicia();
        auto *api = qobject_cast<THidApi *>(bus.Controlador());
        QVERIFY(api);
        if (api->Fallo() && qEnvironmentVariableIsSet("QIVO_BAJO_WINE"))
            QSKIP("Wine's cfgmgr32 lacks a function hidapi needs: no HID under Wine");
        QVERIFY(!api->Fallo());
        QCOMPARE(api->Count(), 0);
        QCOMPARE(bus.Count(), 0);
        QTest::qWait(50);
        QCOMPARE(nuevos, 0);
        QVERIFY(!bus.Envia(nullptr, "a"));
    }
};

QTEST_GUILESS_MAIN(TstHidApi)
#include "tst_hidapi.moc"
