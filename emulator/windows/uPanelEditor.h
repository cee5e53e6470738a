#pragma once
// TFormEditor: the panel editor. It builds and changes ".panel" files for a card from a library
// of ready-made parts, shows the panel in a panel view in edit mode, edits the selected part's
// attributes (or the panel's) in a property grid, binds parts to the card's inputs, outputs,
// digits and analog inputs from the card list, undoes up to 50 whole-panel steps and can try
// the panel against the live card. It is opened modally through EditaPanel.
//
// Message boxes, file dialogs and the XML dialog go through DialogosEditor, so tests answer
// them instead of showing them.

#include "uEmuModelo.h"
#include "uPanelArreglo.h"
#include "uPanelCatalogo.h"
#include "uPanelDef.h"
#include "uPanelEditorLista.h"
#include "uPanelModeloEditor.h"
#include "uPanelPropsComunes.h"
#include "uPanelLienzo.h"
#include "uServiciosVentanas.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <functional>

class QComboBox;
class QEventLoop;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTableWidgetItem;
class QTreeWidgetItem;
class TEtiquetaElide;
class TPanel;
class TQivoMapa;

// The property grid: a table that can hand over the value being typed, as Enter would.
class TTablaProps : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Commits and closes the open cell editor, if any.
    void AceptaEdicion();
};

// Answer to the unsaved-changes question.
enum TRespuestaEditor { reSi, reNo, reCancelar };

// The editor's dialog boxes. A null member stands for the real box or dialog.
struct TDialogosEditor {
    // Warning box with an OK button.
    std::function<void(QWidget* Padre, const QString& Texto)> Aviso;
    // Yes / No / Cancel question.
    std::function<TRespuestaEditor(QWidget* Padre, const QString& Texto)> Pregunta;
    // File-open dialog; returns the chosen path or empty.
    std::function<QString(QWidget* Padre, const QString& Carpeta, const QString& Filtro)> Abre;
    // File-save dialog proposing Propuesto in Carpeta; returns the chosen path or empty.
    std::function<QString(QWidget* Padre, const QString& Carpeta, const QString& Propuesto,
                          const QString& Filtro)>
        GuardaComo;
    // The XML dialog: true with the edited text on "OK", false on "Cancel".
    std::function<bool(QWidget* Padre, QString& Texto)> EditaXml;
    // A recovery copy was found: true for "Restore", false for "Discard".
    std::function<bool(QWidget* Padre, const QString& Texto)> Restaura;
};
extern TDialogosEditor DialogosEditor;

// The file name "Save as..." proposes for a panel named Nombre: letters, digits, blanks, "-"
// and "_" kept, blanks trimmed and then turned into "_", "Panel" when nothing is left.
QString NombreFicheroPropuesto(const QString& Nombre);

// Idle time (ms) after a change before the recovery copy is written, and the longest a copy
// waits while changes keep coming.
inline constexpr int kPausaRecupera = 3000;
inline constexpr int kEsperaRecupera = 15000;

// Clipboard format of copied parts (the same panel text is also put there as plain text).
inline constexpr const char* KMimePanel = "application/x-qivo-panel";

class TFormEditor : public QWidget {
    Q_OBJECT
public:
    // The panel, its selection, its undo steps and every editing command; the names below that
    // stand for its fields are the same fields.
    TModeloEditor Modelo;
    // Fields in the order the editor keeps them.
    TPanelDef& Panel = Modelo.Panel;
    TTarjetaEmu* Tarjeta = nullptr;
    const TQivoMapa* Mapa = nullptr;
    QString MapaId;
    TLienzoEditor* Vista = nullptr;
    QTreeWidget* Arbol = nullptr;
    QTableWidget* Props = nullptr;
    QListWidget* Vars = nullptr;
    QList<TItemVar> Items;
    TEtiquetaElide* Estado = nullptr;
    QLabel* TituloProps = nullptr;
    TPanel* BtnProbar = nullptr;
    QComboBox* ComboRejilla = nullptr;
    QStringList& Deshacer = Modelo.Deshacer;
    bool Llenando = false;
    bool& PropsGuardadas = Modelo.PropsGuardadas;
    bool& Modificado = Modelo.Modificado;
    QString Guardado;
    QTimer* Reloj = nullptr;
    // The library's templates, in the order of the tree.
    QList<TPlantilla> Libreria;
    // The tool strip's buttons from the left ("New" ... "Try it").
    QList<TPanel*> Botones;
    // The selection of each undo step, same order as Deshacer.
    QList<QList<qint32>>& SelDeshacer = Modelo.SelDeshacer;
    // Steps undone that "Redo" gives back (whole-panel texts and selections), latest last.
    QStringList& Rehacer = Modelo.Rehacer;
    QList<QList<qint32>>& SelRehacer = Modelo.SelRehacer;
    // When set, Mapa and MapaId are looked up here before every use (EditaPanel sets it to the
    // card windows' source); otherwise the map given at creation stays.
    TFuenteMapa FuenteMapa;
    // The millisecond tick nudges are timed with (EditaPanel sets it to the card windows' clock);
    // null: RelojVentanas.
    std::function<quint32()> RelojMs;

    // Opens the panel at Ruta (empty: a new panel for T) for card T (may be null) with the map.
    TFormEditor(const QString& Ruta, TTarjetaEmu* T, const TQivoMapa* AMapa, const QString& AMapaId,
                TEnviaPanel AEnvia);
    ~TFormEditor() override;

    // ---- commands -------------------------------------------------------------------------
    void Nuevo();
    void Abre();
    bool Guarda();
    bool GuardaComo();
    bool GuardaEn(const QString& Ruta);
    void Borra();
    void Duplica();
    void AlFrente();
    void AlFondo();
    void Deshace();
    void Rehace();
    void EditaXml();
    // ---- selection, clipboard and arrange (uPanelEditorGrupo.cpp) ------------------------
    void SeleccionaTodo();
    void Copia();
    void Corta();
    void Pega();
    void Alinea(TAlineacion A);
    void Distribuye(bool Horizontal);
    void IgualaTamano(bool Ancho, bool Alto);
    // Fills M with the arrange commands (enabled by how many parts are selected).
    void LlenaMenuArreglo(QMenu* M);
    // Builds the view's context menu (Cut ... Arrange); the caller shows it.
    QMenu* CreaMenuContextual();
    // Opens the arrange menu under the tool strip's "Arrange" button.
    void MuestraMenuArreglo();
    // Switches between edit mode and trying the panel.
    void CambiaModo();
    // Moves the selected part by (Dx, Dy) panel units. Tanda (the arrow keys): nudges of one
    // part with no pause of kPausaFlechas or other command between them share one undo step.
    void Mueve(qint32 Dx, qint32 Dy, bool Tanda = false);
    // The line selected in the card list: bind it to the selected part or add a part for it.
    void AsignaItem(bool Shift);
    // Makes the library's template number I pending (the next click on the panel places it).
    void EligePlantilla(int I);

    // ---- helpers the commands share --------------------------------------------------------
    // An undo step of the panel as shown, after a drag still going on (a step of its own).
    void GuardaDeshacer();
    void MarcaModificado();
    void LlenaProps();
    void ActualizaCaption();
    // Takes the current map from FuenteMapa; a different one refills the card list.
    void MiraMapa();
    // Asks about unsaved changes; true when the caller may go ahead.
    bool PreguntaGuardar();
    // Hands a value still being typed into the property grid over to the panel, as Enter would.
    void AceptaCelda();

    // Shows the editor modally, shrunk to Area when larger and centred in it (an invalid
    // rectangle leaves it where it is), until it closes.
    void EjecutaModal(const QRect& Area);
    // The card is about to go: the editor goes on without it (no try mode, no card list).
    void SueltaTarjeta();
    // The program ends: the editor keeps unsaved changes as a recovery copy, closes without
    // asking and ends its modal run.
    void Termina();

    // ---- recovery copies (see uPanelRecupera) ------------------------------------------------
    // Where the copy of the panel being edited goes.
    QString RutaRecupera() const;
    // Writes the copy now when there are unsaved changes; true when one was written.
    bool GuardaRecuperacion();
    // When a copy of this panel exists, offers "Restore" (the panel becomes the copy, one undo
    // step back to what was open) or "Discard" (the copy is removed).
    void OfreceRecuperacion();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* Obj, QEvent* Ev) override;

private:
    QEventLoop* FBucle = nullptr;
    bool FMostrado = false;
    // Termina was called: nothing more is asked.
    bool FTerminando = false;
    quint32 FVersionMapa = 0;
    // The card's name and number, which names the copy of a new panel even after the card goes.
    QString FClaveTarjeta;
    // Writes the recovery copy after a pause in the changes.
    QTimer* FRelojRecupera = nullptr;
    QElapsedTimer FDesdeCopia;
    // The copy written last, removed with the changes it holds (save, "No").
    QString FCopiaEn;
    void ProgramaRecuperacion();
    void OlvidaRecuperacion();
    // The shared properties the grid was last filled with, for several selected parts.
    QList<TPropComun> FComunes;
    TPanel* FTira = nullptr;
    TPanel* FAyuda = nullptr;
    QLabel* FEtiquetaRejilla = nullptr;

    void CreaControles();
    // Places the grid choice and the help button for the window's width.
    void ColocaTira();
    QWidget* CreaColumnaIzquierda();
    QWidget* CreaColumnaDerecha();
    void LlenaArbol();
    void LlenaVars();
    void PropsEditadas();
    // Row Fila holds an attribute whose name the grid cannot edit: shown read-only.
    void FilaFija(int Fila);
    bool FilaEsFija(int Fila) const;
    // A name typed into the grid's first column: lower case as the reader keeps it, or refused
    // (status message, grid filled again) when a file could not keep it; true when taken.
    bool NombreTecleado(QTableWidgetItem* It);
    void ModoEdicion();
    void PonEstado(const QString& Texto);
    // Cambio rebuilds the panel while the view lets go of it (which clears the selection they
    // share: Cambio still finds it as it was); then edit mode and the grid filled again.
    void ReemplazaPanel(const std::function<void()>& Cambio);
    void Aviso(const QString& Texto);
    bool TeclaEnVista(QKeyEvent* K);
    // A model command that changed the panel: the grid shows it.
    void TrasOrden(bool Cambio);
    // A part being dragged (moved or resized) is let go where it is now, as when the button is
    // released: the drag is one undo step. Whatever changes the selection or the panel while
    // the button is still held calls this first, so the drag never pairs another selection
    // with the places its own parts started from.
    void AcabaArrastre();
    QList<TPanelElem*> PartesSeleccionadas() const;
    void LlenaPropsComunes();
    void PropsComunesEditadas();
    void CambiaDeVista();
};

// The dialog that edits the whole panel as text.
// "OK" takes only text that reads as a panel: otherwise the dialog stays open with the reader's
// message (and where the fault lies) under the text, and the text as typed. "Cancel" (Esc, the
// close box) asks before throwing typed changes away.
class TDialogoXml : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoXml(QWidget* Padre);
    QPlainTextEdit* Texto;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    // The reader's message after an "OK" on text that is not a panel; empty otherwise.
    QLabel* Error;

    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// The editor in its modal run (there is at most one), or null.
TFormEditor* EditorAbierto();
// The program ends: the editor in its modal run, if any, closes without asking.
void TerminaEditorPanel();

// Opens the editor for the panel at Ruta (empty: a new one) and card T, centred in the work
// area of the monitor nearest Cerca (null: the primary screen), shows it modally and returns the
// path it last saved to, or empty when nothing was saved.
// Map and clock come from Servicios.
QString EditaPanel(const QString& Ruta, TTarjetaEmu* T, const TServiciosVentanas& Servicios, QWidget* Cerca,
                   TEnviaPanel AEnvia);
