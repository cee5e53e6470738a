#pragma once
// The editing canvas: the panel view as the panel editor uses it. Over the view's drawing it
// keeps the selection (the editor's model shares it) and in edit mode turns the mouse into
// selecting (also with a rubber band), moving and resizing parts, snapped to a grid, and into
// placing the template waiting to be placed; it has a zoom of its own and takes dropped
// templates. In use it is the plain view. Only the editor builds one.

#include "uPanelSeleccion.h"
#include "uPanelVista.h"

// Drag-and-drop format of a library template: its XML fragment, placed where it is dropped.
inline constexpr const char* KMimePlantilla = "application/x-qivo-panel-template";

class TLienzoEditor : public TPanelVista {
public:
    explicit TLienzoEditor(QWidget* owner = nullptr);

    // ---- selection ---------------------------------------------------------------------
    qint32 Sel() const { return FSeleccion->Sel(); }
    // Selects part i alone (-1 none); repaints and notifies OnSeleccion only when it changed.
    void PonSel(qint32 i);
    // Every selected part, sorted; Sel() is the one clicked last (the reference of "same size").
    const QList<qint32>& Seleccion() const { return FSeleccion->Partes(); }
    bool Seleccionada(qint32 i) const { return FSeleccion->Contiene(i); }
    // Selects the parts S (positions outside the panel are left out) with Principal as Sel()
    // (the last of S when Principal is not among them); notifies OnSeleccion when it changed.
    void PonSeleccion(const QList<qint32>& S, qint32 Principal = -1);
    // The canvas selects into S (the editor's own selection) instead of a selection of its own;
    // null goes back to its own. S must outlive the canvas or be given back first.
    void ComparteSeleccion(TSeleccionPanel* S) { FSeleccion = S ? S : &FSeleccionPropia; }
    // The selected part, or null.
    TPanelElem* Seleccionado() const { return FSeleccion->Seleccionado(Panel()); }
    // The rubber band being drawn (control pixels), empty when none.
    QRect Banda() const { return FModo == mrBanda ? QRect(FIniRaton, FRatonBanda).normalized() : QRect(); }

    // ---- grid and placing --------------------------------------------------------------
    qint32 Rejilla() const { return FRejilla; }
    void PonRejilla(qint32 g);
    // Grid snapping of a panel coordinate (halves go to the even neighbour).
    qint32 AjustaRejilla(qint32 v) const;
    const QString& Pendiente() const { return FPendiente; }
    // XML fragment placed by the next left click in edit mode; empty cancels.
    void PonPendiente(const QString& xml) { FPendiente = xml; }
    // Places the pending fragment with its origin at p (panel units), snapped to the grid.
    // Throws EPanel when the fragment cannot be read; then nothing changes and it stays pending.
    void ColocaPendiente(const QPointF& p);

    // ---- zoom (edit mode) --------------------------------------------------------------
    // Scale 0.25 .. 4 (1: one panel unit per pixel) with the panel point under the control
    // point Punto kept where it is; the canvas no longer fits the panel to the control.
    void PonZoom(float Escala, const QPointF& Punto);
    // Fits the panel to the control again (the view's own scale, as when opened).
    void AjustaAlControl();
    bool ZoomLibre() const { return FZoomLibre; }
    // Moves the panel by (Dx, Dy) control pixels while zoomed.
    void Desplaza(float Dx, float Dy);

    // ---- events ------------------------------------------------------------------------
    TAvisoPanel OnSeleccion;
    // A change of the panel by the mouse is about to begin, and has ended.
    TAvisoPanel OnAntesCambio;
    TAvisoPanel OnCambio;
    // A pending fragment clicked onto the panel could not be read (message of the reader).
    // Mouse handlers must not throw, so the error comes back this way.
    std::function<void(const QString& Mensaje)> OnErrorPendiente;
    // Right click or the menu key in edit mode, at Punto (screen); the part under a right click
    // is selected first unless it already was.
    std::function<void(const QPoint& Punto)> OnMenu;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    // A scale chosen with the wheel stays until the host asks for the fit again.
    void AjustaEscala() override;
    // The grid's dots, the outlines of the parts and of the selection, the resize handle and
    // the rubber band (uPanelLienzoDibujo.cpp).
    void DibujaEncima(QPainter& g, const QRectF* zona) override;
    void PanelSoltado() override { FSeleccion->Limpia(); }

private:
    TSeleccionPanel FSeleccionPropia;
    TSeleccionPanel* FSeleccion = &FSeleccionPropia;
    // Where the mouse and the part under it were when a move or resize began, and where each
    // selected part was.
    QPoint FIniRaton;
    QRect FIniRect;
    QList<QRect> FIniRects;
    // The selection a Shift band adds to, and the band's moving corner.
    QList<qint32> FSelAntesBanda;
    QPoint FRatonBanda;
    bool FZoomLibre = false;
    qint32 FRejilla = 5;
    QString FPendiente;

    // Rubber band.
    void EmpiezaBanda(const QPoint& Raton, bool Suma);
    void MueveBanda(const QPoint& Raton);
    void TerminaBanda();
    // Left button in edit mode: the resize handle, a part (joining or leaving the selection
    // with Shift or Ctrl) or empty plate.
    void PulsaEdicion(QMouseEvent* ev);
    // A move or resize under way follows the mouse.
    void Arrastra(const QPoint& Raton);
    void DibujaSeleccion(QPainter& g, const QRectF* zona);
};
