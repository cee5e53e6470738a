#pragma once
// For targets whose reader takes a file: the input written to a file of a private folder that
// lives as long as the fuzzing run.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

inline QTemporaryDir& CarpetaFuzz() {
    static QTemporaryDir dir;
    return dir;
}

// The path of the written file, or an empty text when it could not be written.
inline QString EscribeEntrada(const QString& nombre, const uint8_t* data, size_t size) {
    const QString ruta = CarpetaFuzz().filePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    return ruta;
}
