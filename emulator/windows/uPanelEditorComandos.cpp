// The panel editor's commands: files and the unsaved-changes question, undo, the property grid,
// try mode, the part commands, the card list's double click and the XML dialog.
#include "uPanelEditor.h"

#include "uEmuTarjeta.h"
#include "uPanelEditorCeldas.h"
#include "uPanelRecupera.h"
#include "uQivoUI.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

TDialogosEditor DialogosEditor;

namespace {

QString FiltroPaneles() {
    return QCoreApplication::translate("TFormEditor", "QIVO Emulator panels (*.panel)");
}

bool DelPrograma(const QString& Ruta) {
    const QString carpeta = QDir::cleanPath(QFileInfo(CarpetaPanelesPrograma()).absoluteFilePath());
    return QDir::cleanPath(QFileInfo(Ruta).absolutePath()).compare(carpeta, Qt::CaseInsensitive) == 0;
}

} // namespace

QString NombreFicheroPropuesto(const QString& Nombre) {
    QString s;
    for (QChar c : Nombre)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' ||
            c == u'-' || c == u'_')
            s.append(c);
    s = s.trimmed();
    if (s.isEmpty()) s = QStringLiteral("Panel");
    s.replace(u' ', u'_');
    return s + QStringLiteral(".panel");
}

// ---- Status, caption, modified ------------------------------------------------------------------

void TFormEditor::PonEstado(const QString& Texto) {
    Estado->setText(Texto);
    Estado->update();
}

void TFormEditor::ActualizaCaption() {
    QString s = tr("Panel editor - ");
    if (Modificado) s += QStringLiteral("* ");
    s += Panel.Nombre();
    s += Panel.Fichero.isEmpty() ? tr("  (not saved)")
                                 : QStringLiteral("  (") + Panel.Fichero + QLatin1Char(')');
    setWindowTitle(s);
}

void TFormEditor::MarcaModificado() {
    Modelo.MarcaModificado();
}

void TFormEditor::Aviso(const QString& Texto) {
    if (DialogosEditor.Aviso)
        DialogosEditor.Aviso(this, Texto);
    else
        QMessageBox::warning(this, tr("Warning"), Texto);
}

// ---- Undo ---------------------------------------------------------------------------------------

void TFormEditor::GuardaDeshacer() {
    // A drag still going on is a step of its own, before this one.
    AcabaArrastre();
    Modelo.GuardaDeshacer();
}

void TFormEditor::AcabaArrastre() {
    const TModoRaton m = Vista->Modo();
    if (m != mrMover && m != mrTamano) return;
    Vista->SueltaPulsado();
    CambiaDeVista();
}

void TFormEditor::CambiaDeVista() {
    Modelo.TerminaCambio();
    LlenaProps();
}

void TFormEditor::TrasOrden(bool Cambio) {
    if (Cambio) LlenaProps();
}

void TFormEditor::ReemplazaPanel(const std::function<void()>& Cambio) {
    TSeleccionPanel& sel = Modelo.Seleccionadas();
    const TSeleccionPanel antes = sel;
    Vista->RehacePanel([&sel, &antes, &Cambio] {
        sel = antes;
        Cambio();
    });
    ModoEdicion();
    LlenaProps();
}

void TFormEditor::Deshace() {
    // A drag under way is the last step, and the one undone.
    AcabaArrastre();
    Modelo.AcabaTanda();
    if (Deshacer.isEmpty()) return;
    // The view lets go of the panel and takes it back without a selection: the step's own one
    // is given back after.
    TSeleccionPanel paso;
    ReemplazaPanel([this, &paso] {
        Modelo.Deshace();
        paso = Modelo.Seleccionadas();
    });
    Vista->PonSeleccion(paso.Partes(), paso.Sel());
}

void TFormEditor::Rehace() {
    // A drag that ends now is a change, which leaves nothing to redo.
    AcabaArrastre();
    Modelo.AcabaTanda();
    if (Rehacer.isEmpty()) return;
    TSeleccionPanel paso;
    ReemplazaPanel([this, &paso] {
        Modelo.Rehace();
        paso = Modelo.Seleccionadas();
    });
    Vista->PonSeleccion(paso.Partes(), paso.Sel());
}

// ---- Property grid ------------------------------------------------------------------------------

void TFormEditor::LlenaProps() {
    if (Modelo.Seleccion().size() > 1) {
        LlenaPropsComunes();
        return;
    }
    Llenando = true;
    const TPanelElem* e = Modelo.Seleccionado();
    if (e)
        TituloProps->setText(NombreTipo(e->Tipo).toUpper() + QStringLiteral("  <") + e->Tipo +
                             QLatin1Char('>'));
    else
        TituloProps->setText(tr("PANEL"));
    const TListaAttr& attr = e ? e->Attr : Panel.Attr;
    Props->clearContents();
    // One empty row at the end takes a new property.
    Props->setRowCount(attr.Count() + 1);
    for (int i = 0; i < attr.Count(); ++i) {
        auto* n = new QTableWidgetItem(attr.Nombre(i));
        Props->setItem(i, 0, n);
        Props->setItem(i, 1, new QTableWidgetItem(attr.Valor(i)));
        if (!NombreAtributoValido(attr.Nombre(i))) {
            n->setData(kRolEntrada, attr.Entrada(i));
            FilaFija(i);
        }
    }
    Llenando = false;
    PropsGuardadas = false;
}

void TFormEditor::FilaFija(int Fila) {
    // A name the reader took from a hand-written file but the grid would refuse: the row is
    // shown, not edited, and goes back to the part as it came.
    const bool antes = Llenando;
    Llenando = true;
    for (int c = 0; c < 2; ++c) {
        QTableWidgetItem* it = Props->item(Fila, c);
        if (!it) continue;
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        it->setForeground(clQivoTextoSec);
        it->setToolTip(
            tr("This property is kept as the file has it; the grid cannot edit its name (XML... can)."));
    }
    Llenando = antes;
}

bool TFormEditor::FilaEsFija(int Fila) const {
    const QTableWidgetItem* n = Props->item(Fila, 0);
    return n && !n->flags().testFlag(Qt::ItemIsEditable);
}

void TTablaProps::AceptaEdicion() {
    if (state() != EditingState) return;
    QWidget* celda = indexWidget(currentIndex());
    if (!celda) return;
    // What Enter does: the editor's text goes into the cell, then the editor closes.
    commitData(celda);
    closeEditor(celda, QAbstractItemDelegate::NoHint);
}

void TFormEditor::AceptaCelda() {
    static_cast<TTablaProps*>(Props)->AceptaEdicion();
}

bool TFormEditor::NombreTecleado(QTableWidgetItem* It) {
    const QString nombre = It->text().trimmed();
    if (nombre.isEmpty()) return true;
    if (NombreAtributoValido(nombre.toLower())) {
        if (nombre.toLower() != It->text()) {
            Llenando = true;
            It->setText(nombre.toLower());
            Llenando = false;
        }
        return true;
    }
    PonEstado(
        tr("\"%1\" is not a property name: use only letters, digits, \"_\", \"-\" and \".\".").arg(nombre));
    // The grid shows the attributes as they are, once the cell editor has let go of the item.
    QTimer::singleShot(0, this, [this] { LlenaProps(); });
    return false;
}

void TFormEditor::PropsEditadas() {
    if (Llenando) return;
    // The run's undo step comes after a drag still going on.
    if (!PropsGuardadas) AcabaArrastre();
    if (Modelo.Seleccion().size() > 1) {
        PropsComunesEditadas();
        return;
    }
    QStringList entradas;
    for (int r = 0; r < Props->rowCount(); ++r) {
        const QTableWidgetItem* n = Props->item(r, 0);
        if (FilaEsFija(r)) {
            entradas.append(n->data(kRolEntrada).toString());
            continue;
        }
        const QString nombre = n ? n->text().trimmed() : QString();
        // A refused name stays in its row only until the grid is filled again.
        if (nombre.isEmpty() || !NombreAtributoValido(nombre)) continue;
        const QTableWidgetItem* v = Props->item(r, 1);
        entradas.append(nombre + QLatin1Char('=') + (v ? v->text() : QString()));
    }
    const bool parte = Modelo.Seleccionado();
    Modelo.EditaPropiedades(entradas);
    if (parte)
        Vista->OlvidaImagenes();
    else
        Vista->Refresca();
}

// ---- Library ------------------------------------------------------------------------------------

void TFormEditor::EligePlantilla(int I) {
    AceptaCelda();
    if (I < 0 || I >= Libreria.size()) return;
    if (!Vista->Editando()) CambiaModo();
    Vista->PonPendiente(Libreria[I].Xml);
    PonEstado(Libreria[I].Nombre + tr(": click on the panel where it goes (Esc: cancel)."));
    Vista->setFocus(Qt::OtherFocusReason);
}

// ---- Try mode -----------------------------------------------------------------------------------

void TFormEditor::ModoEdicion() {
    Vista->PonEditando(true);
    BtnProbar->setCaption(tr("Try it"));
    BtnProbar->setColor(clQivoEntrada);
    BtnProbar->setFontColor(clQivoTextoBotonSec);
}

void TFormEditor::CambiaModo() {
    AcabaArrastre();
    Vista->PonPendiente(QString());
    if (Vista->Editando()) {
        Vista->PonEditando(false);
        BtnProbar->setCaption(tr("Edit"));
        BtnProbar->setColor(clQivoAcento);
        BtnProbar->setFontColor(Qt::black);
        PonEstado(tr("Trying the panel: it works as in the card window. \"Edit\" goes back."));
    } else {
        ModoEdicion();
        PonEstado(tr("Editing."));
    }
    LlenaProps();
}

// ---- Part commands ------------------------------------------------------------------------------

void TFormEditor::Borra() {
    AcabaArrastre();
    if (Modelo.Seleccion().isEmpty()) return;
    // The parts go while the view has let go of them, which clears the selection they share.
    TSeleccionPanel& sel = Modelo.Seleccionadas();
    const TSeleccionPanel antes = sel;
    Vista->RehacePanel([this, &sel, &antes] {
        sel = antes;
        Modelo.Borra();
    });
    Vista->PonEditando(true);
    LlenaProps();
}

void TFormEditor::Duplica() {
    AcabaArrastre();
    TrasOrden(Modelo.Duplica());
}

void TFormEditor::AlFrente() {
    AcabaArrastre();
    TrasOrden(Modelo.AlFrente());
}

void TFormEditor::AlFondo() {
    AcabaArrastre();
    TrasOrden(Modelo.AlFondo());
}

void TFormEditor::Mueve(qint32 Dx, qint32 Dy, bool Tanda) {
    // A drag ended by the key is a step of its own, which also ends a run of nudges.
    AcabaArrastre();
    if (Modelo.Seleccion().isEmpty()) return;
    TrasOrden(Modelo.Mueve(Dx, Dy, Tanda, RelojMs ? RelojMs() : RelojVentanas()));
}

void TFormEditor::AsignaItem(bool Shift) {
    AcabaArrastre();
    AceptaCelda();
    MiraMapa();
    const int fila = Vars->currentRow();
    if (fila < 0 || fila >= Items.size() || !Vars->currentItem()->isSelected()) return;
    // Trying the panel ends first; that also clears the selection.
    if (!Vista->Editando()) CambiaModo();
    const TItemVar it = Items[fila];
    if (it.Tipo == tiNada) return;
    const TPanelElem* e = Modelo.Seleccionado();
    if (!e) {
        std::unique_ptr<TPanelElem> parte = ParteDeItem(it);
        if (!parte) return;
        Modelo.AnadeParte(std::move(parte));
        Vista->update();
        LlenaProps();
        return;
    }
    TrasOrden(Modelo.PonAtributos(AtributosAsignados(*e, it, Shift)));
}

// ---- Files --------------------------------------------------------------------------------------

bool TFormEditor::PreguntaGuardar() {
    AcabaArrastre();
    AceptaCelda();
    if (!Modificado) return true;
    const QString texto = tr("The panel \"%1\" has changes. Save them?").arg(Panel.Nombre());
    TRespuestaEditor r;
    if (DialogosEditor.Pregunta)
        r = DialogosEditor.Pregunta(this, texto);
    else {
        const auto b =
            QMessageBox::question(this, tr("Confirm"), texto,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        r = b == QMessageBox::Yes ? reSi : b == QMessageBox::No ? reNo : reCancelar;
    }
    if (r == reSi) return Guarda();
    // Changes let go on purpose need no copy.
    if (r == reNo) OlvidaRecuperacion();
    return r == reNo;
}

void TFormEditor::Nuevo() {
    if (!PreguntaGuardar()) return;
    Vista->PonPanel(nullptr);
    Panel.Limpia();
    Panel.Fichero.clear();
    if (Tarjeta) {
        Panel.Attr.Pon(QStringLiteral("card"), Tarjeta->Nombre());
        Panel.Attr.Pon(QStringLiteral("name"), Tarjeta->Nombre());
    }
    Vista->PonPanel(&Panel);
    Vista->AjustaAlControl();
    Modelo.OlvidaPasos();
    FCopiaEn.clear();
    LlenaProps();
    ActualizaCaption();
    OfreceRecuperacion();
}

void TFormEditor::Abre() {
    if (!PreguntaGuardar()) return;
    const QString carpeta =
        Panel.Fichero.isEmpty() ? CarpetaPanelesPrograma() : QFileInfo(Panel.Fichero).absolutePath();
    const QString filtro = FiltroPaneles() + QStringLiteral(";;") + tr("All files (*)");
    const QString ruta = DialogosEditor.Abre
                             ? DialogosEditor.Abre(this, carpeta, filtro)
                             : QFileDialog::getOpenFileName(this, tr("Open panel"), carpeta, filtro);
    if (ruta.isEmpty()) return;
    Vista->PonPanel(nullptr);
    try {
        Panel.Carga(ruta);
    } catch (const EPanel& e) {
        Aviso(tr("The panel %1 %2").arg(ruta, e.Mensaje()));
        Panel.Limpia();
        Panel.Fichero.clear();
    }
    Vista->PonPanel(&Panel);
    Vista->AjustaAlControl();
    Modelo.OlvidaPasos();
    FCopiaEn.clear();
    LlenaProps();
    ActualizaCaption();
    OfreceRecuperacion();
}

bool TFormEditor::Guarda() {
    AceptaCelda();
    // The panels delivered with the program are not written over: a changed copy goes to the
    // user's folder, where it hides the delivered one.
    if (!Panel.Fichero.isEmpty() && !DelPrograma(Panel.Fichero) && GuardaEn(Panel.Fichero)) return true;
    return GuardaComo();
}

bool TFormEditor::GuardaComo() {
    AceptaCelda();
    const QString carpeta = CarpetaPanelesUsuario();
    QDir().mkpath(carpeta);
    const QString propuesto = NombreFicheroPropuesto(Panel.Nombre());
    QString ruta;
    if (DialogosEditor.GuardaComo)
        ruta = DialogosEditor.GuardaComo(this, carpeta, propuesto, FiltroPaneles());
    else {
        QFileDialog d(this, tr("Save panel as"), carpeta, FiltroPaneles());
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("panel"));
        d.selectFile(propuesto);
        if (d.exec() == QDialog::Accepted) ruta = d.selectedFiles().value(0);
    }
    if (ruta.isEmpty()) return false;
    return GuardaEn(ruta);
}

bool TFormEditor::GuardaEn(const QString& Ruta) {
    // What is saved is where a dragged part is let go.
    AcabaArrastre();
    const QString copia = RutaRecupera();
    const QString error = Modelo.GuardaEn(Ruta);
    if (!error.isEmpty()) {
        Aviso(tr("It cannot be saved in %1: %2").arg(Ruta, error));
        return false;
    }
    Guardado = Ruta;
    // What the copy held is in the file now.
    BorraRecuperacion(copia);
    OlvidaRecuperacion();
    ActualizaCaption();
    PonEstado(tr("Saved: ") + Ruta);
    return true;
}

// ---- XML dialog ---------------------------------------------------------------------------------

void TFormEditor::EditaXml() {
    AcabaArrastre();
    QString texto = Panel.TextoXml();
    bool ok;
    if (DialogosEditor.EditaXml)
        ok = DialogosEditor.EditaXml(this, texto);
    else {
        TDialogoXml d(this);
        d.Texto->setPlainText(texto);
        ok = d.exec() == QDialog::Accepted;
        if (ok) texto = d.Texto->toPlainText();
    }
    if (!ok) return;
    AcabaArrastre();
    QString error;
    ReemplazaPanel([this, &texto, &error] { error = Modelo.PonXml(texto); });
    if (!error.isEmpty()) Aviso(tr("The XML is not valid: ") + error);
}
