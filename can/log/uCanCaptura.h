#pragma once
// Captures in the formats other CAN programs read: the candump log of can-utils (also read by
// python-can) and pcap files with the SocketCAN link type, which Wireshark and tshark open.
// Both are written whole to a temporary file and renamed into place, and both are read back
// for replaying a capture onto the bus.

#include "uCanNodos.h"

#include <QByteArray>
#include <QString>

class QIODevice;

#include <vector>

enum class TFormatoCaptura { Candump, Pcap };

// One frame of a capture.
struct TFrameCaptura {
    qint64 RelojUs = 0; // microseconds since 1970
    quint32 Id = 0;     // the identifier without flags (29 bits when Extendido, else 11)
    bool Extendido = true;
    quint8 Longitud = 8; // data bytes, 0..8
    TCanDatos D{};
};

// The pcap link type of SocketCAN frames.
constexpr quint32 PcapLinkSocketCan = 227;

// One line "(seconds.microseconds) orvetta IIIIIIII#DDDDDDDDDDDDDDDD\n" per frame.
QByteArray Candump(const std::vector<TFrameCaptura>& frames);
// A pcap file: microsecond time stamps, each record the identifier with the extended-frame
// flag in network order, the length, three zero bytes and the data bytes.
QByteArray Pcap(const std::vector<TFrameCaptura>& frames);

// Writes the capture atomically: a failure leaves any old file as it was and no part file.
bool GuardaCaptura(const QString& ruta, TFormatoCaptura formato, const std::vector<TFrameCaptura>& frames,
                   QString* error = nullptr);

// Reads a pcap (SocketCAN link type, either byte order, micro- or nanosecond stamps) or a
// candump log, told apart by their first bytes, one frame at a time: a capture of any size is
// read through one buffer of its own. Frames that are not classic CAN data frames (remote
// requests, error frames, CAN FD) and lines that are no frame are skipped. A file that is
// neither format, or a time stamp that does not fit (a candump second count beyond what
// microseconds since 1970 can hold, a pcap fraction of a second or more) stops the reading
// with the reason and the place: "NAME:LINE: ..." in a candump log, "NAME: record N: ..." in
// a pcap file.
class TLectorCaptura {
public:
    // Reads from a device that is open (a file, a buffer) and outlives the reader; Nombre names
    // it in errors.
    TLectorCaptura(QIODevice* origen, const QString& nombre = QString());
    // The next frame; false at the end of the capture or at an error (Error() then says why).
    bool Siguiente(TFrameCaptura& f);
    const QString& Error() const { return FError; }
    // Where the last frame came from: its line in a candump log, its record number in a pcap;
    // and the same as a message names it ("NAME:LINE", "NAME: record N").
    qint64 Lugar() const { return FLugar; }
    QString Donde() const { return Sitio(FLugar); }
    qint64 Frames() const { return FFrames; }

private:
    bool Empieza();
    bool SiguientePcap(TFrameCaptura& f);
    bool SiguienteCandump(TFrameCaptura& f);
    bool Llena(qsizetype minimo); // at least `minimo` bytes from FPos on, unless the device ends
    bool Falla(const QString& texto);
    QString Sitio(qint64 lugar) const;

    QIODevice* FOrigen;
    QString FNombre;
    QByteArray FBuf;
    qsizetype FPos = 0;
    bool FFinOrigen = false;
    bool FEmpezado = false;
    bool FPcap = false;
    bool FGrande = false;
    bool FNanos = false;
    bool FAlguna = false; // a line that is not blank: a candump log without frames is no log
    bool FTerminado = false;
    qint64 FLugar = 0;
    qint64 FFrames = 0;
    QString FError;
};

// The whole capture at once, for captures that fit in memory. False with the reason.
bool LeeCaptura(const QByteArray& datos, std::vector<TFrameCaptura>& frames, QString* error = nullptr);
bool LeeCapturaFichero(const QString& ruta, std::vector<TFrameCaptura>& frames, QString* error = nullptr);
