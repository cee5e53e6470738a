/*
 * Paints and lays out small parts of the main window. Card rows are drawn from the card object
 * that a callback returns for a row number, while the log keeps its own capped list of lines and
 * serves them to the virtual list by index. The label and the lamp replace the painting of their
 * base classes. The anchor helper watches its bar for resizes and places the children from
 * distances recorded when they were registered.
 */
#include "uEmuListas.h"

#include "uSesionEmu.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {
const QColor clFilaTarjeta{0x1C, 0x25, 0x32};

QFont Fuente(int Alto) {
    QFont f = FuenteVentana();
    f.setPixelSize(Alto);
    return f;
}
} // namespace

void DibujaTarjeta(QPainter& P, const QRect& Fila, const TTarjetaEmu* Tarjeta, bool Seleccionada) {
    P.save();
    P.fillRect(Fila, Seleccionada ? clQivoFilaSel : clFilaTarjeta);
    if (Tarjeta) {
        const TEstadoTarjeta e = EstadoTarjeta(*Tarjeta);
        const QColor color = QColor::fromRgb(e.Color);
        P.setRenderHint(QPainter::Antialiasing, true);
        P.setPen(color);
        P.setBrush(color);
        P.drawEllipse(QRectF(Fila.left() + 10, Fila.top() + 8, 8, 8));
        P.setRenderHint(QPainter::Antialiasing, false);
        P.setBrush(Qt::NoBrush);

        // The status first, so a long title stops short of it instead of running under it.
        P.setFont(Fuente(11));
        const QFontMetrics fmEstado(P.font());
        const int anchoEstado = fmEstado.horizontalAdvance(e.Texto);
        const QRect rEstado(Fila.right() - 10 - anchoEstado, Fila.top() + 5, anchoEstado + 1,
                            fmEstado.height());
        P.setPen(color);
        P.drawText(rEstado, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, e.Texto);

        P.setFont(Fuente(12));
        const QFontMetrics fmTitulo(P.font());
        const int izq = Fila.left() + 26;
        // With a row from 0 to 469 and a status 60 pixels wide, rEstado starts at 399 and the
        // title gets 399 - 8 - 26 = 365 pixels; a row too narrow gives 0 instead of a negative
        // width.
        const int ancho = qMax(0, rEstado.left() - 8 - izq);
        P.setPen(Seleccionada ? clQivoAcento : clQivoTexto);
        P.drawText(QRect(izq, Fila.top() + 4, ancho, fmTitulo.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   fmTitulo.elidedText(Tarjeta->Titulo(), Qt::ElideRight, ancho));
    }
    P.restore();
}

// ---- Card list -----------------------------------------------------------------------------

TDelegadoTarjetas::TDelegadoTarjetas(std::function<const TTarjetaEmu*(int)> Tarjeta, QObject* Padre)
    : QStyledItemDelegate(Padre), FTarjeta(std::move(Tarjeta)) {}

void TDelegadoTarjetas::paint(QPainter* P, const QStyleOptionViewItem& Opt, const QModelIndex& Idx) const {
    const TTarjetaEmu* t = (FTarjeta && Idx.isValid()) ? FTarjeta(Idx.row()) : nullptr;
    DibujaTarjeta(*P, Opt.rect, t, Opt.state & QStyle::State_Selected);
}

QSize TDelegadoTarjetas::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(100, AltoFilaTarjeta);
}

// ---- Log -------------------------------------------------------------------------------------

namespace {
class TDelegadoLog : public TQivoListaDelegate {
public:
    using TQivoListaDelegate::TQivoListaDelegate;
    QSize sizeHint(const QStyleOptionViewItem& Opt, const QModelIndex& Idx) const override {
        return QSize(TQivoListaDelegate::sizeHint(Opt, Idx).width(), AltoFilaLog);
    }
};
} // namespace

TListaLog::TListaLog(QWidget* Padre) : TQivoListaVirtual(Padre) {
    setItemDelegate(new TDelegadoLog(this));
    // An index outside FLineas yields an empty string instead of an out-of-range access.
    OnDatos = [this](int i) { return i >= 0 && i < FLineas.size() ? FLineas.at(i) : QString(); };
}

void TListaLog::Anade(const QString& Linea) {
    FLineas << Linea;
    // With 300 lines held, the new one makes 301, sobra is 1 and the oldest goes. The count then
    // stays at 300 while the rows show other lines, so the view is refreshed as well; a row number
    // does not keep naming the same line.
    const qsizetype sobra = FLineas.size() - MaxLineasLog;
    if (sobra > 0) FLineas.remove(0, sobra);
    setCount(int(FLineas.size()));
    Refresca();
    HazVisible(int(FLineas.size()) - 1);
}

// ---- Status text -------------------------------------------------------------------------------

void TEtiquetaCorta::PonTexto(const QString& Texto) {
    if (Texto == text()) return;
    setText(Texto);
    setToolTip(Texto);
}

// text() keeps the whole string; the cut is worked out at each paint from the present width, so it
// follows a resize.
void TEtiquetaCorta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QRect r = contentsRect();
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

// ---- Lamp ----------------------------------------------------------------------------------------

TLamparaEmu::TLamparaEmu(QWidget* Padre) : TPanel(Padre) {
    setFont(FuenteLampara());
    setShowCaption(false);
}

void TLamparaEmu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Color());
    // Leaves a 2-pixel frame of the background colour: 6 x 6 pixels inside a 10 x 10 lamp.
    p.fillRect(rect().adjusted(2, 2, -2, -2), FontColor());
}

// ---- Anchors -------------------------------------------------------------------------------------

TAnclasDerecha::TAnclasDerecha(QWidget* Barra, int AnchoDisenado)
    : QObject(Barra), FBarra(Barra), FAncho(AnchoDisenado) {
    Barra->installEventFilter(this);
}

void TAnclasDerecha::Ancla(QWidget* Hijo, bool TambienIzquierda) {
    // The child must already stand where it belongs in a bar of FAncho pixels: its geometry at
    // this call is the reference for later resizes. Plain pointers are kept, so it has to live as
    // long as the bar.
    const QRect g = Hijo->geometry();
    FAnclas.append({Hijo, g.left(), g.width(), FAncho - g.left() - g.width(), TambienIzquierda});
    PonAnclas(Hijo, akTop | akRight | (TambienIzquierda ? akLeft : 0));
    Aplica();
}

bool TAnclasDerecha::eventFilter(QObject* Obj, QEvent* Ev) {
    if (Obj == FBarra && Ev->type() == QEvent::Resize) Aplica();
    return QObject::eventFilter(Obj, Ev);
}

void TAnclasDerecha::Aplica() {
    const int w = FBarra->width();
    // Works from the recorded figures, so repeated resizes add up no error. A child at 370, 90
    // wide, in a bar designed for 470 has Derecha 10; at 600 it moves to 500. A stretched one at
    // 44, 240 wide, has Derecha 186 and grows to 370.
    for (const TAncla& a : std::as_const(FAnclas)) {
        QRect g = a.Hijo->geometry();
        if (a.Estira)
            g.setWidth(qMax(0, w - a.Izquierda - a.Derecha));
        else
            g.moveLeft(w - a.Derecha - a.Ancho);
        a.Hijo->setGeometry(g);
    }
}
