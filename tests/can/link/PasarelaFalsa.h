/*
 * Plays the gateway in the test's own thread: datagrams reach Lee through readyRead, so nothing is
 * received or answered until the test runs the event loop. Lee records each frame, notes the
 * sender's port as the place to send to, and then announces the modules or passes the command to
 * the one addressed. Tests read the record through Ordenes, and can also send frames of their own
 * with Anuncia and Valores.
 */
#pragma once
// A CAN-to-Ethernet gateway on loopback with a few modules behind it: it
// answers the discovery broadcast with announcements, keeps a dimmer's
// values and answers its read command, hands every command to a listed module
// to AlOrden, and records every frame it gets.

#include "uCanNodos.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include <functional>

// The limits and powers matter for type 22; other types leave them at zero.
struct TModuloFalso {
    quint16 NDevice = 0;
    quint8 Tipo = 0;
    quint8 Red = 0;
    std::array<quint8, 3> lim{};
    std::array<quint8, 3> pot{};
};

class TPasarelaFalsa {
public:
    TPasarelaFalsa() {
        // Port 0 lets the system choose a free port, which Puerto then reports, so tests can run
        // side by side.
        Socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&Socket, &QUdpSocket::readyRead, [this] { Lee(); });
    }

    quint16 Puerto() const { return Socket.localPort(); }

    static QByteArray Frame(quint8 direccion, quint16 ndevice, quint8 tipo, const TCanDatos& D) {
        // The identifier is the device number above one byte of type: device 3 of type 22 gives 3
        // x 256 + 22 = 790, or 0x316.
        return CanFrame(direccion, quint32(ndevice) * 256 + tipo, 8, D);
    }

    void Envia(const QByteArray& frame) {
        // The port is 0 until a first datagram has come in, so the tool has to speak before the
        // gateway can send it anything.
        Socket.writeDatagram(frame, QHostAddress::LocalHost, PuertoHerramienta);
    }

    void Anuncia(const TModuloFalso& m, quint8 d0 = 0) {
        Envia(Frame(CanDirAnuncio, m.NDevice, m.Tipo, {d0, m.Red, 0, 0, 0, 0, 0, 0}));
    }

    // Another d7 makes a frame that is not an answer with values.
    void Valores(const TModuloFalso& m, quint8 d7 = 0x63) {
        Envia(Frame(CanDirDatos, m.NDevice, m.Tipo,
                    {m.lim[0], m.lim[1], m.lim[2], m.pot[0], m.pot[1], m.pot[2], 0, d7}));
    }

    // Frames a tool sent to modules (direction 2), in order.
    QList<QByteArray> Ordenes() const {
        QList<QByteArray> r;
        for (const QByteArray& f : Recibidos)
            if (f.size() >= CanLongitudFrame && (quint8(f[CanPosId]) & 3) == CanDirOrden) r.append(f);
        return r;
    }

    static TCanDatos DatosDe(const QByteArray& f) {
        TCanDatos D{};
        for (int i = 0; i < 8; ++i)
            D[i] = quint8(f[CanPosDatos + i]);
        return D;
    }

    bool EsperaOrdenes(int n) {
        // Waits up to 200 x 10 ms, about 2 seconds. More than n commands also count as success, so
        // a test that needs an exact number checks it separately.
        for (int i = 0; i < 200 && Ordenes().size() < n; ++i)
            QTest::qWait(10);
        return Ordenes().size() >= n;
    }

    QUdpSocket Socket;
    quint16 PuertoHerramienta = 0;
    QList<TModuloFalso> Modulos;
    QList<QByteArray> Recibidos;
    int Broadcasts = 0;
    // Modules other than dimmers answer through this (it must not change Modulos).
    std::function<void(const TModuloFalso& m, const TCanDatos& D)> AlOrden;

private:
    void Lee() {
        while (Socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = Socket.receiveDatagram(Socket.pendingDatagramSize());
            const QByteArray f = d.data();
            // Recorded before the length check, so frames too short to decode are kept as well.
            Recibidos.append(f);
            PuertoHerramienta = quint16(d.senderPort());
            if (f.size() < CanLongitudFrame) continue;
            const quint8 dir = quint8(f[CanPosId]) & 3;
            const quint16 ndevice = quint16(quint8(f[CanPosId + 1]) << 8 | quint8(f[CanPosId + 2]));
            const quint8 tipo = quint8(f[CanPosId + 3]);
            if (dir == CanDirDatos && ndevice == 0 && tipo == 0) {
                ++Broadcasts;
                for (const TModuloFalso& m : Modulos)
                    Anuncia(m);
                continue;
            }
            if (dir != CanDirOrden) continue;
            for (TModuloFalso& m : Modulos) {
                if (m.NDevice != ndevice || m.Tipo != tipo) continue;
                const TCanDatos D = DatosDe(f);
                // Called before the type check, so it sees commands to dimmers too.
                if (AlOrden) AlOrden(m, D);
                if (m.Tipo != 22) continue;
                // Both commands store the values and send nothing back; the read command is the
                // one that gets an answer.
                if (D[0] == 0x60 || D[0] == 0x63)
                    for (int c = 0; c < 3; ++c) {
                        m.lim[c] = D[1 + c];
                        m.pot[c] = D[4 + c];
                    }
                else if (D[0] == 0x61)
                    Valores(m);
            }
        }
    }
};

// A port nobody holds right now on 127.0.0.1.
inline quint16 PuertoLibre() {
    // The socket closes on return, which frees the port for the caller to bind.
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}
