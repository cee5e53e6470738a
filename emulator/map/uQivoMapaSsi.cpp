// Checksums, the map beside a compiled script, and the comparison with the previous map.
#include "uQivoMapa.h"

qint32 TQivoMapa::AnadeFichero(const QString &Ruta) {
  Ficheros.append(TMapaFichero{Ruta, QString(), QString(), 0});
  return qint32(Ficheros.size());
}

bool TQivoMapa::CargaDeSsi(const QString &RutaSsi, QString &Motivo) {
  Motivo.clear();
  return false;
}

qint32 TQivoMapa::ComparaCon(const TQivoMapa *Anterior) { return 0; }

quint32 Crc32(quint32 Crc, const void *Datos, qint64 Largo) { return 0; }
quint32 CrcFichero(const QString &Ruta, qint64 &Bytes) { Bytes = 0; return 0; }
quint32 CrcFichero(const QString &Ruta) { qint64 b; return CrcFichero(Ruta, b); }
QString FechaFichero(const QString &Ruta) { return QString(); }
QString RutaMapaDeSsi(const QString &RutaSsi) { return RutaSsi; }
