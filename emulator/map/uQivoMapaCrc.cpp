// CRC-32 of IEEE 802.3 (zip, PNG), eight table lookups per 8 bytes ("slicing by 8"), so that
// checking a large compiled script stays well above a gigabyte per second.
#include "uQivoMapa.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

// T[s][b] is what byte b contributes to the CRC once s further bytes have gone through it.
struct TTablasCrc {
    quint32 T[8][256];
};

constexpr TTablasCrc CreaTablas() {
    TTablasCrc t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t.T[0][i] = c;
    }
    // Each table pushes the previous one through one more zero byte, so T[0] must be complete
    // first and s must rise.
    for (int i = 0; i < 256; ++i)
        for (int s = 1; s < 8; ++s)
            t.T[s][i] = (t.T[s - 1][i] >> 8) ^ t.T[0][t.T[s - 1][i] & 0xFF];
    return t;
}

constexpr TTablasCrc Tablas = CreaTablas();
static_assert(Tablas.T[0][1] == 0x77073096u, "CRC-32 table");

constexpr qint64 TamBloque = 65536;

} // namespace

quint32 Crc32(quint32 Crc, const void* Datos, qint64 Largo) {
    const auto& T = Tablas.T;
    const uchar* p = static_cast<const uchar*>(Datos);
    // Undoes the inversion of the previous call's result, which is what lets calls be chained; a
    // start value of 0 becomes all ones.
    quint32 c = ~Crc;
    while (Largo >= 8) {
        // The running value only overlaps the first four bytes. The byte at p has seven more after
        // it in the block and so uses T[7]; the one at p + 7 uses T[0].
        const quint32 a = qFromLittleEndian<quint32>(p) ^ c;
        const quint32 b = qFromLittleEndian<quint32>(p + 4);
        c = T[7][a & 0xFF] ^ T[6][(a >> 8) & 0xFF] ^ T[5][(a >> 16) & 0xFF] ^ T[4][a >> 24] ^ T[3][b & 0xFF] ^
            T[2][(b >> 8) & 0xFF] ^ T[1][(b >> 16) & 0xFF] ^ T[0][b >> 24];
        p += 8;
        Largo -= 8;
    }
    // Takes the 0 to 7 bytes left over: a Largo of 9 is one block and one turn here.
    while (Largo-- > 0)
        c = T[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

quint32 CrcFichero(const QString& Ruta, qint64& Bytes) {
    Bytes = 0;
    // QFile never locks: other programs may go on reading and writing the file meanwhile.
    QFile f(Ruta);
    if (Ruta.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return 0;
    std::vector<char> bloque(TamBloque);
    quint32 crc = 0;
    qint64 total = 0;
    for (;;) {
        const qint64 n = f.read(bloque.data(), TamBloque);
        // Bytes is still 0 here, since the total is stored only after the end of the file is
        // reached.
        if (n < 0) return 0;
        if (n == 0) break;
        crc = Crc32(crc, bloque.data(), n);
        total += n;
    }
    Bytes = total;
    return crc;
}

quint32 CrcFichero(const QString& Ruta) {
    qint64 bytes = 0;
    return CrcFichero(Ruta, bytes);
}

QString FechaFichero(const QString& Ruta) {
    const QFileInfo info(Ruta);
    if (Ruta.isEmpty() || !info.exists()) return QString();
    const QDateTime t = info.lastModified();
    if (!t.isValid()) return QString();
    // A format string keeps the separators fixed whatever the user's regional settings.
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString RutaMapaDeSsi(const QString& RutaSsi) {
    const qsizetype barra =
        std::max(RutaSsi.lastIndexOf(QLatin1Char('\\')), RutaSsi.lastIndexOf(QLatin1Char('/')));
    const qsizetype punto = RutaSsi.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name is no extension: in "C:\v1.2\main" the dot is at 5 and the last
    // separator at 7, so ".map" is appended. With neither present both are -1, which also appends.
    if (punto > barra) return RutaSsi.left(punto) + QStringLiteral(".map");
    return RutaSsi + QStringLiteral(".map");
}
