#pragma once
// The panel view: the widget that shows a panel with the live state of one card, fitted to the
// control. It draws through the painters and the part pictures and hands clicks, drags, wheel
// turns and fingers to the pointer controller (all three without widgets), which change the
// card; what stays here is Qt's events and the fit. The panel editor's selecting, moving,
// resizing, placing and zoom are the editing canvas's (uPanelLienzo.h), built on this view.

#include "uEmuModelo.h"
#include "uPanelControl.h"
#include "uPanelDef.h"
#include "uPanelPintores.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QTouchEvent;
class QRegion;
class TCachePanel;
struct TEncuadre;

// The view asks its host to send a change to the card (the card already holds the new value).
using TEnviaPanel = std::function<void(TClaseES Clase, qint32 N, qint32 Valor)>;
// The part under the mouse changed; E is null over no part.
class TPanelVista;
using TElemEvento = std::function<void(TPanelVista* Sender, TPanelElem* E)>;
// A plain notification.
using TAvisoPanel = std::function<void()>;

// What a held mouse button is doing.
enum TModoRaton { mrNada, mrMover, mrTamano, mrPot, mrBanda };

class TPanelVista : public QWidget {
public:
    explicit TPanelVista(QWidget* owner = nullptr);
    ~TPanelVista() override;

    // ---- properties --------------------------------------------------------------------
    TPanelDef* Panel() const { return FControl.Panel(); }
    // Forgets everything tied to the previous panel (held part, selection, lifted guards, turn
    // counts, pictures), fits and repaints. Sends no notification.
    void PonPanel(TPanelDef* p);
    // Cambio rebuilds the shown panel in place (an undo or redo, parts deleted): the view lets go
    // of it while Cambio runs, exactly as PonPanel(nullptr) then PonPanel(panel), but keeps the
    // part pictures. Each is checked against the new parts as after any change, and a new part
    // that looks exactly like an old one takes its picture, so a 500-part panel is not drawn anew.
    void RehacePanel(const std::function<void()>& Cambio);
    TTarjetaEmu* Tarjeta() const { return FControl.Tarjeta(); }
    void PonTarjeta(TTarjetaEmu* t);
    bool Editando() const { return FControl.Editando(); }
    void PonEditando(bool b);
    // Drops every cached picture (after a part's file attribute changed).
    void OlvidaImagenes();
    // Fits again and repaints (after the panel's width or height changed).
    void Refresca();

    // One wheel step on the part under the screen point; false when not used.
    bool Rueda(int delta, const QPoint& puntoPantalla, bool shift);
    // Releases every held button or knob push, the mouse's and the fingers'; ends any drag. Hosts
    // call it before they change the panel, close, hide or switch mode.
    void SueltaPulsado();

    // A panel alone on its screen: scaled to fill the whole control (no margin, up to 16 times)
    // and centred both ways. Off: the fit of a card window (a margin, at most 3 times, on top).
    void PonLlena(bool b);
    bool Llena() const { return FLlena; }

    // ---- geometry, read by the hosts and by tests --------------------------------------
    float Esc() const { return FEsc; }
    float Ox() const { return FOx; }
    float Oy() const { return FOy; }
    TModoRaton Modo() const { return FModo; }
    // Pixel position in the control -> panel units.
    QPointF APanel(const QPointF& raton) const;
    // Index of the part at p (panel units): the topmost part in edit mode; in use the topmost
    // interactive part, else the topmost part; -1 over no part.
    qint32 ElementoEn(const QPointF& p) const;
    // Turns counted for a knob ("" single knob, "o" outer, "i" inner); they only turn pointers.
    qint32 Pasos(const TPanelElem* e, const QString& sufijo = QString()) const;
    bool TapaLevantada(const TPanelElem* e) const { return FControl.Estado().Tapas.contains(e); }
    // The part the mouse holds down.
    const TPanelElem* Pulsado() const { return FControl.Pulsado(); }
    // Whether the mouse or a finger holds part e down.
    bool Sostenido(const TPanelElem* e) const { return FControl.Estado().Pulsados.contains(e); }
    TPanelElem* Encima() const { return FEncima; }

    // The whole paint sequence into any painter whose device has the control's size.
    void Dibuja(QPainter& g);
    // The same, limited to a region of the control (pixels); what lies outside is left alone.
    void Dibuja(QPainter& g, const QRegion& zona);

    // Parts are drawn once into pictures that later paints reuse; off, every paint draws every
    // part afresh (the pictures are the same either way, up to rounding of the edges).
    bool UsaCache() const { return FUsaCache; }
    void PonUsaCache(bool b);
    // Memory the part pictures may take before the least recently used ones are dropped.
    void PonLimiteCache(qint64 bytes);
    qint64 BytesCache() const;
    // Works out what changed since the last paint (the card's state, a part's attributes, a
    // part held or turned) and gives the pixels to repaint; nothing changed gives an empty region.
    QRegion Cambios();
    // Asks for a repaint of just what changed: the host calls it when the card is dirty.
    void ActualizaCambios();

    // ---- events ------------------------------------------------------------------------
    TEnviaPanel OnEnvia;
    TElemEvento OnEncima;

protected:
    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

    // What an editing view adds (uPanelLienzo.h). Fits the panel to the control.
    virtual void AjustaEscala();
    // Drawn over the parts in edit mode, in panel units; with a zone (panel units) only what
    // touches it.
    virtual void DibujaEncima(QPainter& g, const QRectF* zona) {}
    // The panel or the mode changed: what the editing view keeps of the old one goes.
    virtual void PanelSoltado() {}
    // Where a part lies, from its picture when the pictures were just brought up to date (reading
    // x, y, w and h from the text attributes costs, for hundreds of parts in every repaint).
    QRect RectVigente(const TPanelElem& e) const;

    // The fit: pixels per panel unit and where the plate's corner lies in the control.
    float FEsc = 1.0f;
    float FOx = 0.0f;
    float FOy = 0.0f;
    TModoRaton FModo = mrNada;

private:
    // The card, the panel and what the pointer did to them; what the painters read.
    TControlPanel FControl;
    bool FLlena = false;
    TPanelElem* FEncima = nullptr;
    bool FUsaCache = true;
    std::unique_ptr<TCachePanel> FCache;

    // Part pictures.
    void OlvidaCache();
    void DibujaDirecto(QPainter& g);
    void DibujaConCache(QPainter& g, const QRegion& zona);
    TEncuadre Encuadre(qreal dpr) const;

    // What the pointer controller did: the changes go to the host, the view repaints.
    void Aplica(const TEfectoPanel& r);
    // Touch (uPanelVistaToque.cpp): the fingers of a touch screen in use; false leaves the event
    // to Qt, which turns it into mouse events (edit mode, touchpads).
    bool Toca(QTouchEvent* ev);
    // A mouse event that a touch screen made up from a finger the view already took.
    bool RatonDeToque(const QMouseEvent* ev) const;
    // Fingers down that the controller knows, so a cancelled touch sequence can let them go.
    QSet<int> FDedos;
    void CambiaEncima(TPanelElem* e);
};
