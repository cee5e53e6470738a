/*
 * Encodes text as a QR symbol with libqrencode, then paints each dark module as a square block of
 * pixels.
 */
#include "uWebQr.h"

#include <qrencode.h>

#include <memory>

QImage ImagenQr(const QString& Texto, int Modulo) {
    const QByteArray utf8 = Texto.toUtf8();
    // Medium error correction: a tablet reads it off a monitor at an angle.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!qr || Modulo < 1) return QImage();
    const int n = qr->width, borde = 4;
    // A 21-module symbol at Modulo 4 gives (21 + 8) * 4 = 116 pixels a side.
    QImage img((n + 2 * borde) * Modulo, (n + 2 * borde) * Modulo, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the loops below paint only dark modules.
    img.fill(Qt::white);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (qr->data[y * n + x] & 1)
                for (int dy = 0; dy < Modulo; ++dy)
                    for (int dx = 0; dx < Modulo; ++dx)
                        img.setPixel((x + borde) * Modulo + dx, (y + borde) * Modulo + dy, qRgb(0, 0, 0));
    return img;
}
