// Script labels and controls of a card, read from the current script map.

#include "uEmuModelo.h"

QString TTarjetaEmu::Etiqueta(const TQivoMapa* Mapa, const QString& MapaId, TClaseES Clase, qint32 N,
                              const QString& Codigo) const {
    return QString();
}

bool TTarjetaEmu::Usada(const TQivoMapa* Mapa, const QString& MapaId, TClaseES Clase, qint32 N) const {
    return !Etiqueta(Mapa, MapaId, Clase, N).isEmpty();
}

const QList<TControlScript>& TTarjetaEmu::Controles(const TQivoMapa* Mapa, const QString& MapaId) const {
    FControles.clear();
    FControlesDe.clear();
    return FControles;
}
