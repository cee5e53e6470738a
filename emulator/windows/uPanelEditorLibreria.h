#pragma once
// The panel editor's library tree: templates dragged onto the panel view, and a tooltip with a
// small picture of each template.

#include "uPanelCatalogo.h"

#include <QImage>
#include <QList>
#include <QTreeWidget>

// A template drawn as it looks on a panel (without a card: everything off), at most Max big;
// null when its XML does not read.
QImage ImagenPlantilla(const QString& Xml, const QSize& Max = QSize(180, 120));

class TArbolPlantillas : public QTreeWidget {
    Q_OBJECT
public:
    explicit TArbolPlantillas(QWidget* Padre = nullptr);
    // The templates the leaves point at (leaf data: position in this list).
    QList<TPlantilla> Libreria;
    // The tooltip of leaf I: name and picture (rich text).
    QString Ayuda(int I);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& Items) const override;
    void startDrag(Qt::DropActions Acciones) override;
    bool viewportEvent(QEvent* Ev) override;

private:
    // Pictures already drawn, by template position, as PNG data for the tooltips.
    QHash<int, QByteArray> FImagenes;
};
