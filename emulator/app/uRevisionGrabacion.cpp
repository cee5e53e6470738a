/*
 * Shows a recording as a list of ticked rows and turns the ticks and the name back into a scenario
 * script. Guion is the centre: the Save button's state and the written file both come from it, so
 * what is checked is what is saved. It matches ticks to recorded steps by position alone, so the
 * list must keep the order and number of rows that the recorder gave. Saving runs from GuardaComo
 * through Guarda, and the dialog closes as accepted only once the file is written.
 */
#include "uRevisionGrabacion.h"

#include "uDialogoAnadir.h"
#include "uEscribeGuion.h"
#include "uQivoUI.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// A file name from the scenario's name: what a file system takes everywhere.
QString NombreFichero(const QString& Nombre) {
    // "Pump: test (2)!" first becomes "Pump--test--2--", then "Pump-test-2-" and at last
    // "Pump-test-2". A name made only of signs ends up empty and gives "recorded-test".
    QString r;
    for (const QChar c : Nombre.trimmed())
        r += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : QChar(u'-');
    // Repeated because one pass only halves a run: "----" becomes "--", and the second pass makes
    // it "-".
    while (r.contains(QStringLiteral("--")))
        r.replace(QStringLiteral("--"), QStringLiteral("-"));
    // Cut before the ends are cleaned, as the cut itself may leave a dash last.
    r = r.left(60);
    while (r.startsWith(u'-'))
        r.remove(0, 1);
    while (r.endsWith(u'-'))
        r.chop(1);
    return r.isEmpty() ? QStringLiteral("recorded-test") : r;
}

// The standard row drawing, with the tick box's outline drawn as well: the look marks only a
// ticked box, and an unticked row would show nowhere to click.
class TDelegadoMarcas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* P, const QStyleOptionViewItem& Opt, const QModelIndex& I) const override {
        QStyledItemDelegate::paint(P, Opt, I);
        QStyleOptionViewItem o = Opt;
        // Opt as the view passes it does not yet hold the row's own data; this call fills in the
        // check box feature tested next.
        initStyleOption(&o, I);
        if (!(o.features & QStyleOptionViewItem::HasCheckIndicator)) return;
        const QWidget* w = o.widget;
        const QStyle* st = w ? w->style() : QApplication::style();
        const QRect r = st->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, w);
        P->save();
        P->setPen(clQivoTextoSec);
        P->setBrush(Qt::NoBrush);
        // One pixel less each way, because drawRect with a one pixel pen reaches one pixel beyond
        // the rectangle's width and height.
        P->drawRect(r.adjusted(0, 0, -1, -1));
        P->restore();
    }
};

} // namespace

TRevisionGrabacion::TRevisionGrabacion(const TGrabadorPrueba& Grabador, const QStringList& Cabecera,
                                       const QString& Carpeta, QWidget* Padre)
    : QDialog(Padre), FGrabador(Grabador), FCabecera(Cabecera), FCarpeta(Carpeta) {
    setObjectName(QStringLiteral("RevisionGrabacion"));
    setWindowTitle(tr("Recorded test"));
    setFont(FuenteVentana());
    resize(560, 460);
    auto* pila = new QVBoxLayout(this);

    auto* filaNombre = new QHBoxLayout;
    auto* lbl = new QLabel(tr("Scenario name"), this);
    EdNombre = new QLineEdit(tr("Recorded test"), this);
    EdNombre->setObjectName(QStringLiteral("EdNombre"));
    EdNombre->setMaxLength(200);
    lbl->setBuddy(EdNombre);
    filaNombre->addWidget(lbl);
    filaNombre->addWidget(EdNombre, 1);
    pila->addLayout(filaNombre);

    auto* explica = new QLabel(tr("Untick what the test should not do or check:"), this);
    pila->addWidget(explica);
    ListaPasos = new QListWidget(this);
    ListaPasos->setObjectName(QStringLiteral("ListaPasos"));
    ListaPasos->setFont(FuenteMono());
    // The shared list look draws no tick boxes: this list has a drawing of its own, in the list
    // colours.
    ListaPasos->setItemDelegate(new TDelegadoMarcas(ListaPasos));
    QPalette pal = ListaPasos->palette();
    pal.setColor(QPalette::Base, clQivoLista);
    pal.setColor(QPalette::Text, clQivoTexto);
    ListaPasos->setPalette(pal);
    const QList<TGrabadorPrueba::TFila> filas = FGrabador.Filas();
    // Built without a name or head lines, just to get the cards that TextoPaso needs to word each
    // step.
    const QList<TTarjetaPrueba> tarjetas = FGrabador.Guion(QString(), {}).Tarjetas;
    for (const TGrabadorPrueba::TFila& f : filas) {
        // Expects sit under the step they belong to, as in the file.
        const QString sangria = f.EsComprobacion ? QStringLiteral("    ") : QString();
        // Giving the list as parent also appends the item, so the rows follow the order of
        // Filas().
        auto* it = new QListWidgetItem(sangria + TextoPaso(tarjetas, f.Paso), ListaPasos);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Needed for the box to exist at all: an item with no check state has none, whatever its
        // flags.
        it->setCheckState(Qt::Checked);
    }
    pila->addWidget(ListaPasos, 1);

    LblSolos = new QLabel(this);
    LblSolos->setObjectName(QStringLiteral("LblSolos"));
    LblSolos->setWordWrap(true);
    const QStringList solos = FGrabador.Solos();
    LblSolos->setText(tr("Left out, as they change by themselves: %1").arg(solos.join(QStringLiteral(", "))));
    LblSolos->setVisible(!solos.isEmpty());
    pila->addWidget(LblSolos);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    BtnGuardar = new QPushButton(tr("Save as..."), this);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnGuardar->setDefault(true);
    BtnDescartar = new QPushButton(tr("Discard"), this);
    BtnDescartar->setObjectName(QStringLiteral("BtnDescartar"));
    botones->addWidget(BtnGuardar);
    botones->addWidget(BtnDescartar);
    pila->addLayout(botones);

    // Save needs a name that is not blank, a card and at least one step left. The order of the
    // tests matters: Escenarios[0] is read only once the script is known to have cards.
    auto actualiza = [this] {
        const TGuionPrueba g = Guion();
        BtnGuardar->setEnabled(!EdNombre->text().trimmed().isEmpty() && !g.Tarjetas.isEmpty() &&
                               !g.Escenarios[0].Pasos.isEmpty());
    };
    connect(EdNombre, &QLineEdit::textChanged, this, actualiza);
    // Connected after the list is filled, so the rows added above do not each rebuild the script;
    // the call below sets the button's first state.
    connect(ListaPasos, &QListWidget::itemChanged, this, actualiza);
    connect(BtnGuardar, &QPushButton::clicked, this, &TRevisionGrabacion::GuardaComo);
    connect(BtnDescartar, &QPushButton::clicked, this, &QDialog::reject);
    actualiza();
}

TGuionPrueba TRevisionGrabacion::Guion() const {
    QList<bool> marcas;
    // One mark for each row, unticked ones included, since leaving one out would shift all the
    // marks after it.
    for (int i = 0; i < ListaPasos->count(); ++i)
        marcas << (ListaPasos->item(i)->checkState() == Qt::Checked);
    // A name is one line of readable text, as the file holds it between quotes.
    QString nombre = EdNombre->text().simplified();
    // simplified() has already turned tabs and line breaks into single spaces; this catches the
    // other control characters, such as a bell.
    for (QChar& c : nombre)
        if (c.category() == QChar::Other_Control) c = u' ';
    return FGrabador.Guion(nombre, FCabecera, marcas);
}

QString TRevisionGrabacion::Propuesta() const {
    return QDir(FCarpeta).filePath(NombreFichero(EdNombre->text()) + QStringLiteral(".qt"));
}

bool TRevisionGrabacion::Guarda(const QString& Fichero) {
    QString error;
    if (!GuardaGuion(Fichero, Guion(), error)) {
        AvisoEmu(this,
                 tr("The test cannot be saved to %1: %2").arg(QDir::toNativeSeparators(Fichero), error));
        return false;
    }
    // Set only after a successful write, so Guardado() never names a file that failed.
    FGuardado = Fichero;
    return true;
}

void TRevisionGrabacion::GuardaComo() {
    QString f = OnPideFichero ? OnPideFichero(Propuesta())
                              : QFileDialog::getSaveFileName(this, tr("Save the test as"), Propuesta(),
                                                             tr("Scenario files (*.qt)"));
    // An empty name means the choice was cancelled: the dialog stays open with its ticks and name.
    if (f.isEmpty()) return;
    // "pump" becomes "pump.qt", while "pump.txt" is kept as typed.
    if (QFileInfo(f).suffix().isEmpty()) f += QStringLiteral(".qt");
    if (Guarda(f)) accept();
}
