#pragma once
// The monitor's UDP listener: a socket bound on all IPv4 addresses that lives on a thread of
// its own and hands every datagram to the monitor there, so a flood of frames never waits
// for the window. Frames are sent from the same socket (the controller answers to it).

#include "uCanLog.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <atomic>
#include <memory>

class QThread;
class QUdpSocket;

constexpr int BufferRecepcionLog = 4 * 1024 * 1024;

class TReceptorLog {
public:
    explicit TReceptorLog(TMonitorLog& monitor);
    ~TReceptorLog();
    TReceptorLog(const TReceptorLog&) = delete;
    TReceptorLog& operator=(const TReceptorLog&) = delete;

    // Binds the port (0 = one chosen by the system) and starts receiving. On failure the
    // listener stays off and *error holds the system's message.
    bool Abre(quint16 puerto, QString* error = nullptr);
    // Stops receiving and closes the socket; the monitor gets no datagram after this returns.
    void Cierra();
    bool Activo() const { return FActivo; }
    // The bound port while active, else 0.
    quint16 Puerto() const { return FPuerto; }
    // Receive buffer of the listener's socket from the next Abre on, in bytes (the system
    // may grant less). Larger than the usual tuning: a burst from the controller waits
    // there while the thread formats.
    int BufferRecepcion = BufferRecepcionLog;
    // Datagrams the socket delivered since creation (whatever the filters did with them).
    qint64 Leidos() const { return FLeidos.load(std::memory_order_relaxed); }

    // One datagram from the listener's socket. False with the system's message when the
    // listener is off or the send fails.
    bool Envia(const QByteArray& datos, const QHostAddress& destino, quint16 puerto,
               QString* error = nullptr);

private:
    class TTrabajo;

    TMonitorLog& FMonitor;
    std::unique_ptr<QThread> FHilo;
    TTrabajo* FTrabajo = nullptr; // lives on FHilo
    bool FActivo = false;
    quint16 FPuerto = 0;
    std::atomic<qint64> FLeidos{0};
};
