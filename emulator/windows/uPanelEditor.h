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
#include "uPanelPropsComunes.h"
#include "uPanelVista.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QEventLoop;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TEtiquetaElide;
class TPanel;
class TQivoMapa;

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
    std::function<QString(QWidget* Padre, const QString& Carpeta, const QString& Propuesto, const QString& Filtro)>
        GuardaComo;
    // The XML dialog: true with the edited text on "OK", false on "Cancel".
    std::function<bool(QWidget* Padre, QString& Texto)> EditaXml;
};
extern TDialogosEditor DialogosEditor;

// The file name "Save as..." proposes for a panel named Nombre: letters, digits, blanks, "-"
// and "_" kept, blanks trimmed and then turned into "_", "Panel" when nothing is left.
QString NombreFicheroPropuesto(const QString& Nombre);

// Most undo steps kept; older ones are dropped.
inline constexpr int kMaxDeshacer = 50;

// Clipboard format of copied parts (the same panel text is also put there as plain text).
inline constexpr const char* KMimePanel = "application/x-qivo-panel";

class TFormEditor : public QWidget {
    Q_OBJECT
public:
    // Fields in the order the editor keeps them.
    TPanelDef Panel;
    TTarjetaEmu* Tarjeta = nullptr;
    const TQivoMapa* Mapa = nullptr;
    QString MapaId;
    TPanelVista* Vista = nullptr;
    QTreeWidget* Arbol = nullptr;
    QTableWidget* Props = nullptr;
    QListWidget* Vars = nullptr;
    QList<TItemVar> Items;
    TEtiquetaElide* Estado = nullptr;
    QLabel* TituloProps = nullptr;
    TPanel* BtnProbar = nullptr;
    QComboBox* ComboRejilla = nullptr;
    QStringList Deshacer;
    bool Llenando = false;
    bool PropsGuardadas = false;
    bool Modificado = false;
    QString Guardado;
    QTimer* Reloj = nullptr;
    // The library's templates, in the order of the tree.
    QList<TPlantilla> Libreria;
    // The tool strip's buttons from the left ("New" ... "Try it").
    QList<TPanel*> Botones;
    // The selection of each undo step, same order as Deshacer.
    QList<QList<qint32>> SelDeshacer;
    // Steps undone that "Redo" gives back (whole-panel texts and selections), latest last.
    QStringList Rehacer;
    QList<QList<qint32>> SelRehacer;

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
    // Moves the selected part by (Dx, Dy) panel units.
    void Mueve(qint32 Dx, qint32 Dy);
    // The line selected in the card list: bind it to the selected part or add a part for it.
    void AsignaItem(bool Shift);
    // Makes the library's template number I pending (the next click on the panel places it).
    void EligePlantilla(int I);

    // ---- helpers the commands share --------------------------------------------------------
    void GuardaDeshacer();
    void MarcaModificado();
    void LlenaProps();
    void ActualizaCaption();
    // Asks about unsaved changes; true when the caller may go ahead.
    bool PreguntaGuardar();

    // Shows the editor modally, shrunk to Area when larger and centred in it (an invalid
    // rectangle leaves it where it is), until it closes.
    void EjecutaModal(const QRect& Area);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* Obj, QEvent* Ev) override;

private:
    QEventLoop* FBucle = nullptr;
    bool FMostrado = false;
    // The last undo step came from the view before a drag; a drag that moved nothing drops it.
    bool FPasoVista = false;
    // Undo and redo put a panel back: that is no new change and keeps the redo steps.
    bool FRehaciendo = false;
    // The shared properties the grid was last filled with, for several selected parts.
    QList<TPropComun> FComunes;
    TPanel* FTira = nullptr;
    TPanel* FAyuda = nullptr;

    void CreaControles();
    QWidget* CreaColumnaIzquierda();
    QWidget* CreaColumnaDerecha();
    void LlenaArbol();
    void LlenaVars();
    void PropsEditadas();
    void ModoEdicion();
    void PonEstado(const QString& Texto);
    void ReemplazaPanel(const std::function<void()>& Cambio);
    void Aviso(const QString& Texto);
    bool TeclaEnVista(QKeyEvent* K);
    // Drops the last undo step (and its selection): it changed nothing.
    void QuitaUltimoPaso();
    void PasoAtras(QStringList& De, QList<QList<qint32>>& SelDe, QStringList& A, QList<QList<qint32>>& SelA);
    QList<TPanelElem*> PartesSeleccionadas() const;
    void LlenaPropsComunes();
    void PropsComunesEditadas();
    bool AplicaArreglo(const QList<QRect>& Rects);
    void CambiaDeVista();
};

// The dialog that edits the whole panel as text.
class TDialogoXml : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoXml(QWidget* Padre);
    QPlainTextEdit* Texto;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// Opens the editor for the panel at Ruta (empty: a new one) and card T, centred in the work
// area of the monitor nearest Cerca (null: the primary screen), shows it modally and returns the
// path it last saved to, or empty when nothing was saved.
QString EditaPanel(const QString& Ruta, TTarjetaEmu* T, const TQivoMapa* AMapa, const QString& AMapaId,
                   QWidget* Cerca, TEnviaPanel AEnvia);
