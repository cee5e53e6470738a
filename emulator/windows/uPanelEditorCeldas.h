#pragma once
// The typed cell editors of the panel editor's property grid: a colour picker with the suite's
// named colours, a number field with the attribute's range, a yes/no check and a list of the
// allowed words, chosen from the part kind's vocabulary; free text for anything else.
//
// A cell editor that was opened and left without a change by the user writes nothing back, so
// a value the field cannot show (a number out of its range, an empty number, a word it does not
// list) and the values of several parts that differ stay as they are.

#include "uPanelVocabulario.h"

#include <QStyledItemDelegate>

#include <functional>

// What the grid keeps beside a row's text (item data roles).
// The name or value a row was filled with (several parts), to tell what was changed since.
inline constexpr int kRolOriginal = Qt::UserRole + 1;
// On a value cell of several parts: one of TVarios.
inline constexpr int kRolVarios = Qt::UserRole + 2;
// On the name cell of a row the grid cannot edit: the attribute entry as the part holds it.
inline constexpr int kRolEntrada = Qt::UserRole + 3;

// Whether the selected parts agree on a value.
enum TVarios {
    vaIgual = 0, // one value (or a single part)
    vaDistinto,  // they differ and no value was given yet: the cell shows "(several)"
    vaDado       // they differed, and a value (the empty one too) was given to all
};

class TDelegadoProps : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Tipo gives the kind of the part whose grid is shown ("panel" for the panel, empty for
    // parts of several kinds).
    TDelegadoProps(std::function<QString()> Tipo, QObject* Padre);

    // Forgets the grid's owner (it is going away): from now on every value is free text.
    void Suelta() { FTipo = nullptr; }
    // The value type of a row, from its name cell.
    TTipoAttr TipoDeFila(const QModelIndex& Indice) const;
    // The placeholder of a cell whose parts differ.
    static QString TextoVarios();

    QWidget* createEditor(QWidget* Padre, const QStyleOptionViewItem& Opcion,
                          const QModelIndex& Indice) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Indice) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Modelo, const QModelIndex& Indice) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const override;

private:
    std::function<QString()> FTipo;
};
