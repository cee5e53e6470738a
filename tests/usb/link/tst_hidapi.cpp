// The hidapi controller (on the system's hidapi, and on a fake system whose
// writes can stall and whose reads can fail) and the report lengths it reads
// from descriptors.
#include "uUsbHidApi.h"
#include "uUsbHidFalso.h"
#include "uUsbNodos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {
// Devices behind a fake system call layer. Its functions run on the devices'
// threads, so everything they touch is under the lock; the layer is shared
// with them, so a write left running after a test still finds it.
struct TSistemaFalso : std::enable_shared_from_this<TSistemaFalso> {
    struct TAsa {
        QByteArray Ruta;
    };
    std::mutex M;
    std::condition_variable Cv;
    QList<THidInfo> Presentes;
    bool Bloquea = false; // a write stalls for 10 s, or until Suelta
    bool Suelto = false;
    bool Escribiendo = false;
    int FallosLectura = 0;  // reads that fail before reads succeed again
    int FallosApertura = 0; // opens that fail (not for the permission) before opens succeed
    int EsperaLectura = 0;  // a read with nothing to give returns after this many ms, not its own
    int Abiertos = 0, Cerrados = 0, Intentos = 0, Lecturas = 0;
    QList<QByteArray> Escritos;

    void Suelta() {
        {
            std::lock_guard<std::mutex> l(M);
            Suelto = true;
        }
        Cv.notify_all();
    }
    template <class F> auto Con(F f) {
        std::lock_guard<std::mutex> l(M);
        return f();
    }

    THidSistema Sistema() {
        std::shared_ptr<TSistemaFalso> yo = shared_from_this();
        THidSistema s;
        s.Abre = [yo](const char* ruta) -> hid_device_* {
            std::lock_guard<std::mutex> l(yo->M);
            ++yo->Intentos;
            if (yo->FallosApertura > 0) {
                --yo->FallosApertura;
                return nullptr;
            }
            ++yo->Abiertos;
            return reinterpret_cast<hid_device_*>(new TAsa{ruta});
        };
        s.Motivo = [] { return QStringLiteral("Input/output error"); };
        s.Cierra = [yo](hid_device_* h) {
            std::lock_guard<std::mutex> l(yo->M);
            ++yo->Cerrados;
            delete reinterpret_cast<TAsa*>(h);
        };
        s.Escribe = [yo](hid_device_*, const unsigned char* d, size_t n) {
            std::unique_lock<std::mutex> l(yo->M);
            if (yo->Bloquea) {
                yo->Escribiendo = true;
                yo->Cv.wait_for(l, std::chrono::seconds(10), [&] { return yo->Suelto; });
                yo->Escribiendo = false;
                return -1;
            }
            yo->Escritos.append(QByteArray(reinterpret_cast<const char*>(d), qsizetype(n)));
            return int(n);
        };
        s.Lee = [yo](hid_device_*, unsigned char*, size_t, int ms) {
            std::unique_lock<std::mutex> l(yo->M);
            ++yo->Lecturas;
            if (yo->FallosLectura > 0) {
                --yo->FallosLectura;
                return -1;
            }
            const int espera = yo->EsperaLectura > 0 ? yo->EsperaLectura : ms;
            yo->Cv.wait_for(l, std::chrono::milliseconds(espera), [&] { return yo->Suelto; });
            return 0;
        };
        s.Lista = [yo](quint16) {
            std::lock_guard<std::mutex> l(yo->M);
            return yo->Presentes;
        };
        return s;
    }
};

// A bus on the fake system with its card events counted.
struct BancoApi {
    std::shared_ptr<TSistemaFalso> Sis = std::make_shared<TSistemaFalso>();
    THidApi* Api;
    std::unique_ptr<TUsbBus> Bus;
    int Nuevos = 0, Perdidos = 0;

    explicit BancoApi(int tarjetas = 1, int esperaLectura = 0) {
        for (int i = 0; i < tarjetas; ++i)
            Sis->Presentes << InfoTarjeta(3 + i);
        Sis->EsperaLectura = esperaLectura;
        Api = new THidApi(Sis->Sistema(), 22);
        Bus = std::make_unique<TUsbBus>(22, std::unique_ptr<THidControlador>(Api));
        Bus->OnNuevo = [this](TUsbNodo*) { ++Nuevos; };
        Bus->OnPerdido = [this](TUsbNodo*) { ++Perdidos; };
        Bus->Inicia();
    }
    ~BancoApi() {
        Bus.reset();
        Sis->Suelta();
        // No thread outlives the test, and every handle is closed once.
        QTRY_COMPARE_WITH_TIMEOUT(HilosHidVivos(), 0, 12000);
        QCOMPARE(Sis->Con([&] { return Sis->Cerrados; }), Sis->Con([&] { return Sis->Abiertos; }));
    }
};
} // namespace

class TstHidApi : public QObject {
    Q_OBJECT
private slots:
    void capacidades_data() {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<int>("entrada");
        QTest::addColumn<int>("salida");
        QTest::addColumn<bool>("numerados");
        // Vendor page, 64 bytes in and 64 bytes out, no report IDs.
        QTest::newRow("64 in, 64 out")
            << QByteArray::fromHex("0600ff0901a101150026ff0075089540090181029540090191 02c0") << 65 << 65
            << false;
        // Two input reports with IDs (8 and 16 bytes) and no output report.
        QTest::newRow("numbered inputs, no output")
            << QByteArray::fromHex("0600ff0901a1017508850195080901810285029510090181 02c0") << 17 << 0
            << true;
        // Bits that do not fill a byte round up; Push and Pop restore the sizes.
        QTest::newRow("push, pop, odd bits")
            << QByteArray::fromHex("a101750195 03 8102 a4 7508 9502 9102 b4 9105 9102 c0") << 2 << 4 << false;
        QTest::newRow("cut in the middle of an item")
            << QByteArray::fromHex("750895409102 26ff") << 0 << 65 << false;
        QTest::newRow("long item skipped")
            << QByteArray::fromHex("fe0200aabb 7508 9504 8102") << 5 << 0 << false;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << false;
    }
    void capacidades() {
        QFETCH(QByteArray, descriptor);
        const THidCapacidades c = CapacidadesHid(descriptor);
        QTEST(c.LargoEntrada, "entrada");
        QTEST(c.LargoSalida, "salida");
        QTEST(c.Numerados, "numerados");
    }

    // A card whose write stalls in the system for 10 s: closing the program
    // (the bus going) and unplugging it each take well under a second, and the
    // stalled write's thread ends on its own later.
    void escrituraColgada_data() {
        QTest::addColumn<bool>("desenchufa");
        QTest::newRow("exit") << false;
        QTest::newRow("unplug") << true;
    }
    void escrituraColgada() {
        QFETCH(bool, desenchufa);
        BancoApi b;
        QCOMPARE(b.Bus->Count(), 1);
        b.Sis->Con([&] { return b.Sis->Bloquea = true; });
        QVERIFY(!b.Bus->Envia(b.Bus->GetNodo(0), "a")); // given up after its wait
        QTRY_VERIFY(b.Sis->Con([&] { return b.Sis->Escribiendo; }));
        QElapsedTimer t;
        t.start();
        if (desenchufa) {
            b.Sis->Con([&] {
                b.Sis->Presentes.clear();
                return 0;
            });
            b.Api->Enumera();
            QCOMPARE(b.Perdidos, 1);
            QCOMPARE(b.Bus->Count(), 0);
        } else {
            b.Bus.reset();
        }
        QCOMPARE_LT(t.elapsed(), 1000);
        QVERIFY(b.Sis->Con([&] { return b.Sis->Escribiendo; })); // still held by the system
        QCOMPARE_GT(HilosHidVivos(), 0);
    }

    // A read that fails once: the card leaves the list and comes back at once
    // with fresh handles, and writes reach it again.
    void lecturaFallidaReabre() {
        BancoApi b;
        b.Sis->Con([&] { return b.Sis->FallosLectura = 1; });
        QTRY_COMPARE(b.Perdidos, 1);
        QCOMPARE(b.Nuevos, 2);
        QCOMPARE(b.Bus->Count(), 1);
        QVERIFY(b.Bus->Envia(b.Bus->GetNodo(0), "b"));
        QCOMPARE(b.Sis->Con([&] { return b.Sis->Escritos.size(); }), 1);
        QCOMPARE(b.Sis->Con([&] { return b.Sis->Escritos[0].left(2); }), QByteArray("\0b", 2));
    }

    // A card whose reads keep failing comes back at most about once a second,
    // not in a tight loop.
    void lecturaSiempreFallida() {
        BancoApi b;
        QElapsedTimer t;
        t.start();
        b.Sis->Con([&] { return b.Sis->FallosLectura = 1000000; });
        QTest::qWait(1500);
        const int perdidos = b.Perdidos;
        QCOMPARE_GE(perdidos, 1);
        QCOMPARE_LE(perdidos, int(t.elapsed() / 1000) + 2);
        QCOMPARE(b.Bus->Count(), 1); // listed, and looked at again
    }

    // Closing with many cards whose reads each take 300 ms: every reader is
    // told to stop first and they end together, so the program's end does
    // not grow with the number of cards.
    void cierreConMuchasTarjetas() {
        BancoApi b(15, 300);
        QCOMPARE(b.Bus->Count(), 15);
        QTRY_COMPARE(b.Sis->Con([&] { return b.Sis->Lecturas; }) >= 15, true);
        QElapsedTimer t;
        t.start();
        b.Bus.reset();
        QCOMPARE_LT(t.elapsed(), 1000);
    }

    // A card whose fresh open after a failed read fails too, and not for the
    // permission: it stays listed and says why, is tried again a second later
    // at the soonest, and then reads again, or leaves the list when it is gone.
    void aperturaFallidaReintenta_data() {
        QTest::addColumn<bool>("sigue");
        QTest::newRow("opens again") << true;
        QTest::newRow("gone") << false;
    }
    void aperturaFallidaReintenta() {
        QFETCH(bool, sigue);
        BancoApi b;
        QStringList averias;
        b.Bus->OnAveria = [&](TUsbNodo* n) { averias << n->Dev->Averia(); };
        QElapsedTimer t;
        t.start();
        b.Sis->Con([&] {
            b.Sis->FallosApertura = 1;
            return b.Sis->FallosLectura = 1;
        });
        QTRY_COMPARE(b.Nuevos, 2);
        QCOMPARE(b.Bus->Count(), 1);
        QCOMPARE(b.Bus->GetNodo(0)->Dev->Averia(), QStringLiteral("Input/output error"));
        QVERIFY(!b.Bus->GetNodo(0)->Dev->SinPermiso());
        if (!sigue)
            b.Sis->Con([&] {
                b.Sis->Presentes.clear();
                return 0;
            });
        const int lecturas = b.Sis->Con([&] { return b.Sis->Lecturas; });
        if (sigue) {
            QTRY_COMPARE_WITH_TIMEOUT(averias, QStringList{QString()}, 5000);
            QCOMPARE(b.Bus->GetNodo(0)->Dev->Averia(), QString());
            QTRY_VERIFY(b.Sis->Con([&] { return b.Sis->Lecturas; }) > lecturas);
            QCOMPARE(b.Bus->Count(), 1);
            QCOMPARE(b.Perdidos, 1);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(b.Perdidos, 2, 5000);
            QCOMPARE(b.Bus->Count(), 0);
        }
        QCOMPARE_GE(t.elapsed(), 900);
    }

    // A card that can never be opened again stays listed, is tried about once a
    // second, and is not reported again while its reason stays the same.
    void aperturaSiempreFallida() {
        BancoApi b;
        int avisos = 0;
        b.Bus->OnAveria = [&](TUsbNodo*) { ++avisos; };
        b.Sis->Con([&] {
            b.Sis->FallosApertura = 1000000;
            return b.Sis->FallosLectura = 1;
        });
        QTRY_COMPARE(b.Nuevos, 2);
        QElapsedTimer t;
        t.start();
        const int antes = b.Sis->Con([&] { return b.Sis->Intentos; });
        QTest::qWait(2500);
        const int intentos = b.Sis->Con([&] { return b.Sis->Intentos; }) - antes;
        QCOMPARE_GE(intentos, 1);
        QCOMPARE_LE(intentos, int(t.elapsed() / 1000) + 1);
        QCOMPARE(b.Bus->Count(), 1);
        QCOMPARE(b.Bus->GetNodo(0)->Dev->Averia(), QStringLiteral("Input/output error"));
        QCOMPARE(avisos, 0);
    }

    // Where the machine has no HID device at all: the real controller starts,
    // lists nothing, and the bus finds no card, without an error.
    void sinDispositivos() {
        if (!QDir(QStringLiteral("/sys/class/hidraw")).isEmpty()) QSKIP("this machine has HID devices");
        int nuevos = 0;
        TUsbBus bus(22);
        bus.OnNuevo = [&](TUsbNodo*) { ++nuevos; };
        bus.Inicia();
        auto* api = qobject_cast<THidApi*>(bus.Controlador());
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
