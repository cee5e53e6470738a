/*
 * Draws templates off screen and lets the user drag them out of a tree. Both the tooltip and the
 * drag pixmap come from ImagenPlantilla, which parses a template's XML into a temporary panel and
 * has a TPanelVista paint it into an image. A tree item holds only a position in Libreria, so
 * Libreria must be filled for the items to mean anything. The tooltip path keeps its pictures as
 * PNG bytes, while a drag draws a fresh, smaller one and carries the template's XML as its data.
 */
#include "uPanelEditorLibreria.h"

#include "uPanelLienzo.h"

#include <QBuffer>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

QImage ImagenPlantilla(const QString& Xml, const QSize& Max) {
    TPanelDef panel;
    try {
        ElementosDeXml(Xml, panel.Elems);
    } catch (const EPanel&) {
        return QImage();
    }
    if (panel.Elems.empty()) return QImage();
    QRect caja;
    for (const auto& e : panel.Elems)
        caja = caja.isNull() ? e->Rect() : caja.united(e->Rect());
    // Room for captions and labels drawn around the parts.
    const int m = 14;
    for (const auto& e : panel.Elems) {
        // The parts move so that their common bounding box starts at (m, m), which keeps their
        // spacing and drops the empty area before them.
        e->PonI(QStringLiteral("x"), e->X() - caja.x() + m);
        e->PonI(QStringLiteral("y"), e->Y() - caja.y() + m);
    }
    panel.Attr.Pon(QStringLiteral("width"), QString::number(caja.width() + 2 * m));
    panel.Attr.Pon(QStringLiteral("height"), QString::number(caja.height() + 2 * m));
    panel.Attr.Pon(QStringLiteral("screws"), QStringLiteral("no"));
    const double A = panel.Ancho(), B = panel.Alto();
    // The smaller ratio wins so both sides fit, and 2.0 stops tiny parts from being blown up. With
    // Max 180x120, a 328x104 panel gives min(164/328, 104/104, 2) = 0.5 and an image of 180x68;
    // the 16 pixels are added back after scaling.
    const double esc = std::min({double(Max.width() - 16) / A, double(Max.height() - 16) / B, 2.0});
    TPanelVista v;
    v.resize(int(A * esc) + 16, int(B * esc) + 16);
    v.PonUsaCache(false);
    v.PonPanel(&panel);
    QImage img(v.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    v.Dibuja(g);
    g.end();
    // The view holds a pointer to the local panel, so it is detached before the function ends.
    v.PonPanel(nullptr);
    return img;
}

TArbolPlantillas::TArbolPlantillas(QWidget* Padre) : QTreeWidget(Padre) {
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

QString TArbolPlantillas::Ayuda(int I) {
    if (I < 0 || I >= Libreria.size()) return QString();
    auto it = FImagenes.find(I);
    if (it == FImagenes.end()) {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        // A null image saves nothing, so the empty array is stored too and a template that cannot
        // be drawn is not tried again.
        ImagenPlantilla(Libreria[I].Xml).save(&b, "PNG");
        it = FImagenes.insert(I, png);
    }
    QString s = QStringLiteral("<b>") + Libreria[I].Nombre.toHtmlEscaped() + QStringLiteral("</b>");
    if (!it->isEmpty())
        s += QStringLiteral("<br><img src=\"data:image/png;base64,") + QString::fromLatin1(it->toBase64()) +
             QStringLiteral("\">");
    s += QStringLiteral("<br>") + tr("Drag it onto the panel, or click it and then click on the panel.");
    return s;
}

QStringList TArbolPlantillas::mimeTypes() const {
    return {QLatin1String(KMimePlantilla)};
}

QMimeData* TArbolPlantillas::mimeData(const QList<QTreeWidgetItem*>& Items) const {
    const int i = Items.isEmpty() ? -1 : Items.first()->data(0, Qt::UserRole).toInt();
    if (i < 0 || i >= Libreria.size()) return nullptr;
    auto* m = new QMimeData;
    m->setData(QLatin1String(KMimePlantilla), Libreria[i].Xml.toUtf8());
    return m;
}

void TArbolPlantillas::startDrag(Qt::DropActions Acciones) {
    QTreeWidgetItem* it = currentItem();
    const int i = it ? it->data(0, Qt::UserRole).toInt() : -1;
    QMimeData* m = it ? mimeData({it}) : nullptr;
    // mimeData has checked the position against Libreria, so a non-null result also makes the
    // index used below valid.
    if (!m) return;
    auto* d = new QDrag(this);
    // The drag takes ownership of the data.
    d->setMimeData(m);
    // The part itself follows the pointer.
    const QImage img = ImagenPlantilla(Libreria[i].Xml, QSize(140, 100));
    if (!img.isNull()) {
        d->setPixmap(QPixmap::fromImage(img));
        d->setHotSpot(QPoint(img.width() / 2, img.height() / 2));
    }
    d->exec(Acciones & Qt::CopyAction ? Qt::CopyAction : Acciones);
}

bool TArbolPlantillas::viewportEvent(QEvent* Ev) {
    if (Ev->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(Ev);
        const QTreeWidgetItem* it = itemAt(h->pos());
        const int i = it ? it->data(0, Qt::UserRole).toInt() : -1;
        if (i >= 0)
            QToolTip::showText(h->globalPos(), Ayuda(i), viewport(), visualItemRect(it));
        else
            QToolTip::hideText();
        // Returning true keeps the base class from showing a tooltip of its own.
        return true;
    }
    return QTreeWidget::viewportEvent(Ev);
}
