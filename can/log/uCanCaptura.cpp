/*
 * Turns captured CAN frames into a candump text log or a pcap capture and saves it. Both
 * formatters reserve their buffer first and then write through a raw pointer without bounds
 * checks, so a change to a record's layout must also change the size reserved.
 */
#include "uCanCaptura.h"

#include <QSaveFile>

#include <cstring>

namespace {
constexpr quint32 CanEff = 0x80000000u; // extended-frame flag of a SocketCAN identifier
constexpr int LongitudRegistro = 16;    // a SocketCAN frame: identifier, length, 3 bytes, 8 data

// Shifting byte by byte gives the same file whatever the byte order of the machine.
void Le32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = char(v >> (8 * i) & 0xFF);
}

void Be32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = char(v >> (8 * (3 - i)) & 0xFF);
}

// Fills from the right, pads with zeros and drops digits beyond the width: 42 in width 6 becomes
// 000042. Returns the position after the last digit.
char* Digitos(char* p, quint64 v, int ancho) {
    for (int i = ancho - 1; i >= 0; --i, v /= 10)
        p[i] = char('0' + v % 10);
    return p + ancho;
}

char* Hex(char* p, quint32 v, int digitos) {
    static const char hex[] = "0123456789ABCDEF";
    for (int i = digitos - 1; i >= 0; --i, v >>= 4)
        p[i] = hex[v & 15];
    return p + digitos;
}

} // namespace

QByteArray Candump(const std::vector<TFrameCaptura>& frames) {
    static constexpr char interfaz[] = ") orvetta ";
    // "(" 10+ digits "." 6 digits ") orvetta " 8 "#" 16 "\n"
    QByteArray r(qsizetype(frames.size()) * 64, Qt::Uninitialized);
    // The longest line fills the 64 bytes exactly: 1 + 20 + 1 + 6 + 10 + 8 + 1 + 16 + 1.
    char* p = r.data();
    for (const TFrameCaptura& f : frames) {
        // A negative time would turn into a huge number in the unsigned conversions below.
        const qint64 us = qMax<qint64>(0, f.RelojUs);
        *p++ = '(';
        const quint64 s = quint64(us / 1000000);
        // Ten digits hold up to 9999999999 seconds and twenty hold any 64-bit value. A time of
        // 1500000 us gives 0000000001.500000.
        p = Digitos(p, s, s >= 10000000000ull ? 20 : 10);
        *p++ = '.';
        p = Digitos(p, quint64(us % 1000000), 6);
        std::memcpy(p, interfaz, sizeof interfaz - 1);
        p += sizeof interfaz - 1;
        // The number of digits tells readers of the log the kind of identifier: eight for
        // extended, three for standard.
        p = Hex(p, f.Id & (f.Extendido ? 0x1FFFFFFFu : 0x7FFu), f.Extendido ? 8 : 3);
        *p++ = '#';
        for (int i = 0; i < qMin<int>(8, f.Longitud); ++i)
            p = Hex(p, f.D[size_t(i)], 2);
        *p++ = '\n';
    }
    r.truncate(p - r.data());
    return r;
}

QByteArray Pcap(const std::vector<TFrameCaptura>& frames) {
    // The zero fill supplies the header fields that are not written below.
    QByteArray r(24 + qsizetype(frames.size()) * (16 + LongitudRegistro), '\0');
    char* p = r.data();
    Le32(p, 0xa1b2c3d4u); // microsecond time stamps, written little-endian
    p[4] = 2;             // version 2.4
    p[6] = 4;
    Le32(p + 16, 65535); // snapshot length
    Le32(p + 20, PcapLinkSocketCan);
    p += 24;
    for (const TFrameCaptura& f : frames) {
        const qint64 us = qMax<qint64>(0, f.RelojUs);
        Le32(p, quint32(us / 1000000));
        Le32(p + 4, quint32(us % 1000000));
        // Captured and original length are equal, as no record is cut short.
        Le32(p + 8, LongitudRegistro);
        Le32(p + 12, LongitudRegistro);
        p += 16;
        // The SocketCAN link type wants the identifier big-endian, unlike the little-endian record
        // header.
        Be32(p, f.Extendido ? (f.Id & 0x1FFFFFFFu) | CanEff : f.Id & 0x7FFu);
        p[4] = char(qMin<int>(8, f.Longitud));
        // bytes 5-7 stay zero; the data is always eight bytes, the length says how many count
        std::memcpy(p + 8, f.D.data(), 8);
        p += LongitudRegistro;
    }
    return r;
}

bool GuardaCaptura(const QString& ruta, TFormatoCaptura formato, const std::vector<TFrameCaptura>& frames,
                   QString* error) {
    const QByteArray datos = formato == TFormatoCaptura::Pcap ? Pcap(frames) : Candump(frames);
    QSaveFile f(ruta);
    // QSaveFile writes to a temporary file, and commit puts it in place of the target, so a
    // failure before that leaves an existing capture untouched.
    if (f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.commit()) return true;
    // Read before cancelWriting, which sets an error text of its own.
    if (error) *error = f.errorString();
    f.cancelWriting();
    return false;
}
