#include "uCanCaptura.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace {
constexpr quint32 CanEff = 0x80000000u; // extended-frame flag of a SocketCAN identifier
constexpr quint32 CanRtr = 0x40000000u;
constexpr quint32 CanErr = 0x20000000u;
constexpr int LongitudRegistro = 16;    // a SocketCAN frame: identifier, length, 3 bytes, 8 data

void Le32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char(v >> (8 * i) & 0xFF);
}

void Be32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char(v >> (8 * (3 - i)) & 0xFF);
}

quint32 Lee32(const char *p, bool grande)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(p[i])) << (grande ? 8 * (3 - i) : 8 * i);
    return v;
}

char *Digitos(char *p, quint64 v, int ancho)
{
    for (int i = ancho - 1; i >= 0; --i, v /= 10)
        p[i] = char('0' + v % 10);
    return p + ancho;
}

char *Hex(char *p, quint32 v, int digitos)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int i = digitos - 1; i >= 0; --i, v >>= 4)
        p[i] = hex[v & 15];
    return p + digitos;
}

int ValorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool LeePcap(const QByteArray &datos, std::vector<TFrameCaptura> &frames, QString *error)
{
    const char *p = datos.constData();
    const quint32 magia = Lee32(p, false);
    const bool grande = magia == 0xd4c3b2a1u || magia == 0x4d3cb2a1u;
    const bool nanos = magia == 0xa1b23c4du || magia == 0x4d3cb2a1u;
    if (datos.size() < 24 || Lee32(p + 20, grande) != PcapLinkSocketCan) {
        if (error)
            *error = QCoreApplication::translate("TCapturaCan", "not a pcap file of SocketCAN frames (link type 227)");
        return false;
    }
    for (qsizetype pos = 24; pos + 16 <= datos.size();) {
        const char *r = p + pos;
        const qint64 segundos = Lee32(r, grande);
        const qint64 fraccion = Lee32(r + 4, grande);
        const quint32 incluidos = Lee32(r + 8, grande);
        pos += 16;
        if (incluidos > quint32(datos.size() - pos))
            break; // a file cut short: what came before stands
        const char *c = p + pos;
        pos += incluidos;
        if (incluidos < 8)
            continue;
        // The identifier is in network order; the length byte follows it.
        const quint32 id = Lee32(c, true);
        const quint8 largo = quint8(c[4]);
        if (id & (CanRtr | CanErr) || largo > 8 || incluidos < 8u + largo)
            continue;
        TFrameCaptura f;
        f.RelojUs = segundos * 1000000 + (nanos ? fraccion / 1000 : fraccion);
        f.Extendido = id & CanEff;
        f.Id = id & (f.Extendido ? 0x1FFFFFFFu : 0x7FFu);
        f.Longitud = largo;
        std::memcpy(f.D.data(), c + 8, largo);
        frames.push_back(f);
    }
    return true;
}

// "(1700000000.123456) can0 0A001616#0102030405060708"; false for anything else.
bool LineaCandump(QByteArrayView l, TFrameCaptura &f)
{
    l = l.trimmed();
    if (l.size() < 5 || l[0] != '(')
        return false;
    const qsizetype cierra = l.indexOf(')');
    const qsizetype punto = l.indexOf('.');
    if (cierra < 0 || punto < 0 || punto > cierra)
        return false;
    bool ok1 = false, ok2 = false;
    const qint64 s = l.sliced(1, punto - 1).toLongLong(&ok1);
    QByteArrayView frac = l.sliced(punto + 1, cierra - punto - 1);
    const qint64 us = frac.first(qMin<qsizetype>(6, frac.size())).toLongLong(&ok2);
    if (!ok1 || !ok2 || frac.isEmpty())
        return false;
    qint64 escala = 1;
    for (qsizetype i = qMin<qsizetype>(6, frac.size()); i < 6; ++i)
        escala *= 10;
    f.RelojUs = s * 1000000 + us * escala;
    const QByteArrayView resto = l.sliced(cierra + 1).trimmed();
    const qsizetype espacio = resto.indexOf(' ');
    if (espacio < 0)
        return false;
    const QByteArrayView frame = resto.sliced(espacio + 1).trimmed();
    const qsizetype almohadilla = frame.indexOf('#');
    // Standard identifiers have 3 digits, extended ones 8; "##" is CAN FD, "#R" a remote request.
    if ((almohadilla != 3 && almohadilla != 8) || frame.indexOf('#', almohadilla + 1) >= 0)
        return false;
    quint32 id = 0;
    for (qsizetype i = 0; i < almohadilla; ++i) {
        const int v = ValorHex(frame[i]);
        if (v < 0)
            return false;
        id = id << 4 | quint32(v);
    }
    f.Extendido = almohadilla == 8;
    if (id > (f.Extendido ? 0x1FFFFFFFu : 0x7FFu))
        return false;
    f.Id = id;
    QByteArrayView hex = frame.sliced(almohadilla + 1);
    if (hex.size() % 2 || hex.size() > 16)
        return false;
    f.D = {};
    f.Longitud = quint8(hex.size() / 2);
    for (int i = 0; i < f.Longitud; ++i) {
        const int a = ValorHex(hex[2 * i]), b = ValorHex(hex[2 * i + 1]);
        if (a < 0 || b < 0)
            return false;
        f.D[size_t(i)] = quint8(a << 4 | b);
    }
    return true;
}
} // namespace

QByteArray Candump(const std::vector<TFrameCaptura> &frames)
{
    static constexpr char interfaz[] = ") orvetta ";
    // "(" 10+ digits "." 6 digits ") orvetta " 8 "#" 16 "\n"
    QByteArray r(qsizetype(frames.size()) * 64, Qt::Uninitialized);
    char *p = r.data();
    for (const TFrameCaptura &f : frames) {
        const qint64 us = qMax<qint64>(0, f.RelojUs);
        *p++ = '(';
        const quint64 s = quint64(us / 1000000);
        p = Digitos(p, s, s >= 10000000000ull ? 20 : 10);
        *p++ = '.';
        p = Digitos(p, quint64(us % 1000000), 6);
        std::memcpy(p, interfaz, sizeof interfaz - 1);
        p += sizeof interfaz - 1;
        p = Hex(p, f.Id & (f.Extendido ? 0x1FFFFFFFu : 0x7FFu), f.Extendido ? 8 : 3);
        *p++ = '#';
        for (int i = 0; i < qMin<int>(8, f.Longitud); ++i)
            p = Hex(p, f.D[size_t(i)], 2);
        *p++ = '\n';
    }
    r.truncate(p - r.data());
    return r;
}

QByteArray Pcap(const std::vector<TFrameCaptura> &frames)
{
    QByteArray r(24 + qsizetype(frames.size()) * (16 + LongitudRegistro), '\0');
    char *p = r.data();
    Le32(p, 0xa1b2c3d4u);               // microsecond time stamps, written little-endian
    p[4] = 2;                           // version 2.4
    p[6] = 4;
    Le32(p + 16, 65535);                // snapshot length
    Le32(p + 20, PcapLinkSocketCan);
    p += 24;
    for (const TFrameCaptura &f : frames) {
        const qint64 us = qMax<qint64>(0, f.RelojUs);
        Le32(p, quint32(us / 1000000));
        Le32(p + 4, quint32(us % 1000000));
        Le32(p + 8, LongitudRegistro);
        Le32(p + 12, LongitudRegistro);
        p += 16;
        Be32(p, f.Extendido ? (f.Id & 0x1FFFFFFFu) | CanEff : f.Id & 0x7FFu);
        p[4] = char(qMin<int>(8, f.Longitud));
        // bytes 5-7 stay zero; the data is always eight bytes, the length says how many count
        std::memcpy(p + 8, f.D.data(), 8);
        p += LongitudRegistro;
    }
    return r;
}

bool GuardaCaptura(const QString &ruta, TFormatoCaptura formato, const std::vector<TFrameCaptura> &frames,
                   QString *error)
{
    const QByteArray datos = formato == TFormatoCaptura::Pcap ? Pcap(frames) : Candump(frames);
    QSaveFile f(ruta);
    if (f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.commit())
        return true;
    if (error)
        *error = f.errorString();
    f.cancelWriting();
    return false;
}

bool LeeCaptura(const QByteArray &datos, std::vector<TFrameCaptura> &frames, QString *error)
{
    if (datos.size() >= 4) {
        const quint32 magia = Lee32(datos.constData(), false);
        if (magia == 0xa1b2c3d4u || magia == 0xd4c3b2a1u || magia == 0xa1b23c4du || magia == 0x4d3cb2a1u)
            return LeePcap(datos, frames, error);
    }
    const size_t antes = frames.size();
    bool alguna = false;
    for (qsizetype pos = 0; pos < datos.size();) {
        qsizetype fin = datos.indexOf('\n', pos);
        if (fin < 0)
            fin = datos.size();
        const QByteArrayView l = QByteArrayView(datos).sliced(pos, fin - pos);
        pos = fin + 1;
        if (l.trimmed().isEmpty())
            continue;
        alguna = true;
        TFrameCaptura f;
        if (LineaCandump(l, f))
            frames.push_back(f);
    }
    if (!alguna || frames.size() > antes)
        return true;
    if (error)
        *error = QCoreApplication::translate("TCapturaCan", "neither a candump log nor a pcap file");
    return false;
}

bool LeeCapturaFichero(const QString &ruta, std::vector<TFrameCaptura> &frames, QString *error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return LeeCaptura(f.readAll(), frames, error);
}
