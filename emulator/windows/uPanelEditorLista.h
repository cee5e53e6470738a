#pragma once
// The panel editor's card list: the lines that name what a part can be bound to (the script's
// controls of the card, then the card's own inputs, outputs, digit runs and analog inputs), the
// part a line makes on its own, and the attributes a line gives to a selected part. No widgets:
// the editor shows the lines and applies the results.

#include "uPanelDef.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class TQivoMapa;
class TTarjetaEmu;

// What a line of the list stands for.
enum TTipoItem { tiNada, tiDisplay, tiEntrada, tiBoton, tiEncoder, tiSalida, tiAnalog };

// One line of the list.
struct TItemVar {
    TTipoItem Tipo = tiNada;
    qint32 N = -1;      // input, output, first digit or analog number; -1 for headings
    qint32 Cifras = 0;  // digits of a tiDisplay line
    qint32 TipoEnc = 0; // encoder kind of a tiEncoder line
    QString Nombre;     // name a new part gets; may carry leading blanks

    bool operator==(const TItemVar& o) const {
        return Tipo == o.Tipo && N == o.N && Cifras == o.Cifras && TipoEnc == o.TipoEnc && Nombre == o.Nombre;
    }
};

// Replaces Lineas and Items (same order, one entry per line) with the list for card T (null:
// the single "no card" line). Mapa may be null: then lines carry no script names.
void LlenaItemsVar(const TTarjetaEmu* T, const TQivoMapa* Mapa, const QString& MapaId, QStringList& Lineas,
                   QList<TItemVar>& Items);

// The digits of a run, last first: N 0 with 4 digits gives "3,2,1,0".
QString ListaDigitos(qint32 N, qint32 Cifras);

// The part a line makes when nothing is selected, at (20, 30), labelled with the line's name
// where the kind shows a label. Null for a heading.
std::unique_ptr<TPanelElem> ParteDeItem(const TItemVar& It);

// The attributes (name, value) the line gives to part E, in the order they are set; empty when
// the line does not fit that kind of part.
QList<QPair<QString, QString>> AtributosAsignados(const TPanelElem& E, const TItemVar& It, bool Shift);
