#pragma once
// Captures in the formats other CAN programs read: the candump log of can-utils (also read by
// python-can) and pcap files with the SocketCAN link type, which Wireshark and tshark open.
// Both are written whole to a temporary file and renamed into place, and both are read back
// for replaying a capture onto the bus.

#include "uCanNodos.h"

#include <QByteArray>
#include <QString>

#include <vector>

enum class TFormatoCaptura { Candump, Pcap };

// One frame of a capture.
struct TFrameCaptura {
    qint64 RelojUs = 0;     // microseconds since 1970
    quint32 Id = 0;         // the identifier without flags (29 bits when Extendido, else 11)
    bool Extendido = true;
    quint8 Longitud = 8;    // data bytes, 0..8
    TCanDatos D{};
};

// The pcap link type of SocketCAN frames.
constexpr quint32 PcapLinkSocketCan = 227;

// One line "(seconds.microseconds) orvetta IIIIIIII#DDDDDDDDDDDDDDDD\n" per frame.
QByteArray Candump(const std::vector<TFrameCaptura> &frames);
// A pcap file: microsecond time stamps, each record the identifier with the extended-frame
// flag in network order, the length, three zero bytes and the data bytes.
QByteArray Pcap(const std::vector<TFrameCaptura> &frames);

// Writes the capture atomically: a failure leaves any old file as it was and no part file.
bool GuardaCaptura(const QString &ruta, TFormatoCaptura formato, const std::vector<TFrameCaptura> &frames,
                   QString *error = nullptr);

// Reads a pcap (SocketCAN link type, either byte order, micro- or nanosecond stamps) or a
// candump log, told apart by their first bytes. Frames that are not classic CAN data frames
// (remote requests, error frames, CAN FD) are skipped. False with the reason when the file is
// neither.
bool LeeCaptura(const QByteArray &datos, std::vector<TFrameCaptura> &frames, QString *error = nullptr);
bool LeeCapturaFichero(const QString &ruta, std::vector<TFrameCaptura> &frames, QString *error = nullptr);
