/*
 * Runs a TCanConexion against a fake controller on loopback and checks what it reports, lists and
 * selects. Banco holds both ends and records the connection's signals in lists that the tests
 * compare; answers over UDP arrive through the event loop, so tests wait with qWait or QTRY
 * macros. Where the sender's address or the exact moment matters, frames go straight into
 * RecibeDatagrama and ticks straight into the bus. The flood test adds a second thread that sends
 * on its own socket while the test's thread keeps its event loop going.
 */
#include "PasarelaFalsa.h"
#include "uCanConexion.h"
#include "uQivoResolutor.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <thread>

namespace {
// A type of its own, so that EstadoActual<TEstadoPrueba>() can show that the selected node carries
// what CreaEstado made.
struct TEstadoPrueba : TCanEstado {
    int valor = 0;
};

// A connection for dimmers (type 22) with every report written down.
struct Banco {
    TCanConexion Con{22, QStringLiteral("Halvex")};
    QStringList Estados; // "!" marks an error
    QList<int> Lamparas;
    QList<TCanNodo*> Seleccionados;
    int SinSeleccion = 0;
    QList<TCanDatos> Datos;
    TPasarelaFalsa Pasarela;
    // Chosen once per Banco: Campos gives the same port at each call, and puertoEnUso can occupy
    // it before connecting.
    quint16 Servidor = PuertoLibre();

    Banco() {
        Con.DireccionLocal = QHostAddress::LocalHost;
        Con.CreaEstado = [] { return std::make_unique<TEstadoPrueba>(); };
        QObject::connect(&Con, &TCanConexion::Estado, [this](const QString& t, bool e) {
            Estados << (e ? QStringLiteral("!") : QString()) + t;
        });
        QObject::connect(&Con, &TCanConexion::Lampara, [this](int l) { Lamparas << l; });
        QObject::connect(&Con, &TCanConexion::Seleccionado, [this](TCanNodo* n) { Seleccionados << n; });
        QObject::connect(&Con, &TCanConexion::SinSeleccion, [this] { ++SinSeleccion; });
        QObject::connect(&Con, &TCanConexion::Datos, [this](TCanNodo*, const TCanDatos& D) { Datos << D; });
        // Module 7 has type 30, so it must reach the bus's table but stay out of Modulos().
        Pasarela.Modulos = {TModuloFalso{3, 22, 0, {}, {}}, TModuloFalso{7, 30, 0, {}, {}}};
    }
    TCanCampos Campos() const {
        return {QStringLiteral("127.0.0.1"), QString::number(Pasarela.Puerto()), QString::number(Servidor),
                QStringLiteral("0")};
    }
    // Polls for about 2 s at most, and qWait runs the event loop so that datagrams are handled
    // meanwhile. The final comparison is exact, so a module too many fails as well.
    bool EsperaModulos(int n) {
        for (int i = 0; i < 200 && Con.Modulos().size() < n; ++i)
            QTest::qWait(10);
        return Con.Modulos().size() == n;
    }
};

// Look-ups of the connection answered after `ms` with `dir` (nothing for a null one); counted.
void PonBusqueda(TCanConexion& con, int ms, QHostAddress dir, int* busquedas) {
    con.Resolutor()->Busqueda = [=](const QString&, QObject* contexto,
                                    std::function<void(const QList<QHostAddress>&)> fin) {
        // Counts when the look-up is asked for, not when it is answered, so an answer that gets
        // discarded is counted too.
        ++*busquedas;
        // Even with 0 ms the answer comes from the event loop, after Conecta has returned. Tied to
        // contexto, the timer gives no answer once that object is destroyed.
        QTimer::singleShot(ms, contexto,
                           [fin, dir] { fin(dir.isNull() ? QList<QHostAddress>() : QList{dir}); });
    };
}

// A stranger on 127.0.0.2 sending `cuantos` forged announcements to a port as
// fast as loopback takes them, on a thread of its own.
class TInundacion {
public:
    // Starts sending as soon as it is built. The frames announce a type 22 module, number 4, which
    // would show up in the bus's table if one were accepted.
    TInundacion(quint16 puerto, int cuantos)
        : FHilo([this, puerto, cuantos] {
#ifndef Q_OS_UNIX
              // Elsewhere through Qt; a full send buffer is waited out rather than skipped.
              QUdpSocket s;
              s.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
              const QByteArray f = TPasarelaFalsa::Frame(1, 4, 22, {});
              for (int i = 0; i < cuantos; ++i)
                  for (int intento = 0;
                       intento < 1000 && s.writeDatagram(f, QHostAddress::LocalHost, puerto) < 0; ++intento)
                      std::this_thread::yield();
#else
              const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
              sockaddr_in yo{}, a{};
              yo.sin_family = a.sin_family = AF_INET;
              ::inet_pton(AF_INET, "127.0.0.2", &yo.sin_addr);
              ::bind(s, reinterpret_cast<sockaddr*>(&yo), sizeof yo);
              ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
              a.sin_port = htons(puerto);
              const QByteArray f = TPasarelaFalsa::Frame(1, 4, 22, {});
              for (int i = 0; i < cuantos; ++i)
                  ::sendto(s, f.constData(), size_t(f.size()), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
              ::close(s);
#endif
              Hecho = true;
          }) {
    }
    // Waits for the sender; a std::thread destroyed while joinable ends the program, and a failed
    // QTRY macro in the test leaves through here too.
    ~TInundacion() {
        FHilo.join();
    }
    // Declared before FHilo because members are built in that order: the thread starts in the
    // constructor and may set the flag at once. Atomic, as the test's thread reads it meanwhile.
    std::atomic<bool> Hecho{false};

private:
    std::thread FHilo;
};

// Whether a datagram from 127.0.0.2 arrives with that sender: some socket layers (Wine's) report
// every loopback sender as 127.0.0.1, and a stranger there cannot be told from the controller.
bool RemitenteDeBucleVisible() {
    QUdpSocket receptor, emisor;
    // A failed bind, like a time-out below, counts as not visible, so the caller skips its check
    // rather than failing.
    if (!receptor.bind(QHostAddress::LocalHost, 0) ||
        !emisor.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0))
        return false;
    emisor.writeDatagram(QByteArray("?"), QHostAddress::LocalHost, receptor.localPort());
    if (!receptor.waitForReadyRead(2000)) return false;
    return receptor.receiveDatagram().senderAddress() == QHostAddress(QStringLiteral("127.0.0.2"));
}

// Gives a datagram a chosen sender address for RecibeDatagrama, which lets tests play strangers
// without owning their addresses.
QNetworkDatagram Desde(const QString& remitente, const QByteArray& datos) {
    QNetworkDatagram d(datos);
    d.setSender(QHostAddress(remitente), 50000);
    return d;
}
} // namespace

class TstCanConexion : public QObject {
    Q_OBJECT
private slots:
    void camposInvalidos_data() {
        QTest::addColumn<TCanCampos>("campos");
        QTest::addColumn<QString>("mensaje");
        const TCanCampos ok{"127.0.0.1", "8200", "50000", "0"};
        // Spoils one field by number (0 Host, 1 Puerto, 2 Servidor, 3 Red) and leaves the other
        // three valid, so the message must stem from that field.
        auto con = [&](int i, const QString& v) {
            TCanCampos c = ok;
            (i == 0 ? c.Host : i == 1 ? c.Puerto : i == 2 ? c.Servidor : c.Red) = v;
            return c;
        };
        QTest::newRow("server port 0") << con(2, "0") << "Server port \"0\" is not valid";
        QTest::newRow("server port text shown untrimmed")
            << con(2, " 70000") << "Server port \" 70000\" is not valid";
        QTest::newRow("server port empty") << con(2, "") << "Server port \"\" is not valid";
        QTest::newRow("controller port") << con(1, "12ab") << "Controller port \"12ab\" is not valid";
        QTest::newRow("module 256") << con(3, "256")
                                    << "Module \"256\" is not valid (0 = all, or a module code 1..255)";
        QTest::newRow("module -1") << con(3, "-1")
                                   << "Module \"-1\" is not valid (0 = all, or a module code 1..255)";
        QTest::newRow("host blanks") << con(0, "   ") << "Controller IP is empty";
        QTest::newRow("host not IPv4") << con(0, "::1") << "Controller IP \"::1\" can not be resolved";
        // All four fields are wrong; the single expected message fixes which check comes first.
        TCanCampos todo{"", "0", "0", "999"};
        QTest::newRow("server port is checked first") << todo << "Server port \"0\" is not valid";
    }
    void camposInvalidos() {
        QFETCH(TCanCampos, campos);
        QFETCH(QString, mensaje);
        Banco b;
        QVERIFY(!b.Con.Conecta(campos));
        QVERIFY(!b.Con.Activo());
        QCOMPARE(b.Estados.last(), QStringLiteral("!") + mensaje);
        // Lamp 4 goes with a failed attempt; ciclo shows 1 after connecting and 0 after
        // disconnecting.
        QCOMPARE(b.Lamparas.last(), 4);
    }

    void puertoEnUso() {
        Banco b;
        QUdpSocket ocupa;
        QVERIFY(ocupa.bind(QHostAddress::LocalHost, b.Servidor));
        QVERIFY(!b.Con.Conecta(b.Campos()));
        QVERIFY(!b.Con.Activo());
        QCOMPARE(b.Estados.last(),
                 QStringLiteral("!UDP port %1 is in use (QIVO with CANBus active? another CANBus tool?)")
                     .arg(b.Servidor));
        QCOMPARE(b.Lamparas.last(), 4);
        ocupa.close();
        // The failed attempt must leave nothing behind that blocks a new one with the same fields.
        QVERIFY(b.Con.Conecta(b.Campos()));
    }

    void arrancaSinDatos() {
        Banco b;
        TCanCampos c = b.Campos();
        // An empty server port makes Arranca show a plain hint instead of trying, while Conecta
        // reports the same field as an error.
        c.Servidor.clear();
        b.Con.Arranca(c);
        QVERIFY(!b.Con.Activo());
        QCOMPARE(b.Estados,
                 QStringList{"Write the CANBus controller data and press Connect (no qivo.ini found)"});
    }

    // Connect, find the dimmer (not the servo module), select it, lose it.
    void ciclo() {
        Banco b;
        b.Con.Arranca(b.Campos());
        QVERIFY(b.Con.Activo());
        QCOMPARE(b.Lamparas.last(), 1);
        QCOMPARE(b.Estados.last(), QStringLiteral("Searching Halvex modules on net 0..."));
        QVERIFY(b.EsperaModulos(1));
        // The dimmer may be listed before the servo module has answered, so the count of both is
        // waited for separately.
        QTRY_COMPARE_WITH_TIMEOUT(b.Con.Can()->Count(), 2, 2000);
        TCanNodo* dim = b.Con.Modulos().first();
        QCOMPARE(dim->NDevice, quint16(3));
        QCOMPARE(b.Con.Actual(), dim);
        QCOMPARE(b.Seleccionados, QList<TCanNodo*>{dim});
        QVERIFY(b.Con.EstadoActual<TEstadoPrueba>());
        QVERIFY(b.Estados.contains(QStringLiteral("1 Halvex module(s) found")));
        QVERIFY(!b.Estados.join(' ').contains(QStringLiteral("2 Halvex")));

        // A second dimmer is listed but the first stays selected until clicked.
        b.Pasarela.Anuncia(TModuloFalso{9, 22, 0, {}, {}});
        QVERIFY(b.EsperaModulos(2));
        QCOMPARE(b.Con.Actual(), dim);
        QCOMPARE(b.Estados.last(), QStringLiteral("2 Halvex module(s) found"));
        b.Con.ClickLista(1);
        QCOMPARE(b.Con.Actual()->NDevice, quint16(9));
        QCOMPARE(b.Con.FilaActual(), 1);

        // Only the selected module's data reaches the tool.
        b.Con.RecibeDatagrama(
            Desde("127.0.0.1", TPasarelaFalsa::Frame(0, 3, 22, {1, 0, 0, 0, 0, 0, 0, 0x63})));
        // Module 3 is known and of the right type, but module 9 is selected now.
        QVERIFY(b.Datos.isEmpty());
        b.Con.RecibeDatagrama(
            Desde("127.0.0.1", TPasarelaFalsa::Frame(0, 9, 22, {2, 0, 0, 0, 0, 0, 0, 0x63})));
        QCOMPARE(b.Datos.size(), 1);

        // The selected module falls silent and is dropped at the sixth tick.
        for (int i = 0; i < 5; ++i) {
            b.Con.Can()->Tick();
            // Module 3 is announced after each tick, so of the two dimmers just module 9 grows
            // old. No event loop runs in these lines, so the connection's own timer adds no ticks.
            b.Con.RecibeDatagrama(Desde("127.0.0.1", TPasarelaFalsa::Frame(1, 3, 22, {})));
        }
        const int antes = b.SinSeleccion;
        b.Con.Can()->Tick();
        QCOMPARE(b.Con.Actual(), nullptr);
        // Module 3 is still listed, yet losing the selected one must not select it automatically.
        QCOMPARE(b.Con.Modulos(), QList<TCanNodo*>{dim});
        QCOMPARE(b.SinSeleccion, antes + 1);
        QCOMPARE(b.Estados.last(), QStringLiteral("!Module 5009 lost"));

        b.Con.ClickConectar(b.Campos());
        QVERIFY(!b.Con.Activo());
        QVERIFY(b.Con.Modulos().isEmpty());
        QCOMPARE(b.Con.Can()->Count(), 0);
        QCOMPARE(b.Lamparas.last(), 0);
        QCOMPARE(b.Estados.last(), QStringLiteral("Disconnected"));
    }

    // A controller given by name: its look-up (5 s here) runs while the event
    // loop goes on, the connection follows the answer and uses its address,
    // and connecting again needs no second look-up.
    void controladorPorNombre() {
        Banco b;
        int busquedas = 0;
        PonBusqueda(b.Con, 5000, QHostAddress::LocalHost, &busquedas);
        TCanCampos c = b.Campos();
        c.Host = QStringLiteral(" pasarela.prueba ");
        int tics = 0;
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] { ++tics; });
        reloj.start(50);
        QVERIFY(!b.Con.Conecta(c));
        QCOMPARE(b.Estados.last(), QStringLiteral("Looking up pasarela.prueba..."));
        QVERIFY(!b.Con.Activo());
        QTRY_VERIFY_WITH_TIMEOUT(b.Con.Activo(), 20000);
        // The 50 ms timer could fire about 100 times in the 5 s look-up; 20 proves that the loop
        // kept running and leaves room for a slow machine.
        QCOMPARE_GE(tics, 20);
        QCOMPARE(b.Lamparas.last(), 1);
        QVERIFY(b.EsperaModulos(1));
        // On an active connection this click disconnects; the Conecta that follows succeeds at
        // once because the address is remembered.
        b.Con.ClickConectar(c);
        QVERIFY(!b.Con.Activo());
        QVERIFY(b.Con.Conecta(c));
        QCOMPARE(busquedas, 1);
    }

    // A name without an address keeps the message it always had; an answer
    // that comes after the field changed connects nothing.
    void controladorNoEncontradoOCambiado() {
        Banco b;
        int busquedas = 0;
        // The null address makes the look-up answer with an empty list.
        PonBusqueda(b.Con, 0, QHostAddress(), &busquedas);
        TCanCampos c = b.Campos();
        c.Host = QStringLiteral("nadie.prueba");
        QVERIFY(!b.Con.Conecta(c));
        QTRY_COMPARE(b.Estados.last(), QStringLiteral("!Controller IP \"nadie.prueba\" can not be resolved"));
        QCOMPARE(b.Lamparas.last(), 4);

        PonBusqueda(b.Con, 300, QHostAddress::LocalHost, &busquedas);
        c.Host = QStringLiteral("pasarela.prueba");
        QVERIFY(!b.Con.Conecta(c));
        b.Con.Resolutor()->Olvida(); // the field changed
        // Outlasts the 300 ms look-up, so a late answer would have had time to connect.
        QTest::qWait(600);
        QVERIFY(!b.Con.Activo());
        QCOMPARE(b.Estados.last(), QStringLiteral("Looking up pasarela.prueba..."));
    }

    void soloSeOyeAlControlador() {
        Banco b;
        QVERIFY(b.Con.Conecta(b.Campos()));
        const QByteArray anuncio = TPasarelaFalsa::Frame(1, 4, 22, {});
        b.Con.RecibeDatagrama(Desde("192.0.2.1", anuncio));
        b.Con.RecibeDatagrama(Desde("::1", anuncio));
        QCOMPARE(b.Con.Can()->Count(), 0);
        // The IPv4-mapped IPv6 form of the controller's address has to count as the controller
        // itself.
        b.Con.RecibeDatagrama(Desde("::ffff:127.0.0.1", anuncio));
        QCOMPARE(b.Con.Can()->Count(), 1);
    }

    // A stranger floods the port: the ageing tick keeps its second (within
    // 100 ms), a short timer standing for painting keeps running, nothing the
    // stranger sends is taken, and the controller is heard afterwards.
    void inundacion() {
        Banco b;
        // With no modules on the fake controller, a node in the table can come from the stranger
        // alone.
        b.Pasarela.Modulos.clear();
        QVERIFY(b.Con.Conecta(b.Campos()));
        QList<qint64> tics;
        QElapsedTimer reloj;
        reloj.start();
        QObject::connect(b.Con.TimerCan(), &QTimer::timeout, [&] { tics << reloj.elapsed(); });
        qint64 ultimo = 0, hueco = 0;
        QTimer pintura;
        QObject::connect(&pintura, &QTimer::timeout, [&] {
            hueco = std::max(hueco, reloj.elapsed() - ultimo);
            ultimo = reloj.elapsed();
        });
        pintura.start(10);
        {
            TInundacion inundacion(b.Servidor, 200000);
            QTRY_VERIFY_WITH_TIMEOUT(inundacion.Hecho, 60000);
        }
        const qint64 fin = reloj.elapsed();
        // Waits for a tick after the flood's end, so that one held up by the flood is among the
        // measured intervals.
        QTRY_VERIFY_WITH_TIMEOUT(!tics.isEmpty() && tics.last() > fin, 3000);
        // A starved loop shows as a tick late by the length of the flood. On a
        // busy shared machine (and with sanitizers) single ticks come a little
        // late anyway: the typical tick must be within 100 ms, none very late.
        QList<qint64> pasos{tics.first()};
        for (qsizetype i = 1; i < tics.size(); ++i)
            pasos << tics[i] - tics[i - 1];
        qDebug() << "flood over after" << fin << "ms; tick intervals" << pasos << "; longest 10 ms timer gap"
                 << hueco;
        std::sort(pasos.begin(), pasos.end());
        // The middle of the sorted intervals: 1000, 1002 and 1400 ms give 1002, which passes, and
        // the longest, 1400, stays under 1500.
        QCOMPARE_LE(pasos[pasos.size() / 2], 1100);
        QCOMPARE_LE(pasos.last(), 1500);
        QCOMPARE_LE(hueco, 500);
        if (RemitenteDeBucleVisible())
            QCOMPARE(b.Con.Can()->Count(), 0);
        else
            qInfo("This system reports 127.0.0.1 for loopback senders: the stranger's frames are not told "
                  "apart");
        b.Pasarela.Anuncia(TModuloFalso{3, 22, 0, {}, {}});
        QVERIFY(b.EsperaModulos(1));
    }

    void buscarVaciaYPreguntaDeNuevo() {
        Banco b;
        b.Con.Conecta(b.Campos());
        QVERIFY(b.EsperaModulos(1));
        // The first search must have reached the controller before the click, or the count of 2
        // below would not belong to the second one.
        QTRY_COMPARE_WITH_TIMEOUT(b.Pasarela.Broadcasts, 1, 2000);
        b.Con.ClickBuscar(b.Campos());
        // No event loop has run since the click, so no answer can have refilled the list yet.
        QCOMPARE(b.Con.Actual(), nullptr);
        QCOMPARE(b.Estados.last(), QStringLiteral("Searching Halvex modules..."));
        QTRY_COMPARE_WITH_TIMEOUT(b.Pasarela.Broadcasts, 2, 2000);
        QVERIFY(b.EsperaModulos(1));
        QCOMPARE(b.Con.Actual(), b.Con.Modulos().first());
    }

    void nadaSinModuloSeleccionado() {
        Banco b;
        b.Pasarela.Modulos.clear();
        b.Con.Conecta(b.Campos());
        QTRY_COMPARE_WITH_TIMEOUT(b.Pasarela.Broadcasts, 1, 2000);
        b.Con.EnviaActual({0x61, 0, 0, 0, 0, 0, 0, 0});
        // Gives a wrongly sent order time to reach the fake controller before the check.
        QTest::qWait(50);
        QVERIFY(b.Pasarela.Ordenes().isEmpty());
    }

    void cierraSinEventos() {
        auto b = std::make_unique<Banco>();
        b->Con.Conecta(b->Campos());
        QVERIFY(b->EsperaModulos(1));
        const int antes = b->SinSeleccion;
        b->Con.Cierra();
        // Closing frees the selected module without SinSeleccion, unlike losing it in ciclo.
        QCOMPARE(b->SinSeleccion, antes);
        QCOMPARE(b->Con.Can(), nullptr);
        b->Con.ClickBuscar(b->Campos()); // a late click after closing does no harm
    }
};

QTEST_GUILESS_MAIN(TstCanConexion)
#include "tst_canconexion.moc"
