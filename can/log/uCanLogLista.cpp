#include "uCanLogLista.h"

#include "uQivoUI.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QToolTip>

TListaLog::TListaLog(QWidget* parent) : QAbstractScrollArea(parent) {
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

int TListaLog::Visibles() const {
    return qMax(1, viewport()->height() / FAltoFila);
}

int TListaLog::Arriba() const {
    return verticalScrollBar()->value();
}

void TListaLog::AjustaBarras() {
    const int visibles = Visibles();
    verticalScrollBar()->setPageStep(visibles);
    verticalScrollBar()->setRange(0, qMax(0, FCuenta - visibles));
    horizontalScrollBar()->setPageStep(qMax(1, viewport()->width()));
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, qMax(0, FAnchoContenido - viewport()->width()));
}

void TListaLog::setCount(int n) {
    FCuenta = qMax(0, n);
    // A selection that falls off the end goes away rather than jumping to the last row.
    if (FSeleccion >= FCuenta) FSeleccion = -1;
    FPintadas.clear();
    FPorPintar.clear();
    AjustaBarras();
    viewport()->update();
}

void TListaLog::Refresca() {
    FPintadas.clear();
    FPorPintar.clear();
    viewport()->update();
}

int TListaLog::AnchoTexto(const QString& texto) {
    const int ancho = FPintor.Ancho(font(), FAltoFila, texto);
    return ancho >= 0 ? ancho : QFontMetrics(font()).horizontalAdvance(texto);
}

QRect TListaLog::RectFila(int v) const {
    return QRect(0, v * FAltoFila, viewport()->width(), FAltoFila);
}

void TListaLog::Anade(int cuenta, int quitadas) {
    quitadas = qMax(0, quitadas);
    const int antes = FCuenta;
    const int arriba = Arriba();
    if (quitadas > 0) {
        FPintadas.clear();
        FPorPintar.clear();
        if (FSeleccion >= 0) {
            FSeleccion = FSeleccion >= quitadas ? FSeleccion - quitadas : -1;
            if (FSeleccion < 0) emit Seleccion(-1);
        }
    }
    FCuenta = qMax(0, cuenta);
    if (FSeleccion >= FCuenta) FSeleccion = -1;
    // The bar's value follows the renumbered rows without moving what is drawn.
    FQuieto = true;
    AjustaBarras();
    verticalScrollBar()->setValue(qMax(0, arriba - quitadas));
    FQuieto = false;
    const int nueva = Arriba();
    // Rows the content moved up by (someone near the top saw rows go away).
    const int corrimiento = nueva + quitadas - arriba;
    if (corrimiento != 0) viewport()->scroll(0, -corrimiento * FAltoFila);
    // Rows that did not exist before are drawn where they show.
    const int primera = qMax(0, antes - quitadas - nueva);
    if (primera * FAltoFila < viewport()->height())
        viewport()->update(
            QRect(0, primera * FAltoFila, viewport()->width(), viewport()->height() - primera * FAltoFila));
}

void TListaLog::Revisa(int cuenta) {
    FCuenta = qMax(0, cuenta);
    if (FSeleccion >= FCuenta) FSeleccion = -1;
    AjustaBarras();
    const int arriba = Arriba();
    const int filas = viewport()->height() / FAltoFila + 1; // the last one may show in part
    const int desdeX = -horizontalScrollBar()->value() + 4;
    for (int v = 0; v < filas; ++v) {
        const int i = arriba + v;
        const auto dibujada = FPintadas.constFind(i);
        if (i >= FCuenta) {
            // A row that went away leaves the background.
            if (dibujada != FPintadas.constEnd()) {
                FPintadas.erase(dibujada);
                viewport()->update(RectFila(v));
            }
            continue;
        }
        TTextoFila t = TextoFila(i, i == FSeleccion);
        if (dibujada == FPintadas.constEnd()) {
            FPorPintar.insert(i, std::move(t));
            viewport()->update(RectFila(v));
            continue;
        }
        if (t == *dibujada) continue;
        // From the first piece that differs to the end of the row (the age at the end of an
        // overview row changes alone most of the time).
        const qsizetype n = qMin(t.Tramos.size(), dibujada->Tramos.size());
        qsizetype k = 0;
        while (k < n && t.Tramos[k] == dibujada->Tramos[k])
            ++k;
        int xp = k < t.Tramos.size() ? t.Tramos[k].X : dibujada->Tramos[k].X;
        if (k < n) xp = qMin(xp, dibujada->Tramos[k].X);
        const int x = qMax(0, desdeX + xp - 2);
        QRect r = RectFila(v);
        r.setLeft(qMin(x, r.right()));
        viewport()->update(r);
        FPorPintar.insert(i, std::move(t));
    }
    // Rows out of sight are drawn afresh when they come back.
    for (QHash<int, TTextoFila>* h : {&FPintadas, &FPorPintar})
        for (auto it = h->begin(); it != h->end();)
            it = it.key() < arriba || it.key() >= arriba + filas ? h->erase(it) : std::next(it);
}

void TListaLog::scrollContentsBy(int dx, int dy) {
    if (FQuieto) return;
    // Sideways the selection mark and the focus rectangle stay put: everything is drawn again.
    if (dx != 0) {
        viewport()->update();
        return;
    }
    viewport()->scroll(0, dy * FAltoFila);
}

TTextoFila TListaLog::TextoFila(int i, bool seleccionada) const {
    if (OnTramos) return OnTramos(i, seleccionada);
    TTextoFila t;
    if (OnDatos) {
        const QColor c = seleccionada ? QColor(Qt::white)
                                      : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                        QPalette::Text);
        t.Tramos.append({OnDatos(i), c.rgb(), 0});
    }
    return t;
}

void TListaLog::setItemIndex(int i) {
    const int nueva = i >= 0 && i < FCuenta ? i : -1;
    if (nueva == FSeleccion) return;
    FSeleccion = nueva;
    FPorPintar.clear(); // made for the old selection's colours
    viewport()->update();
    emit Seleccion(FSeleccion);
}

void TListaLog::HazVisible(int i) {
    if (i < 0 || i >= FCuenta) return;
    const int arriba = Arriba(), visibles = Visibles();
    if (i < arriba)
        verticalScrollBar()->setValue(i);
    else if (i >= arriba + visibles)
        verticalScrollBar()->setValue(i - visibles + 1);
}

void TListaLog::PonAltoFila(int alto) {
    FAltoFila = qMax(1, alto);
    AjustaBarras();
    viewport()->update();
}

void TListaLog::PonAnchoContenido(int ancho) {
    if (ancho == FAnchoContenido) return;
    FAnchoContenido = ancho;
    AjustaBarras();
}

int TListaLog::FilaEn(const QPoint& p) const {
    if (p.y() < 0) return -1;
    const int i = Arriba() + p.y() / FAltoFila;
    return i < FCuenta ? i : -1;
}

void TListaLog::paintEvent(QPaintEvent* ev) {
    QPainter p(viewport());
    const QRect zona = ev->rect();
    const int arriba = Arriba();
    const int desdeX = -horizontalScrollBar()->value();
    const int ancho = qMax(viewport()->width(), FAnchoContenido);
    p.setFont(font());
    // The rows' words are pictures on the list's own background; a background that is not one
    // plain colour is drawn under the text as it is.
    const QBrush fondo = viewport()->palette().brush(viewport()->backgroundRole());
    const bool liso =
        viewport()->autoFillBackground() && fondo.style() == Qt::SolidPattern && fondo.isOpaque();
    const int primera = zona.top() / FAltoFila, ultima = zona.bottom() / FAltoFila;
    for (int v = primera; v <= ultima; ++v) {
        const int i = arriba + v;
        if (i >= FCuenta) break;
        const QRect fila(desdeX, v * FAltoFila, ancho, FAltoFila);
        const bool seleccionada = i == FSeleccion;
        if (seleccionada) {
            p.fillRect(fila, clQivoFilaSel);
            p.fillRect(QRect(0, fila.top() + 2, 2, qMax(0, fila.height() - 4)), clQivoAcento);
        }
        // The text Revisa has just made, if it did; the selection may have moved since.
        const auto hecha = FPorPintar.constFind(i);
        const TTextoFila t =
            hecha != FPorPintar.constEnd() && !seleccionada ? *hecha : TextoFila(i, seleccionada);
        if (hecha != FPorPintar.constEnd()) FPorPintar.erase(hecha);
        // The selected row is one row: it keeps to plain drawing over its mark.
        if (seleccionada || !liso)
            TPintorFilas::PintaDirecto(p, fila.adjusted(4, 0, 0, 0), t);
        else
            FPintor.Pinta(p, fila.adjusted(4, 0, 0, 0), t, fondo.color().rgb());
        if (OnTramos) {
            // What a later check compares with; a row drawn only in part may hold older text
            // elsewhere, so it is drawn whole next time.
            if ((QRegion(RectFila(v) & viewport()->rect()) - ev->region()).isEmpty())
                FPintadas.insert(i, t);
            else
                FPintadas.remove(i);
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

void TListaLog::resizeEvent(QResizeEvent* ev) {
    QAbstractScrollArea::resizeEvent(ev);
    AjustaBarras();
}

void TListaLog::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::LeftButton) setItemIndex(FilaEn(ev->position().toPoint()));
    QAbstractScrollArea::mousePressEvent(ev);
}

void TListaLog::keyPressEvent(QKeyEvent* ev) {
    if (FCuenta == 0) return QAbstractScrollArea::keyPressEvent(ev);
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

bool TListaLog::viewportEvent(QEvent* ev) {
    if (ev->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(ev);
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
