// The panels' web server in-process, spoken to over loopback as a browser would and as a
// hostile page would: the access rules (right, wrong, missing and renewed codes; guessing held
// back; the WebSocket's Origin), the WebSocket's framing and the browser's messages (bad kinds,
// oversize, coordinates outside the panel), the limit of browsers per card and a card that goes
// away. The wire readers are checked on their own where a socket would hide the case.
#include "uWebProtocolo.h"
#include "uWebQr.h"
#include "uWebServidor.h"

#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

const QByteArray kCodigo = "abcdefghij";
// The VORDA's panel: IDENT (input 10) at x 390..452, y 44..84 of a 640 x 300 plate.
const QString kPanel = QStringLiteral(QIVO_PANELES "/transponder_adf.panel");

struct TEnviado {
    TClaseES Clase;
    qint32 N, Valor;
};

// A fake session: two cards, a log, what browsers sent.
struct TBanco {
    std::vector<std::unique_ptr<TTarjetaEmu>> Tarjetas;
    QStringList Log;
    std::vector<TEnviado> Enviados;
    qint64 Ahora = 1000;
    std::unique_ptr<TServidorWeb> Servidor;

    TBanco() {
        Tarjetas.push_back(std::make_unique<TTarjetaEmu>(5, 901, 1, 1));
        Tarjetas.back()->Enlazada = true;
        TFuenteWeb f;
        f.Tarjetas = [this] {
            QList<TTarjetaEmu*> l;
            for (auto& t : Tarjetas)
                l << t.get();
            return l;
        };
        f.Envia = [this](TTarjetaEmu*, TClaseES c, qint32 n, qint32 v) { Enviados.push_back({c, n, v}); };
        f.Log = [this](const QString& t) { Log << t; };
        f.RutaPanel = [](const TTarjetaEmu&) { return kPanel; };
        Servidor = std::make_unique<TServidorWeb>(f);
        Servidor->Reloj = [this] { return Ahora; };
        Servidor->Acceso().PonCodigo(kCodigo);
        if (!Servidor->Abre(0, QHostAddress::LocalHost)) qFatal("no port");
    }
    quint16 Puerto() const { return Servidor->Puerto(); }
};

// One HTTP exchange; the whole answer (the server closes after it).
QByteArray Pide(quint16 Puerto, const QByteArray& Peticion) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, Puerto);
    if (!QTest::qWaitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }, 5000))
        return "no connection";
    s.write(Peticion);
    QByteArray r;
    (void)QTest::qWaitFor(
        [&] {
            r += s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    return r + s.readAll();
}

QByteArray Get(const QByteArray& Ruta, const QByteArray& Extra = {}) {
    return "GET " + Ruta + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Extra + "\r\n";
}

int Estado(const QByteArray& Respuesta) {
    return Respuesta.mid(9, 3).toInt();
}

QByteArray ClienteWs(quint8 Op, const QByteArray& Datos, bool Mascara = true, bool Fin = true) {
    QByteArray r;
    r += char((Fin ? 0x80 : 0) | Op);
    const char m[4] = {0x12, 0x34, 0x56, 0x78};
    const char bit = Mascara ? char(0x80) : char(0);
    if (Datos.size() < 126) {
        r += char(bit | char(Datos.size()));
    } else {
        r += char(bit | 126);
        r += char(Datos.size() >> 8);
        r += char(Datos.size() & 0xFF);
    }
    if (!Mascara) return r + Datos;
    r.append(m, 4);
    for (qsizetype i = 0; i < Datos.size(); ++i)
        r += char(Datos[i] ^ m[i % 4]);
    return r;
}

// A browser's WebSocket on a card's panel.
struct TWs {
    QTcpSocket S;
    QByteArray Entrada;
    int Http = 0;
    bool Abre(quint16 Puerto, qint32 Device, const QByteArray& Galleta = "qivo_code=" + kCodigo,
              const QByteArray& Origen = "http://127.0.0.1") {
        S.connectToHost(QHostAddress::LocalHost, Puerto);
        if (!QTest::qWaitFor([&] { return S.state() == QAbstractSocket::ConnectedState; }, 5000))
            return false;
        S.write(Get("/ws/" + QByteArray::number(Device),
                    "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: " +
                        Origen + "\r\nCookie: " + Galleta + "\r\n"));
        (void)QTest::qWaitFor(
            [&] {
                Entrada += S.readAll();
                return Entrada.contains("\r\n\r\n") || S.state() == QAbstractSocket::UnconnectedState;
            },
            5000);
        Http = Estado(Entrada);
        if (Http != 101) return false;
        Entrada.remove(0, Entrada.indexOf("\r\n\r\n") + 4);
        return true;
    }
    void Manda(const QByteArray& Trama) { S.write(Trama); }
    void Texto(const QByteArray& t) { Manda(ClienteWs(0x1, t)); }
    // The next server frame (opcode, payload); opcode 0 when none came in time.
    std::pair<quint8, QByteArray> Trama(int Ms = 5000) {
        std::pair<quint8, QByteArray> r{0, {}};
        (void)QTest::qWaitFor(
            [&] {
                Entrada += S.readAll();
                if (Entrada.size() < 2) return S.state() == QAbstractSocket::UnconnectedState;
                qsizetype n = quint8(Entrada[1]) & 0x7F, cab = 2;
                if (n == 126) {
                    if (Entrada.size() < 4) return false;
                    n = qFromBigEndian<quint16>(Entrada.constData() + 2);
                    cab = 4;
                } else if (n == 127) {
                    if (Entrada.size() < 10) return false;
                    n = qsizetype(qFromBigEndian<quint64>(Entrada.constData() + 2));
                    cab = 10;
                }
                if (Entrada.size() < cab + n) return false;
                r = {quint8(Entrada[0]) & 0x0F, Entrada.mid(cab, n)};
                Entrada.remove(0, cab + n);
                return true;
            },
            Ms);
        return r;
    }
    // Frames until a close one: its code and reason.
    std::pair<quint16, QByteArray> Cierre() {
        for (int i = 0; i < 50; ++i) {
            const auto [op, datos] = Trama();
            if (op == 0) return {0, "no close frame"};
            if (op == 0x8) return {qFromBigEndian<quint16>(datos.constData()), datos.mid(2)};
        }
        return {0, "too many frames"};
    }
    // Frames until a picture; its rectangles (x, y, w, h).
    QList<QRect> Cuadro() {
        for (int i = 0; i < 50; ++i) {
            const auto [op, d] = Trama();
            if (op == 0) return {};
            if (op != 0x2) continue;
            QList<QRect> r;
            qsizetype o = 2;
            for (int k = 0, n = qFromBigEndian<quint16>(d.constData()); k < n; ++k) {
                const auto u16 = [&](int at) { return int(qFromBigEndian<quint16>(d.constData() + o + at)); };
                r << QRect(u16(0), u16(2), u16(4), u16(6));
                const QImage img =
                    QImage::fromData(d.mid(o + 13, qFromBigEndian<quint32>(d.constData() + o + 9)));
                if (img.size() != r.back().size()) return {};
                o += 13 + qFromBigEndian<quint32>(d.constData() + o + 9);
            }
            return r;
        }
        return {};
    }
};

// Canvas 800 x 400 at ratio 1: the plate lies at (8 + 19.7, 8) with a scale of about 1.2.
const QByteArray kTam = R"({"t":"tam","w":800,"h":400,"r":1})";

QByteArray Puntero(const char* Tipo, double X, double Y, int Id = 1) {
    return QStringLiteral(R"({"t":"%1","i":%4,"x":%2,"y":%3})")
        .arg(QLatin1String(Tipo))
        .arg(X)
        .arg(Y)
        .arg(Id)
        .toLatin1();
}

// A point of the VORDA's panel (panel units) on the 800 x 400 canvas of kTam.
QPointF EnLienzo(double X, double Y) {
    const double esc = std::min((400 - 16) / 300.0, (800 - 16) / 640.0), ox = (800 - 640 * esc) / 2;
    return QPointF(ox + X * esc, 8 + Y * esc);
}

} // namespace

class TstWeb : public QObject {
    Q_OBJECT
private slots:
    void acceso_data();
    void acceso();
    void adivinarEsLento();
    void codigoNuevo();
    void origen_data();
    void origen();
    void mensajes_data();
    void mensajes();
    void pulsaYSuelta();
    void dosDedos();
    void diezPorTarjeta();
    void tarjetaQuitada();
    void lecturaHttp_data();
    void lecturaHttp();
    void tramasWs_data();
    void tramasWs();
    void claveWs();
    void qr();
};

// The table of who gets in.
void TstWeb::acceso_data() {
    QTest::addColumn<QByteArray>("peticion");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("contiene");
    QTest::newRow("right code in the address")
        << Get("/?code=" + kCodigo) << 303
        << QByteArray(
               "Set-Cookie: qivo_code=abcdefghij; Path=/; Max-Age=31536000; HttpOnly; SameSite=Strict");
    QTest::newRow("right code in the cookie")
        << Get("/", "Cookie: a=b; qivo_code=" + kCodigo + "\r\n") << 200 << QByteArray("/card/901");
    QTest::newRow("card page") << Get("/card/901", "Cookie: qivo_code=" + kCodigo + "\r\n") << 200
                               << QByteArray("data-device=\"901\"");
    QTest::newRow("script") << Get("/qivo.js", "Cookie: qivo_code=" + kCodigo + "\r\n") << 200
                            << QByteArray("createImageBitmap");
    QTest::newRow("wrong code") << Get("/?code=abcdefghik") << 403 << QByteArray("Content-Length: 0");
    QTest::newRow("wrong cookie") << Get("/card/901", "Cookie: qivo_code=zzzzzzzzzz\r\n") << 403
                                  << QByteArray("Content-Length: 0");
    QTest::newRow("no code") << Get("/card/901") << 403 << QByteArray("Content-Length: 0");
    QTest::newRow("no code, unknown path") << Get("/etc/passwd") << 403 << QByteArray();
    QTest::newRow("file system never reached")
        << Get("/../../etc/passwd", "Cookie: qivo_code=" + kCodigo + "\r\n") << 404 << QByteArray();
    QTest::newRow("unknown card") << Get("/card/77", "Cookie: qivo_code=" + kCodigo + "\r\n") << 404
                                  << QByteArray();
    QTest::newRow("not GET") << QByteArray("DELETE / HTTP/1.1\r\nCookie: qivo_code=" + kCodigo + "\r\n\r\n")
                             << 405 << QByteArray();
    QTest::newRow("a body") << QByteArray("GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello") << 400
                            << QByteArray();
    QTest::newRow("head too long") << Get("/", "X: " + QByteArray(9000, 'a') + "\r\n") << 431 << QByteArray();
    QTest::newRow("not HTTP") << QByteArray("hello\r\n\r\n") << 400 << QByteArray();
}

void TstWeb::acceso() {
    QFETCH(QByteArray, peticion);
    QFETCH(int, estado);
    QFETCH(QByteArray, contiene);
    TBanco b;
    const QByteArray r = Pide(b.Puerto(), peticion);
    QCOMPARE(Estado(r), estado);
    QVERIFY2(r.contains(contiene), r.left(600).constData());
    // A refused request learns nothing: no body at all.
    if (estado == 403) QVERIFY(r.endsWith("\r\n\r\n"));
    QVERIFY(!b.Log.join(QLatin1Char('\n')).contains(QLatin1String(kCodigo)));
}

// Wrong codes from one address: after a few, even the right code is refused for a while.
void TstWeb::adivinarEsLento() {
    TBanco b;
    for (int i = 0; i < TAccesoWeb::FallosLibres; ++i)
        QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=aaaaaaaaaa"))), 403);
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=" + kCodigo))), 303);
    for (int i = 0; i <= TAccesoWeb::FallosLibres; ++i)
        QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=aaaaaaaaaa"))), 403);
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=" + kCodigo))), 403);
    QVERIFY(b.Servidor->Acceso().RetenidaHasta(QStringLiteral("127.0.0.1")) > b.Ahora);
    b.Ahora += TAccesoWeb::EsperaMinima + 1;
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=" + kCodigo))), 303);
    // A missing code is no guess: a tablet opened without it is not locked out.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(Estado(Pide(b.Puerto(), Get("/"))), 403);
    QCOMPARE(b.Servidor->Acceso().RetenidaHasta(QStringLiteral("127.0.0.1")), 0);
}

// "New code": open panels are closed with a reason, the old cookie no longer works.
void TstWeb::codigoNuevo() {
    TBanco b;
    TWs ws;
    QVERIFY(ws.Abre(b.Puerto(), 901));
    b.Servidor->NuevoCodigo();
    QVERIFY(b.Servidor->Acceso().Codigo() != kCodigo);
    QVERIFY(TAccesoWeb::FormaValida(b.Servidor->Acceso().Codigo()));
    const auto [codigo, motivo] = ws.Cierre();
    QCOMPARE(codigo, quint16(1008));
    QCOMPARE(motivo, QByteArray("the access code was renewed"));
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/card/901", "Cookie: qivo_code=" + kCodigo + "\r\n"))), 403);
    TWs otra;
    QVERIFY(!otra.Abre(b.Puerto(), 901));
    QCOMPARE(otra.Http, 403);
    QVERIFY(!b.Log.join(QLatin1Char('\n')).contains(QLatin1String(b.Servidor->Acceso().Codigo())));
}

void TstWeb::origen_data() {
    QTest::addColumn<QByteArray>("origen");
    QTest::addColumn<int>("estado");
    QTest::newRow("own page") << QByteArray("http://127.0.0.1") << 101;
    QTest::newRow("another site") << QByteArray("http://evil.example") << 403;
    QTest::newRow("another port") << QByteArray("http://127.0.0.1:8080") << 403;
    QTest::newRow("none") << QByteArray("") << 403;
}

void TstWeb::origen() {
    QFETCH(QByteArray, origen);
    QFETCH(int, estado);
    TBanco b;
    TWs ws;
    ws.Abre(b.Puerto(), 901, "qivo_code=" + kCodigo, origen);
    QCOMPARE(ws.Http, estado);
    QCOMPARE(b.Servidor->Navegadores(), estado == 101 ? 1 : 0);
}

// Anything a browser of ours never sends closes that connection with a reason and changes
// nothing on the card.
void TstWeb::mensajes_data() {
    QTest::addColumn<QByteArray>("trama");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QByteArray>("motivo");
    QTest::newRow("unknown kind") << ClienteWs(0x1, R"({"t":"key","i":1,"x":1,"y":1})") << 1008
                                  << QByteArray("unknown message");
    QTest::newRow("not JSON") << ClienteWs(0x1, "hello") << 1008 << QByteArray("not a message");
    QTest::newRow("extra field") << ClienteWs(0x1, R"({"t":"pd","i":1,"x":400,"y":100,"z":1})") << 1008
                                 << QByteArray("bad pointer message");
    QTest::newRow("oversize") << ClienteWs(0x1, QByteArray(600, ' ')) << 1009
                              << QByteArray("message too long");
    QTest::newRow("binary") << ClienteWs(0x2, "abc") << 1003
                            << QByteArray("binary messages are not accepted");
    QTest::newRow("unmasked") << ClienteWs(0x1, kTam, false) << 1002 << QByteArray("unmasked frame");
    QTest::newRow("fragment") << ClienteWs(0x1, "{", true, false) << 1003
                              << QByteArray("fragmented messages are not accepted");
    QTest::newRow("left of the panel")
        << ClienteWs(0x1, Puntero("pd", 5, 100)) << 1008 << QByteArray("pointer outside the panel");
    QTest::newRow("below the panel") << ClienteWs(0x1, Puntero("pm", 400, 395)) << 1008
                                     << QByteArray("pointer outside the panel");
    QTest::newRow("canvas too large")
        << ClienteWs(0x1, R"({"t":"tam","w":4096,"h":4096,"r":4})") << 1008 << QByteArray("canvas too large");
    QTest::newRow("not a number") << ClienteWs(0x1, R"({"t":"pd","i":1,"x":"400","y":100})") << 1008
                                  << QByteArray("bad pointer message");
}

void TstWeb::mensajes() {
    QFETCH(QByteArray, trama);
    QFETCH(int, codigo);
    QFETCH(QByteArray, motivo);
    TBanco b;
    TWs ws;
    QVERIFY(ws.Abre(b.Puerto(), 901));
    ws.Texto(kTam);
    QVERIFY(!ws.Cuadro().isEmpty());
    const auto entradas = b.Tarjetas[0]->Entradas;
    ws.Manda(trama);
    const auto [c, m] = ws.Cierre();
    QCOMPARE(int(c), codigo);
    QCOMPARE(m, motivo);
    QVERIFY(b.Enviados.empty());
    QVERIFY(b.Tarjetas[0]->Entradas == entradas);
    QTRY_COMPARE(b.Servidor->Navegadores(), 0);
    QVERIFY2(b.Log.last().contains(QLatin1String("left the panel of VORDA 901")), qPrintable(b.Log.last()));
}

// A tap on IDENT: input 10 on, then off; the picture of the pressed button goes out as a small
// rectangle, not the whole canvas. A browser that leaves while holding lets go.
void TstWeb::pulsaYSuelta() {
    TBanco b;
    TWs ws;
    QVERIFY(ws.Abre(b.Puerto(), 901));
    QVERIFY(b.Log.contains(QStringLiteral("Browser 127.0.0.1 opened the panel of VORDA 901 (IDX 1)")));
    ws.Texto(kTam);
    const QList<QRect> primero = ws.Cuadro();
    QCOMPARE(primero.size(), 1);
    QCOMPARE(primero[0], QRect(0, 0, 800, 400));
    // The plate: 640 x 300 scaled to fit 800 - 16 across or 400 - 16 down, centred across.
    const double esc = std::min((400 - 16) / 300.0, (800 - 16) / 640.0), ox = (800 - 640 * esc) / 2;
    const double x = ox + 421 * esc, y = 8 + 64 * esc;
    ws.Texto(Puntero("pd", x, y));
    const QList<QRect> pulsado = ws.Cuadro();
    QVERIFY(!pulsado.isEmpty());
    for (const QRect& r : pulsado)
        QVERIFY2(r.width() * r.height() < 200 * 200, qPrintable(QString::number(r.width())));
    QCOMPARE(b.Enviados.size(), size_t(1));
    QCOMPARE(b.Enviados[0].N, 10);
    QCOMPARE(b.Enviados[0].Valor, 1);
    QCOMPARE(b.Tarjetas[0]->Entradas[10], quint8(1));
    ws.Texto(Puntero("pu", x, y));
    QTRY_COMPARE(b.Enviados.size(), size_t(2));
    QCOMPARE(b.Enviados[1].Valor, 0);

    ws.Texto(Puntero("pd", x, y));
    QTRY_COMPARE(b.Tarjetas[0]->Entradas[10], quint8(1));
    ws.S.abort();
    QTRY_COMPARE(b.Tarjetas[0]->Entradas[10], quint8(0));
    QCOMPARE(b.Enviados.back().Valor, 0);
}

// Two fingers on two buttons act apart: each holds its own input until it lifts; a browser that
// leaves with fingers down lets go of all of them.
void TstWeb::dosDedos() {
    TBanco b;
    TWs ws;
    QVERIFY(ws.Abre(b.Puerto(), 901));
    ws.Texto(kTam);
    QVERIFY(!ws.Cuadro().isEmpty());
    const TTarjetaEmu& t = *b.Tarjetas[0];
    const QPointF ident = EnLienzo(421, 64), cambio = EnLienzo(220, 204);
    ws.Texto(Puntero("pd", ident.x(), ident.y(), 7));
    ws.Texto(Puntero("pd", cambio.x(), cambio.y(), 8));
    QTRY_VERIFY(t.Entradas[10] == 1 && t.Entradas[13] == 1);
    ws.Texto(Puntero("pu", ident.x(), ident.y(), 7));
    QTRY_COMPARE(t.Entradas[10], quint8(0));
    QCOMPARE(t.Entradas[13], quint8(1));
    ws.Texto(Puntero("pd", ident.x(), ident.y(), 9));
    QTRY_COMPARE(t.Entradas[10], quint8(1));
    ws.S.abort();
    QTRY_VERIFY(t.Entradas[10] == 0 && t.Entradas[13] == 0);
    QCOMPARE(b.Enviados.size(), size_t(6));
}

void TstWeb::diezPorTarjeta() {
    TBanco b;
    std::vector<std::unique_ptr<TWs>> ws;
    for (int i = 0; i < TServidorWeb::MaxPorTarjeta; ++i) {
        ws.push_back(std::make_unique<TWs>());
        QVERIFY(ws.back()->Abre(b.Puerto(), 901));
    }
    TWs otra;
    QVERIFY(!otra.Abre(b.Puerto(), 901));
    QCOMPARE(otra.Http, 503);
}

// The session frees a card while a browser shows it: the browser is told, nothing is read from
// the freed card.
void TstWeb::tarjetaQuitada() {
    TBanco b;
    TWs ws;
    QVERIFY(ws.Abre(b.Puerto(), 901));
    ws.Texto(kTam);
    QVERIFY(!ws.Cuadro().isEmpty());
    b.Tarjetas.clear();
    b.Servidor->Revisa();
    const auto [c, m] = ws.Cierre();
    QCOMPARE(int(c), 1001);
    QCOMPARE(m, QByteArray("the card was removed"));
}

void TstWeb::lecturaHttp_data() {
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<int>("lectura");
    QTest::addColumn<QByteArray>("ruta");
    using L = TLecturaHttp;
    QTest::newRow("whole") << QByteArray("GET /card/3?code=x HTTP/1.1\r\nHost: a\r\n\r\n") << int(L::Lista)
                           << QByteArray("/card/3");
    QTest::newRow("half") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\n") << int(L::Falta) << QByteArray();
    QTest::newRow("endless head") << QByteArray(MaxCabeceraHttp + 1, 'a') << int(L::Grande) << QByteArray();
    QTest::newRow("bare LF") << QByteArray("GET / HTTP/1.1\nHost: a\r\n\r\n") << int(L::Mala) << QByteArray();
    QTest::newRow("folded header") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\n b\r\n\r\n") << int(L::Mala)
                                   << QByteArray();
    QTest::newRow("chunked body") << QByteArray("GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                  << int(L::Mala) << QByteArray();
    QTest::newRow("control character")
        << QByteArray("GET /\x01 HTTP/1.1\r\n\r\n") << int(L::Mala) << QByteArray();
    QTest::newRow("not absolute") << QByteArray("GET http://x/ HTTP/1.1\r\n\r\n") << int(L::Mala)
                                  << QByteArray();
    QTest::newRow("HTTP/2") << QByteArray("GET / HTTP/2\r\n\r\n") << int(L::Mala) << QByteArray();
}

void TstWeb::lecturaHttp() {
    QFETCH(QByteArray, entrada);
    QFETCH(int, lectura);
    QFETCH(QByteArray, ruta);
    TPeticionHttp p;
    QCOMPARE(int(LeePeticion(entrada, p)), lectura);
    if (lectura == int(TLecturaHttp::Lista)) {
        QCOMPARE(p.Ruta, ruta);
        QCOMPARE(p.Parametro("code"), QByteArray("x"));
        QCOMPARE(p.Cabecera("host"), QByteArray("a"));
        QVERIFY(entrada.isEmpty());
    }
}

void TstWeb::tramasWs_data() {
    QTest::addColumn<QByteArray>("trama");
    QTest::addColumn<int>("lectura");
    QTest::addColumn<int>("codigo");
    using L = TLecturaWs;
    QTest::newRow("text") << ClienteWs(0x1, "hola") << int(L::Lista) << 0;
    QTest::newRow("126-byte length") << ClienteWs(0x1, QByteArray(300, 'x')) << int(L::Lista) << 0;
    QTest::newRow("header only") << ClienteWs(0x1, "hola").left(3) << int(L::Falta) << 0;
    // A huge announced length is refused before any of it is awaited.
    QByteArray enorme("\x81\xFF\x00\x00\x00\x01\x00\x00\x00\x00", 10);
    QTest::newRow("huge length") << enorme << int(L::Mala) << 1009;
    QTest::newRow("control too long") << ClienteWs(0x9, QByteArray(126, 'x')) << int(L::Mala) << 1002;
    QTest::newRow("fragmented ping") << ClienteWs(0x9, "x", true, false) << int(L::Mala) << 1002;
    QTest::newRow("continuation") << ClienteWs(0x0, "x") << int(L::Mala) << 1003;
    QTest::newRow("reserved bits") << QByteArray("\xC1\x80\0\0\0\0", 6) << int(L::Mala) << 1002;
    QTest::newRow("unknown opcode") << ClienteWs(0x3, "x") << int(L::Mala) << 1002;
}

void TstWeb::tramasWs() {
    QFETCH(QByteArray, trama);
    QFETCH(int, lectura);
    QFETCH(int, codigo);
    TTramaWs t;
    quint16 c = 0;
    QByteArray motivo;
    QCOMPARE(int(LeeTramaWs(trama, t, 1000, c, motivo)), lectura);
    QCOMPARE(int(c), codigo);
    if (lectura == int(TLecturaWs::Lista)) {
        QVERIFY(t.Datos == "hola" || t.Datos == QByteArray(300, 'x'));
        QVERIFY(trama.isEmpty());
    }
}

// RFC 6455's own example.
void TstWeb::claveWs() {
    QCOMPARE(AceptaClaveWs("dGhlIHNhbXBsZSBub25jZQ=="), QByteArray("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));
    QVERIFY(ClaveWsValida("dGhlIHNhbXBsZSBub25jZQ=="));
    QVERIFY(!ClaveWsValida("c2hvcnQ="));
}

void TstWeb::qr() {
    const QImage a = ImagenQr(QStringLiteral("http://192.168.1.20:8093/?code=abcdefghij"), 4);
    QVERIFY(!a.isNull());
    QCOMPARE(a.width(), a.height());
    // The quiet zone is white, the finder pattern's corner black.
    QCOMPARE(a.pixel(1, 1), qRgb(255, 255, 255));
    QCOMPARE(a.pixel(16, 16), qRgb(0, 0, 0));
    QVERIFY(ImagenQr(QStringLiteral("http://192.168.1.20:8093/?code=abcdefghik"), 4) != a);
}

QTEST_MAIN(TstWeb)
#include "tst_web.moc"
