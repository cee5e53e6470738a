#include "uPanelEditorCeldas.h"

#include "uPanelDef.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSpinBox>

#include <algorithm>

namespace {

QIcon Muestra(const QColor& c) {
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
    TCampoColor(bool Vacio, QWidget* Padre) : QComboBox(Padre) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        if (Vacio) addItem(QString());
        for (const QString& n : NombresColores())
            addItem(Muestra(ColorDeTexto(n, Qt::black)), n);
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
    void Pon(const QString& Texto) {
        FAntes = Texto;
        setEditText(Texto);
    }

private:
    int FOtro = -1;
    QString FAntes;
};

// Editor properties: the value a field was opened on was changed by the user (Tocado), and the
// field is being filled by setEditorData, which is no change (Llenando).
const char* const kTocado = "qivoTocado";
const char* const kLlenando = "qivoLlenando";
// The editor was opened on a cell whose parts differ.
const char* const kVarios = "qivoVarios";
// Item data of a list entry that stands for "(several)".
constexpr int kRolMarcador = Qt::UserRole + 7;

void Toca(QWidget* Editor) {
    if (!Editor->property(kLlenando).toBool()) Editor->setProperty(kTocado, true);
}

bool Varios(const QModelIndex& Indice) {
    return Indice.data(kRolVarios).toInt() == vaDistinto;
}

} // namespace

TDelegadoProps::TDelegadoProps(std::function<QString()> Tipo, QObject* Padre)
    : QStyledItemDelegate(Padre), FTipo(std::move(Tipo)) {}

QString TDelegadoProps::TextoVarios() {
    return tr("(several)");
}

TTipoAttr TDelegadoProps::TipoDeFila(const QModelIndex& Indice) const {
    if (Indice.column() != 1) return TTipoAttr();
    const QString nombre = Indice.sibling(Indice.row(), 0).data().toString().trimmed();
    return nombre.isEmpty() ? TTipoAttr() : TipoAtributo(FTipo ? FTipo() : QString(), nombre);
}

void TDelegadoProps::initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const {
    QStyledItemDelegate::initStyleOption(Opcion, Indice);
    // The parts differ: say so instead of showing an empty value.
    if (Varios(Indice) && Opcion->text.isEmpty()) {
        Opcion->text = TextoVarios();
        Opcion->font.setItalic(true);
        Opcion->palette.setColor(QPalette::Text, Opcion->palette.color(QPalette::Disabled, QPalette::Text));
    }
}

QWidget* TDelegadoProps::createEditor(QWidget* Padre, const QStyleOptionViewItem& Opcion,
                                      const QModelIndex& Indice) const {
    const TTipoAttr t = TipoDeFila(Indice);
    const bool varios = Varios(Indice);
    QWidget* w = nullptr;
    switch (t.Clase) {
    case caEntero: {
        auto* s = new QSpinBox(Padre);
        // An attribute that may stay empty shows its empty value below the range; differing
        // values show "(several)" there instead, until a number is given.
        s->setRange(t.Vacio || varios ? t.Min - 1 : t.Min, t.Max);
        if (varios)
            s->setSpecialValueText(TextoVarios());
        else if (t.Vacio)
            s->setSpecialValueText(QStringLiteral(" "));
        s->setFrame(false);
        connect(s, &QSpinBox::valueChanged, s, [s] { Toca(s); });
        connect(s, &QSpinBox::textChanged, s, [s] { Toca(s); });
        w = s;
        break;
    }
    case caColor: {
        auto* c = new TCampoColor(t.Vacio, Padre);
        if (varios) c->lineEdit()->setPlaceholderText(TextoVarios());
        connect(c, &QComboBox::editTextChanged, c, [c] { Toca(c); });
        w = c;
        break;
    }
    case caSiNo: {
        auto* c = new QCheckBox(Padre);
        c->setText(tr("yes"));
        c->setAutoFillBackground(true);
        // From "(several)" to ticked stays checked for the button: only the state tells.
        connect(c, &QCheckBox::stateChanged, c, [c] { Toca(c); });
        if (varios) {
            // A third state for "(several)", left for good at the first click.
            c->setTristate(true);
            c->setText(TextoVarios());
            connect(c, &QCheckBox::stateChanged, c, [c](int e) {
                if (e == Qt::PartiallyChecked || c->property(kLlenando).toBool()) return;
                c->setTristate(false);
                c->setText(tr("yes"));
            });
        }
        w = c;
        break;
    }
    case caLista: {
        auto* c = new QComboBox(Padre);
        c->addItems(t.Valores);
        connect(c, &QComboBox::currentIndexChanged, c, [c] { Toca(c); });
        w = c;
        break;
    }
    case caTexto:
        break;
    }
    if (!w) {
        w = QStyledItemDelegate::createEditor(Padre, Opcion, Indice);
        if (auto* l = qobject_cast<QLineEdit*>(w)) {
            if (varios) l->setPlaceholderText(TextoVarios());
            connect(l, &QLineEdit::textChanged, l, [l] { Toca(l); });
        }
    }
    if (w) w->setProperty(kVarios, varios);
    return w;
}

// Editors are told apart by what they are, not by the row's type now: the row may have been
// renamed while its editor was open.
void TDelegadoProps::setEditorData(QWidget* Editor, const QModelIndex& Indice) const {
    const QString v = Indice.data(Qt::EditRole).toString();
    const bool varios = Editor->property(kVarios).toBool() && Varios(Indice);
    Editor->setProperty(kLlenando, true);
    if (auto* s = qobject_cast<QSpinBox*>(Editor)) {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        const bool vacio = !s->specialValueText().isEmpty();
        if (varios)
            s->setValue(s->minimum());
        else
            s->setValue(ok ? n : (vacio ? s->minimum() : std::clamp(0, s->minimum(), s->maximum())));
    } else if (auto* c = dynamic_cast<TCampoColor*>(Editor)) {
        c->Pon(v);
    } else if (auto* k = qobject_cast<QCheckBox*>(Editor)) {
        if (varios)
            k->setCheckState(Qt::PartiallyChecked);
        else
            k->setChecked(TextoEsVerdad(v));
    } else if (auto* l = qobject_cast<QComboBox*>(Editor)) {
        int i = varios ? -1 : l->findText(v.trimmed(), Qt::MatchFixedString);
        // A word the vocabulary does not list stays as it is until another is chosen; differing
        // words show "(several)" until one is chosen.
        if (i < 0) {
            l->insertItem(0, varios ? TextoVarios() : v);
            if (varios) l->setItemData(0, true, kRolMarcador);
            i = 0;
        }
        l->setCurrentIndex(i);
    } else {
        QStyledItemDelegate::setEditorData(Editor, Indice);
    }
    Editor->setProperty(kLlenando, false);
    Editor->setProperty(kTocado, false);
}

void TDelegadoProps::setModelData(QWidget* Editor, QAbstractItemModel* Modelo,
                                  const QModelIndex& Indice) const {
    // Opened and left alone: the field may show something else than the cell holds (a number
    // out of its range, 0 for an empty number, unticked for differing values), which is no
    // value the user gave.
    if (!Editor->property(kTocado).toBool()) return;
    const bool varios = Editor->property(kVarios).toBool();
    QString v;
    if (auto* s = qobject_cast<QSpinBox*>(Editor)) {
        s->interpretText();
        const bool especial = !s->specialValueText().isEmpty() && s->value() == s->minimum();
        // Back on "(several)": nothing given.
        if (especial && varios) return;
        v = especial ? QString() : QString::number(s->value());
    } else if (auto* c = dynamic_cast<TCampoColor*>(Editor)) {
        v = c->currentText().trimmed();
    } else if (auto* k = qobject_cast<QCheckBox*>(Editor)) {
        if (k->checkState() == Qt::PartiallyChecked) return;
        v = k->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    } else if (auto* l = qobject_cast<QComboBox*>(Editor)) {
        if (l->currentData(kRolMarcador).toBool()) return;
        v = l->currentText();
    } else if (auto* t = qobject_cast<QLineEdit*>(Editor)) {
        v = t->text();
    } else {
        QStyledItemDelegate::setModelData(Editor, Modelo, Indice);
        return;
    }
    // Writing the same text again is no edit, unless the parts differed: then the value typed
    // (the empty one, say) goes to all of them.
    if (Indice.data(Qt::EditRole).toString() != v)
        Modelo->setData(Indice, v, Qt::EditRole);
    else if (varios && Varios(Indice))
        Modelo->setData(Indice, int(vaDado), kRolVarios);
}
