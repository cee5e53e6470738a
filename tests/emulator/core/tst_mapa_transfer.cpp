// Fetching the script map over the link: a fake server on loopback serves the map in chunks,
// the session's clock is the test's own, so re-requests need no sleeping.
#include "uQivoMapa.h"
#include "uQivoNet.h"
#include "uSesionEmu.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace {

// Checks how a session obtains the script map, with two benches that differ in how datagrams
// travel. TBancoMapa uses loopback sockets: connecting makes the session ask "MAPINFO", the fake
// server announces a CRC and perhaps a fingerprint, and each accepted chunk leads to a "MAPGET:"
// for the next one missing until the file lands in the cache folder. TBancoSinRed passes datagrams
// straight to RecibeDatagrama and captures what is sent, so single chunks can be judged without
// waiting. On the socket bench, waiting delivers datagrams while Avanza moves the session's clock,
// so a test needing both must call both. The CRC below is the one announced by default, and a map
// is kept only if its own SsiCrc agrees with it.
const QString Crc = QStringLiteral("0A1B2C3D");

// A map whose file is between n-1 and n chunks of 700 bytes long.
QByteArray TextoMapa(quint32 ssiCrc, int chunks, const QString& nombre = QStringLiteral("GEAR")) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("m.map"));
    TQivoMapa m;
    m.SsiCrc = ssiCrc;
    m.Ssi = QStringLiteral("cockpit.ssi");
    QByteArray datos;
    // Adds one variable at a time and saves again until the file passes chunks - 1 full chunks.
    // For chunks = 3 it stops at the first size above 1400 bytes, which needs three chunks as long
    // as the last variable did not add more than 700. For chunks = 1 the first variable is enough.
    for (int n = 1; n < 10000; ++n) {
        TMapaVar v;
        v.Numero = n;
        v.Nombre = nombre + QString::number(n);
        v.Link = lkBrixelSw;
        v.Dev = QStringLiteral("3");
        v.ES = QString::number(n);
        m.Vars << v;
        m.Guarda(ruta);
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        datos = f.readAll();
        if (datos.size() > 700 * (chunks - 1)) break;
    }
    // The bytes are returned rather than the path because the temporary folder disappears with
    // this function.
    return datos;
}

// A map of two script files in which Pares outputs of device 0 are each claimed from both
// files: one usage warning per output.
QByteArray MapaConAvisos(quint32 ssiCrc, int Pares) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("m.map"));
    TQivoMapa m;
    m.SsiCrc = ssiCrc;
    // Fich counts from 1, so 1 is a.txt and 2 is b.txt.
    m.Ficheros = {{QStringLiteral("a.txt"), {}, {}, 0}, {QStringLiteral("b.txt"), {}, {}, 0}};
    for (int i = 0; i < 2 * Pares; ++i) {
        TMapaVar v;
        v.Numero = 10 + i;
        v.Fich = 1 + i % 2;
        v.Linea = 3 + i;
        v.Nombre = QStringLiteral("LAMP%1").arg(i);
        v.Link = lkBrixelOut;
        v.Dev = QStringLiteral("0");
        v.ES = QString::number(20 + i / 2);
        m.Vars << v;
    }
    // A notice stored in the map itself, which lets the tests tell the map's own notices from the
    // ones the session's usage check finds.
    m.AnadeAviso(QStringLiteral("COMPILER"), -1, 1, 1, QStringLiteral("as the compiler wrote it"));
    m.Guarda(ruta);
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray LeeFichero(const QString& ruta) {
    QFile f(ruta);
    // The marker keeps an unreadable file from comparing equal to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The QIVO side: answers "MAPINFO" with its announcement and "MAPGET:" with chunks.
struct TServidorMapa {
    QUdpSocket Socket;
    // Learned from the sender of the latest request, so Envia reaches the session only after it
    // has asked for something.
    quint16 PuertoEmu = 0;
    // Goes only into the announcement. EnviaTrozo labels its chunks with Crc whatever is set here.
    QString CrcAnunciado = Crc;
    // When empty, the announcement carries no "map=" field and the cached file is named by the CRC
    // alone.
    QString Huella;
    QByteArray Mapa;
    int Trozo = 700;
    QStringList Peticiones;   // every "MAPGET:" received
    QSet<int> Perder;         // a request for one of these is dropped, once each
    QList<int> PrimeraRafaga; // answer the first request with these chunks instead

    TServidorMapa() {
        // Port 0 lets the system choose a free one, and the bench reads it back with localPort()
        // to connect.
        Socket.bind(QHostAddress::LocalHost, 0);
        // The server lives in the test's own thread, so it answers only while an event loop runs,
        // as in qWait and qWaitFor.
        QObject::connect(&Socket, &QUdpSocket::readyRead, [this] {
            QivoNet::LeeDatagramas(&Socket, [this](const QByteArray& d, const QString&, quint16 p) {
                Atiende(QString::fromLatin1(d), p);
            });
        });
    }
    // Rounds up: 1401 bytes in chunks of 700 give (1401 + 699) / 700 = 3. An empty map still
    // counts as one chunk, so there is always an index 0 to serve.
    int Cuenta() const { return qMax<int>(1, int((Mapa.size() + Trozo - 1) / Trozo)); }
    void Envia(const QByteArray& d) { Socket.writeDatagram(d, QHostAddress::LocalHost, PuertoEmu); }
    void EnviaTrozo(int i) {
        QByteArray d = QStringLiteral("MAP:%1;%2;%3;").arg(Crc).arg(i).arg(Cuenta()).toLatin1();
        // mid() stops at the end of the data, so the last chunk may be shorter than the others.
        d += Mapa.mid(qsizetype(i) * Trozo, Trozo);
        Envia(d);
    }
    void Atiende(const QString& m, quint16 puerto) {
        PuertoEmu = puerto;
        if (m == QLatin1String("MAPINFO")) {
            QString r = QStringLiteral("MAPINFO:x;%1;x;x;x").arg(CrcAnunciado);
            if (!Huella.isEmpty()) r += QStringLiteral(";map=") + Huella;
            Envia(r.toLatin1());
        } else if (m.startsWith(QLatin1String("MAPGET:"))) {
            // Recorded before any drop, so the tests count lost requests too.
            Peticiones << m;
            const int i = m.section(QLatin1Char(';'), 1).toInt();
            // remove() is true only while the index is still in the set, so the repeated request
            // for the same chunk gets its answer.
            if (Perder.remove(i)) return;
            if (!PrimeraRafaga.isEmpty()) {
                // exchange empties the list while the loop walks the old contents, so later
                // requests are answered one chunk at a time.
                for (int k : std::exchange(PrimeraRafaga, {}))
                    EnviaTrozo(k);
                return;
            }
            EnviaTrozo(i);
        }
    }
};

// A session with a real socket, the test's clock and a private cache folder.
struct TBancoMapa {
    QTemporaryDir Dir;
    TSesionEmu S;
    quint32 Reloj = 50000;
    QStringList Log;
    TServidorMapa Servidor;

    TBancoMapa() {
        // Time stands still for the session until Avanza moves it, however long the test really
        // waits.
        S.PonReloj([this] { return Reloj; });
        // The folder inside Dir is not created here; tests that plant a file before connecting
        // make it themselves.
        S.PonCarpetaMapas(Dir.filePath(QStringLiteral("maps")));
        S.AlLog = [this](const QString& t) { Log << t; };
        S.AbreSocket();
    }
    void Conecta() { S.Conecta(QStringLiteral("127.0.0.1:%1").arg(Servidor.Socket.localPort())); }
    // Returns as soon as a map is present. After a second Conecta this still waits for the new
    // load, because connecting drops the previous map.
    bool EsperaMapa() {
        return QTest::qWaitFor([this] { return S.MapaActual() != nullptr; }, 5000);
    }
    // Lets datagrams in flight arrive.
    void Deja(int ms = 100) { QTest::qWait(ms); }
    // Moves in steps of 250 ms with a Paso after each, so a timeout is noticed in the step where
    // it expires. A value that is no multiple is rounded up: 300 advances 500. No event loop runs
    // here, so replies to what Paso sends arrive only in a later wait.
    void Avanza(quint32 ms) {
        for (quint32 t = 0; t < ms; t += 250) {
            Reloj += 250;
            S.Paso();
        }
    }
    // Joined without a separator, so it relies on CarpetaMapas() ending in one.
    QString Ruta(const QString& nombre) const { return S.CarpetaMapas() + nombre; }
    QStringList Ficheros() const {
        // Hidden files are listed as well, so a leftover temporary file with a leading dot would
        // show up.
        return QDir(S.CarpetaMapas()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// The same session with a capturing sender instead of a socket, for the chunk checks.
struct TBancoSinRed {
    QTemporaryDir Dir;
    TSesionEmu S;
    QStringList Enviados;

    TBancoSinRed() {
        S.PonCarpetaMapas(Dir.filePath(QStringLiteral("maps")));
        // Hands the host back as its own address, so no name lookup takes place.
        S.PonResolucion([](const QString& h) { return h; });
        S.PonEnvio([this](const QByteArray& d, const QString&, quint16, QString*) {
            Enviados << QString::fromLatin1(d);
            return true;
        });
        S.Conecta(QStringLiteral("127.0.0.1:8092"));
        // Leaves the session waiting for chunk 0. The request this announcement causes is cleared
        // next, so Enviados starts empty and holds only what the test provokes.
        Llega(QStringLiteral("MAPINFO:x;%1;x;x;x;map=fp").arg(Crc).toLatin1());
        Enviados.clear();
    }
    void Llega(const QByteArray& d, const QString& ip = QStringLiteral("127.0.0.1"), quint16 p = 8092) {
        S.RecibeDatagrama(d, ip, p);
    }
};

} // namespace

// Qt Test runs each slot on its own, and a slot with a "_data" partner once per row of that table.
// Each test builds its own bench, so no cache folder or counter carries over.
class TstMapaTransfer : public QObject {
    Q_OBJECT
private slots:
    void trozosDesordenadosDanElMismoFichero();
    void trozoPerdidoSePideOtraVez();
    void dosHuellasDosFicherosYCacheAlReconectar();
    void anunciosQueNoPidenNada_data();
    void anunciosQueNoPidenNada();
    void crcAjenoTresVecesYSeAbandona();
    void cacheDanadaSeBorraYSeTrae();
    void trozosQueSeIgnoran_data();
    void trozosQueSeIgnoran();
    void cuentaQueCambiaEmpiezaDeNuevo();
    void mapaNuevoReusaLaCache();
    void lineaDelMapaConAvisosDeUso();
    void avisosDeUsoSoloCuandoSePiden();
};

void TstMapaTransfer::trozosDesordenadosDanElMismoFichero() {
    TBancoMapa b;
    b.Servidor.Mapa = TextoMapa(0x0A1B2C3D, 3);
    // Guards the premise: the burst below names chunks 0 to 2, so a map of another length would
    // test something else.
    QCOMPARE(b.Servidor.Cuenta(), 3);
    b.Servidor.Huella = QStringLiteral("ff01");
    b.Servidor.PrimeraRafaga = {2, 0, 1};
    QStringList estados;
    // Installed before connecting, so that the short-lived receiving state is not missed.
    b.S.AlCambiarEstado = [&] { estados << b.S.Estado().Texto; };
    b.Conecta();
    QVERIFY(b.EsperaMapa());
    // The fingerprint was announced as "ff01"; the session puts it in upper case for the map's id
    // and the file name.
    QCOMPARE(b.S.MapaIdActual(), Crc + QStringLiteral("_FF01"));
    QCOMPARE(LeeFichero(b.Ruta(Crc + QStringLiteral("_FF01.map"))), b.Servidor.Mapa);
    // Written aside and renamed: nothing else is left in the folder.
    QCOMPARE(b.Ficheros(), QStringList{Crc + QStringLiteral("_FF01.map")});
    QCOMPARE(b.Servidor.Peticiones.first(), QStringLiteral("MAPGET:0A1B2C3D;0"));
    QCOMPARE(b.Log.last(), QStringLiteral("Script map: %1 variables").arg(b.S.MapaActual()->Vars.size()));
    QVERIFY(!estados.filter(QStringLiteral(", receiving the script map")).isEmpty());
    // The server has not answered anything but maps: still waiting, so no map suffix shown.
    b.S.RecibeDatagrama("PONG", QStringLiteral("127.0.0.1"), b.Servidor.Socket.localPort());
    QVERIFY(b.S.Estado().Texto.endsWith(QStringLiteral(", with script map")));
}

void TstMapaTransfer::trozoPerdidoSePideOtraVez() {
    TBancoMapa b;
    b.Servidor.Mapa = TextoMapa(0x0A1B2C3D, 3);
    // Chunk 0 arrives and leads to the request for chunk 1, which the server records and drops.
    // That makes two requests and then silence.
    b.Servidor.Perder = {1};
    b.Conecta();
    QVERIFY(QTest::qWaitFor([&] { return b.Servidor.Peticiones.size() == 2; }, 5000));
    b.Deja();
    QVERIFY(!b.S.MapaActual());
    b.Avanza(1500); // exactly 1.5 s: not yet
    b.Deja();
    // The wait is repeated only after more than 1500 ms, so six steps of 250 leave the count at
    // two and the seventh, below, sends the request again.
    QCOMPARE(b.Servidor.Peticiones.size(), 2);
    b.Avanza(250);
    QVERIFY(b.EsperaMapa());
    // Chunk 1 appears twice, lost and repeated, while chunk 0 is not fetched again: a loss costs
    // one request, not a restart.
    QCOMPARE(b.Servidor.Peticiones, (QStringList{"MAPGET:0A1B2C3D;0", "MAPGET:0A1B2C3D;1",
                                                 "MAPGET:0A1B2C3D;1", "MAPGET:0A1B2C3D;2"}));
    QCOMPARE(LeeFichero(b.Ruta(Crc + QStringLiteral(".map"))), b.Servidor.Mapa);
}

void TstMapaTransfer::dosHuellasDosFicherosYCacheAlReconectar() {
    TBancoMapa b;
    const QByteArray mapa1 = TextoMapa(0x0A1B2C3D, 2, QStringLiteral("UNO"));
    const QByteArray mapa2 = TextoMapa(0x0A1B2C3D, 2, QStringLiteral("DOS"));
    b.Servidor.Mapa = mapa1;
    b.Servidor.Huella = QStringLiteral("FP1");
    b.Conecta();
    QVERIFY(b.EsperaMapa());

    // The server's map changes under the same script CRC.
    b.Servidor.Mapa = mapa2;
    b.Servidor.Huella = QStringLiteral("FP2");
    // Tells the session that its map is out of date. It asks "MAPINFO" again, learns FP2 and finds
    // no file of that name, so it fetches.
    b.Servidor.Envia("MAP:NEW;");
    // Waits for the id, because the first map is still current until the notice is handled and
    // EsperaMapa would return at once.
    QVERIFY(QTest::qWaitFor([&] { return b.S.MapaIdActual() == Crc + "_FP2"; }, 5000));
    // The fingerprint is part of the name, so the second map does not overwrite the first although
    // both share a CRC.
    QCOMPARE(b.Ficheros(), (QStringList{Crc + "_FP1.map", Crc + "_FP2.map"}));
    QCOMPARE(LeeFichero(b.Ruta(Crc + "_FP1.map")), mapa1);
    QCOMPARE(LeeFichero(b.Ruta(Crc + "_FP2.map")), mapa2);
    QCOMPARE(b.S.MapaActual()->Vars.first().Nombre, QStringLiteral("DOS1"));

    // Connecting again to the unchanged map takes the cache and asks for no chunk.
    b.Servidor.Peticiones.clear();
    b.Log.clear();
    b.Conecta();
    // The old map is gone as soon as Conecta returns; the cached file is taken only after the
    // server's announcement confirms which one applies.
    QVERIFY(!b.S.MapaActual());
    QVERIFY(b.EsperaMapa());
    b.Deja();
    QVERIFY(b.Servidor.Peticiones.isEmpty());
    QCOMPARE(b.Log.filter(QStringLiteral("Script map: ")).size(), 1);
}

// Rows with an empty fingerprint test the CRC alone, since the server then omits "map=". The
// others pair a valid CRC with a fingerprint holding dots or path separators, which must not reach
// a file name.
void TstMapaTransfer::anunciosQueNoPidenNada_data() {
    QTest::addColumn<QString>("crc");
    QTest::addColumn<QString>("huella");
    QTest::newRow("sin mapa") << "00000000"
                              << "";
    QTest::newRow("huella con punto") << Crc << "..";
    QTest::newRow("huella con barra invertida") << Crc << "a\\b";
    QTest::newRow("huella con barra") << Crc << "../../x";
    QTest::newRow("crc con punto") << "0A1B.C3D"
                                   << "";
    QTest::newRow("crc vacio") << ""
                               << "";
}

void TstMapaTransfer::anunciosQueNoPidenNada() {
    QFETCH(QString, crc);
    QFETCH(QString, huella);
    TBancoMapa b;
    // A file that a careless name could reach must survive untouched.
    QVERIFY(QDir().mkpath(b.S.CarpetaMapas()));
    QFile cebo(b.Ruta(Crc + "_..map"));
    QVERIFY(cebo.open(QIODevice::WriteOnly));
    cebo.write("not a map");
    cebo.close();
    const QStringList antes = b.Ficheros();
    // The folder above the cache is listed too, so a file written one level up would be noticed.
    const QStringList arriba = QDir(b.Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // The announcement must be set before connecting, since the server answers with whatever it
    // holds at that moment.
    b.Servidor.CrcAnunciado = crc;
    b.Servidor.Huella = huella;
    b.Servidor.Mapa = TextoMapa(0x0A1B2C3D, 1);
    QStringList estados;
    b.S.AlCambiarEstado = [&] { estados << b.S.Estado().Texto; };
    b.Conecta();
    // The reply to "MAPINFO" is the server's first sign of life.
    QVERIFY(QTest::qWaitFor([&] { return !b.S.SinRespuesta(); }, 5000));
    b.Deja();
    // Well past the 1.5 s repeat interval, so a request left pending would have been sent by now.
    b.Avanza(5000);
    b.Deja();
    QVERIFY(b.Servidor.Peticiones.isEmpty());
    QVERIFY(!b.S.MapaActual());
    QVERIFY(!b.S.RecibiendoMapa());
    QCOMPARE(b.Ficheros(), antes);
    QCOMPARE(LeeFichero(b.Ruta(Crc + "_..map")), QByteArray("not a map"));
    QCOMPARE(QDir(b.Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), arriba);
    QVERIFY(estados.filter(QStringLiteral("script map")).isEmpty());
}

void TstMapaTransfer::crcAjenoTresVecesYSeAbandona() {
    TBancoMapa b;
    // The server announces Crc but the file inside names another script. That only shows once all
    // chunks are joined and read, so each attempt costs a full transfer.
    b.Servidor.Mapa = TextoMapa(0x11111111, 2); // the map of another script
    b.Conecta();
    QVERIFY(QTest::qWaitFor([&] { return b.S.Danados() == 3; }, 5000));
    b.Deja();
    b.Avanza(5000);
    b.Deja();
    QCOMPARE(b.Servidor.Peticiones.filter(QStringLiteral(";0")).size(), 3);
    // Three attempts of two chunks each. The 5 seconds that passed above added none, so the
    // session has really given up.
    QCOMPARE(b.Servidor.Peticiones.size(), 6);
    QVERIFY(!b.S.MapaActual());
    QVERIFY(!b.S.RecibiendoMapa());
    QVERIFY(b.Ficheros().isEmpty());

    // A new announcement tries again.
    b.Servidor.Mapa = TextoMapa(0x0A1B2C3D, 2);
    b.Servidor.Huella = QStringLiteral("NEW");
    b.Servidor.Envia("MAP:NEW;");
    QVERIFY(b.EsperaMapa());
    // The count of damaged transfers starts afresh with the new map; otherwise the earlier three
    // would still stand against it.
    QCOMPARE(b.S.Danados(), 0);
}

void TstMapaTransfer::cacheDanadaSeBorraYSeTrae() {
    TBancoMapa b;
    b.Servidor.Mapa = TextoMapa(0x0A1B2C3D, 2);
    QVERIFY(QDir().mkpath(b.S.CarpetaMapas()));
    const QString ruta = b.Ruta(Crc + ".map");
    // Two ways for a cached file to be bad: it cannot be read as a map, or it is a sound map of
    // another script. The second round overwrites the good file that the first one fetched.
    for (const QByteArray& malo : {QByteArray("garbage"), TextoMapa(0x22222222, 1)}) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(malo);
        f.close();
        b.Servidor.Peticiones.clear();
        b.Conecta();
        QVERIFY(b.EsperaMapa());
        // A request for chunk 0 shows that the file was rejected rather than used.
        QCOMPARE(b.Servidor.Peticiones.first(), QStringLiteral("MAPGET:0A1B2C3D;0"));
        QCOMPARE(LeeFichero(ruta), b.Servidor.Mapa);
    }
}

// Each row spoils one thing in a chunk that would otherwise be taken. Indexes run from 0 to count
// - 1, so index 2 of 2 is already outside, and counts run from 1 to 100000.
void TstMapaTransfer::trozosQueSeIgnoran_data() {
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("puerto");
    const QString ip = QStringLiteral("127.0.0.1");
    QTest::newRow("otro crc") << QByteArray("MAP:0A1B2C3E;0;2;xx") << ip << 8092;
    QTest::newRow("sin tercer ;") << QByteArray("MAP:0A1B2C3D;0;2") << ip << 8092;
    QTest::newRow("indice = cuenta") << QByteArray("MAP:0A1B2C3D;2;2;xx") << ip << 8092;
    QTest::newRow("indice negativo") << QByteArray("MAP:0A1B2C3D;-1;2;xx") << ip << 8092;
    QTest::newRow("cuenta cero") << QByteArray("MAP:0A1B2C3D;0;0;xx") << ip << 8092;
    QTest::newRow("cuenta excesiva") << QByteArray("MAP:0A1B2C3D;0;100001;xx") << ip << 8092;
    QTest::newRow("numeros ilegibles") << QByteArray("MAP:0A1B2C3D;a;b;xx") << ip << 8092;
    // The contents are valid here; only the sender's address differs from the server's.
    QTest::newRow("otra direccion") << QByteArray("MAP:0A1B2C3D;0;2;xx") << "127.0.0.2" << 8092;
}

void TstMapaTransfer::trozosQueSeIgnoran() {
    QFETCH(QByteArray, datos);
    QFETCH(QString, ip);
    QFETCH(int, puerto);
    TBancoSinRed b;
    b.Llega(datos, ip, quint16(puerto));
    QVERIFY(b.Enviados.isEmpty()); // an accepted chunk would ask for the next one
    // The same chunk, well formed, is taken, also from another port of the server.
    b.Llega("MAP:0a1b2c3d;0;2;xx", QStringLiteral("127.0.0.1"), 40000);
    // The chunk named the CRC in lower case and is accepted all the same, while the request
    // repeats it as announced. This also shows that the rejected datagram left the session still
    // able to collect.
    QCOMPARE(b.Enviados, QStringList{"MAPGET:0A1B2C3D;1"});
}

void TstMapaTransfer::cuentaQueCambiaEmpiezaDeNuevo() {
    TBancoSinRed b;
    const QByteArray mapa = TextoMapa(0x0A1B2C3D, 3);
    // A third of the size, rounded up, so that three pieces cover the whole map; the last one
    // takes whatever remains.
    const qsizetype t = (mapa.size() + 2) / 3;
    auto trozo = [&](int i, int cuenta, const QByteArray& carga) {
        b.Llega(QStringLiteral("MAP:%1;%2;%3;").arg(Crc).arg(i).arg(cuenta).toLatin1() + carga);
    };
    trozo(0, 2, "stale");
    QCOMPARE(b.Enviados.last(), QStringLiteral("MAPGET:0A1B2C3D;1"));
    trozo(1, 3, mapa.mid(t, t)); // the count changed: what came before is gone
    // Chunk 0 had arrived under the count of 2, so asking for it again shows that it was
    // discarded. Keeping it would mix "stale" into the new map.
    QCOMPARE(b.Enviados.last(), QStringLiteral("MAPGET:0A1B2C3D;0"));
    trozo(1, 3, "duplicate"); // ignored: chunk 1 is there
    QCOMPARE(b.Enviados.size(), 2);
    trozo(0, 3, mapa.left(t));
    // Chunk 1 is already held, so the request skips from 0 to 2.
    QCOMPARE(b.Enviados.last(), QStringLiteral("MAPGET:0A1B2C3D;2"));
    QVERIFY(b.S.Estado().Texto.endsWith(QStringLiteral(", receiving the script map")));
    trozo(2, 3, mapa.mid(2 * t));
    QVERIFY(b.S.MapaActual());
    // Equality also shows that "duplicate" did not replace the chunk 1 received first.
    QCOMPARE(LeeFichero(b.S.RutaMapa()), mapa);
    // Once the map is there, chunks are ignored.
    trozo(0, 3, "late");
    QCOMPARE(b.Enviados.size(), 3);

    // Nothing is taken while disconnected.
    TBancoSinRed d;
    d.S.Desconecta();
    // A whole map in a single chunk, which would complete at once if the session were connected.
    d.Llega(QStringLiteral("MAP:%1;0;1;").arg(Crc).toLatin1() + mapa);
    QVERIFY(!d.S.MapaActual());
}

void TstMapaTransfer::mapaNuevoReusaLaCache() {
    TBancoSinRed b;
    const QByteArray mapa = TextoMapa(0x0A1B2C3D, 1);
    b.Llega(QStringLiteral("MAP:%1;0;1;").arg(Crc).toLatin1() + mapa);
    QVERIFY(b.S.MapaActual());
    b.Enviados.clear();
    b.Llega("MAP:NEW;");
    QCOMPARE(b.Enviados, QStringList{"MAPINFO"});
    // The CRC is forgotten until the new announcement comes, so nothing can be collected under the
    // old one meanwhile.
    QVERIFY(b.S.MapaCrc().isEmpty());
    b.Llega(QStringLiteral("MAPINFO:x;%1;x;x;x;map=fp").arg(Crc).toLatin1());
    QVERIFY(b.S.MapaActual());
    // Still only the "MAPINFO" from before: the same CRC and fingerprint lead to the cached file,
    // with no "MAPGET:".
    QCOMPARE(b.Enviados, QStringList{"MAPINFO"});

    // A one-chunk map of zero bytes is complete, but it is no map: fetched again.
    TBancoSinRed v;
    v.Llega(QStringLiteral("MAP:%1;0;1;").arg(Crc).toLatin1());
    QVERIFY(!v.S.MapaActual());
    QCOMPARE(v.S.Danados(), 1);
    // The empty result counts as one damaged transfer and, being below the three at which the
    // session gives up, is requested again from chunk 0.
    QCOMPARE(v.Enviados, QStringList{"MAPGET:0A1B2C3D;0"});
}

void TstMapaTransfer::lineaDelMapaConAvisosDeUso() {
    TBancoMapa b;
    b.Servidor.Mapa = MapaConAvisos(0x0A1B2C3D, 1);
    b.Conecta();
    QVERIFY(b.EsperaMapa());
    QCOMPARE(b.Log.last(), QStringLiteral("Script map: 2 variables, 1 usage warnings"));
    QCOMPARE(b.S.LineaMapa(), b.Log.last());
    QCOMPARE(b.S.AvisosMapa().size(), 1);
    // The notice stored in the map is not among these; the list holds only what the session's own
    // check found.
    QCOMPARE(b.S.AvisosMapa().first().Tipo, QStringLiteral("SALIDA_DOBLE"));
    // The current map is the server's, without the check's findings.
    QCOMPARE(b.S.MapaActual()->Avisos.size(), 1);
    // Loading logs only the count; the individual findings wait for MuestraAvisosMapa.
    QVERIFY(b.Log.filter(QStringLiteral("shared by")).isEmpty());

    // From the cache the check runs as well.
    b.Log.clear();
    b.Conecta();
    QVERIFY(b.EsperaMapa());
    QCOMPARE(b.Log.filter(QStringLiteral("Script map: ")),
             QStringList{"Script map: 2 variables, 1 usage warnings"});

    // Another map drops the warnings with the map.
    b.Servidor.Mapa = TextoMapa(0x0A1B2C3D, 1);
    // The new fingerprint gives the map another id, so the cached first map is not taken for it.
    b.Servidor.Huella = QStringLiteral("FP2");
    b.Servidor.Envia("MAP:NEW;");
    QVERIFY(QTest::qWaitFor([&] { return b.S.MapaIdActual() == Crc + "_FP2"; }, 5000));
    QVERIFY(b.S.AvisosMapa().isEmpty());
    // With no findings the line leaves the warnings part out instead of reporting zero.
    QCOMPARE(b.S.LineaMapa(), QStringLiteral("Script map: %1 variables").arg(b.S.MapaActual()->Vars.size()));
}

void TstMapaTransfer::avisosDeUsoSoloCuandoSePiden() {
    // Declared before the benches because their log handlers write into it by reference.
    QStringList log;
    {
        TBancoSinRed sin;
        // This bench has an announced map but has received no chunk, so there is nothing to report
        // on yet.
        sin.S.AlLog = [&](const QString& t) { log << t; };
        sin.S.MuestraAvisosMapa();
        QCOMPARE(log, QStringList{"Map warnings: there is no script map"});
    }

    TBancoSinRed b;
    b.S.AlLog = [&](const QString& t) { log << t; };
    b.Llega(QStringLiteral("MAP:%1;0;1;").arg(Crc).toLatin1() + MapaConAvisos(0x0A1B2C3D, 1));
    // Drops the line logged on loading, leaving only what the explicit call writes.
    log.clear();
    b.S.MuestraAvisosMapa();
    QCOMPARE(
        log,
        (QStringList{
            "Map warnings (1):",
            "Output 20 (Device 0) shared by 2 variables: V0010 LAMP0 (a.txt:3), V0011 LAMP1 (b.txt:4)"}));

    // More than the log should take: the first hundred and where to find the rest.
    TBancoSinRed muchos;
    // 103 shared outputs, numbered 20 to 122, three more than are listed in the log.
    const QByteArray grande = MapaConAvisos(0x0A1B2C3D, 103);
    for (int i = 0; i < 3; ++i) // too big for one datagram
        muchos.Llega(QStringLiteral("MAP:%1;%2;3;").arg(Crc).arg(i).toLatin1() + grande.mid(i * 4000, 4000));
    // The list itself is complete; the limit of one hundred applies only to what is logged.
    QCOMPARE(muchos.S.AvisosMapa().size(), 103);
    log.clear();
    muchos.S.AlLog = [&](const QString& t) { log << t; };
    muchos.S.MuestraAvisosMapa();
    QCOMPARE(log.size(), 1 + 100 + 1);
    // Entry 0 is the heading, so entry 100 is the hundredth warning: output 20 + 99 = 119.
    QVERIFY(log[100].startsWith(QStringLiteral("Output 119 ")));
    QCOMPARE(log.last(), QStringLiteral("... and 3 more: qivomap check \"%1\" lists them all")
                             .arg(QDir::toNativeSeparators(muchos.S.RutaMapa())));

    // A map without findings says so.
    TBancoSinRed limpio;
    limpio.Llega(QStringLiteral("MAP:%1;0;1;").arg(Crc).toLatin1() + TextoMapa(0x0A1B2C3D, 1));
    log.clear();
    limpio.S.AlLog = [&](const QString& t) { log << t; };
    limpio.S.MuestraAvisosMapa();
    QCOMPARE(log,
             QStringList{"Map warnings: none, no card resource is claimed by more than one script file"});
}

QTEST_GUILESS_MAIN(TstMapaTransfer)
#include "tst_mapa_transfer.moc"
