#pragma once
// The script map a stand-in server hands out: the file's bytes exactly as they are on disk (they
// go out in chunks and must arrive unchanged), the script CRC and fingerprint it is announced
// with, the parsed map for labels, and the cards its script uses.

#include "uProtocoloEmu.h"
#include "uQivoMapa.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TMapaSim {
public:
    // Reads the file. False, with the reason, when it cannot be read or is no script map; the
    // map held before stays.
    bool Carga(const QString& Ruta, QString& Error);
    bool Hay() const { return FMapa != nullptr; }
    QString Ruta() const { return FRuta; }
    const QByteArray& Datos() const { return FDatos; }
    const TQivoMapa* Mapa() const { return FMapa.get(); }
    // The script CRC as announced: 8 upper-case hexadecimal digits, "00000000" without a map or
    // when the map carries no script CRC (the emulator checks the two against each other).
    QString Crc() const;
    // CRC-32 of the file's bytes, so that every edit of the file is announced as another map.
    QString Huella() const;
    // Key of the label caches of the cards: CRC "_" fingerprint.
    QString Id() const { return Crc() + QLatin1Char('_') + Huella(); }
    bool Servible() const { return Hay() && FMapa->SsiCrc != 0; }

    // Chunks of at most Tam bytes; an empty file is one empty chunk.
    qint32 NumTrozos(qint32 Tam) const;
    QByteArray Trozo(qint32 Indice, qint32 Tam) const;

    // One card for every IDX that the script's variables use, with a model that has every input,
    // output, digit and analog input used there. Cubierta tells whether a card of that type and
    // IDX is already linked; those are left out.
    QList<TFaltante> Faltan(const std::function<bool(qint32 Tipo, qint32 Idx)>& Cubierta) const;

private:
    QString FRuta;
    QByteArray FDatos;
    std::unique_ptr<TQivoMapa> FMapa;
};

// The pair a stand-in offers when it has no map: a VORDA on IDX 1 and a Brovanta on IDX 0.
QList<TFaltante> FaltanSinMapa(const std::function<bool(qint32 Tipo, qint32 Idx)>& Cubierta);

// "MISSING:" and the items "type,IDX,cards,device" separated by ";".
QString TextoFaltan(const QList<TFaltante>& Items);
