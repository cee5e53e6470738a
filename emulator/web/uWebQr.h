#pragma once
// An address as a QR code picture, for a tablet's camera.

#include <QImage>
#include <QString>

// Black modules on white with the standard quiet zone of four modules, Modulo pixels each; a
// null image when the text cannot be encoded.
QImage ImagenQr(const QString& Texto, int Modulo = 4);
