#pragma once
// What the panel editor edits, without its windows: the panel, the selected parts, the undo and
// redo steps (whole-panel texts, as the file would hold them), whether the panel differs from
// the one saved, and every editing command. Each command takes its own undo step and marks the
// panel modified when it changes something, and tells with its result whether it did. The editor
// window turns buttons, keys and the grid into these calls and shows the outcome; the editing
// view changes the same selection with the mouse.

#include "uPanelArreglo.h"
#include "uPanelDef.h"
#include "uPanelPropsComunes.h"
#include "uPanelSeleccion.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TTarjetaEmu;

// Most undo steps kept; older ones are dropped.
inline constexpr int kMaxDeshacer = 50;
// A pause between arrow-key nudges this long (ms) ends a run.
inline constexpr quint32 kPausaFlechas = 1000;

// What a paste did: the parts added (0 with Error set when the text held none) and the numbers
// they are bound to that the card lacks.
struct TPegado {
    qint32 Partes = 0;
    QString Error;
    QStringList Ausentes;
};

class TModeloEditor {
public:
    TPanelDef Panel;
    // Undo steps, oldest first, each with the selection it had; redo steps, latest last.
    QStringList Deshacer;
    QList<QList<qint32>> SelDeshacer;
    QStringList Rehacer;
    QList<QList<qint32>> SelRehacer;
    // The panel shown differs from the one last saved or opened.
    bool Modificado = false;
    // An undo step was already taken for the present run of property edits; the grid clears it
    // whenever it is filled again.
    bool PropsGuardadas = false;
    // Called after every change of Modificado's grounds (a command, undo, redo), for the caption,
    // the repaint and the recovery copy.
    std::function<void()> OnModificado;

    // ---- selection ------------------------------------------------------------------------
    qint32 Sel() const { return FSeleccion.Sel(); }
    const QList<qint32>& Seleccion() const { return FSeleccion.Partes(); }
    TPanelElem* Seleccionado() const { return FSeleccion.Seleccionado(&Panel); }
    // The selection itself, which the editing view shares.
    TSeleccionPanel& Seleccionadas() { return FSeleccion; }
    // As TSeleccionPanel::Pon on this panel; true when the selection changed.
    bool PonSeleccion(const QList<qint32>& S, qint32 Principal = -1);
    bool SeleccionaTodo();

    // ---- undo -----------------------------------------------------------------------------
    // Takes an undo step of the panel as it is now.
    void GuardaDeshacer();
    // Appends Texto (with its selection) as the newest undo step, dropping the oldest beyond
    // kMaxDeshacer.
    void ApilaDeshacer(const QString& Texto, const QList<qint32>& Sel);
    // A new change: nothing is left to redo, and the panel is in a state of its own.
    void MarcaModificado();
    // Undo and redo: the panel (keeping its file) and its selection as in the step; false when
    // there was none.
    bool Deshace();
    bool Rehace();
    // Forgets every step and takes the panel as the one saved (a new or opened panel).
    void OlvidaPasos();
    // The panel as it is now was saved.
    void MarcaGuardado();
    // A change by the mouse begins (a drag, a placed part): its undo step is taken only when it
    // turns out to change something. TerminaCambio marks the panel modified then, and says so.
    void EmpiezaCambio();
    bool TerminaCambio();
    // Ends a run of arrow-key nudges: the next one takes a step of its own.
    void AcabaTanda() { FTandaFlechas = false; }

    // ---- commands -------------------------------------------------------------------------
    // Each is false when it changed nothing (and then took no undo step).
    bool Borra();
    // Copies 10 units right and down, selected instead of the parts copied.
    bool Duplica();
    bool AlFrente();
    bool AlFondo();
    bool Alinea(TAlineacion A);
    bool Distribuye(bool Horizontal);
    bool IgualaTamano(bool Ancho, bool Alto);
    // Moves the selected parts by (Dx, Dy). Tanda (the arrow keys): nudges of one selection with
    // no pause of kPausaFlechas (Ahora in ms) or other step between them share one undo step.
    bool Mueve(qint32 Dx, qint32 Dy, bool Tanda = false, quint32 Ahora = 0);
    // The clipboard text of the selection; empty when nothing is selected.
    QString Copia() const;
    // Adds the parts of Texto, moved by Paso as often as needed to lie off the parts already
    // there, and selects them; T (may be null) names the numbers it lacks.
    TPegado Pega(const QString& Texto, qint32 Paso, const TTarjetaEmu* T);
    // The same with the parts already read (Partes is emptied).
    TPegado Pega(TListaElems& Partes, qint32 Paso, const TTarjetaEmu* T);
    // The grid's rows ("name=value") become the attributes of the part selected alone, or of the
    // panel with nothing selected. The first edit of a run takes the undo step.
    void EditaPropiedades(const QStringList& Entradas);
    // The grid's rows of several selected parts (Antes: the shared properties it was filled with).
    void EditaComunes(const QList<TPropComun>& Antes, const QList<TFilaComun>& Filas);
    // Appends a part and selects it alone.
    void AnadeParte(std::unique_ptr<TPanelElem> Parte);
    // Sets the attributes (name, value) on the selected part; false when none or empty.
    bool PonAtributos(const QList<QPair<QString, QString>>& Attrs);
    // The whole panel from text, keeping its file. Text that is not a panel leaves the panel and
    // the undo steps as they were and gives the reader's message (the panel still counts as
    // changed, as the editor shows it); empty on success.
    QString PonXml(const QString& Texto);
    // Saves the panel to Ruta; the reader's message on failure, empty on success.
    QString GuardaEn(const QString& Ruta);

private:
    TSeleccionPanel FSeleccion;
    // A change by the mouse: the panel and selection before it.
    bool FPasoVista = false;
    QString FAntesVista;
    QList<qint32> FSelAntesVista;
    // Undo and redo put a panel back: that is no new change and keeps the redo steps.
    bool FRehaciendo = false;
    // Each state the panel goes through gets a number: FEstado is the one shown, FEstadoGuardado
    // the one last saved or opened, and each step keeps the number of the state it holds.
    quint64 FEstado = 0;
    quint64 FEstadoGuardado = 0;
    quint64 FUltimoEstado = 0;
    QList<quint64> FEstadosDeshacer;
    QList<quint64> FEstadosRehacer;
    // A run of arrow-key nudges of one selection.
    bool FTandaFlechas = false;
    qint32 FSelFlechas = -1;
    qint32 FCuantasFlechas = 0;
    quint32 FUltimaFlecha = 0;

    void QuitaUltimoPaso();
    void PasoAtras(QStringList& De, QList<QList<qint32>>& SelDe, QList<quint64>& EstDe, QStringList& A,
                   QList<QList<qint32>>& SelA, QList<quint64>& EstA);
    bool AplicaArreglo(const QList<QRect>& Rects);
    // Moves the selection to the end (Frente) or the start unless it already lies at Destino.
    bool Reordena(const QList<qint32>& Destino, bool Frente);
};
