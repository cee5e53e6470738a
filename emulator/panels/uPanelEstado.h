#pragma once
// What the painters of a panel read besides the part itself: the card's inputs, outputs,
// digits, analog channels and other values, and what the one showing the panel keeps of its
// own (the part held down, the lifted guards, the turn counts, edit mode, loaded pictures).
// Painters read only this, so they draw the same into a window, a picture or a printer, and a
// picture drawn once knows exactly what it read. No widgets.

#include "uEmuModelo.h"
#include "uPanelDef.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <vector>

// One read of live state made by a painter, with the answer it got.
struct TLecturaVista {
    enum TQue : quint8 { Entrada, Salida, Digito, Analogico, Otra, Pasos, Pulsado, Tapa };
    TLecturaVista(TQue q, qint32 n, qint32 v, const QString& clave = QString(),
                  const QString& texto = QString(), const TPanelElem* e = nullptr)
        : Que(q), N(n), Valor(v), Clave(clave), Texto(texto), Elem(e) {}
    TQue Que;
    qint32 N = 0;
    qint32 Valor = 0;
    QString Clave;                    // Otra: the other value's code; Pasos: the turn count's key
    QString Texto;                    // Otra: the text read
    const TPanelElem* Elem = nullptr; // Pulsado, Tapa
};

class TEstadoPanel {
public:
    TPanelDef* Panel = nullptr;
    TTarjetaEmu* Tarjeta = nullptr;
    bool Editando = false;
    // Every part held down by a pointer (the mouse or a finger: a momentary button, a key, a
    // knob's push button); several fingers hold several parts at once.
    QList<const TPanelElem*> Pulsados;
    // Guarded buttons whose cover is lifted.
    QList<const TPanelElem*> Tapas;
    // Turns counted per knob (Clave of the part and "", "o" or "i"); they only turn pointers.
    QHash<QString, qint32> Pasos;

    // Card readers: everything reads as off or -1 without a card or out of range.
    bool Entrada(qint32 n) const;
    bool Salida(qint32 n) const;
    qint32 Digito(qint32 n) const;
    qint32 Analogico(qint32 canal) const;
    // The other value named clave (exact case), into texto; false when the card has none.
    bool Otra(const QString& clave, QString& texto) const;
    qint32 PosicionSelector(const QList<qint32>& entradas) const;
    // Turns counted for a knob ("" single knob, "o" outer, "i" inner).
    qint32 PasosDe(const TPanelElem* e, const QString& sufijo = QString()) const;
    bool EsPulsado(const TPanelElem* e) const;
    bool Tapa(const TPanelElem* e) const;

    // A picture file named by an image part: relative names hang off the panel's folder.
    QString RutaImagen(const QString& fichero) const;
    // The picture at a resolved path, loaded once; a null image for a file that failed.
    const QImage& Imagen(const QString& ruta) const;
    void OlvidaImagenes() { FImagenes.clear(); }

    // The key of a part's turn counts: parts keep their address while they are in the panel, and
    // turn counts die with the panel.
    static QString Clave(const TPanelElem* e, const QString& sufijo);
    bool EnPanel(const TPanelElem* e) const;

    // While a part is drawn into a picture, every read is noted here with its answer: the picture
    // stays good for as long as each of those reads would give the same answer (Vigente).
    mutable std::vector<TLecturaVista>* Grabando = nullptr;
    bool Vigente(const TLecturaVista& l) const;

private:
    // Resolved path -> picture; a null image records a file that failed to load.
    mutable QHash<QString, QImage> FImagenes;
};
