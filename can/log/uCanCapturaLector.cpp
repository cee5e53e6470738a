// Reading captures back: candump logs and pcap files, frame by frame through one buffer, so that
// a capture of several gigabytes is replayed in the memory of a small one.
#include "uCanCaptura.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <limits>

namespace {
constexpr quint32 CanEff = 0x80000000u; // extended-frame flag of a SocketCAN identifier
constexpr quint32 CanRtr = 0x40000000u;
constexpr quint32 CanErr = 0x20000000u;
constexpr qsizetype Trozo = 64 * 1024; // bytes read from the device at a time
// A candump line is some 60 characters; one far longer is no frame and is skipped without being
// held whole.
constexpr qsizetype MaxLinea = 4096;
constexpr qint64 MaxSegundos = (std::numeric_limits<qint64>::max() - 999999) / 1000000;

quint32 Lee32(const char* p, bool grande) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(p[i])) << (grande ? 8 * (3 - i) : 8 * i);
    return v;
}

int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TLinea { Frame, Otra, Desborde };

// "(1700000000.123456) can0 0A001616#0102030405060708": a frame, anything else (skipped), or a
// time stamp whose seconds do not fit.
TLinea LineaCandump(QByteArrayView l, TFrameCaptura& f) {
    l = l.trimmed();
    if (l.size() < 5 || l[0] != '(') return TLinea::Otra;
    const qsizetype cierra = l.indexOf(')');
    const qsizetype punto = l.indexOf('.');
    if (cierra < 0 || punto < 0 || punto > cierra || punto == 1 || punto + 1 == cierra) return TLinea::Otra;
    // Seconds and fraction are plain digits; the fraction counts to the microsecond.
    qint64 s = 0;
    for (qsizetype i = 1; i < punto; ++i) {
        const char c = l[i];
        if (c < '0' || c > '9') return TLinea::Otra;
        if (s > (MaxSegundos - (c - '0')) / 10) {
            // Still a time stamp to the end of its digits: only then is it a number too large.
            for (qsizetype j = i + 1; j < punto; ++j)
                if (l[j] < '0' || l[j] > '9') return TLinea::Otra;
            return TLinea::Desborde;
        }
        s = s * 10 + (c - '0');
    }
    qint64 us = 0;
    for (qsizetype i = punto + 1, k = 0; i < cierra; ++i, ++k) {
        const char c = l[i];
        if (c < '0' || c > '9') return TLinea::Otra;
        if (k < 6) us = us * 10 + (c - '0');
    }
    for (qsizetype k = cierra - punto - 1; k < 6; ++k)
        us *= 10;
    const QByteArrayView resto = l.sliced(cierra + 1).trimmed();
    const qsizetype espacio = resto.indexOf(' ');
    if (espacio < 0) return TLinea::Otra;
    const QByteArrayView frame = resto.sliced(espacio + 1).trimmed();
    const qsizetype almohadilla = frame.indexOf('#');
    // Standard identifiers have 3 digits, extended ones 8; "##" is CAN FD, "#R" a remote request.
    if ((almohadilla != 3 && almohadilla != 8) || frame.indexOf('#', almohadilla + 1) >= 0)
        return TLinea::Otra;
    quint32 id = 0;
    for (qsizetype i = 0; i < almohadilla; ++i) {
        const int v = ValorHex(frame[i]);
        if (v < 0) return TLinea::Otra;
        id = id << 4 | quint32(v);
    }
    const bool extendido = almohadilla == 8;
    if (id > (extendido ? 0x1FFFFFFFu : 0x7FFu)) return TLinea::Otra;
    const QByteArrayView hex = frame.sliced(almohadilla + 1);
    if (hex.size() % 2 || hex.size() > 16) return TLinea::Otra;
    TCanDatos d{};
    for (qsizetype i = 0; i < hex.size() / 2; ++i) {
        const int a = ValorHex(hex[2 * i]), b = ValorHex(hex[2 * i + 1]);
        if (a < 0 || b < 0) return TLinea::Otra;
        d[size_t(i)] = quint8(a << 4 | b);
    }
    f.RelojUs = s * 1000000 + us;
    f.Extendido = extendido;
    f.Id = id;
    f.Longitud = quint8(hex.size() / 2);
    f.D = d;
    return TLinea::Frame;
}
} // namespace

TLectorCaptura::TLectorCaptura(QIODevice* origen, const QString& nombre) : FOrigen(origen), FNombre(nombre) {}

bool TLectorCaptura::Llena(qsizetype minimo) {
    if (FPos > 0 && (FPos >= FBuf.size() || FPos > Trozo)) {
        FBuf.remove(0, FPos);
        FPos = 0;
    }
    while (FBuf.size() - FPos < minimo && !FFinOrigen) {
        const qsizetype antes = FBuf.size();
        FBuf.resize(antes + Trozo);
        const qint64 n = FOrigen ? FOrigen->read(FBuf.data() + antes, Trozo) : -1;
        FBuf.resize(antes + qMax<qint64>(0, n));
        if (n <= 0) FFinOrigen = true;
    }
    return FBuf.size() - FPos >= minimo;
}

bool TLectorCaptura::Falla(const QString& texto) {
    FError = texto;
    FTerminado = true;
    return false;
}

QString TLectorCaptura::Sitio(qint64 lugar) const {
    if (FPcap)
        return (FNombre.isEmpty() ? QString() : FNombre + QStringLiteral(": ")) +
               QCoreApplication::translate("TCapturaCan", "record %1").arg(lugar);
    return (FNombre.isEmpty() ? QCoreApplication::translate("TCapturaCan", "line %1").arg(lugar)
                              : FNombre + QLatin1Char(':') + QString::number(lugar));
}

bool TLectorCaptura::Empieza() {
    FEmpezado = true;
    Llena(24);
    if (FBuf.size() >= 4) {
        const quint32 magia = Lee32(FBuf.constData(), false);
        if (magia == 0xa1b2c3d4u || magia == 0xd4c3b2a1u || magia == 0xa1b23c4du || magia == 0x4d3cb2a1u) {
            FPcap = true;
            FGrande = magia == 0xd4c3b2a1u || magia == 0x4d3cb2a1u;
            FNanos = magia == 0xa1b23c4du || magia == 0x4d3cb2a1u;
            if (FBuf.size() < 24 || Lee32(FBuf.constData() + 20, FGrande) != PcapLinkSocketCan)
                return Falla(QCoreApplication::translate(
                    "TCapturaCan", "not a pcap file of SocketCAN frames (link type 227)"));
            FPos = 24;
        }
    }
    return true;
}

bool TLectorCaptura::Siguiente(TFrameCaptura& f) {
    if (FTerminado) return false;
    if (!FEmpezado && !Empieza()) return false;
    const bool hay = FPcap ? SiguientePcap(f) : SiguienteCandump(f);
    if (hay)
        ++FFrames;
    else
        FTerminado = true;
    return hay;
}

bool TLectorCaptura::SiguientePcap(TFrameCaptura& f) {
    for (;;) {
        if (!Llena(16)) return false; // the end, or a file cut short: what came before stands
        const char* r = FBuf.constData() + FPos;
        const qint64 segundos = Lee32(r, FGrande);
        const qint64 fraccion = Lee32(r + 4, FGrande);
        const quint32 incluidos = Lee32(r + 8, FGrande);
        const qint64 lugar = ++FLugar;
        FPos += 16;
        // Only the first 16 bytes of a record matter; the rest of a long one is passed over a
        // piece at a time.
        const qsizetype guarda = qsizetype(qMin<quint32>(incluidos, 16));
        if (!Llena(guarda)) return false;
        TFrameCaptura nuevo;
        bool valido = false;
        if (incluidos >= 8) {
            const char* c = FBuf.constData() + FPos;
            // The identifier is in network order; the length byte follows it.
            const quint32 id = Lee32(c, true);
            const quint8 largo = quint8(c[4]);
            if (!(id & (CanRtr | CanErr)) && largo <= 8 && incluidos >= 8u + largo) {
                if (fraccion >= (FNanos ? 1000000000 : 1000000))
                    return Falla(QCoreApplication::translate(
                                     "TCapturaCan", "%1: the time stamp's fraction %2 is a second or more")
                                     .arg(Sitio(lugar))
                                     .arg(fraccion));
                nuevo.RelojUs = segundos * 1000000 + (FNanos ? fraccion / 1000 : fraccion);
                nuevo.Extendido = id & CanEff;
                nuevo.Id = id & (nuevo.Extendido ? 0x1FFFFFFFu : 0x7FFu);
                nuevo.Longitud = largo;
                std::memcpy(nuevo.D.data(), c + 8, largo);
                valido = true;
            }
        }
        qint64 saltar = incluidos;
        while (saltar > 0) {
            if (!Llena(1)) return false;
            const qsizetype n = qsizetype(qMin<qint64>(saltar, FBuf.size() - FPos));
            FPos += n;
            saltar -= n;
        }
        if (valido) {
            f = nuevo;
            return true;
        }
    }
}

bool TLectorCaptura::SiguienteCandump(TFrameCaptura& f) {
    for (;;) {
        // One line: up to its line feed, or to the end of the device.
        qsizetype fin = -1;
        bool larga = false;
        for (;;) {
            fin = FBuf.indexOf('\n', FPos);
            if (fin >= 0 || FFinOrigen) break;
            if (FBuf.size() - FPos > MaxLinea) {
                // Far too long for a frame: its bytes are dropped as they come.
                larga = true;
                FPos = FBuf.size();
            }
            Llena(FBuf.size() - FPos + 1);
        }
        if (fin < 0) {
            if (FPos >= FBuf.size()) {
                if (!larga) {
                    if (FAlguna && FFrames == 0)
                        return Falla(QCoreApplication::translate("TCapturaCan",
                                                                 "neither a candump log nor a pcap file"));
                    return false;
                }
            }
            fin = FBuf.size();
        }
        const QByteArrayView l = QByteArrayView(FBuf).sliced(FPos, fin - FPos);
        FPos = qMin(fin + 1, FBuf.size());
        ++FLugar;
        if (larga) {
            FAlguna = true;
            continue;
        }
        if (l.trimmed().isEmpty()) continue;
        FAlguna = true;
        switch (LineaCandump(l, f)) {
        case TLinea::Frame:
            return true;
        case TLinea::Desborde:
            return Falla(QCoreApplication::translate("TCapturaCan", "%1: the time stamp's seconds do not fit")
                             .arg(Sitio(FLugar)));
        case TLinea::Otra:
            break;
        }
    }
}

bool LeeCaptura(const QByteArray& datos, std::vector<TFrameCaptura>& frames, QString* error) {
    QBuffer b;
    b.setData(datos);
    b.open(QIODevice::ReadOnly);
    TLectorCaptura lector(&b);
    TFrameCaptura f;
    while (lector.Siguiente(f))
        frames.push_back(f);
    if (lector.Error().isEmpty()) return true;
    if (error) *error = lector.Error();
    return false;
}

bool LeeCapturaFichero(const QString& ruta, std::vector<TFrameCaptura>& frames, QString* error) {
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) {
        if (error) *error = fichero.errorString();
        return false;
    }
    TLectorCaptura lector(&fichero, ruta);
    TFrameCaptura f;
    while (lector.Siguiente(f))
        frames.push_back(f);
    if (lector.Error().isEmpty()) return true;
    if (error) *error = lector.Error();
    return false;
}
