#pragma once
// What a pointer does to the card on a panel in use: a press, a drag, a release or a wheel step
// at a point of the panel (panel units) pushes buttons, flips switches, turns knobs and moves
// pots. The controller changes the card's inputs and analog channels itself and returns what is
// to be sent for them; whoever shows the panel converts its own events into these calls and
// repaints. It also keeps what the painters read of the pointers (held parts, lifted guards,
// turn counts). No widgets.
//
// Two kinds of pointer: the mouse (Pulsa, Mueve, SueltaPulsado, Rueda), and any number of
// fingers or browser pointers (Toque*), each named by an id of the caller's and acting on its
// own, so one finger holds a button while another turns a knob.

#include "uEmuModelo.h"
#include "uPanelEstado.h"

#include <QPointF>
#include <QString>

#include <vector>

// One change to send to the card's peer (the card already holds the new value).
struct TEnvioPanel {
    TClaseES Clase;
    qint32 N;
    qint32 Valor;
};

// What one pointer action did.
struct TEfectoPanel {
    std::vector<TEnvioPanel> Envios; // in the order they happened
    bool Repinta = false;            // what the panel shows changed
    bool Usado = false;              // the action was taken (a wheel step over a part that takes it)
};

class TControlPanel {
public:
    // What the painters read, kept up to date by the controller.
    const TEstadoPanel& Estado() const { return FEstado; }

    TPanelDef* Panel() const { return FEstado.Panel; }
    // Forgets the held parts, the dragged pots, every finger, the lifted guards, the turn counts
    // and the loaded pictures of the previous panel. Sends nothing: SueltaTodos first.
    void PonPanel(TPanelDef* p);
    TTarjetaEmu* Tarjeta() const { return FEstado.Tarjeta; }
    void PonTarjeta(TTarjetaEmu* t) { FEstado.Tarjeta = t; }
    bool Editando() const { return FEstado.Editando; }
    void PonEditando(bool b) { FEstado.Editando = b; }
    void OlvidaImagenes() { FEstado.OlvidaImagenes(); }

    // Index of the part at p: the topmost part in edit mode; in use the topmost interactive part,
    // else the topmost part; -1 over no part.
    qint32 ElementoEn(const QPointF& p) const;

    // A button pressed at p in use.
    TEfectoPanel Pulsa(const QPointF& p, Qt::MouseButton boton);
    // The pointer moved to p with a button held: a pot being dragged follows it.
    TEfectoPanel Mueve(const QPointF& p);
    // Releases the part the mouse holds (its input goes off unless a finger holds it too) and ends
    // the mouse's pot drag.
    TEfectoPanel SueltaPulsado();
    // Ends the mouse's pot drag.
    void SueltaPot() {
        if (FRaton.Accion == acPot) FRaton = TPuntero();
    }
    // One wheel step at p (positive delta: up); Shift on a dual encoder turns the inner knob.
    TEfectoPanel Rueda(const QPointF& p, int delta, bool shift);

    // The part the mouse holds down; every held part is in Estado().Pulsados.
    const TPanelElem* Pulsado() const { return FRaton.Accion == acSostiene ? FRaton.Elem : nullptr; }
    bool ArrastraPot() const { return FRaton.Accion == acPot; }

    // ---- touch ---------------------------------------------------------------------------
    // A finger (or a browser pointer) named id goes down at p (panel units). On a button, switch
    // or knob push button it acts as a left click; a momentary part stays held until the finger
    // lifts. On a knob it acts when it lifts (a tap: one step, as a click on that spot) or as it
    // drags around the knob's centre (one step per KGradosPaso degrees, clockwise up; a dual
    // encoder turns the ring it went down on; a selector moves one position a step). A thumbwheel
    // turns one step per KFraccionRueda of its height dragged (down: up the count, as a click on
    // its lower half); pots and sliders follow the finger. Down on no interactive part, or in edit
    // mode: nothing, for as long as that finger stays down. A repeated id first lifts the old one.
    TEfectoPanel ToqueEmpieza(qint32 id, const QPointF& p);
    // The finger moved to p (panel units); an unknown id does nothing.
    TEfectoPanel ToqueMueve(qint32 id, const QPointF& p);
    // The finger lifts: its held part goes off (unless another pointer still holds that input)
    // and a tap on a knob steps it.
    TEfectoPanel ToqueTermina(qint32 id);
    // The system took the finger away (a gesture, a window gone): as ToqueTermina, but a knob
    // that was not yet turned is not stepped.
    TEfectoPanel ToqueCancela(qint32 id);
    // Every pointer, the mouse too, lets go as by ToqueCancela (the window is hidden, the panel
    // changes, the browser left).
    TEfectoPanel SueltaTodos();
    // How many fingers are down (on a part or not).
    qint32 Toques() const { return static_cast<qint32>(FToques.size()); }

    // Degrees of a drag around a knob's centre per step, and the share of a thumbwheel's height
    // per step.
    static constexpr double KGradosPaso = 30.0;
    static constexpr double KFraccionRueda = 0.2;

private:
    // What one pointer is doing.
    enum TAccion : quint8 {
        acNada,     // went down on nothing: ignored until it lifts
        acSostiene, // holds Elem down (momentary button, key, knob push)
        acPot,      // drags a pot or slider
        acGiro,     // drags around a knob
        acRueda,    // drags a thumbwheel
    };
    struct TPuntero {
        qint32 Id = 0;
        TAccion Accion = acNada;
        const TPanelElem* Elem = nullptr;
        qint32 N = -1;    // acSostiene: the input held on; -1 a key (nothing to release)
        QPointF Inicio;   // where it went down
        QPointF Ultimo;   // where the last turn was measured from
        double Resto = 0; // degrees (acGiro) or units (acRueda) dragged short of a step
        bool Tap = true;  // neither turned nor moved away yet: lifting steps the knob once
    };

    TEstadoPanel FEstado;
    TPuntero FRaton;               // the mouse (acSostiene or acPot while a button is down)
    std::vector<TPuntero> FToques; // the fingers down, in the order they went down

    void ActualizaPulsados();
    void Suelta(TEfectoPanel& r, const TPuntero& q);
    void Sostiene(TEfectoPanel& r, TPuntero& q, const TPanelElem& e, qint32 n);
    TEfectoPanel Levanta(qint32 id, bool tap);
    void Arrastra(TEfectoPanel& r, TPuntero& q, const QPointF& p);

    void PonEntrada(TEfectoPanel& r, qint32 n, qint32 v);
    void GiraEncoder(TEfectoPanel& r, const TPanelElem& e, const QString& sufijo, qint32 dir, qint32 tipo,
                     qint32 n0);
    void PotDesdePunto(TEfectoPanel& r, const TPanelElem& e, const QPointF& p);
    bool DaPaso(TEfectoPanel& r, const TPanelElem& e, const QPointF& p, qint32 dir);
    static bool EnPush(const TPanelElem& e, const QPointF& p);
    // A press on part e at p by pointer q (the mouse with its button, or a finger as a left
    // button that turns knobs by dragging).
    void PulsaElem(TEfectoPanel& r, const TPanelElem& e, const QPointF& p, Qt::MouseButton boton, TPuntero& q,
                   bool toque);
};
