// Dark drawing of the standard controls: sliders, progress bars, tree views, check boxes
// and radio buttons, on top of Fusion.
#include "uQivoUI.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTreeView>

#include <typeinfo>

TQivoEstilo::TQivoEstilo() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

namespace {
// The colour a slider stands on: its parent panel's colour, else the group colour.
QColor ColorPadre(const QWidget* w) {
    const QWidget* padre = w ? w->parentWidget() : nullptr;
    if (!padre) return clQivoGrupo;
    if (auto* panel = qobject_cast<const TPanel*>(padre); panel && panel->Color().isValid())
        return panel->Color();
    return padre->palette().color(padre->backgroundRole());
}

void PintaSlider(const QStyle* estilo, const QStyleOptionSlider* opt, QPainter* p, const QWidget* w) {
    const bool activo = opt->state & QStyle::State_Enabled;
    const bool horizontal = opt->orientation == Qt::Horizontal;
    const QRect canal = estilo->subControlRect(QStyle::CC_Slider, opt, QStyle::SC_SliderGroove, w);
    const QRect pulgar = estilo->subControlRect(QStyle::CC_Slider, opt, QStyle::SC_SliderHandle, w);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(opt->rect, ColorPadre(w));

    const QColor relleno = activo ? clQivoAcento : clQivoTextoDes;
    const QPoint c = pulgar.center();
    if (horizontal) {
        const QRect barra(canal.left(), c.y() - 1, canal.width(), 4);
        p->fillRect(barra, clQivoCanal);
        // The filled part runs from the minimum end to the thumb's centre.
        const bool desdeDerecha = opt->upsideDown;
        const QRect lleno = desdeDerecha ? QRect(QPoint(c.x(), barra.top()), barra.bottomRight())
                                         : QRect(barra.topLeft(), QPoint(c.x(), barra.bottom()));
        p->fillRect(lleno, relleno);
    } else {
        const QRect barra(c.x() - 1, canal.top(), 4, canal.height());
        p->fillRect(barra, clQivoCanal);
        // Qt keeps a vertical slider's minimum at the bottom unless it is inverted.
        const bool desdeArriba = !opt->upsideDown;
        const QRect lleno = desdeArriba ? QRect(barra.topLeft(), QPoint(barra.right(), c.y()))
                                        : QRect(QPoint(barra.left(), c.y()), barra.bottomRight());
        p->fillRect(lleno, relleno);
    }

    const bool arrastrando =
        (opt->activeSubControls & QStyle::SC_SliderHandle) && (opt->state & QStyle::State_Sunken);
    QColor cuerpo = activo ? clQivoTexto : clQivoTextoDes;
    if (arrastrando) cuerpo = clQivoAcento;
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QPen(clQivoAcento, 1));
    p->setBrush(cuerpo);
    p->drawRoundedRect(QRectF(pulgar.adjusted(1, 1, -1, -1)).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p->restore();
}

void PintaProgreso(const QStyleOptionProgressBar* opt, QPainter* p) {
    const qint64 total = qint64(opt->maximum) - opt->minimum;
    p->save();
    p->fillRect(opt->rect, clQivoLista);
    if (total > 0) {
        const qint64 hecho = qBound<qint64>(0, qint64(opt->progress) - opt->minimum, total);
        const bool horizontal = opt->state & QStyle::State_Horizontal;
        QRect r = opt->rect;
        if (horizontal) {
            const int ancho = int(r.width() * hecho / total);
            r = opt->invertedAppearance ? QRect(r.right() - ancho + 1, r.top(), ancho, r.height())
                                        : QRect(r.left(), r.top(), ancho, r.height());
        } else {
            const int alto = int(r.height() * hecho / total);
            r = opt->invertedAppearance ? QRect(r.left(), r.top(), r.width(), alto)
                                        : QRect(r.left(), r.bottom() - alto + 1, r.width(), alto);
        }
        p->fillRect(r, (opt->state & QStyle::State_Enabled) ? clQivoAcento : clQivoTextoDes);
    }
    p->restore();
}
} // namespace

namespace {
// A plain list view that the window left as it came gets the list look; one with a drawing,
// font or palette of its own, or the drop-down list of a combo box, keeps it.
void AspectoListaSimple(QListView* lista) {
    const QMetaObject* mo = lista->metaObject();
    if (mo != &QListView::staticMetaObject && mo != &QListWidget::staticMetaObject) return;
    for (QWidget* p = lista->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || p->inherits("QComboBoxPrivateContainer")) return;
    // The view's own default delegate is its first delegate child; any other was set by the
    // window.
    QAbstractItemDelegate* d = lista->itemDelegate();
    if (!d || typeid(*d) != typeid(QStyledItemDelegate)) return;
    if (lista->findChild<QAbstractItemDelegate*>(QString(), Qt::FindDirectChildrenOnly) != d) return;
    lista->setItemDelegate(new TQivoListaDelegate(lista));
    lista->setUniformItemSizes(true);
    if (!lista->testAttribute(Qt::WA_SetFont)) lista->setFont(FuenteMono());
    if (!lista->testAttribute(Qt::WA_SetPalette)) {
        QPalette pal = lista->palette();
        for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(g, QPalette::Base, clQivoLista);
            pal.setColor(g, QPalette::Text, g == QPalette::Disabled ? clQivoTextoDes : clQivoTexto);
        }
        lista->setPalette(pal);
    }
}
} // namespace

void TQivoEstilo::polish(QWidget* w) {
    QProxyStyle::polish(w);
    if (auto* lista = qobject_cast<QListView*>(w)) AspectoListaSimple(lista);
    if (auto* arbol = qobject_cast<QTreeView*>(w)) {
        QPalette pal = arbol->palette();
        for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(g, QPalette::Base, clQivoLista);
            pal.setColor(g, QPalette::Highlight, clQivoFilaSel);
            pal.setColor(g, QPalette::HighlightedText, clQivoAcento);
        }
        arbol->setPalette(pal);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        // They stand on the panel's own colour and use its font colours.
        w->setAutoFillBackground(false);
    }
}

void TQivoEstilo::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                     const QWidget* w) const {
    if (cc == CC_Slider) {
        if (auto* s = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
            PintaSlider(this, s, p, w);
            return;
        }
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

void TQivoEstilo::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                              const QWidget* w) const {
    if (ce == CE_ProgressBarGroove) {
        p->fillRect(opt->rect, clQivoLista);
        return;
    }
    if (ce == CE_ProgressBarContents) {
        if (auto* pb = qstyleoption_cast<const QStyleOptionProgressBar*>(opt)) {
            PintaProgreso(pb, p);
            return;
        }
    }
    if (ce == CE_ProgressBarLabel) {
        if (auto* pb = qstyleoption_cast<const QStyleOptionProgressBar*>(opt)) {
            if (!pb->textVisible) return;
            p->save();
            p->setPen(clQivoTexto);
            p->drawText(pb->rect, Qt::AlignCenter, pb->text);
            p->restore();
            return;
        }
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

void TQivoEstilo::drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                                const QWidget* w) const {
    // Fusion paints the selected tree row with a gradient and a frame; the dark look wants a
    // flat fill.
    if (pe == PE_PanelItemViewRow || pe == PE_PanelItemViewItem) {
        if (qobject_cast<const QTreeView*>(w) && (opt->state & State_Selected)) {
            p->fillRect(opt->rect, clQivoFilaSel);
            return;
        }
    }
    if (pe == PE_FrameFocusRect && qobject_cast<const QSlider*>(w)) return;
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

int TQivoEstilo::pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const {
    switch (m) {
    case PM_SliderThickness:
        return 22;
    case PM_SliderLength:
        return 11;
    case PM_SliderTickmarkOffset:
        return 0;
    case PM_ProgressBarChunkWidth:
        // The bars are drawn solid; with Fusion's 9-pixel chunks a progress bar
        // skips the repaint of any change narrower than a chunk.
        return 1;
    default:
        return QProxyStyle::pixelMetric(m, opt, w);
    }
}
