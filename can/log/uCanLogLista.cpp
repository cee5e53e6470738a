#include "uCanLogLista.h"

#include "uQivoUI.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

TListaLog::TListaLog(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setFont(FuenteMono());
    QPalette pal = palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, clQivoLista);
        pal.setColor(g, QPalette::Text, g == QPalette::Disabled ? clQivoTextoDes : clQivoTexto);
    }
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(1);
    AjustaBarras();
}

int TListaLog::Visibles() const
{
    return qMax(1, viewport()->height() / FAltoFila);
}

int TListaLog::Arriba() const
{
    return verticalScrollBar()->value();
}

void TListaLog::AjustaBarras()
{
    const int visibles = Visibles();
    verticalScrollBar()->setPageStep(visibles);
    verticalScrollBar()->setRange(0, qMax(0, FCuenta - visibles));
    horizontalScrollBar()->setPageStep(qMax(1, viewport()->width()));
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, qMax(0, FAnchoContenido - viewport()->width()));
}

void TListaLog::setCount(int n)
{
    FCuenta = qMax(0, n);
    // A selection that falls off the end goes away rather than jumping to the last row.
    if (FSeleccion >= FCuenta)
        FSeleccion = -1;
    AjustaBarras();
    viewport()->update();
}

void TListaLog::Refresca()
{
    viewport()->update();
}

void TListaLog::setItemIndex(int i)
{
    const int nueva = i >= 0 && i < FCuenta ? i : -1;
    if (nueva == FSeleccion)
        return;
    FSeleccion = nueva;
    viewport()->update();
    emit Seleccion(FSeleccion);
}

void TListaLog::HazVisible(int i)
{
    if (i < 0 || i >= FCuenta)
        return;
    const int arriba = Arriba(), visibles = Visibles();
    if (i < arriba)
        verticalScrollBar()->setValue(i);
    else if (i >= arriba + visibles)
        verticalScrollBar()->setValue(i - visibles + 1);
}

void TListaLog::PonAltoFila(int alto)
{
    FAltoFila = qMax(1, alto);
    AjustaBarras();
    viewport()->update();
}

void TListaLog::PonAnchoContenido(int ancho)
{
    if (ancho == FAnchoContenido)
        return;
    FAnchoContenido = ancho;
    AjustaBarras();
}

int TListaLog::FilaEn(const QPoint &p) const
{
    if (p.y() < 0)
        return -1;
    const int i = Arriba() + p.y() / FAltoFila;
    return i < FCuenta ? i : -1;
}

void TListaLog::paintEvent(QPaintEvent *ev)
{
    QPainter p(viewport());
    const QRect zona = ev->rect();
    const int arriba = Arriba();
    const int desdeX = -horizontalScrollBar()->value();
    const int ancho = qMax(viewport()->width(), FAnchoContenido);
    p.setFont(font());
    const int primera = zona.top() / FAltoFila, ultima = zona.bottom() / FAltoFila;
    for (int v = primera; v <= ultima; ++v) {
        const int i = arriba + v;
        if (i >= FCuenta)
            break;
        const QRect fila(desdeX, v * FAltoFila, ancho, FAltoFila);
        const bool seleccionada = i == FSeleccion;
        if (seleccionada) {
            p.fillRect(fila, clQivoFilaSel);
            p.fillRect(QRect(0, fila.top() + 2, 2, qMax(0, fila.height() - 4)), clQivoAcento);
        }
        p.setPen(seleccionada ? QColor(Qt::white) : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        if (OnPinta) {
            OnPinta(p, fila.adjusted(4, 0, 0, 0), i, seleccionada);
        } else if (OnDatos) {
            p.drawText(fila.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, OnDatos(i));
        }
        if (seleccionada && hasFocus()) {
            // A dotted rectangle like the system's focus mark, in the text colour.
            QPen pen(palette().color(QPalette::Active, QPalette::Text));
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(0, fila.top(), viewport()->width(), fila.height()).adjusted(0, 0, -1, -1));
        }
    }
}

void TListaLog::resizeEvent(QResizeEvent *ev)
{
    QAbstractScrollArea::resizeEvent(ev);
    AjustaBarras();
}

void TListaLog::mousePressEvent(QMouseEvent *ev)
{
    if (ev->button() == Qt::LeftButton)
        setItemIndex(FilaEn(ev->position().toPoint()));
    QAbstractScrollArea::mousePressEvent(ev);
}

void TListaLog::keyPressEvent(QKeyEvent *ev)
{
    if (FCuenta == 0)
        return QAbstractScrollArea::keyPressEvent(ev);
    int i = FSeleccion < 0 ? Arriba() : FSeleccion;
    switch (ev->key()) {
    case Qt::Key_Up:
        i = qMax(0, i - 1);
        break;
    case Qt::Key_Down:
        i = qMin(FCuenta - 1, FSeleccion < 0 ? i : i + 1);
        break;
    case Qt::Key_PageUp:
        i = qMax(0, i - Visibles());
        break;
    case Qt::Key_PageDown:
        i = qMin(FCuenta - 1, i + Visibles());
        break;
    case Qt::Key_Home:
        i = 0;
        break;
    case Qt::Key_End:
        i = FCuenta - 1;
        break;
    default:
        return QAbstractScrollArea::keyPressEvent(ev);
    }
    setItemIndex(i);
    HazVisible(i);
}

bool TListaLog::viewportEvent(QEvent *ev)
{
    if (ev->type() == QEvent::ToolTip) {
        auto *ayuda = static_cast<QHelpEvent *>(ev);
        const int i = FilaEn(ayuda->pos());
        const QString texto = i >= 0 && OnConsejo ? OnConsejo(i) : QString();
        if (texto.isEmpty()) {
            QToolTip::hideText();
            ev->ignore();
        } else {
            // The tip stays while the mouse is over the same row.
            const QRect fila(0, (i - Arriba()) * FAltoFila, viewport()->width(), FAltoFila);
            QToolTip::showText(ayuda->globalPos(), texto, viewport(), fila);
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(ev);
}
