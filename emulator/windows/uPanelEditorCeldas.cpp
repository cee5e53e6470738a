#include "uPanelEditorCeldas.h"

#include "uPanelDef.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSpinBox>

#include <algorithm>

namespace {

QIcon Muestra(const QColor& c)
{
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(0x80, 0x80, 0x80));
    g.setBrush(c);
    g.drawRect(0, 0, 11, 11);
    return QIcon(p);
}

// The colour field: the named colours with their swatches, any #RRGGBB typed, and a last
// entry that opens the colour dialog.
class TCampoColor : public QComboBox {
public:
    TCampoColor(bool Vacio, QWidget* Padre) : QComboBox(Padre)
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        if (Vacio) addItem(QString());
        for (const QString& n : NombresColores()) addItem(Muestra(ColorDeTexto(n, Qt::black)), n);
        addItem(TDelegadoProps::tr("Other colour..."));
        FOtro = count() - 1;
        connect(this, &QComboBox::activated, this, [this](int i) {
            if (i != FOtro) return;
            QPointer<TCampoColor> yo(this);
            const QColor c = QColorDialog::getColor(ColorDeTexto(FAntes, Qt::white), this);
            // The grid may have closed the field while the dialog was open.
            if (!yo) return;
            setEditText(c.isValid() ? c.name(QColor::HexRgb).toUpper() : FAntes);
        });
    }
    void Pon(const QString& Texto)
    {
        FAntes = Texto;
        setEditText(Texto);
    }

private:
    int FOtro = -1;
    QString FAntes;
};

} // namespace

TDelegadoProps::TDelegadoProps(std::function<QString()> Tipo, QObject* Padre)
    : QStyledItemDelegate(Padre), FTipo(std::move(Tipo))
{
}

TTipoAttr TDelegadoProps::TipoDeFila(const QModelIndex& Indice) const
{
    if (Indice.column() != 1) return TTipoAttr();
    const QString nombre = Indice.sibling(Indice.row(), 0).data().toString().trimmed();
    return nombre.isEmpty() ? TTipoAttr() : TipoAtributo(FTipo ? FTipo() : QString(), nombre);
}

QWidget* TDelegadoProps::createEditor(QWidget* Padre, const QStyleOptionViewItem& Opcion,
                                      const QModelIndex& Indice) const
{
    const TTipoAttr t = TipoDeFila(Indice);
    switch (t.Clase) {
    case caEntero: {
        auto* s = new QSpinBox(Padre);
        // An attribute that may stay empty shows its empty value below the range.
        s->setRange(t.Vacio ? t.Min - 1 : t.Min, t.Max);
        if (t.Vacio) s->setSpecialValueText(QStringLiteral(" "));
        s->setFrame(false);
        return s;
    }
    case caColor: return new TCampoColor(t.Vacio, Padre);
    case caSiNo: {
        auto* c = new QCheckBox(Padre);
        c->setText(tr("yes"));
        c->setAutoFillBackground(true);
        return c;
    }
    case caLista: {
        auto* c = new QComboBox(Padre);
        c->addItems(t.Valores);
        return c;
    }
    case caTexto: break;
    }
    return QStyledItemDelegate::createEditor(Padre, Opcion, Indice);
}

// Editors are told apart by what they are, not by the row's type now: the row may have been
// renamed while its editor was open.
void TDelegadoProps::setEditorData(QWidget* Editor, const QModelIndex& Indice) const
{
    const QString v = Indice.data(Qt::EditRole).toString();
    if (auto* s = qobject_cast<QSpinBox*>(Editor)) {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        const bool vacio = !s->specialValueText().isEmpty();
        s->setValue(ok ? n : (vacio ? s->minimum() : std::clamp(0, s->minimum(), s->maximum())));
    } else if (auto* c = dynamic_cast<TCampoColor*>(Editor)) {
        c->Pon(v);
    } else if (auto* k = qobject_cast<QCheckBox*>(Editor)) {
        k->setChecked(TextoEsVerdad(v));
    } else if (auto* l = qobject_cast<QComboBox*>(Editor)) {
        int i = l->findText(v.trimmed(), Qt::MatchFixedString);
        // A word the vocabulary does not list stays as it is until another is chosen.
        if (i < 0) {
            l->insertItem(0, v);
            i = 0;
        }
        l->setCurrentIndex(i);
    } else {
        QStyledItemDelegate::setEditorData(Editor, Indice);
    }
}

void TDelegadoProps::setModelData(QWidget* Editor, QAbstractItemModel* Modelo, const QModelIndex& Indice) const
{
    QString v;
    if (auto* s = qobject_cast<QSpinBox*>(Editor)) {
        s->interpretText();
        const bool vacio = !s->specialValueText().isEmpty() && s->value() == s->minimum();
        v = vacio ? QString() : QString::number(s->value());
    } else if (auto* c = dynamic_cast<TCampoColor*>(Editor)) {
        v = c->currentText().trimmed();
    } else if (auto* k = qobject_cast<QCheckBox*>(Editor)) {
        v = k->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    } else if (auto* l = qobject_cast<QComboBox*>(Editor)) {
        v = l->currentText();
    } else {
        QStyledItemDelegate::setModelData(Editor, Modelo, Indice);
        return;
    }
    // Writing the same text again is no edit.
    if (Indice.data(Qt::EditRole).toString() != v) Modelo->setData(Indice, v, Qt::EditRole);
}
