#pragma once
// The web server's test bench: a fake session with one card, the server on a loopback port, and
// a browser's HTTP and WebSocket spoken by hand (tst_web.cpp, tst_web_ataque.cpp).
#include "uWebAcceso.h"
#include "uWebProtocolo.h"
#include "uWebServidor.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <memory>

const QByteArray kCodigo = "abcdefghij";
// A session token the bench's server keeps (as its digest, like the settings file).
const QByteArray kFicha = "TOKENtoken0123456789-_abcdefghijklmnopqrstu";
const QByteArray kGalleta = "qivo_session=" + kFicha;
const QByteArray kCaducada = "qivo_session=STALEstale0123456789-_abcdefghijklmnopqrstU";
// What every refused browser reads: how to get in, and nothing of the server.
const QByteArray kSinAcceso = "scan the QR code in the emulator's window";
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
        Servidor->Acceso().PonHuellas({QCryptographicHash::hash(kFicha, QCryptographicHash::Sha256).toHex()});
        if (!Servidor->Abre(0, QHostAddress::LocalHost)) qFatal("no port");
    }
    quint16 Puerto() const { return Servidor->Puerto(); }
};

// One HTTP exchange; the whole answer (the server closes after it).
inline QByteArray Pide(quint16 Puerto, const QByteArray& Peticion) {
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

inline QByteArray Get(const QByteArray& Ruta, const QByteArray& Extra = {}) {
    return "GET " + Ruta + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Extra + "\r\n";
}

inline int Estado(const QByteArray& Respuesta) {
    return Respuesta.mid(9, 3).toInt();
}

inline QByteArray ClienteWs(quint8 Op, const QByteArray& Datos, bool Mascara = true, bool Fin = true) {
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
    bool Abre(quint16 Puerto, qint32 Device, const QByteArray& Galleta = kGalleta,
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

inline QByteArray Puntero(const char* Tipo, double X, double Y, int Id = 1) {
    return QStringLiteral(R"({"t":"%1","i":%4,"x":%2,"y":%3})")
        .arg(QLatin1String(Tipo))
        .arg(X)
        .arg(Y)
        .arg(Id)
        .toLatin1();
}

// A point of the VORDA's panel (panel units) on the 800 x 400 canvas of kTam.
inline QPointF EnLienzo(double X, double Y) {
    const double esc = std::min((400 - 16) / 300.0, (800 - 16) / 640.0), ox = (800 - 640 * esc) / 2;
    return QPointF(ox + X * esc, 8 + Y * esc);
}
