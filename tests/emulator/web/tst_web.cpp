// The panels' web server in-process, spoken to over loopback as a browser would and as a
// hostile page would: the access rules (right, wrong, missing and renewed codes; session tokens;
// guessing held back; the WebSocket's Origin), the WebSocket's framing and the browser's messages
// (bad kinds, oversize, coordinates outside the panel), the limit of browsers per card and a card
// that goes away. The wire readers are checked on their own where a socket would hide the case.
// The server under attack (slots, drips, floods, memory) has a test file of its own.
#include "uBancoWeb.h"
#include "uWebAjustes.h"
#include "uWebQr.h"

#include <QTemporaryDir>

class TstWeb : public QObject {
    Q_OBJECT
private slots:
    void acceso_data();
    void acceso();
    void adivinarEsLento();
    void olvido();
    void sesiones();
    void codigoNuevo();
    void origen_data();
    void origen();
    void anfitrion_data();
    void anfitrion();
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
    // The cookie gets a fresh token, never the code.
    QTest::newRow("right code in the address")
        << Get("/?code=" + kCodigo) << 303
        << QByteArray("Path=/; Max-Age=31536000; HttpOnly; SameSite=Strict");
    QTest::newRow("right code, a token already")
        << Get("/card/901?code=" + kCodigo, "Cookie: " + kGalleta + "\r\n") << 303
        << QByteArray("Location: /card/901\r\n");
    QTest::newRow("another site's path")
        << Get("//evil.example/?code=" + kCodigo) << 303 << QByteArray("Location: /\r\n");
    QTest::newRow("another site's path, backslash")
        << Get("/\\evil.example/?code=" + kCodigo) << 303 << QByteArray("Location: /\r\n");
    // Another site's page makes the owner's browser send any code it likes.
    QTest::newRow("token against a wrong address code")
        << Get("/?code=aaaaaaaaaa", "Cookie: " + kGalleta + "\r\n") << 200 << QByteArray("/card/901");
    QTest::newRow("stale token") << Get("/card/901", "Cookie: " + kCaducada + "\r\n") << 403 << kSinAcceso;
    QTest::newRow("the code as a cookie")
        << Get("/", "Cookie: qivo_session=" + kCodigo + "\r\n") << 403 << kSinAcceso;
    QTest::newRow("foreign Host") << QByteArray("GET / HTTP/1.1\r\nHost: evil.example\r\nCookie: " +
                                                kGalleta + "\r\n\r\n")
                                  << 403 << QByteArray("Content-Length: 0");
    QTest::newRow("Host by a number")
        << QByteArray("GET / HTTP/1.1\r\nHost: 2130706433\r\nCookie: " + kGalleta + "\r\n\r\n") << 403
        << QByteArray("Content-Length: 0");
    QTest::newRow("Host localhost") << QByteArray("GET / HTTP/1.1\r\nHost: localhost\r\nCookie: " + kGalleta +
                                                  "\r\n\r\n")
                                    << 200 << QByteArray("/card/901");
    QTest::newRow("no Host") << QByteArray("GET / HTTP/1.1\r\nCookie: " + kGalleta + "\r\n\r\n") << 400
                             << QByteArray();
    QTest::newRow("bare CR in the path")
        << QByteArray("GET /qivo\r.js HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + kGalleta + "\r\n\r\n") << 400
        << QByteArray();
    QTest::newRow("right code in the cookie")
        << Get("/", "Cookie: a=b; " + kGalleta + "\r\n") << 200 << QByteArray("/card/901");
    QTest::newRow("card page") << Get("/card/901", "Cookie: " + kGalleta + "\r\n") << 200
                               << QByteArray("data-device=\"901\"");
    QTest::newRow("script") << Get("/qivo.js", "Cookie: " + kGalleta + "\r\n") << 200
                            << QByteArray("createImageBitmap");
    QTest::newRow("wrong code") << Get("/?code=abcdefghik") << 403 << kSinAcceso;
    QTest::newRow("wrong cookie") << Get("/card/901", "Cookie: qivo_session=zzzzzzzzzz\r\n") << 403
                                  << kSinAcceso;
    QTest::newRow("no code") << Get("/card/901") << 403 << kSinAcceso;
    QTest::newRow("no code, unknown path") << Get("/etc/passwd") << 403 << QByteArray();
    QTest::newRow("file system never reached")
        << Get("/../../etc/passwd", "Cookie: " + kGalleta + "\r\n") << 404 << QByteArray();
    QTest::newRow("unknown card") << Get("/card/77", "Cookie: " + kGalleta + "\r\n") << 404 << QByteArray();
    QTest::newRow("not GET") << QByteArray("DELETE / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + kGalleta +
                                           "\r\n\r\n")
                             << 405 << QByteArray();
    QTest::newRow("a body") << QByteArray(
                                   "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhello")
                            << 400 << QByteArray();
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
    // A refused request learns nothing: no body at all, or only the page that says to scan again.
    if (estado == 403)
        QVERIFY(r.endsWith("\r\n\r\n") || (r.endsWith("</html>\n") && !r.contains("/card/901")));
    if (estado == 303) {
        const qsizetype at = r.indexOf("Set-Cookie: ");
        if (at >= 0) {
            const QByteArray ficha = r.mid(at + 25, r.indexOf(';', at) - at - 25);
            QVERIFY2(TAccesoWeb::FormaFicha(ficha) && ficha != kFicha, r.constData());
            QVERIFY(b.Servidor->Acceso().FichaValida(ficha));
        }
        QVERIFY(!r.mid(r.indexOf("Set-Cookie")).contains(kCodigo));
    }
    QVERIFY(!b.Log.join(QLatin1Char('\n')).contains(QLatin1String(kCodigo)));
}

// Wrong codes from one address: after a few, even the right code in the address is refused for
// a while, but a browser with a token is not; the count decays with quiet.
void TstWeb::adivinarEsLento() {
    TBanco b;
    for (int i = 0; i < TAccesoWeb::FallosLibres; ++i)
        QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=aaaaaaaaaa"))), 403);
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=" + kCodigo))), 303);
    for (int i = 0; i <= TAccesoWeb::FallosLibres; ++i)
        QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=aaaaaaaaaa"))), 403);
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=" + kCodigo))), 403);
    QVERIFY(b.Servidor->Acceso().RetenidaHasta(QStringLiteral("127.0.0.1")) > b.Ahora);
    // A hold against a token: the token passes, and a wrong code beside it is not counted.
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/", "Cookie: " + kGalleta + "\r\n"))), 200);
    const qint64 hasta = b.Servidor->Acceso().RetenidaHasta(QStringLiteral("127.0.0.1"));
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=aaaaaaaaaa", "Cookie: " + kGalleta + "\r\n"))), 200);
    QCOMPARE(b.Servidor->Acceso().RetenidaHasta(QStringLiteral("127.0.0.1")), hasta);
    // A stale token is not a guess either.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(Estado(Pide(b.Puerto(), Get("/", "Cookie: " + kCaducada + "\r\n"))), 403);
    QCOMPARE(b.Servidor->Acceso().RetenidaHasta(QStringLiteral("127.0.0.1")), hasta);
    b.Ahora += TAccesoWeb::EsperaMinima + 1;
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/?code=" + kCodigo))), 303);
    // A missing code is no guess: a tablet opened without it is not locked out.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(Estado(Pide(b.Puerto(), Get("/"))), 403);
    QCOMPARE(b.Servidor->Acceso().RetenidaHasta(QStringLiteral("127.0.0.1")), 0);
}

// Failures decay: one wrong code a while, forever, never holds an address back.
void TstWeb::olvido() {
    TAccesoWeb a;
    a.PonCodigo(kCodigo);
    QByteArray buf = Get("/?code=aaaaaaaaaa");
    TPeticionHttp mala;
    QCOMPARE(LeePeticion(buf, mala), TLecturaHttp::Lista);
    qint64 ahora = 1000;
    for (int i = 0; i < 50; ++i, ahora += TAccesoWeb::Olvido)
        QCOMPARE(a.Juzga(mala, QStringLiteral("10.0.0.9"), ahora), TAccesoWeb::TVeredicto::Niega);
    QCOMPARE(a.RetenidaHasta(QStringLiteral("10.0.0.9")), 0);
    // Quick guesses are held back, and after the quiet the count is gone again.
    for (int i = 0; i <= TAccesoWeb::FallosLibres; ++i)
        a.Juzga(mala, QStringLiteral("10.0.0.9"), ahora);
    QVERIFY(a.RetenidaHasta(QStringLiteral("10.0.0.9")) > ahora);
    ahora += TAccesoWeb::Olvido * (TAccesoWeb::FallosLibres + 2);
    QCOMPARE(a.Juzga(mala, QStringLiteral("10.0.0.9"), ahora), TAccesoWeb::TVeredicto::Niega);
    QCOMPARE(a.RetenidaHasta(QStringLiteral("10.0.0.9")), 0);
}

// Tokens survive a restart through the settings file, which holds only their digests; "New
// code" revokes them all, and the file says so at once.
void TstWeb::sesiones() {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("qivoemulator.ini"));
    TAccesoWeb a;
    a.OnFichas = [&] { GuardaSesionesWeb(ini, a.Huellas()); };
    QList<QByteArray> fichas;
    for (int i = 0; i < TAccesoWeb::MaxFichas + 2; ++i)
        fichas << a.FichaNueva();
    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    // Windows refuses to replace a file that is still open.
    f.close();
    for (const QByteArray& t : fichas)
        QVERIFY(!texto.contains(t));
    // The rest of [Web] is written as before, and leaves the sessions alone.
    TAjustesWeb w;
    CargaAjustesWeb(ini, w);
    w.Puerto = 8100;
    QVERIFY(GuardaAjustesWeb(ini, w));
    TAjustesWeb leidos;
    CargaAjustesWeb(ini, leidos);
    QCOMPARE(leidos.Puerto, quint16(8100));
    TAccesoWeb b;
    b.PonHuellas(leidos.Sesiones);
    // The oldest are dropped past the bound.
    QVERIFY(!b.FichaValida(fichas[0]) && !b.FichaValida(fichas[1]));
    for (int i = 2; i < fichas.size(); ++i)
        QVERIFY(b.FichaValida(fichas[i]));
    a.NuevoCodigo();
    CargaAjustesWeb(ini, leidos);
    TAccesoWeb c;
    c.PonHuellas(leidos.Sesiones);
    QVERIFY(!c.FichaValida(fichas.last()) && !a.FichaValida(fichas.last()));
    // A damaged entry is dropped, the good ones kept.
    b.PonHuellas({"zz", QByteArray(64, 'g'), leidos.Sesiones.value(0), a.Huellas().value(0)});
    QCOMPARE(b.Huellas().size(), a.Huellas().size());
}

// "New code": open panels are closed with a reason, the old token no longer works, and a page
// from before is told so through its WebSocket.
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
    const QByteArray r = Pide(b.Puerto(), Get("/card/901", "Cookie: " + kGalleta + "\r\n"));
    QCOMPARE(Estado(r), 403);
    QVERIFY(r.contains("escanee el c\xC3\xB3"
                       "digo QR"));
    TWs otra;
    QVERIFY(otra.Abre(b.Puerto(), 901));
    const auto [c2, m2] = otra.Cierre();
    QCOMPARE(c2, quint16(4001));
    QCOMPARE(m2, QByteArray("code changed"));
    QCOMPARE(b.Servidor->Navegadores(), 0);
    // From another site's page, not even that.
    TWs ajena;
    QVERIFY(!ajena.Abre(b.Puerto(), 901, kGalleta, "http://evil.example"));
    QCOMPARE(ajena.Http, 403);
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
    ws.Abre(b.Puerto(), 901, kGalleta, origen);
    QCOMPARE(ws.Http, estado);
    QCOMPARE(b.Servidor->Navegadores(), estado == 101 ? 1 : 0);
}

// The Host a request was sent to must name this machine.
void TstWeb::anfitrion_data() {
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<bool>("propio");
    QTest::newRow("address") << QByteArray("192.168.1.20") << true;
    QTest::newRow("address and port") << QByteArray("192.168.1.20:8093") << true;
    QTest::newRow("another port") << QByteArray("192.168.1.20:8080") << false;
    QTest::newRow("empty port") << QByteArray("192.168.1.20:") << false;
    QTest::newRow("name") << QByteArray("Cockpit-PC:8093") << true;
    QTest::newRow("name, final dot") << QByteArray("cockpit-pc.") << true;
    QTest::newRow("mDNS name") << QByteArray("cockpit-pc.local") << true;
    QTest::newRow("localhost") << QByteArray("localhost:8093") << true;
    QTest::newRow("IPv6") << QByteArray("[fe80::1]:8093") << true;
    QTest::newRow("IPv6 not ours") << QByteArray("[fe80::2]") << false;
    QTest::newRow("IPv6 unbracketed") << QByteArray("fe80::1") << false;
    QTest::newRow("rebinding") << QByteArray("evil.example") << false;
    QTest::newRow("short form of an address") << QByteArray("192.168.276") << false;
    QTest::newRow("another address") << QByteArray("192.168.1.21") << false;
}

void TstWeb::anfitrion() {
    QFETCH(QByteArray, host);
    QFETCH(bool, propio);
    const QStringList nombres{QStringLiteral("cockpit-pc"), QStringLiteral("cockpit-pc.local")};
    const QStringList direcciones{QStringLiteral("192.168.1.20"), QStringLiteral("fe80::1")};
    QCOMPARE(TAccesoWeb::AnfitrionPropio(host, nombres, direcciones, 8093), propio);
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
    QTest::newRow("invalid UTF-8") << ClienteWs(0x1, "{\"t\":\"\xC3\x28\"}") << 1007
                                   << QByteArray("invalid UTF-8");
    QTest::newRow("1-byte close") << ClienteWs(0x8, "\x03") << 1002 << QByteArray("bad close frame");
    QTest::newRow("close with a reserved code")
        << ClienteWs(0x8, QByteArray("\x03\xED", 2)) << 1002 << QByteArray("bad close frame");
    QTest::newRow("good close") << ClienteWs(0x8, QByteArray("\x03\xE8"
                                                             "bye",
                                                             5))
                                << 1000 << QByteArray();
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
    QTest::newRow("bare CR in a header")
        << QByteArray("GET / HTTP/1.1\r\nHost: a\rb\r\n\r\n") << int(L::Mala) << QByteArray();
    QTest::newRow("no Host, HTTP/1.0")
        << QByteArray("GET / HTTP/1.0\r\n\r\n") << int(L::Mala) << QByteArray();
    QTest::newRow("two Hosts") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nhost: b\r\n\r\n") << int(L::Mala)
                               << QByteArray();
    QTest::newRow("two lengths")
        << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n")
        << int(L::Mala) << QByteArray();
    QTest::newRow("encoding after others")
        << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nX: y\r\nTransfer-Encoding: identity\r\n\r\n")
        << int(L::Mala) << QByteArray();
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
