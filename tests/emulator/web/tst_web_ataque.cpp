// The panels' web server under attack, over loopback: one host (or many) holding every slot
// while the owner's browser loads its page and socket, heads that drip or never start, a burst of
// canvas sizes, pings whose pongs are never read, and browsers past the views' memory budget.
#include "uBancoWeb.h"

namespace {

// Connections from another loopback address (127.0.0.N), that say nothing.
std::vector<std::unique_ptr<QTcpSocket>> Mudas(quint16 Puerto, int N, const QString& Desde) {
    std::vector<std::unique_ptr<QTcpSocket>> r;
    for (int i = 0; i < N; ++i) {
        r.push_back(std::make_unique<QTcpSocket>());
        r.back()->bind(QHostAddress(Desde));
        r.back()->connectToHost(QHostAddress::LocalHost, Puerto);
    }
    (void)QTest::qWaitFor(
        [&] {
            for (auto& s : r)
                if (s->state() == QAbstractSocket::ConnectingState) return false;
            return true;
        },
        5000);
    QTest::qWait(100);
    return r;
}

} // namespace

class TstWebAtaque : public QObject {
    Q_OBJECT
private slots:
    void unaDireccionLoTiene();
    void muchasDirecciones();
    void goteo();
    void veinteTamanos();
    void pongsSinLeer();
    void presupuesto();
};

// One host opens far more connections than the server has slots and keeps them silent: it keeps
// only its own few, and the owner's page and socket open at once.
void TstWebAtaque::unaDireccionLoTiene() {
    TBanco b;
    const auto mudas = Mudas(b.Puerto(), 200, QStringLiteral("127.0.0.2"));
    QVERIFY(b.Servidor->ConexionesDe(QStringLiteral("127.0.0.2")) <= TServidorWeb::MaxSinCabezaPorDireccion);
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/", "Cookie: " + kGalleta + "\r\n"))), 200);
    TWs ws;
    QVERIFY(ws.Abre(b.Puerto(), 901));
    QVERIFY(b.Servidor->ConexionesDe(QStringLiteral("127.0.0.2")) <= TServidorWeb::MaxSinCabezaPorDireccion);
}

// Many hosts fill every slot with unfinished requests: the oldest make room for the newcomers.
void TstWebAtaque::muchasDirecciones() {
    TBanco b;
    std::vector<std::unique_ptr<QTcpSocket>> todas;
    for (int h = 2; h < 14; ++h) {
        auto m =
            Mudas(b.Puerto(), TServidorWeb::MaxSinCabezaPorDireccion, QStringLiteral("127.0.0.%1").arg(h));
        for (auto& s : m)
            todas.push_back(std::move(s));
        b.Ahora += 10;
    }
    int suyas = 0;
    for (int h = 2; h < 14; ++h)
        suyas += b.Servidor->ConexionesDe(QStringLiteral("127.0.0.%1").arg(h));
    QVERIFY(suyas <= TServidorWeb::MaxConexiones);
    // The first host's were the oldest: they went first.
    QCOMPARE(b.Servidor->ConexionesDe(QStringLiteral("127.0.0.2")), 0);
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/", "Cookie: " + kGalleta + "\r\n"))), 200);
}

// A head must keep coming: a silent connection goes after a short wait without a word, a
// dripping one gets 408 when its whole head is late.
void TstWebAtaque::goteo() {
    TBanco b;
    QTcpSocket muda, gotea;
    muda.connectToHost(QHostAddress::LocalHost, b.Puerto());
    gotea.connectToHost(QHostAddress::LocalHost, b.Puerto());
    QVERIFY(muda.waitForConnected(5000) && gotea.waitForConnected(5000));
    gotea.write("GET / HT");
    QTest::qWait(100);
    b.Ahora += TServidorWeb::EsperaPrimerByte + 1;
    b.Servidor->Revisa();
    QTRY_COMPARE(muda.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(muda.readAll(), QByteArray());
    gotea.write("TP/1.1\r\nHos");
    QTest::qWait(100);
    QCOMPARE(gotea.state(), QAbstractSocket::ConnectedState);
    b.Ahora += TServidorWeb::EsperaPeticion;
    b.Servidor->Revisa();
    QByteArray r;
    QTRY_VERIFY((r += gotea.readAll()).contains("\r\n\r\n"));
    QCOMPARE(Estado(r), 408);
}

// Twenty sizes in one write: the canvas changes once, then once more with the last of them when
// its turn comes; the owner's page is served meanwhile.
void TstWebAtaque::veinteTamanos() {
    TBanco b;
    TWs ws;
    QVERIFY(ws.Abre(b.Puerto(), 901));
    QByteArray rafaga;
    for (int i = 0; i < 19; ++i)
        rafaga += ClienteWs(
            0x1, QStringLiteral(R"({"t":"tam","w":%1,"h":%2,"r":1})").arg(2000 - i).arg(1000 - i).toLatin1());
    rafaga += ClienteWs(0x1, R"({"t":"tam","w":600,"h":300,"r":1})");
    ws.Manda(rafaga);
    int placas = 0;
    QList<QRect> primero;
    for (int i = 0; i < 5 && primero.isEmpty(); ++i) {
        const auto [op, d] = ws.Trama();
        if (op == 0x1 && d.contains("\"placa\"")) ++placas;
        if (op == 0x2) primero = {QRect()};
    }
    QCOMPARE(placas, 1);
    QCOMPARE(Estado(Pide(b.Puerto(), Get("/", "Cookie: " + kGalleta + "\r\n"))), 200);
    // Nothing more until the canvas may change again.
    QCOMPARE(ws.Trama(300).first, quint8(0));
    b.Ahora += TServidorWeb::EntreTamanos;
    b.Servidor->Revisa();
    const QList<QRect> ultimo = ws.Cuadro();
    QCOMPARE(ultimo.size(), 1);
    QCOMPARE(ultimo[0], QRect(0, 0, 600, 300));
    QCOMPARE(b.Servidor->MemoriaVistas(), 600 * 300 * TServidorWeb::BytesPorPixel);
}

// Pings whose pongs are never read: the socket is closed once its backlog is full, not buffered
// without end.
void TstWebAtaque::pongsSinLeer() {
    TBanco b;
    TWs ws;
    ws.S.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    QVERIFY(ws.Abre(b.Puerto(), 901));
    ws.S.setReadBufferSize(1);
    const QByteArray ping = ClienteWs(0x9, QByteArray(125, 'p'));
    QByteArray mil;
    for (int i = 0; i < 1000; ++i)
        mil += ping;
    for (int i = 0; i < 400 && b.Servidor->Navegadores() > 0; ++i) {
        ws.Manda(mil);
        QTest::qWait(5);
    }
    QTRY_COMPARE(b.Servidor->Navegadores(), 0);
    // A peer that takes nothing is not waited for long once closed.
    b.Ahora += 6000;
    b.Servidor->Revisa();
    QTRY_VERIFY2(b.Log.last().contains(QLatin1String("too much unread data")), qPrintable(b.Log.last()));
}

// Every browser's canvas together has one budget: the one that would pass it is told why.
void TstWebAtaque::presupuesto() {
    TBanco b;
    TWs uno, dos;
    QVERIFY(uno.Abre(b.Puerto(), 901));
    QVERIFY(dos.Abre(b.Puerto(), 901));
    uno.Texto(R"({"t":"tam","w":2200,"h":2048,"r":1})");
    QVERIFY(!uno.Cuadro().isEmpty());
    dos.Texto(R"({"t":"tam","w":4096,"h":4096,"r":1})");
    const auto [c, m] = dos.Cierre();
    QCOMPARE(int(c), 4008);
    QCOMPARE(m, QByteArray("the emulator has too many panel views open"));
    QTRY_COMPARE(b.Servidor->Navegadores(), 1);
    QCOMPARE(b.Servidor->MemoriaVistas(), 2200LL * 2048 * TServidorWeb::BytesPorPixel);
    // A smaller canvas still fits.
    TWs tres;
    QVERIFY(tres.Abre(b.Puerto(), 901));
    tres.Texto(kTam);
    QVERIFY(!tres.Cuadro().isEmpty());
}

QTEST_MAIN(TstWebAtaque)
#include "tst_web_ataque.moc"
