#pragma once
// The typed cell editors of the panel editor's property grid: a colour picker with the suite's
// named colours, a number field with the attribute's range, a yes/no check and a list of the
// allowed words, chosen from the part kind's vocabulary; free text for anything else.

#include "uPanelVocabulario.h"

#include <QStyledItemDelegate>

#include <functional>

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

    QWidget* createEditor(QWidget* Padre, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Indice) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Modelo, const QModelIndex& Indice) const override;

private:
    std::function<QString()> FTipo;
};
