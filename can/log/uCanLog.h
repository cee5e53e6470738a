#pragma once
// The traffic monitor's logic, without widgets: decoding the controller's datagrams in
// either layout, the direction names, the filters with the minimum spacing, the display
// and log-file lines, and the receiving side that appends those lines to the pending lists
// which the window drains on its own timer. The receiving side keeps each frame as a small
// record (frame, identifier, times); its lines are formatted when the view draws them or the
// log file is written, so a frame costs the same whatever the lines look like.

#include "uCanNodos.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <vector>

// The controller's datagram layout: the gateway's 36-byte frame, or 13-byte frames.
enum class TInterfazLog : int { Peak = 0, Canet = 1 };

// One CAN frame as the monitor sees it.
struct TFrameLog {
    quint8 Direccion = 0; // direction code 0..3
    quint16 Device = 0;
    quint8 Tipo = 0;
    TCanDatos D{};
    // The identifier as it came (PEAK bytes 24-27, CANET bytes 1-4, big-endian), flags included.
    quint32 Id = 0;
};

// False when the layout drops the datagram (PEAK with byte 3 other than 0x80). Bytes beyond
// the end of a short datagram read as 0; only the first frame of a datagram is read.
bool DecodificaFrameLog(QByteArrayView datos, TInterfazLog interfaz, TFrameLog& f);

// "d->s", "c->s", "D<-S", "C<-S"; the discovery broadcast (code 0, device 0, type 0) is "ALL*".
QLatin1StringView NombreDireccion(const TFrameLog& f);

// The list line: "%-9d%-5s%-7d%-5d" (ms, direction, device, type), then "%3d $%.2x %s "
// for each data byte (decimal, hexadecimal, eight binary digits).
QString LineaVista(qint64 ms, const TFrameLog& f);
// The log-file line: ms,direction,device,type:D0,...,D7 (all decimal).
QString LineaFichero(qint64 ms, const TFrameLog& f);

// What the user set; every filter is -1 when off.
struct TAjustesLog {
    TInterfazLog Interfaz = TInterfazLog::Peak;
    int Direccion = -1;
    qint64 Device = -1;
    qint64 Tipo = -1;
    qint64 MinMs = -1;

    // Direction, device and type match (the minimum spacing is a matter of time).
    bool Pasa(const TFrameLog& f) const;
};

// A filter field: empty (after trimming) is -1 and valid; a non-negative integer is taken;
// anything else is -1 and not valid.
qint64 ValorFiltro(const QString& texto, bool* valido = nullptr);

// The binary helper: each character doubles the byte, "1" adds one; only the last eight
// digits count and any other character counts as 0.
quint8 BinarioADecimal(const QString& texto);

// One decoded frame with what the view, the overview and the capture files need.
struct TEntradaLog {
    qint64 RelojUs = 0; // wall-clock time of arrival, microseconds since 1970
    qint64 Ms = 0;      // milliseconds since the previous frame that passed the filters
    TFrameLog F;
    bool Mostrar = false; // passed the filters and the minimum spacing: a line of the list
};

// Frames the receiving side decoded and the window has not taken yet, in order of arrival;
// frames that the filters hide are there too (the module overview counts them).
struct TPendientesLog {
    std::vector<TEntradaLog> Entradas;
    qint64 Perdidas = 0; // oldest frames dropped because the window did not take them in time

    // The lines of the frames to show, as the list and the log file have them.
    QStringList Vista() const;
    QStringList Fichero() const;
};

// Shared by the window's thread and the receiving thread. The settings are a snapshot
// published with a version number, so the receiving side reads a consistent set without
// taking a lock per datagram and a change applies from the next datagram on.
class TMonitorLog {
public:
    // The view holds this many lines at most, so more pending lines could never be shown.
    static constexpr qsizetype MaxPendientesDefecto = 100000;

    TMonitorLog();
    TMonitorLog(const TMonitorLog&) = delete;
    TMonitorLog& operator=(const TMonitorLog&) = delete;

    // ---- window's thread
    void PonAjustes(const TAjustesLog& a);
    TAjustesLog Ajustes() const;
    // Reference time 0 and the stopwatch back to 0 (the listener is being switched on).
    void Reinicia();
    // Takes both pending lists, leaving empty ones in their place.
    TPendientesLog Toma();
    void Vacia();
    // Cap of the pending lists (tests lower it).
    void PonMaxPendientes(qsizetype n) { FMaxPendientes.store(qMax<qsizetype>(1, n)); }

    // ---- receiving thread, one datagram at a time
    void Recibe(QByteArrayView datos);
    // The same at a given stopwatch time in milliseconds (the wall clock follows it).
    void Recibe(QByteArrayView datos, qint64 ahora);

    // Milliseconds since the last Reinicia (or creation).
    qint64 Ahora() const;
    // Wall-clock microseconds at a stopwatch time in milliseconds.
    qint64 RelojUs(qint64 ahora) const {
        return FOrigenRelojUs.load(std::memory_order_relaxed) + ahora * 1000;
    }

private:
    const TAjustesLog& AjustesVigentes();
    void Recibe(QByteArrayView datos, qint64 ahora, qint64 relojUs);

    mutable std::mutex FMutexAjustes;
    TAjustesLog FAjustes;
    std::atomic<quint64> FVersion{1};
    // Owned by the receiving thread: its copy of the settings and the version it holds.
    TAjustesLog FAjustesHilo;
    quint64 FVersionHilo = 0;

    std::atomic<qint64> FOrigenNs{0};
    std::atomic<qint64> FOrigenRelojUs{0}; // wall clock at FOrigenNs
    std::atomic<qint64> FReferencia{0};
    std::atomic<qsizetype> FMaxPendientes{MaxPendientesDefecto};

    std::mutex FMutex; // guards FPendientes and FInicio
    TPendientesLog FPendientes;
    // Once the cap is reached the pending frames are a ring: the oldest is at FInicio.
    size_t FInicio = 0;
};
