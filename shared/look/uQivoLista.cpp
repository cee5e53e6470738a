// The owner-drawn list boxes of the shared look, plain and virtual.
#include "uQivoUI.h"

#include <QAbstractListModel>
#include <QPainter>

// Paints in layers: row background, accent bar, text, then the focus mark on top. Selection is
// tested before the disabled state, so a selected row in a disabled list still gets white text.
// save() and restore() keep the pen, brush and font changes from leaking into the next row.
void TQivoListaDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
    const QRect fila = opt.rect;
    const bool seleccionada = opt.state & QStyle::State_Selected;
    const bool activa = opt.state & QStyle::State_Enabled;
    p->save();
    p->fillRect(fila, seleccionada ? clQivoFilaSel : opt.palette.color(QPalette::Base));
    // In a 16-pixel row the bar starts 2 pixels down and is 12 high; qMax keeps rows under 4
    // pixels from giving a negative height.
    if (seleccionada)
        p->fillRect(QRect(fila.left(), fila.top() + 2, 2, qMax(0, fila.height() - 4)), clQivoAcento);
    if (idx.isValid()) {
        // Read from the Active group so that the rows keep their colour when the window loses the
        // focus.
        QColor letra = opt.palette.color(QPalette::Active, QPalette::Text);
        if (seleccionada)
            letra = Qt::white;
        else if (!activa)
            letra = clQivoTextoDes;
        p->setPen(letra);
        p->setFont(opt.font);
        // Plain text: "&" is shown as is and tabs are expanded.
        const QString texto = idx.data(Qt::DisplayRole).toString();
        p->drawText(fila.adjusted(4, 0, 0, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, texto);
    }
    if (opt.state & QStyle::State_HasFocus) {
        // A dotted rectangle like the system's focus mark, in the text colour.
        QPen pen(opt.palette.color(QPalette::Active, QPalette::Text));
        pen.setStyle(Qt::DotLine);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(fila.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

QSize TQivoListaDelegate::sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
    const QFontMetrics fm(opt.font);
    const QString texto = idx.data(Qt::DisplayRole).toString();
    // The 8 extra pixels are the 4-pixel inset that paint() uses plus 4 on the right.
    return QSize(fm.horizontalAdvance(texto) + 8, AltoFila > 0 ? AltoFila : fm.height() + 4);
}

// Leaves a list with another kind of delegate alone. A negative height becomes 0, which makes
// sizeHint() fall back to the font's height.
void PonAltoFila(QListView* lista, int alto) {
    if (!lista) return;
    if (auto* d = qobject_cast<TQivoListaDelegate*>(lista->itemDelegate())) {
        d->AltoFila = qMax(0, alto);
        // Uniform rows cache the first row's size: make the view lay them out again.
        lista->setUniformItemSizes(lista->uniformItemSizes());
        if (lista->model()) emit d->sizeHintChanged(lista->model()->index(0, 0));
        lista->doItemsLayout();
    }
}

void PonAspectoLista(QListView* lista) {
    if (!lista) return;
    // A delegate of this type that is already in place stays, with its AltoFila. The new one gets
    // the list as parent because setItemDelegate() takes no ownership.
    if (!qobject_cast<TQivoListaDelegate*>(lista->itemDelegate()))
        lista->setItemDelegate(new TQivoListaDelegate(lista));
    lista->setFont(FuenteMono());
    lista->setFrameShape(QFrame::NoFrame);
    lista->setUniformItemSizes(true);
    QPalette pal = lista->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, clQivoLista);
        pal.setColor(g, QPalette::Text, g == QPalette::Disabled ? clQivoTextoDes : clQivoTexto);
    }
    lista->setPalette(pal);
    lista->setAutoFillBackground(true);
}

TQivoLista::TQivoLista(QWidget* parent) : QListWidget(parent) {
    PonAspectoLista(this);
}

namespace {
// Rows exist only as a count; their text is asked for when drawn.
class TModeloVirtual : public QAbstractListModel {
public:
    TModeloVirtual(TQivoListaVirtual* lista) : QAbstractListModel(lista), FLista(lista) {}
    int rowCount(const QModelIndex& padre) const override { return padre.isValid() ? 0 : FCuenta; }
    QVariant data(const QModelIndex& idx, int rol) const override {
        if (rol != Qt::DisplayRole || !idx.isValid() || idx.row() >= FCuenta) return {};
        return FLista->OnDatos ? FLista->OnDatos(idx.row()) : QString();
    }
    // Rows come and go at the end: from 10 to 13 it inserts 10..12, from 13 to 10 it removes
    // 10..12. FCuenta must change between the begin and end calls, as views may query the model at
    // either point. An equal count returns early because its range would be empty.
    void PonCuenta(int n) {
        n = qMax(0, n);
        if (n == FCuenta) return;
        if (n > FCuenta) {
            beginInsertRows({}, FCuenta, n - 1);
            FCuenta = n;
            endInsertRows();
        } else {
            beginRemoveRows({}, n, FCuenta - 1);
            FCuenta = n;
            endRemoveRows();
        }
    }
    void Cambiado() {
        if (FCuenta > 0) emit dataChanged(index(0), index(FCuenta - 1), {Qt::DisplayRole});
    }
    int FCuenta = 0;

private:
    TQivoListaVirtual* FLista;
};
} // namespace

TQivoListaVirtual::TQivoListaVirtual(QWidget* parent) : QListView(parent) {
    // The static_casts in the other methods rely on FModelo being a TModeloVirtual. Its parent is
    // the list, which deletes it.
    FModelo = new TModeloVirtual(this);
    setModel(FModelo);
    PonAspectoLista(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TQivoListaVirtual::~TQivoListaVirtual() = default;

int TQivoListaVirtual::Count() const {
    return static_cast<TModeloVirtual*>(FModelo)->FCuenta;
}

// With row 7 selected, setCount(5) clears the selection and then removes the rows, while
// setCount(9) leaves it alone.
void TQivoListaVirtual::setCount(int n) {
    // A selection that falls off the end goes away rather than jumping to the last row.
    if (ItemIndex() >= qMax(0, n)) setItemIndex(-1);
    static_cast<TModeloVirtual*>(FModelo)->PonCuenta(n);
}

void TQivoListaVirtual::Refresca() {
    static_cast<TModeloVirtual*>(FModelo)->Cambiado();
    viewport()->update();
}

int TQivoListaVirtual::ItemIndex() const {
    const QModelIndex i = currentIndex();
    // A row can stay current after clearSelection(), so it must also be selected to count.
    return i.isValid() && selectionModel()->isSelected(i) ? i.row() : -1;
}

void TQivoListaVirtual::setItemIndex(int i) {
    if (i < 0 || i >= Count()) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(FModelo->index(i));
}

void TQivoListaVirtual::HazVisible(int i) {
    if (i >= 0 && i < Count()) scrollTo(FModelo->index(i));
}
