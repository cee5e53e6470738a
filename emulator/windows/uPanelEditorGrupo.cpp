// The panel editor's commands on several parts: select all, the clipboard, the arrange
// commands, the shared properties of a selection, and the view's context menu.
#include "uPanelEditor.h"

#include "uEmuTarjeta.h"
#include "uPanelEditorCeldas.h"
#include "uQivoUI.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>

// Turns the model's selected indices into pointers to the parts, in the selection's order. The
// panel keeps ownership, so the pointers are for immediate use and must not outlive a change that
// removes or replaces parts. The indices are used unchecked: the selection has to match
// Panel.Elems at the time of the call.
QList<TPanelElem*> TFormEditor::PartesSeleccionadas() const {
    QList<TPanelElem*> r;
    for (qint32 i : Modelo.Seleccion())
        r.append(Panel.Elems[size_t(i)].get());
    return r;
}

// Ends a running drag first so that it stays a step of its own. When the model answers false,
// neither the view nor the grid is redone.
void TFormEditor::SeleccionaTodo() {
    AcabaArrastre();
    if (!Modelo.SeleccionaTodo()) return;
    Vista->update();
    LlenaProps();
}

// ---- clipboard ----------------------------------------------------------------------------------

void TFormEditor::Copia() {
    const QList<qint32> sel = Modelo.Seleccion();
    if (sel.isEmpty()) return;
    const QString xml = Modelo.Copia();
    auto* datos = new QMimeData;
    // The same XML goes out in two forms: under the editor's own format, which Pega looks for
    // first, and as plain text, which other programs can take and Pega accepts as well.
    datos->setData(QLatin1String(KMimePanel), xml.toUtf8());
    datos->setText(xml);
    // The clipboard takes ownership of the data object here, so it is not deleted or used
    // afterwards.
    QGuiApplication::clipboard()->setMimeData(datos);
    PonEstado(sel.size() == 1 ? tr("Copied 1 part.") : tr("Copied %1 parts.").arg(sel.size()));
}

void TFormEditor::Corta() {
    // Counted before Borra, which leaves no selection to count.
    const int n = int(Vista->Seleccion().size());
    if (n == 0) return;
    // The copy has to come before the deletion, since it reads the selected parts. Its "Copied"
    // status is replaced by the "Cut" one at the end.
    Copia();
    Borra();
    PonEstado(n == 1 ? tr("Cut 1 part.") : tr("Cut %1 parts.").arg(n));
}

// Reads parts from the clipboard and hands them to the model. The text is parsed before anything
// else is touched, so a clipboard without valid parts only changes the status line and does not
// even end try mode or a drag.
void TFormEditor::Pega() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    QString texto;
    if (m)
        texto = m->hasFormat(QLatin1String(KMimePanel))
                    ? QString::fromUtf8(m->data(QLatin1String(KMimePanel)))
                    : m->text();
    TListaElems partes;
    try {
        PartesDeXml(texto, partes);
    } catch (const EPanel& e) {
        PonEstado(tr("Nothing pasted: %1.").arg(e.Mensaje()));
        return;
    }
    // Pasting while the panel is being tried goes back to editing. The status that CambiaModo
    // writes is replaced by the paste result below.
    if (!Vista->Editando()) CambiaModo();
    AcabaArrastre();
    // The paste step follows the view's grid when that is 2 or more, and is 10 otherwise: a grid
    // of 8 gives 8, a grid of 0 or 1 gives 10.
    const qint32 paso = Vista->Rejilla() >= 2 ? Vista->Rejilla() : 10;
    const TPegado r = Modelo.Pega(partes, paso, Tarjeta);
    LlenaProps();
    QString estado = r.Partes == 1 ? tr("Pasted 1 part.") : tr("Pasted %1 parts.").arg(r.Partes);
    if (!r.Ausentes.isEmpty())
        estado += QLatin1Char(' ') + tr("Warning: the card %1 has no %2.")
                                         .arg(Tarjeta->Nombre(), r.Ausentes.join(QLatin1String(", ")));
    PonEstado(estado);
}

// ---- arrange ------------------------------------------------------------------------------------

void TFormEditor::Alinea(TAlineacion A) {
    // As in the two commands below, the drag ends first, so the parts are arranged from where it
    // left them, and the property grid is refilled only if the model reports a change.
    AcabaArrastre();
    TrasOrden(Modelo.Alinea(A));
}

void TFormEditor::Distribuye(bool Horizontal) {
    AcabaArrastre();
    TrasOrden(Modelo.Distribuye(Horizontal));
}

void TFormEditor::IgualaTamano(bool Ancho, bool Alto) {
    AcabaArrastre();
    TrasOrden(Modelo.IgualaTamano(Ancho, Alto));
}

void TFormEditor::LlenaMenuArreglo(QMenu* M) {
    // Try mode counts as no selection, which disables every entry. The count is taken once, while
    // the menu is filled, so a menu has to be filled anew each time it is shown.
    const qsizetype n = Vista->Editando() ? Vista->Seleccion().size() : 0;
    auto pon = [this, M](const QString& Texto, qsizetype Minimo, qsizetype N, std::function<void()> Accion) {
        // A value being typed into the grid is handed over first, as with the buttons.
        QAction* a = M->addAction(Texto, this, [this, Accion = std::move(Accion)] {
            AceptaCelda();
            Accion();
        });
        // With two parts selected, the align and same-size entries (minimum 2) are enabled and the
        // distribute ones (minimum 3) are not.
        a->setEnabled(N >= Minimo);
    };
    pon(tr("Align left"), 2, n, [this] { Alinea(arIzquierda); });
    pon(tr("Align horizontal centre"), 2, n, [this] { Alinea(arCentroH); });
    pon(tr("Align right"), 2, n, [this] { Alinea(arDerecha); });
    M->addSeparator();
    pon(tr("Align top"), 2, n, [this] { Alinea(arArriba); });
    pon(tr("Align vertical centre"), 2, n, [this] { Alinea(arCentroV); });
    pon(tr("Align bottom"), 2, n, [this] { Alinea(arAbajo); });
    M->addSeparator();
    pon(tr("Distribute horizontally"), 3, n, [this] { Distribuye(true); });
    pon(tr("Distribute vertically"), 3, n, [this] { Distribuye(false); });
    M->addSeparator();
    pon(tr("Make same width"), 2, n, [this] { IgualaTamano(true, false); });
    pon(tr("Make same height"), 2, n, [this] { IgualaTamano(false, true); });
}

// Builds the menu for the caller to show. It deletes itself when closed, so the caller must not
// keep the pointer after that.
QMenu* TFormEditor::CreaMenuContextual() {
    auto* m = new QMenu(this);
    m->setObjectName(QStringLiteral("MenuVista"));
    m->setAttribute(Qt::WA_DeleteOnClose);
    const bool hay = Vista->Editando() && !Vista->Seleccion().isEmpty();
    auto pon = [this, m](const QString& Texto, const QKeySequence& Tecla, bool Activa,
                         void (TFormEditor::*Accion)()) {
        QAction* a = m->addAction(Texto, this, [this, Accion] {
            AceptaCelda();
            (this->*Accion)();
        });
        // The keys are the editor's own; the menu only shows them.
        a->setShortcut(Tecla);
        // With the widget context the key does not act across the whole window, where it would
        // clash with the editor's own shortcut for the same command.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setEnabled(Activa);
    };
    const QMimeData* datos = QGuiApplication::clipboard()->mimeData();
    // Only the presence of a usable format is checked, not its content; text that holds no parts
    // is refused later by Pega. Paste does not depend on edit mode, because Pega returns to it by
    // itself.
    const bool pegable = datos && (datos->hasFormat(QLatin1String(KMimePanel)) || datos->hasText());
    pon(tr("Cut"), QKeySequence(QKeySequence::Cut), hay, &TFormEditor::Corta);
    pon(tr("Copy"), QKeySequence(QKeySequence::Copy), hay, &TFormEditor::Copia);
    pon(tr("Paste"), QKeySequence(QKeySequence::Paste), pegable, &TFormEditor::Pega);
    pon(tr("Duplicate"), QKeySequence(Qt::CTRL | Qt::Key_D), hay, &TFormEditor::Duplica);
    pon(tr("Delete"), QKeySequence(Qt::Key_Delete), hay, &TFormEditor::Borra);
    m->addSeparator();
    pon(tr("To front"), QKeySequence(), hay, &TFormEditor::AlFrente);
    pon(tr("To back"), QKeySequence(), hay, &TFormEditor::AlFondo);
    m->addSeparator();
    QMenu* arreglo = m->addMenu(tr("Arrange"));
    arreglo->setObjectName(QStringLiteral("MenuArreglo"));
    LlenaMenuArreglo(arreglo);
    m->addSeparator();
    pon(tr("Select all"), QKeySequence(QKeySequence::SelectAll), !Panel.Elems.empty(),
        &TFormEditor::SeleccionaTodo);
    return m;
}

// ---- shared properties --------------------------------------------------------------------------

void TFormEditor::LlenaPropsComunes() {
    // Filling the cells raises the same change signals as typing does; the flag makes
    // PropsEditadas ignore them.
    Llenando = true;
    const QList<TPanelElem*> partes = PartesSeleccionadas();
    QList<const TPanelElem*> leer(partes.begin(), partes.end());
    FComunes = PropsComunes(leer);
    // Reading the first part needs a selection that is not empty. LlenaProps comes here only with
    // two or more parts.
    const bool mismoTipo = std::all_of(partes.begin(), partes.end(), [&partes](const TPanelElem* e) {
        return e->Tipo == partes.first()->Tipo;
    });
    QString titulo = tr("%1 PARTS").arg(partes.size());
    if (mismoTipo) titulo += QStringLiteral("  <") + partes.first()->Tipo + QLatin1Char('>');
    TituloProps->setText(titulo);
    Props->clearContents();
    // The extra empty row at the end takes a new property for all the selected parts.
    Props->setRowCount(int(FComunes.size()) + 1);
    for (int i = 0; i < FComunes.size(); ++i) {
        const TPropComun& p = FComunes[i];
        auto* n = new QTableWidgetItem(p.Nombre);
        // The filled-in name and value stay beside the text, so that PropsComunesEditadas can tell
        // a renamed row or a changed value from an untouched one.
        n->setData(kRolOriginal, p.Nombre);
        auto* v = new QTableWidgetItem(p.Valor);
        v->setData(kRolOriginal, p.Valor);
        v->setData(kRolVarios, int(p.Distinto ? vaDistinto : vaIgual));
        if (p.Distinto)
            v->setToolTip(tr("The selected parts differ here; a value typed in is set on all of them."));
        Props->setItem(i, 0, n);
        Props->setItem(i, 1, v);
        // Comes after both items are in the table, since FilaFija skips missing cells. It puts the
        // filling flag back as it found it, so the loop stays muted.
        if (!NombreAtributoValido(p.Nombre)) FilaFija(i);
    }
    Llenando = false;
    PropsGuardadas = false;
}

// Describes each grid row to the model as what it was and what it is now. Changing "10" to "20" in
// row "x" gives Original "x", Nombre "x", Valor "20" and ValorCambiado true; renaming the row
// alone gives a new Nombre with ValorCambiado false. The grid is not refilled afterwards, only its
// remembered originals are brought up to date.
void TFormEditor::PropsComunesEditadas() {
    QList<TFilaComun> filas;
    for (int r = 0; r < Props->rowCount(); ++r) {
        const QTableWidgetItem* n = Props->item(r, 0);
        const QTableWidgetItem* v = Props->item(r, 1);
        TFilaComun f;
        // Empty for a row the user added, which has no original name yet.
        f.Original = n ? n->data(kRolOriginal).toString() : QString();
        f.Nombre = n ? n->text() : QString();
        f.Valor = v ? v->text() : QString();
        // A value given to parts that differed counts even when it is the empty one shown.
        f.ValorCambiado =
            v && (v->text() != v->data(kRolOriginal).toString() || v->data(kRolVarios).toInt() == vaDado);
        // Every row is added, the empty ones too, so that filas[r] still matches grid row r in the
        // second loop.
        filas.append(f);
    }
    Modelo.EditaComunes(FComunes, filas);
    const QList<TPanelElem*> partes = PartesSeleccionadas();
    // What the grid shows is now what the parts hold: later edits compare with it.
    Llenando = true;
    for (int r = 0; r < Props->rowCount(); ++r) {
        QTableWidgetItem* n = Props->item(r, 0);
        QTableWidgetItem* v = Props->item(r, 1);
        if (n && !n->text().trimmed().isEmpty()) n->setData(kRolOriginal, n->text().trimmed());
        // A row without a name keeps its old originals: a value "5" typed before the name still
        // counts as changed once the name is given.
        if (n && v && !n->text().trimmed().isEmpty()) {
            // A value given to all: they agree on it now.
            if (filas[r].ValorCambiado) v->setData(kRolVarios, int(vaIgual));
            v->setData(kRolOriginal, v->text());
        }
    }
    Llenando = false;
    QList<const TPanelElem*> leer(partes.begin(), partes.end());
    // The next edit is handed to the model together with this list, so it has to reflect the
    // values just written.
    FComunes = PropsComunes(leer);
    Vista->OlvidaImagenes();
}

void TFormEditor::MuestraMenuArreglo() {
    auto* m = new QMenu(this);
    m->setObjectName(QStringLiteral("MenuArreglo"));
    m->setAttribute(Qt::WA_DeleteOnClose);
    LlenaMenuArreglo(m);
    const QWidget* b = findChild<QWidget*>(QStringLiteral("BtnArreglo"));
    // popup returns at once, which is why the menu lives on the heap and deletes itself on
    // closing. It opens at the button's lower left corner, or at the mouse pointer if there is no
    // such button.
    m->popup(b ? b->mapToGlobal(QPoint(0, b->height())) : QCursor::pos());
}
