#pragma once
// What a pointer does to the card on a panel in use: a press, a drag, a release or a wheel step
// at a point of the panel (panel units) pushes buttons, flips switches, turns knobs and moves
// pots. The controller changes the card's inputs and analog channels itself and returns what is
// to be sent for them; whoever shows the panel converts its own events into these calls and
// repaints. It also keeps what the painters read of the pointer (held part, lifted guards, turn
// counts). No widgets.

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
  // Forgets the held part, the dragged pot, the lifted guards, the turn counts and the loaded
  // pictures of the previous panel. Sends nothing: release the held part first.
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
  // Releases the held part (its input goes off) and ends a pot drag.
  TEfectoPanel SueltaPulsado();
  // Ends a pot drag.
  void SueltaPot() { FPot = nullptr; }
  // One wheel step at p (positive delta: up); Shift on a dual encoder turns the inner knob.
  TEfectoPanel Rueda(const QPointF& p, int delta, bool shift);

  const TPanelElem* Pulsado() const { return FEstado.Pulsado; }
  bool ArrastraPot() const { return FPot != nullptr; }

private:
  TEstadoPanel FEstado;
  qint32 FPulsadoN = -1;              // the input the held part holds on; -1 none
  const TPanelElem* FPot = nullptr;   // the pot being dragged

  void PonEntrada(TEfectoPanel& r, qint32 n, qint32 v);
  void GiraEncoder(TEfectoPanel& r, const TPanelElem& e, const QString& sufijo, qint32 dir, qint32 tipo, qint32 n0);
  void PotDesdePunto(TEfectoPanel& r, const TPanelElem& e, const QPointF& p);
  bool DaPaso(TEfectoPanel& r, const TPanelElem& e, const QPointF& p, qint32 dir);
  static bool EnPush(const TPanelElem& e, const QPointF& p);
  void PulsaElem(TEfectoPanel& r, const TPanelElem& e, const QPointF& p, Qt::MouseButton boton);
};
