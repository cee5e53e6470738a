#pragma once
// What the monitor's window shows, without widgets: the trace (the frames shown, newest last,
// capped like the list) and the module overview (one row per direction, device and type seen),
// plus the short meaning of a frame of one of our own modules.

#include "uCanLog.h"

#include <QHash>
#include <QString>

#include <array>
#include <deque>
#include <vector>

// What a frame of the dimmer (type 22) or the servo module (type 30) means, in a few words
// ("Read values", "Announce code 1"); empty for other module types.
QString SignificadoFrame(const TFrameLog& f);

// The frames of the list: a count and records, the lines formatted when asked for.
class TVistaLog {
public:
    static constexpr qsizetype MaxLineas = 100000; // lines before trimming
    static constexpr qsizetype LineasTrasRecorte = 90000;

    qsizetype size() const { return qsizetype(FEntradas.size()); }
    bool isEmpty() const { return FEntradas.empty(); }
    const TEntradaLog& Entrada(qsizetype i) const { return FEntradas[size_t(i)]; }
    // The list line of frame i (i in range).
    QString operator[](qsizetype i) const {
        return LineaVista(FEntradas[size_t(i)].Ms, FEntradas[size_t(i)].F);
    }
    QString first() const { return (*this)[0]; }
    QString last() const { return (*this)[size() - 1]; }

    // Appends the frames to show; beyond MaxLineas only the newest LineasTrasRecorte stay.
    // Returns how many of the oldest went.
    qsizetype Anade(const std::vector<TEntradaLog>& entradas);
    void clear() { FEntradas.clear(); }

    // Walks the lines (for checks and small views; the window asks by index).
    class const_iterator {
    public:
        const_iterator(const TVistaLog* v, qsizetype i) : FV(v), FI(i) {}
        QString operator*() const { return (*FV)[FI]; }
        const_iterator& operator++() {
            ++FI;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return FI != o.FI; }

    private:
        const TVistaLog* FV;
        qsizetype FI;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    std::deque<TEntradaLog> FEntradas;
};

// One row of the overview.
struct TFilaResumen {
    quint8 Direccion = 0;
    quint16 Device = 0;
    quint8 Tipo = 0;
    qint64 Cuenta = 0;
    TCanDatos D{};
    std::array<qint64, 8> CambioUs{}; // when each data byte last changed (0: not since first seen)
    qint64 UltimoUs = 0;              // wall clock of the last frame
    // Frames per 50 ms slot over the last second and a slot, the slot of the last frame at
    // Cubo % 21.
    std::array<quint32, 21> Cubos{};
    qint64 Cubo = 0;

    TFrameLog Frame() const;
    // Frames in the second before ahoraUs.
    qint64 PorSegundo(qint64 ahoraUs) const;
    bool Cambiado(int byte, qint64 ahoraUs) const {
        return CambioUs[size_t(byte)] > 0 && ahoraUs - CambioUs[size_t(byte)] < 1000000;
    }
};

class TResumenLog {
public:
    // A stranger inventing identifiers cannot grow the overview without bound.
    static constexpr qsizetype MaxFilas = 4096;

    // Every decoded frame counts, whether the trace shows it or not.
    void Anade(const std::vector<TEntradaLog>& entradas);
    void clear();
    // Rows passing the direction, device and type filters, by device, type and direction.
    void Filtra(const TAjustesLog& a);

    qsizetype size() const { return FVisibles.size(); }
    const TFilaResumen& Fila(qsizetype i) const { return FFilas[size_t(FVisibles[i])]; }
    qsizetype Total() const { return qsizetype(FFilas.size()); }
    // Frames of identifiers that found no room.
    qint64 Descartados() const { return FDescartados; }

    // Columns of the overview's text, matching its title bar.
    static QString Titulo();
    // The row's text before the data bytes, the text of data byte n, and what follows them.
    static QString Cabeza(const TFilaResumen& f, qint64 ahoraUs);
    static QString Byte(const TFilaResumen& f, int n);
    static QString Cola(const TFilaResumen& f, qint64 ahoraUs);
    // Rows older than this are dimmed.
    static constexpr qint64 UsViejo = 5000000;

private:
    std::vector<TFilaResumen> FFilas;
    QHash<quint32, int> FIndice; // direction << 24 | device << 8 | type
    QList<int> FVisibles;
    qint64 FDescartados = 0;
};
