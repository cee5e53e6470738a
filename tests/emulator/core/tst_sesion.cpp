// The link session driven through its injected clock and sender: no socket, no sleeping.
#include "uSesionEmu.h"

#include <QTest>

namespace {

// One datagram as the fake sender in TBanco saw it, with its bytes decoded as Latin-1. Sends that
// are made to fail do not end up here.
struct TEnviado {
    QString Texto;
    QString Ip;
    quint16 Puerto;
};

const QString IpServidor = QStringLiteral("192.168.1.20");
constexpr quint16 PuertoServidor = 9000;

// A session wired to a fake clock, a capturing sender and a fixed name table.
struct TBanco {
    // The session under test. It reaches clock, network, name lookup and windows through the
    // functions set in the constructor, so a test decides each of them by changing the fields
    // below.
    TSesionEmu S;
    // Milliseconds, as 32 bits that may wrap. Time stands still unless a test calls Avanza or
    // writes here, so messages passed to Llega in a row all arrive at the same instant.
    quint32 Reloj = 100000;
    QList<TEnviado> Enviados;
    QStringList Log;
    int Guardados = 0;
    int Estados = 0;
    QList<TTarjetaEmu*> Abiertas;
    QList<TTarjetaEmu*> Cerradas;
    // While this is not empty the sender fails with this text and records nothing in Enviados.
    QString ErrorEnvio;

    // The lambdas keep the address of this object, so a TBanco has to stay where it was built;
    // copying or moving it would leave them pointing at the old one.
    TBanco() {
        S.PonReloj([this] { return Reloj; });
        S.PonEnvio([this](const QByteArray& d, const QString& ip, quint16 p, QString* e) {
            if (!ErrorEnvio.isEmpty()) {
                *e = ErrorEnvio;
                return false;
            }
            Enviados.append({QString::fromLatin1(d), ip, p});
            return true;
        });
        // An empty result stands for a name that cannot be resolved. Two spellings, the name and
        // the address, lead to the same IpServidor.
        S.PonResolucion([](const QString& h) {
            if (h == QLatin1String("qivo.local") || h == IpServidor) return IpServidor;
            if (h == QLatin1String("127.0.0.1")) return h;
            return QString();
        });
        S.AlLog = [this](const QString& t) { Log << t; };
        S.AlGuardarAjustes = [this] { ++Guardados; };
        S.AlCambiarEstado = [this] { ++Estados; };
        S.AlAbrirVentana = [this](TTarjetaEmu* t) { Abiertas << t; };
        S.AlCerrarVentana = [this](TTarjetaEmu* t) { Cerradas << t; };
    }

    // Puts a card in the way the saved settings do: no log line, no new stamp and no save, unlike
    // AnadeTarjeta. The raw pointer is taken before the move because the unique_ptr is empty
    // afterwards; it stays good while the session keeps the card. A refused card gives nullptr.
    TTarjetaEmu* Carga(qint32 tipo, qint32 device, qint32 cards = 1, qint32 idx = -1) {
        auto t = std::make_unique<TTarjetaEmu>(tipo, device, cards, idx);
        TTarjetaEmu* p = t.get();
        return S.AdoptaTarjeta(std::move(t)) ? p : nullptr;
    }
    void Conecta() { S.Conecta(IpServidor + QStringLiteral(":9000")); }
    // Hands the text straight to the session as if it had come from the linked server; pass
    // another address or port to play a stranger.
    void Llega(const QString& msg, const QString& ip = IpServidor, quint16 p = PuertoServidor) {
        S.RecibeDatagrama(msg.toLatin1(), ip, p);
    }
    // Connected and answering, with nothing captured yet.
    void Enlaza() {
        // The PONG matters: without a first answer the session still counts as SinRespuesta.
        // Limpia then drops the connect messages, so tests can compare Textos and Log from an
        // empty start.
        Conecta();
        Llega(QStringLiteral("PONG"));
        Limpia();
    }
    // Clears the captured texts and nothing else. Guardados, Estados, Abiertas and Cerradas keep
    // adding up over the whole test.
    void Limpia() {
        Enviados.clear();
        Log.clear();
    }
    // Timer steps of 250 ms for the given time.
    void Avanza(quint32 ms) {
        // The clock moves before Paso, so each step sees the new time. A time that is not a
        // multiple of 250 is rounded up to a whole step: 600 would give three steps, 750 ms.
        for (quint32 t = 0; t < ms; t += 250) {
            Reloj += 250;
            S.Paso();
        }
    }
    QStringList Textos() const {
        QStringList r;
        for (const auto& e : Enviados)
            r << e.Texto;
        return r;
    }
    // Counts by prefix, so one call covers messages whose tail varies, such as the session id and
    // stamp after "VIRTUALQIVO #".
    int Cuenta(const QString& prefijo) const {
        int n = 0;
        for (const auto& e : Enviados)
            n += e.Texto.startsWith(prefijo);
        return n;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here; a slot ending in _data fills the
// table for the test of the same name and is not a test itself. Each test that needs a session
// builds its own TBanco, so nothing carries over from one to the next.
class TstSesion : public QObject {
    Q_OBJECT
private slots:
    void textoServidor_data();
    void textoServidor();
    void conectaNoEncuentraHost();
    void conectaAnunciaYReinicia();
    void servidorQueNuncaResponde();
    void silencioTras15s_data();
    void silencioTras15s();
    void soloAtiendeAlServidorEnlazado();
    void pingYListaDevices();
    void linkDeviceEnviaEstadoCompleto();
    void resultadoDeEnlace_data();
    void resultadoDeEnlace();
    void reloadAutomaticoUnoTrasElUltimo();
    void stopDeviceYValores();
    void faltan();
    void faltanTiempoAgotadoYSinPeticion();
    void siguienteDevice();
    void anadirYQuitar();
    void enviaCambio();
    void desconecta();
    void estadoMostrado();
    void parametros();
    void buscaYListaDeServidores();
    void datagramaLargoSeDescartaEntero();
    void errorDeEnvioSeAnota();
};

// Every port that cannot be used (absent, not a number, 0 or above 65535) falls back to 8092, and
// a blank box means this machine. The host part is kept in all those cases.
void TstSesion::textoServidor_data() {
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("puerto");
    // Entries of the server list carry the name in brackets after the address; that tail has to be
    // dropped so that a chosen entry can be used as it stands.
    QTest::newRow("con nombre") << "192.168.1.20:9000  (Cockpit)"
                                << "192.168.1.20" << 9000;
    QTest::newRow("sin puerto") << "qivo.local"
                                << "qivo.local" << 8092;
    QTest::newRow("vacio") << "   "
                           << "127.0.0.1" << 8092;
    QTest::newRow("puerto ilegible") << "h:abc"
                                     << "h" << 8092;
    QTest::newRow("puerto fuera de rango") << "h:70000"
                                           << "h" << 8092;
    QTest::newRow("puerto cero") << "h:0"
                                 << "h" << 8092;
    // The split is at the last colon, after trimming: "a:b:123" gives host "a:b" and port 123.
    QTest::newRow("ultimo dos puntos") << " a:b:123 "
                                       << "a:b" << 123;
}

void TstSesion::textoServidor() {
    QFETCH(QString, caja);
    const TServidorQivo s = LeeTextoServidor(caja);
    QTEST(s.Host, "host");
    // The cast is needed because QTEST fetches the column with the type of the value it is given,
    // and the column was declared as int, not quint16.
    QTEST(int(s.Puerto), "puerto");
}

// A failed lookup has to leave no trace but the log line: no connection, no datagram and no entry
// in the server list.
void TstSesion::conectaNoEncuentraHost() {
    TBanco b;
    b.S.Conecta(QStringLiteral("nohost:9000"));
    QVERIFY(!b.S.Conectado());
    QCOMPARE(b.Log, QStringList{"*** \"nohost\" not found"});
    QVERIFY(b.Enviados.isEmpty());
    QVERIFY(b.S.Servidores().isEmpty());
}

void TstSesion::conectaAnunciaYReinicia() {
    TBanco b;
    TTarjetaEmu* t = b.Carga(5, 12);
    // Leftovers of an earlier link, set by hand to see what connecting resets. Link, QIVO index,
    // status and outputs are forgotten, outputs going back to -1 (no value received); inputs
    // belong to the emulator and stay.
    t->Entradas[3] = 1;
    t->Salidas[20] = 1;
    t->Enlazada = true;
    t->IdxQivo = 4;
    t->Estado = QStringLiteral("NOIDX");
    b.S.AnadeServidorGuardado(QStringLiteral("QIVO.LOCAL:9000"));
    // The session id is the clock at the moment of connecting, as eight hex digits with leading
    // zeros, so the clock has to be set before Conecta.
    b.Reloj = 0x00ABCDEF;
    b.S.Conecta(QStringLiteral(" qivo.local:9000  (Cockpit)"));

    QVERIFY(b.S.Conectado());
    QVERIFY(b.S.SinRespuesta());
    QCOMPARE(b.S.IpQivo(), IpServidor);
    QCOMPARE(b.S.Sesion(), QStringLiteral("00ABCDEF"));
    // Already listed without regard to case: not inserted again.
    QCOMPARE(b.S.Servidores(), QStringList{"QIVO.LOCAL:9000"});
    QCOMPARE(b.Log, QStringList{"Connecting to QIVO qivo.local:9000 (192.168.1.20)"});
    // The number after the dot is the stamp of the card list (Sello). It is still 1, since a card
    // loaded through Carga does not raise it.
    QCOMPARE(b.Textos(), (QStringList{"VIRTUALQIVO #00ABCDEF.1", "MAPINFO"}));
    QCOMPARE(b.Enviados[0].Ip, IpServidor);
    QCOMPARE(b.Enviados[0].Puerto, PuertoServidor);
    QCOMPARE(b.Guardados, 1);
    QVERIFY(!t->Enlazada);
    QCOMPARE(t->IdxQivo, -1);
    QVERIFY(t->Estado.isEmpty());
    QCOMPARE(t->Salidas[20], -1);
    QCOMPARE(t->Entradas[3], quint8(1));

    b.S.Conecta(QStringLiteral("127.0.0.1"));
    // A new server goes to the front of the list, written with the default port that the text left
    // out.
    QCOMPARE(b.S.Servidores(), (QStringList{"127.0.0.1:8092", "QIVO.LOCAL:9000"}));
}

void TstSesion::servidorQueNuncaResponde() {
    TBanco b;
    b.Carga(5, 12);
    b.Conecta();
    b.Limpia();
    // Five identities in 80 ticks come to one for every 16 ticks, or 4 s. MAPINFO is repeated far
    // less often: once in these 20 s.
    b.Avanza(20000); // 80 ticks
    QCOMPARE(b.Cuenta("VIRTUALQIVO #"), 5);
    QCOMPARE(b.Cuenta("MAPINFO"), 1);
    QCOMPARE(b.Textos().last(), QStringLiteral("MAPINFO")); // after the identity of tick 80
    // 20 s is past the 15 s limit, yet nothing is logged: losing the server is reported just when
    // it had answered before. Lamp 3 and the waiting text tell the user instead.
    QVERIFY(b.Log.isEmpty());
    const TEstadoSesion e = b.S.Estado();
    QCOMPARE(e.Lampara, 3);
    QCOMPARE(e.Texto, QStringLiteral("Waiting for QIVO at 192.168.1.20:9000 (is it running, "
                                     "with Monitor_disable=No?)"));
    QVERIFY(!b.S.Tarjeta(0)->Enlazada);
}

void TstSesion::silencioTras15s_data() {
    QTest::addColumn<quint32>("inicio");
    QTest::newRow("normal") << quint32(100000);
    // The clock wraps to zero a little over 5 s into the wait: after 20 steps it reads 0xFFFFFFFF,
    // after 21 it reads 249. The limit holds if the elapsed time is an unsigned 32-bit difference;
    // comparing the two times directly would break here.
    QTest::newRow("cruza la vuelta") << quint32(0xFFFFFFFFu - 5000);
}

void TstSesion::silencioTras15s() {
    QFETCH(quint32, inicio);
    TBanco b;
    TTarjetaEmu* t = b.Carga(5, 12);
    b.Reloj = inicio;
    b.Conecta();
    // Any message from the linked server counts as an answer, not just PONG. "QIVO answers" is the
    // second log line, after the one written by Conecta.
    b.Llega(QStringLiteral("LINKDEVICE 12"));
    b.Llega(QStringLiteral("SD:12:20,1;"));
    QCOMPARE(b.Log.at(1), QStringLiteral("QIVO answers"));
    QVERIFY(t->Enlazada);
    QCOMPARE(b.S.Estado().Lampara, 1);
    b.Limpia();

    // The last message came at the starting time, so this step lands on 15000 ms precisely. The
    // limit has to be exceeded, which the next step does at 15250.
    b.Avanza(15000); // exactly 15 s: not yet
    QVERIFY(!b.Log.contains("QIVO does not answer"));
    QVERIFY(!b.S.SinRespuesta());
    b.Avanza(250);
    QCOMPARE(b.Log, QStringList{"QIVO does not answer"});
    QVERIFY(b.S.SinRespuesta());
    QVERIFY(!t->Enlazada);
    QVERIFY(t->Sucia);
    // Silence drops the link but keeps the last outputs on show, unlike connecting again or a
    // STOPDEVICE, which set them back to -1.
    QCOMPARE(t->Salidas[20], 1);
    QCOMPARE(b.S.Estado().Lampara, 3);

    b.Llega(QStringLiteral("PONG"));
    QCOMPARE(b.Log.last(), QStringLiteral("QIVO answers"));
    QCOMPARE(b.S.Estado().Lampara, 1);
}

void TstSesion::soloAtiendeAlServidorEnlazado() {
    TBanco b;
    TTarjetaEmu* t = b.Carga(5, 12);
    b.Conecta();
    b.Limpia();
    // Same address, other port; other address, same port.
    b.Llega(QStringLiteral("PING"), IpServidor, 9001);
    b.Llega(QStringLiteral("SD:12:20,1;"), QStringLiteral("192.168.1.21"), PuertoServidor);
    b.Llega(QStringLiteral("LINKDEVICE 12"), IpServidor, 9001);
    QVERIFY(b.Enviados.isEmpty());
    QVERIFY(b.S.SinRespuesta());
    QCOMPARE(t->Salidas[20], -1);
    QVERIFY(!t->Enlazada);

    // A discovery reply from anyone fills the server list, but touches nothing else.
    b.Llega(QStringLiteral("MAPINFO:x;00000000;x;x;x;name=Other"), QStringLiteral("10.0.0.7"), 8092);
    QVERIFY(b.S.Servidores().contains("10.0.0.7:8092  (Other)"));
    QVERIFY(b.S.SinRespuesta());
    // The name belongs to the linked server, so a stranger's MAPINFO must not set it although it
    // does fill the list.
    QVERIFY(b.S.NombreQivo().isEmpty());

    // Nothing is taken before connecting.
    TBanco d;
    TTarjetaEmu* u = d.Carga(5, 12);
    d.Llega(QStringLiteral("SD:12:20,1;"));
    d.Llega(QStringLiteral("PING"));
    QCOMPARE(u->Salidas[20], -1);
    QVERIFY(d.Enviados.isEmpty());
}

void TstSesion::pingYListaDevices() {
    TBanco b;
    b.Carga(5, 12);
    b.Carga(4, 3, 2, 5);
    b.Enlaza();
    // The reply repeats the separator it was asked with and adds a closing colon: "PING:42" gives
    // "PONG:42:", "PING 7" gives "PONG 7:".
    b.Llega(QStringLiteral("PING:42"));
    b.Llega(QStringLiteral("PING 7"));
    b.Llega(QStringLiteral("PING"));
    // A trailing space makes this an unknown request. Each valid LISTDEVICES gives one line per
    // card, so the two DEVICES lines expected below belong to the next message alone.
    b.Llega(QStringLiteral("LISTDEVICES "));
    b.Llega(QStringLiteral("LISTDEVICES"));
    QCOMPARE(b.Textos(), (QStringList{"PONG:42:", "PONG 7:", "PONG:", "DEVICES:IDX = * - VORDA - Device = 12",
                                      "DEVICES:IDX = * - Brovanta - Device = 3"}));
}

void TstSesion::linkDeviceEnviaEstadoCompleto() {
    TBanco b;
    TTarjetaEmu* t = b.Carga(4, 5, 4);
    t->Analog[2] = 77;
    b.Enlaza();
    // Neither is answered: one has a colon after the number, the other names a card that does not
    // exist. The space, on the other hand, may be missing, as the next request shows.
    b.Llega(QStringLiteral("LINKDEVICE 5:"));
    b.Llega(QStringLiteral("LINKDEVICE 6"));
    QVERIFY(b.Enviados.isEmpty());

    b.Llega(QStringLiteral("LINKDEVICE5"));
    const QStringList m = b.Textos();
    QCOMPARE(m.size(), 4);
    // A link sends the card description, then all inputs, then the analog values. This type has 72
    // inputs a card, so four cards give 288, numbered 0 to 287.
    QCOMPARE(m[0], QStringLiteral("DEVICE_INFO:5:4:72:45:11:4:0:0:0:256:0:0:4:"));
    QVERIFY(m[1].startsWith("ED:5:0,0;"));
    QVERIFY(m[1].endsWith(";184,0;"));
    // The inputs are split by length. With the 5 characters of "ED:5:", entries 0 to 183 take 999
    // characters and entry 184 brings it to 1005, which closes the message; 185 starts the next
    // one with its own header.
    QVERIFY(m[1].size() > 1000);
    QVERIFY(m[2].startsWith("ED:5:185,0;"));
    QVERIFY(m[2].endsWith(";287,0;"));
    QCOMPARE(m[3], QStringLiteral("EA:5:1,0;2,77;3,0;4,0;"));
    QVERIFY(t->Enlazada);
    // QIVO numbers these devices from 1000, so card 5 appears as 1005.
    QCOMPARE(b.Log, QStringList{"Brovanta 5 x4 linked (QIVO device 1005)"});

    // Asked again: the state goes out again, the link is not logged twice.
    b.Limpia();
    b.Llega(QStringLiteral("LINKDEVICE 5"));
    QCOMPARE(b.Enviados.size(), 4);
    QVERIFY(b.Log.isEmpty());

    // A refused card answers but is not linked.
    TTarjetaEmu* r = b.Carga(5, 12, 1, 3);
    r->Estado = QStringLiteral("BUSY");
    b.Limpia();
    b.Llega(QStringLiteral("LINKDEVICE 12"));
    // Two messages, not four: this type has few enough inputs for one ED and has no analog values.
    QCOMPARE(b.Enviados.size(), 2);
    QVERIFY(!r->Enlazada);
}

// The fields are device, index and result. BUSY, TYPE and BADIDX refuse the card; any other
// result, even an unknown or empty one, leaves it linked. An index that is not a number is read as
// -1, and fields after the result are ignored.
void TstSesion::resultadoDeEnlace_data() {
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("enlazada");
    QTest::addColumn<int>("idxQivo");
    QTest::newRow("reload") << "EMULATED:12:3:RELOAD"
                            << "VORDA 12 (IDX 3): press \"Reload QIVO\" to use it in the script" << true << 3;
    QTest::newRow("busy") << "EMULATED:12:7:BUSY"
                          << "VORDA 12 (IDX 3): IDX 3 is taken by another card of QIVO" << false << 7;
    QTest::newRow("type") << "EMULATED:12:-1:TYPE"
                          << "VORDA 12 (IDX 3): QIVO has another type for device 1012" << false << -1;
    QTest::newRow("badidx") << "EMULATED:12:x:BADIDX"
                            << "VORDA 12 (IDX 3): QIVO does not accept IDX 3" << false << -1;
    QTest::newRow("noidx") << "EMULATED:12:3:NOIDX:extra"
                           << "VORDA 12 (IDX 3): linked without IDX, the script does not use it" << true << 3;
    QTest::newRow("otro") << "EMULATED:12:3:OK"
                          << "" << true << 3;
    QTest::newRow("vacio") << "EMULATED:12:3:"
                           << "" << true << 3;
}

void TstSesion::resultadoDeEnlace() {
    QFETCH(QString, msg);
    QFETCH(QString, log);
    QFETCH(bool, enlazada);
    QFETCH(int, idxQivo);
    TBanco b;
    TTarjetaEmu* t = b.Carga(5, 12, 1, 3);
    b.Enlaza();
    // No LINKDEVICE came before, so a true Enlazada below is the work of this report alone.
    b.Llega(msg);
    QCOMPARE(b.Log, log.isEmpty() ? QStringList() : QStringList{log});
    QCOMPARE(t->Enlazada, enlazada);
    QCOMPARE(t->IdxQivo, idxQivo);
    QVERIFY(t->Sucia);
    // The same report again logs nothing more.
    b.Llega(msg);
    QCOMPARE(b.Log.size(), log.isEmpty() ? 0 : 1);
    b.Llega(QStringLiteral("EMULATED:99:3:BUSY"));
    QCOMPARE(b.Log.size(), log.isEmpty() ? 0 : 1);
}

void TstSesion::reloadAutomaticoUnoTrasElUltimo() {
    TBanco b;
    b.Enlaza();
    // Cards added by the user carry ReloadAuto, which makes a RELOAD report start the automatic
    // reload. The cards loaded with Carga in resultadoDeEnlace get the "press Reload" line
    // instead.
    QVERIFY(b.S.AnadeTarjeta(5, 12, 1, 3));
    QVERIFY(b.S.AnadeTarjeta(8, 13, 1, 4));
    b.Limpia();
    b.Llega(QStringLiteral("EMULATED:12:3:RELOAD"));
    // The second report comes 500 ms later and starts the wait again, so both cards share one
    // RELOAD. It goes out 1250 ms after that report, the first step beyond 1000 ms.
    b.Avanza(500);
    b.Llega(QStringLiteral("EMULATED:13:4:RELOAD"));
    QVERIFY(b.Log.isEmpty()); // new cards: no press-reload line
    b.Avanza(1000);           // 1000 ms after the second report: not yet
    QCOMPARE(b.Cuenta("RELOAD"), 0);
    b.Avanza(250);
    QCOMPARE(b.Cuenta("RELOAD"), 1);
    QCOMPARE(b.Log, QStringList{"RELOAD sent to QIVO (new cards)"});
    b.Avanza(5000);
    QCOMPARE(b.Cuenta("RELOAD"), 1);
    // Counted on the reload button while they wait for it.
    const TEstadoSesion e = b.S.Estado();
    QCOMPARE(e.TextoReload, QStringLiteral("Reload QIVO (2)"));
    QVERIFY(e.ReloadResaltado);

    // The button sends it at once and cancels a pending automatic one.
    QVERIFY(b.S.AnadeTarjeta(5, 14, 1, 5));
    b.Llega(QStringLiteral("EMULATED:14:5:RELOAD"));
    b.Limpia();
    b.S.PideReload();
    QCOMPARE(b.Textos(), QStringList{"RELOAD"});
    QCOMPARE(b.Log, QStringList{"RELOAD sent to QIVO"});
    b.Avanza(3000);
    QCOMPARE(b.Cuenta("RELOAD"), 1);
}

void TstSesion::stopDeviceYValores() {
    TBanco b;
    TTarjetaEmu* t = b.Carga(5, 12);
    b.Enlaza();
    // Values are stored for a card that is not linked as well.
    b.Llega(QStringLiteral("SD:12:20,1;21,0;"));
    // Commands without a field of their own are kept in Otras under the command and its first
    // number: "SSR:12:2,1500,20;" is stored as "1500, 20" under "SSR:2".
    b.Llega(QStringLiteral("SSR:12:2,1500,20;"));
    b.Llega(QStringLiteral("SD:99:20,1;"));
    QCOMPARE(t->Salidas[20], 1);
    QCOMPARE(t->Salidas[21], 0);
    QCOMPARE(t->Otras.value("SSR:2"), QStringLiteral("1500, 20"));
    b.Llega(QStringLiteral("LINKDEVICE 12"));
    b.Limpia();
    // Text after the device number is tolerated here, while LINKDEVICE refuses it. Ending the link
    // this way also forgets everything the server had sent for the card.
    b.Llega(QStringLiteral("STOPDEVICE 12:x"));
    QVERIFY(!t->Enlazada);
    QCOMPARE(t->Salidas[20], -1);
    QVERIFY(t->Otras.isEmpty());
    QCOMPARE(b.Log, QStringList{"VORDA 12: QIVO ended the link"});
    b.Llega(QStringLiteral("STOPDEVICE 13"));
    QCOMPARE(b.Log.size(), 1);
}

void TstSesion::faltan() {
    TBanco b;
    // This card already covers IDX 3, and it holds device 20, which the second answer will ask
    // for.
    b.Carga(5, 20, 1, 3);
    b.Enlaza();
    b.S.EmulaFaltan();
    QCOMPARE(b.Textos(), QStringList{"MISSING"});
    // Type 4 at IDX 3 is covered by the type 5 card; type 99 is neither known nor classic.
    b.Llega(QStringLiteral("MISSING:4,3,1,-1;99,5,1,7"));
    QCOMPARE(b.S.NumTarjetas(), 1);
    QCOMPARE(b.Log.last(), QStringLiteral("Nothing is missing: QIVO has every card its script uses"));

    b.Limpia();
    // Two cards are about to be added, but the stamp should go up by one and a single identity
    // should follow, because the whole answer counts as one change.
    const qint32 sello = b.S.Sello();
    b.S.EmulaFaltan();
    // 31 is classic but unknown: an expansion card. Device 20 is taken: the next free one.
    // IDX 200 is out of range.
    b.Llega(QStringLiteral("MISSING:31,8,2,905;5,9,1,20;5,200,1,30"));
    QCOMPARE(b.S.NumTarjetas(), 3);
    TTarjetaEmu* n1 = b.S.Tarjeta(1);
    TTarjetaEmu* n2 = b.S.Tarjeta(2);
    QCOMPARE(n1->Tipo, 4);
    QCOMPARE(n1->Cards, 2);
    QCOMPARE(n1->Device, 905);
    QCOMPARE(n1->Idx, 8);
    QVERIFY(n1->ReloadAuto);
    // Device 20 is in use, so the card gets the next proposal, one above the 905 just added.
    QCOMPARE(n2->Device, 906);
    QCOMPARE(b.Log, (QStringList{"Added Brovanta 905 x2 (IDX 8) (missing in QIVO)",
                                 "Added VORDA 906 (IDX 9) (missing in QIVO)"}));
    QCOMPARE(b.S.Sello(), sello + 1);
    QCOMPARE(b.Textos().last(), QStringLiteral("VIRTUALQIVO #%1.%2").arg(b.S.Sesion()).arg(sello + 1));
    QVERIFY(b.Abiertas.isEmpty()); // the window has not been shown yet

    b.S.PonMostrado(true);
    b.S.EmulaFaltan();
    b.Llega(QStringLiteral("MISSING:7,10,1,1"));
    QCOMPARE(b.Abiertas.size(), 1);
    QCOMPARE(b.Abiertas[0]->Device, 1);

    // After removing card 6000 the proposal is 6001; a card there already must not be doubled.
    b.Carga(5, 6000);
    b.Carga(5, 6001);
    // Removing 6000 makes it count as a number already used, which moves the proposal to 6001. The
    // card loaded there does not count for the proposal, so adding has to skip it by itself and
    // ends at 6002.
    b.S.QuitaTarjeta(b.S.FilaDe(b.S.BuscaTarjeta(6000)));
    QCOMPARE(b.S.SiguienteDevice(), 6001);
    b.S.EmulaFaltan();
    b.Llega(QStringLiteral("MISSING:7,11,1,-1"));
    QVERIFY(b.S.BuscaTarjeta(6002));
    QCOMPARE(b.S.Tarjeta(b.S.NumTarjetas() - 1)->Device, 6002);
}

void TstSesion::faltanTiempoAgotadoYSinPeticion() {
    TBanco b;
    b.Enlaza();
    b.Llega(QStringLiteral("MISSING:5,9,1,20")); // not asked for
    QCOMPARE(b.S.NumTarjetas(), 0);
    b.S.EmulaFaltan();
    // The wait for the answer is 3 s and has to be exceeded: nothing at 3000 ms, given up at 3250.
    // After that an answer is treated like one nobody asked for.
    b.Avanza(3000);
    QVERIFY(b.Log.isEmpty());
    b.Avanza(250);
    QCOMPARE(b.Log, QStringList{"QIVO did not answer MISSING (QIVO 9.1 B3 or later is needed)"});
    b.Llega(QStringLiteral("MISSING:5,9,1,20")); // too late
    QCOMPARE(b.S.NumTarjetas(), 0);

    TBanco d; // not connected: nothing asked
    d.S.EmulaFaltan();
    QVERIFY(d.Enviados.isEmpty());
}

void TstSesion::siguienteDevice() {
    TBanco b;
    QCOMPARE(b.S.SiguienteDevice(), 900);
    b.Carga(5, 12);
    // Neither 12 nor 6000 moves the proposal from 900; numbers such as 901 and 950 do, and the
    // next one is the highest of them plus one.
    b.Carga(5, 6000);
    QCOMPARE(b.S.SiguienteDevice(), 900);
    b.Carga(5, 901);
    b.Carga(5, 900);
    QCOMPARE(b.S.SiguienteDevice(), 902);
    b.Carga(5, 950);
    QCOMPARE(b.S.SiguienteDevice(), 951);
    b.S.QuitaTarjeta(b.S.FilaDe(b.S.BuscaTarjeta(950)));
    // The number of a removed card is remembered, so it is not proposed again at once for a new
    // card.
    QCOMPARE(b.S.MayorDevice(), 950);
    QCOMPARE(b.S.SiguienteDevice(), 951);
}

void TstSesion::anadirYQuitar() {
    TBanco b;
    b.Carga(5, 12);
    QString error;
    // A refusal returns no card and puts the reason in the last argument; the list stays as it
    // was.
    QVERIFY(!b.S.AnadeTarjeta(8, 12, 1, -1, &error));
    QCOMPARE(error, QStringLiteral("There is already a card with device number 12"));
    QCOMPARE(b.S.NumTarjetas(), 1);

    // Settings entries that cannot be cards are refused.
    QVERIFY(!b.Carga(3, 40));
    QVERIFY(!b.Carga(5, -1));
    QVERIFY(!b.Carga(5, 12));

    // Adding works disconnected too.
    TTarjetaEmu* t = b.S.AnadeTarjeta(8, 13, 1, 2);
    QVERIFY(t);
    QVERIFY(t->ReloadAuto);
    QCOMPARE(b.Log, QStringList{"Added LUSK 13 (IDX 2)"});
    // The stamp starts at 1 and the added card raises it once. The loaded card 12 did not.
    QCOMPARE(b.S.Sello(), 2);
    QCOMPARE(b.Guardados, 1);
    QCOMPARE(b.Abiertas, QList<TTarjetaEmu*>{t});
    QVERIFY(b.Enviados.isEmpty());

    b.Enlaza();
    b.S.QuitaTarjeta(5); // no such row
    QVERIFY(b.Enviados.isEmpty());
    b.S.QuitaTarjeta(1);
    // The order counts: the link is ended first, then QIVO is told to forget the card, and last
    // comes the identity with the raised stamp 3.
    QCOMPARE(b.Textos(), (QStringList{"STOPDEVICE 13:", "EMUFORGET:13:",
                                      QStringLiteral("VIRTUALQIVO #%1.3").arg(b.S.Sesion())}));
    QCOMPARE(b.Log, QStringList{"Removed LUSK 13 (IDX 2)"});
    // The session has removed the card by now, so t serves as a bare address to compare and must
    // not be dereferenced.
    QCOMPARE(b.Cerradas, QList<TTarjetaEmu*>{t});
    QCOMPARE(b.S.NumTarjetas(), 1);
    QVERIFY(b.S.Estado().QuitarActivo);
    b.S.QuitaTarjeta(0);
    QVERIFY(!b.S.Estado().QuitarActivo);
}

void TstSesion::enviaCambio() {
    TBanco b;
    TTarjetaEmu* t = b.Carga(4, 5, 4);
    t->Entradas[286] = 1;
    b.S.EnviaCambio(t, ceEntrada, 3, 1); // not connected: nothing
    QVERIFY(b.Enviados.isEmpty());
    b.Enlaza();
    // An encoder uses two inputs, and both go out with their present values from Entradas, 1 and
    // 0; the 3 passed here is not sent.
    b.S.EnviaCambio(t, ceEncoder, 286, 3);
    b.S.EnviaCambio(t, ceTecla, 40, 1);
    b.S.EnviaCambio(t, ceAnalog, 1, 255);
    // Outputs are set by QIVO, so a change of one is not sent back. A null card is ignored as
    // well.
    b.S.EnviaCambio(t, ceSalida, 20, 1);
    b.S.EnviaCambio(nullptr, ceEntrada, 1, 1);
    QCOMPARE(b.Textos(), (QStringList{"ED:5:286,1;287,0;", "SK:5:40;", "EA:5:1,255;"}));
    QCOMPARE(b.Enviados[0].Ip, IpServidor);
}

void TstSesion::desconecta() {
    TBanco b;
    TTarjetaEmu* a = b.Carga(5, 12);
    TTarjetaEmu* c = b.Carga(5, 13);
    b.S.Desconecta(); // not connected: nothing
    QVERIFY(b.Log.isEmpty());
    b.Enlaza();
    QVERIFY(b.S.AnadeTarjeta(5, 14, 1, 1));
    // This report also links card 14, which is why it gets a STOPDEVICE below while card 13, never
    // linked, gets none.
    b.Llega(QStringLiteral("EMULATED:14:1:RELOAD")); // an automatic reload now pending
    b.Llega(QStringLiteral("LINKDEVICE 12"));
    b.Llega(QStringLiteral("SD:12:20,1;"));
    b.Limpia();
    b.S.Desconecta();
    QCOMPARE(b.Textos(), (QStringList{"STOPDEVICE 12:", "STOPDEVICE 14:"}));
    QCOMPARE(b.Log, QStringList{"Disconnected"});
    QVERIFY(!a->Enlazada && !c->Enlazada);
    QCOMPARE(a->Salidas[20], 1);
    const TEstadoSesion e = b.S.Estado();
    QCOMPARE(e.Lampara, 0);
    QCOMPARE(e.TextoConectar, QStringLiteral("Connect"));
    QCOMPARE(e.Texto, QStringLiteral("Not connected. Choose the QIVO and press Connect."));
    QVERIFY(!e.FaltanActivo && !e.ReloadActivo);
    b.Conecta();
    b.Limpia();
    // Well beyond the 1000 ms of the automatic reload: disconnecting must have dropped it, or it
    // would go out to the newly connected server.
    b.Avanza(3000);
    QCOMPARE(b.Cuenta("RELOAD"), 0);
}

void TstSesion::estadoMostrado() {
    TBanco b;
    b.Carga(5, 12);
    TTarjetaEmu* c = b.Carga(5, 13);
    b.Enlaza();
    b.Llega(QStringLiteral("MAPINFO:x;00000000;x;x;x;name=Cockpit"));
    b.Llega(QStringLiteral("LINKDEVICE 13"));
    TEstadoSesion e = b.S.Estado();
    QCOMPARE(e.Texto, QStringLiteral("Connected to QIVO \"Cockpit\" at 192.168.1.20:9000. "
                                     "1 of 2 cards linked"));
    QCOMPARE(e.TextoConectar, QStringLiteral("Disconnect"));
    QVERIFY(e.FaltanActivo && e.ReloadActivo && e.QuitarActivo);
    QCOMPARE(e.TextoReload, QStringLiteral("Reload QIVO"));
    QVERIFY(!e.ReloadResaltado);

    QCOMPARE(EstadoTarjeta(*b.S.Tarjeta(0)).Texto, QStringLiteral("not linked"));
    QCOMPARE(EstadoTarjeta(*c).Color, 0x70D050u);
    c->Estado = QStringLiteral("RELOAD");
    QCOMPARE(EstadoTarjeta(*c).Texto, QStringLiteral("linked, RELOAD QIVO to use it"));
    c->Estado = QStringLiteral("NOIDX");
    QCOMPARE(EstadoTarjeta(*c).Texto, QStringLiteral("linked, without IDX"));
    // The card is still marked as linked, yet a refusal wins over the link in both text and
    // colour.
    c->Estado = QStringLiteral("TYPE");
    QCOMPARE(EstadoTarjeta(*c).Texto, QStringLiteral("another type in the device table"));
    QCOMPARE(EstadoTarjeta(*c).Color, 0xE04040u);
}

void TstSesion::parametros() {
    TBanco b;
    QString caja;
    b.S.AlPonerTextoCaja = [&caja](const QString& t) { caja = t; };
    // The first argument is the command line, the second the text now in the server box. The
    // result is the text the box should have, also reported through AlPonerTextoCaja.
    const QString r = b.S.ProcesaParametros({"192.168.1.20", "9000", "/MISSING"}, "x");
    QCOMPARE(r, QStringLiteral("192.168.1.20:9000"));
    QCOMPARE(caja, r);
    QVERIFY(b.S.Conectado());
    // The server has not answered yet, so the request is held back and sent with its first answer,
    // once.
    QVERIFY(b.S.FaltanAlResponder());
    QCOMPARE(b.Cuenta("MISSING"), 0);
    b.Llega(QStringLiteral("PONG"));
    QCOMPARE(b.Cuenta("MISSING"), 1);
    QVERIFY(!b.S.FaltanAlResponder());

    // A second start without parameters while connected changes nothing.
    b.Limpia();
    QCOMPARE(b.S.ProcesaParametros({}, r), r);
    QVERIFY(b.Enviados.isEmpty());
    // Another target: disconnect, then connect there.
    b.S.ProcesaParametros({"127.0.0.1"}, r);
    QCOMPARE(b.Log.at(0), QStringLiteral("Disconnected"));
    QCOMPARE(b.S.HostQivo(), QStringLiteral("127.0.0.1"));
    QCOMPARE(b.S.PuertoQivo(), quint16(8092));
    b.Limpia();
    // The option is accepted with a dash and in lower case too. The new target has not answered,
    // so the request waits again.
    b.S.ProcesaParametros({"-missing"}, caja);
    QCOMPARE(b.Cuenta("MISSING"), 0);
    QVERIFY(b.S.FaltanAlResponder());
}

void TstSesion::buscaYListaDeServidores() {
    TBanco b;
    b.S.Busca();
    QCOMPARE(b.Enviados.size(), 2);
    QCOMPARE(b.Enviados[0].Ip, QStringLiteral("255.255.255.255"));
    QCOMPARE(b.Enviados[0].Puerto, quint16(8092));
    QCOMPARE(b.Enviados[1].Ip, QStringLiteral("127.0.0.1"));
    QCOMPARE(b.Log, QStringList{"Searching QIVO 9.1 (port 8092): the ones that answer go to the "
                                "list of QIVO"});
    b.Conecta();
    b.Limpia();
    b.S.Busca();
    // When connected, a third datagram is broadcast to the server's own port, 9000, as others may
    // listen there instead of on 8092.
    QCOMPARE(b.Enviados.size(), 3);
    QCOMPARE(b.Enviados[1].Puerto, PuertoServidor);
    QCOMPARE(b.Enviados[1].Ip, QStringLiteral("255.255.255.255"));

    b.Llega(QStringLiteral("MAPINFO:x;0;x;x;x;name=Cabin"), QStringLiteral("10.0.0.1"), 8092);
    // Address and port together identify an entry. Port 80 makes a second one, while the next
    // reply from port 8092 renames the existing entry in place.
    b.Llega(QStringLiteral("MAPINFO:x;0;x;x;x"), QStringLiteral("10.0.0.1"), 80);
    b.Llega(QStringLiteral("MAPINFO:x;0;x;x;x;name=Cabin 2"), QStringLiteral("10.0.0.1"), 8092);
    QCOMPARE(b.S.Servidores(), (QStringList{"192.168.1.20:9000", "10.0.0.1:8092  (Cabin 2)", "10.0.0.1:80"}));
}

void TstSesion::datagramaLargoSeDescartaEntero() {
    TBanco b;
    TTarjetaEmu* t = b.Carga(5, 12);
    b.Enlaza();
    QByteArray d = "SD:12:20,1;";
    // Padding with empty entries keeps the message valid and makes it exactly 8192 bytes, the
    // longest that is still read.
    d.append(QByteArray(8192 - d.size(), ';'));
    b.S.RecibeDatagrama(d, IpServidor, PuertoServidor);
    QCOMPARE(t->Salidas[20], 1);
    QByteArray largo = "SD:12:21,1;";
    // One byte more, and even the valid start of the message must have no effect.
    largo.append(QByteArray(8193 - largo.size(), ';'));
    b.S.RecibeDatagrama(largo, IpServidor, PuertoServidor);
    QCOMPARE(t->Salidas[21], -1);
}

void TstSesion::errorDeEnvioSeAnota() {
    TBanco b;
    b.ErrorEnvio = QStringLiteral("Network unreachable");
    b.Conecta();
    QVERIFY(b.S.Conectado());
    // One line for each of the two datagrams sent by Conecta; mid(1) skips the "Connecting" line.
    // A failed send does not undo the connection.
    QCOMPARE(b.Log.mid(1), (QStringList{"*** UDP: Network unreachable", "*** UDP: Network unreachable"}));
}

// Runs without a GUI application. The moc file is included after it because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstSesion)
#include "tst_sesion.moc"
