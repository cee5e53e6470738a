/*
 * Turns mouse, wheel and touch events on a panel into changes of the card's inputs and analog
 * values. ElementoEn finds the part, PulsaElem decides by kind what a press does, and DaPaso turns
 * a knob one step for clicks, drags and the wheel alike. Each call returns an effect with the
 * changes in the order they must be sent, and whether to repaint. The mouse pointer and the list
 * of touches remember what they hold, so a shared input goes off only with the last of them.
 * Replacing the panel forgets the pointers without switching inputs off; SueltaTodos is the call
 * that releases them.
 */
#include "uPanelControl.h"

#include "uPanelCatalogo.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounding of the panel: halves go to the even neighbour.
qint32 Redondea(double v) {
    return static_cast<qint32>(std::nearbyint(v));
}

bool Contiene(const TPanelElem& e, const QPointF& p) {
    // Each geometry read parses an attribute: read the rectangle once.
    const QRect r = e.Rect();
    // Left and top edges count, right and bottom do not, so of two parts that touch only one
    // contains the border. With x 0 and w 40, 39.9 is inside and 40 is not.
    return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() && p.y() < r.y() + r.height();
}

QPointF Centro(const TPanelElem& e) {
    return QPointF(e.X() + e.W() / 2.0, e.Y() + e.H() / 2.0);
}

double Distancia(const QPointF& a, const QPointF& b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool EsRueda(const TPanelElem& e) {
    return e.S(QStringLiteral("style")).compare(QLatin1String("wheel"), Qt::CaseInsensitive) == 0;
}

// The angle of p around c in degrees, clockwise from 12 o'clock, -180..180.
double Angulo(const QPointF& c, const QPointF& p) {
    // The arguments are swapped and y is turned upwards to put zero at the top: a point straight
    // right of the centre gives 90, one straight left gives -90.
    return std::atan2(p.x() - c.x(), c.y() - p.y()) * 180.0 / M_PI;
}

// Sums of many small drags land a hair short of a whole step.
constexpr double KHolgura = 1e-6;

// The step a click at p gives a knob: a thumbwheel's upper half and other knobs' left half turn
// back.
qint32 DireccionClic(const TPanelElem& e, const QPointF& p) {
    if (e.Tipo == QLatin1String(KEncoder) && EsRueda(e)) return p.y() < e.Y() + e.H() / 2.0 ? -1 : 1;
    return p.x() < e.X() + e.W() / 2.0 ? -1 : 1;
}

// Appends the changes of b after those of a; the order matters because an input may go off in a
// and on again in b.
void Une(TEfectoPanel& a, const TEfectoPanel& b) {
    a.Envios.insert(a.Envios.end(), b.Envios.begin(), b.Envios.end());
    a.Repinta = a.Repinta || b.Repinta;
    a.Usado = a.Usado || b.Usado;
}

} // namespace

// Pressed parts, open guards and pointers refer to parts of the old panel by address, so they are
// dropped together with it.
void TControlPanel::PonPanel(TPanelDef* p) {
    FEstado.Panel = p;
    FEstado.Pulsados.clear();
    FRaton = TPuntero();
    FToques.clear();
    FEstado.Tapas.clear();
    FEstado.Pasos.clear();
    FEstado.OlvidaImagenes();
}

// Searches from the last part to the first, so the later one wins where parts overlap. In use, an
// interactive part wins even under a passive one: a text over a button does not block it. When
// editing, the topmost part of any kind is taken. Returns -1 when nothing is hit.
qint32 TControlPanel::ElementoEn(const QPointF& p) const {
    const TPanelDef* panel = FEstado.Panel;
    if (!panel) return -1;
    qint32 pasivo = -1;
    for (qint32 i = static_cast<qint32>(panel->Elems.size()) - 1; i >= 0; --i) {
        const TPanelElem& e = *panel->Elems[static_cast<size_t>(i)];
        if (!Contiene(e, p)) continue;
        if (FEstado.Editando || e.Interactivo()) return i;
        if (pasivo < 0) pasivo = i;
    }
    return pasivo;
}

void TControlPanel::PonEntrada(TEfectoPanel& r, qint32 n, qint32 v) {
    TTarjetaEmu* t = FEstado.Tarjeta;
    // Callers pass the -1 of a missing attribute straight in, and it is dropped here. An input
    // that already has the value sends nothing, so repeated calls do no harm.
    if (!t || !t->EntradaValida(n) || t->Entradas[static_cast<size_t>(n)] == v) return;
    t->Entradas[static_cast<size_t>(n)] = static_cast<quint8>(v);
    r.Envios.push_back({ceEntrada, n, v});
}

// Rebuilds the list from the pointers instead of adding and removing, so a part held by two
// fingers appears once and stays until both are gone.
void TControlPanel::ActualizaPulsados() {
    FEstado.Pulsados.clear();
    if (FRaton.Accion == acSostiene) FEstado.Pulsados.append(FRaton.Elem);
    for (const TPuntero& q : FToques)
        if (q.Accion == acSostiene && !FEstado.Pulsados.contains(q.Elem)) FEstado.Pulsados.append(q.Elem);
}

// Needs the stored pointer and not a copy, because it leaves q out of the search by address. It
// does not reset q; the caller overwrites or removes it afterwards.
void TControlPanel::Suelta(TEfectoPanel& r, const TPuntero& q) {
    if (q.Accion != acSostiene) return;
    // Two fingers on one button (or a finger and the mouse): the input stays on until the last
    // of them lets go.
    const auto otro = [&q](const TPuntero& x) { return &x != &q && x.Accion == acSostiene && x.N == q.N; };
    const bool sigue = q.N >= 0 && (otro(FRaton) || std::any_of(FToques.begin(), FToques.end(), otro));
    if (!sigue) PonEntrada(r, q.N, 0);
    r.Repinta = true;
}

// Switches nothing on itself: callers set the input to 1 afterwards. In the opposite order, the
// release inside could turn the same input off again.
void TControlPanel::Sostiene(TEfectoPanel& r, TPuntero& q, const TPanelElem& e, qint32 n) {
    // A pointer holds one part at a time.
    Suelta(r, q);
    q.Accion = acSostiene;
    q.Elem = &e;
    q.N = n;
    ActualizaPulsados();
    r.Repinta = true;
}

TEfectoPanel TControlPanel::SueltaPulsado() {
    TEfectoPanel r;
    Suelta(r, FRaton);
    FRaton = TPuntero();
    ActualizaPulsados();
    return r;
}

// The value to send comes from the card's PasoEncoder. Pasos adds up the signed steps per knob,
// and the suffix keeps the two rings of a dual encoder apart.
void TControlPanel::GiraEncoder(TEfectoPanel& r, const TPanelElem& e, const QString& sufijo, qint32 dir,
                                qint32 tipo, qint32 n0) {
    TTarjetaEmu* t = FEstado.Tarjeta;
    if (!t || !t->EntradaValida(n0)) return;
    r.Envios.push_back({ceEncoder, n0, t->PasoEncoder(n0, tipo, dir)});
    FEstado.Pasos[TEstadoPanel::Clave(&e, sufijo)] += dir;
    r.Repinta = true;
}

bool TControlPanel::EnPush(const TPanelElem& e, const QPointF& p) {
    if (e.I(QStringLiteral("push"), -1) < 0 || EsRueda(e)) return false;
    // The push zone is a disc around the centre, sized from the shorter side. A 70 by 70 encoder
    // has r 35 and a zone of 0.95 * 35 * 0.4 = 13.3.
    const double r = std::min(e.W(), e.H()) / 2.0;
    double radio = 0.95 * r * 0.4;
    if (e.Tipo == QLatin1String(KSelector))
        radio = 0.62 * r * 0.4;
    else if (e.Tipo == QLatin1String(KDualEncoder))
        radio = 0.95 * r * 0.56 * 0.4;
    return Distancia(p, Centro(e)) <= radio;
}

// Returns true when the part is of a kind that takes steps, even if nothing moved because it
// stands at an end. Rueda uses this to tell whether the wheel event was consumed.
bool TControlPanel::DaPaso(TEfectoPanel& r, const TPanelElem& e, const QPointF& p, qint32 dir) {
    if (e.Tipo == QLatin1String(KEncoder)) {
        GiraEncoder(r, e, QString(), dir, e.I(QStringLiteral("type"), 2), e.I(QStringLiteral("input"), -1));
        return true;
    }
    if (e.Tipo == QLatin1String(KDualEncoder)) {
        // Within 58 % of the radius the step goes to the inner knob: for 88 by 88, up to 25.52
        // from the centre.
        if (Distancia(p, Centro(e)) < std::min(e.W(), e.H()) / 2.0 * 0.58)
            GiraEncoder(r, e, QStringLiteral("i"), dir, e.I(QStringLiteral("innertype"), 2),
                        e.I(QStringLiteral("inner"), -1));
        else
            GiraEncoder(r, e, QStringLiteral("o"), dir, e.I(QStringLiteral("outertype"), 2),
                        e.I(QStringLiteral("outer"), -1));
        return true;
    }
    if (e.Tipo == QLatin1String(KSelector)) {
        const QList<qint32> entradas = ListaEnteros(e.S(QStringLiteral("inputs")));
        if (entradas.isEmpty()) return false;
        const qint32 t = FEstado.PosicionSelector(entradas) + dir;
        // A selector stops at its ends and does not wrap round. With three inputs, position 1 and
        // dir 1, inputs 0 and 1 go off and then 2 comes on.
        if (t >= 0 && t < entradas.size()) {
            // The old position goes off before the new one comes on, as a real rotary switch breaks
            // before it makes.
            for (qint32 i = 0; i < entradas.size(); ++i)
                if (i != t) PonEntrada(r, entradas[i], 0);
            PonEntrada(r, entradas[t], 1);
            r.Repinta = true;
        }
        return true;
    }
    if (e.Tipo == QLatin1String(KPot)) {
        const qint32 ch = e.I(QStringLiteral("channel"), 1);
        TTarjetaEmu* t = FEstado.Tarjeta;
        if (t && ch >= 1 && ch <= MaxAnalog) {
            // One step is 8 units, held within 0 to 255: from 250 a step up gives 255.
            const qint32 v = std::clamp(t->Analog[static_cast<size_t>(ch)] + 8 * dir, 0, 255);
            t->Analog[static_cast<size_t>(ch)] = v;
            r.Envios.push_back({ceAnalog, ch, v});
            r.Repinta = true;
        }
        return true;
    }
    return false;
}

void TControlPanel::PotDesdePunto(TEfectoPanel& r, const TPanelElem& e, const QPointF& p) {
    const qint32 ch = e.I(QStringLiteral("channel"), 1);
    TTarjetaEmu* t = FEstado.Tarjeta;
    if (!t || ch < 1 || ch > MaxAnalog) return;
    const double izq = e.X(), arriba = e.Y(), W = e.W(), H = e.H(), abajo = arriba + H;
    const QString estilo = e.S(QStringLiteral("style"), QStringLiteral("knob")).toLower();
    qint32 v;
    if (estilo == QLatin1String("vslider")) {
        // Six units at each end are kept out of the travel, and the divisor is at least 1 for tiny
        // sliders. With h 100 the travel is 88, and 50 below the top gives 44 / 88 * 255 = 127.5,
        // rounded to 128.
        v = Redondea((abajo - 6 - p.y()) / std::max(H - 12, 1.0) * 255);
    } else if (estilo == QLatin1String("hslider")) {
        v = Redondea((p.x() - izq - 6) / std::max(W - 12, 1.0) * 255);
    } else {
        const QPointF c = Centro(e);
        const double a = std::atan2(p.x() - c.x(), c.y() - p.y()) * 180.0 / M_PI;
        // The knob sweeps from -135 to 135 degrees, so straight up is 128. Points in the gap at
        // the bottom fall outside the range, and the clamp takes them to 0 on the left and 255 on
        // the right.
        v = Redondea((a + 135) / 270 * 255);
    }
    v = std::clamp(v, 0, 255);
    if (v == t->Analog[static_cast<size_t>(ch)]) return;
    t->Analog[static_cast<size_t>(ch)] = v;
    r.Envios.push_back({ceAnalog, ch, v});
    r.Repinta = true;
}

void TControlPanel::PulsaElem(TEfectoPanel& r, const TPanelElem& e, const QPointF& p, Qt::MouseButton boton,
                              TPuntero& q, bool toque) {
    if (e.Tipo == QLatin1String(KButton)) {
        if (e.B(QStringLiteral("guard"), false)) {
            if (boton == Qt::RightButton) {
                FEstado.Tapas.removeAll(&e);
                r.Repinta = true;
                return;
            }
            // Tapas lists the open guards. The first press only opens the guard and is used up by
            // that; the next one reaches the button. A right click closes it again.
            if (!FEstado.Tapas.contains(&e)) {
                FEstado.Tapas.append(&e);
                r.Repinta = true;
                return;
            }
        }
        if (boton != Qt::LeftButton) return;
        if (!e.S(QStringLiteral("key")).isEmpty()) {
            Sostiene(r, q, e, -1);
            // A key press exists only with a card to press it on.
            if (FEstado.Tarjeta) r.Envios.push_back({ceTecla, e.I(QStringLiteral("key"), 0), 1});
            return;
        }
        const qint32 n = e.I(QStringLiteral("input"), -1);
        // A latching button toggles on the press and is not held, so letting go changes nothing.
        if (e.B(QStringLiteral("latch"), false)) {
            PonEntrada(r, n, FEstado.Entrada(n) ? 0 : 1);
        } else {
            Sostiene(r, q, e, n);
            PonEntrada(r, n, 1);
        }
        r.Repinta = true;
        return;
    }
    if (boton != Qt::LeftButton) return;
    if (e.Tipo == QLatin1String(KSwitch)) {
        const qint32 e1 = e.I(QStringLiteral("input"), -1), e2 = e.I(QStringLiteral("input2"), -1);
        if (e2 < 0) {
            PonEntrada(r, e1, FEstado.Entrada(e1) ? 0 : 1);
        } else {
            // The upper third turns on the first input, the lower third the second, and the middle
            // neither. The offs come before the ons, so the two are not on together on the way.
            const bool arriba = p.y() < e.Y() + e.H() / 3.0;
            const bool abajo = p.y() > e.Y() + 2.0 * e.H() / 3.0;
            if (!arriba) PonEntrada(r, e1, 0);
            if (!abajo) PonEntrada(r, e2, 0);
            if (arriba) PonEntrada(r, e1, 1);
            if (abajo) PonEntrada(r, e2, 1);
        }
        r.Repinta = true;
        return;
    }
    if (e.Tipo == QLatin1String(KSelector) || e.Tipo == QLatin1String(KEncoder) ||
        e.Tipo == QLatin1String(KDualEncoder)) {
        if (EnPush(e, p)) {
            const qint32 n = e.I(QStringLiteral("push"), -1);
            Sostiene(r, q, e, n);
            PonEntrada(r, n, 1);
            return;
        }
        if (toque) {
            // A finger turns the knob as it drags, or by one step when it lifts without dragging.
            q.Accion = e.Tipo == QLatin1String(KEncoder) && EsRueda(e) ? acRueda : acGiro;
            q.Elem = &e;
            return;
        }
        DaPaso(r, e, p, DireccionClic(e, p));
        return;
    }
    if (e.Tipo == QLatin1String(KPot)) {
        // Releases whatever this pointer still held before it becomes a pot drag, since a drag has
        // no input to switch off later.
        Suelta(r, q);
        q.Accion = acPot;
        q.Elem = &e;
        ActualizaPulsados();
        PotDesdePunto(r, e, p);
    }
}

TEfectoPanel TControlPanel::Pulsa(const QPointF& p, Qt::MouseButton boton) {
    TEfectoPanel r;
    const qint32 i = ElementoEn(p);
    if (i < 0) return r;
    const TPanelElem& e = *FEstado.Panel->Elems[static_cast<size_t>(i)];
    if (e.Interactivo()) {
        r.Usado = true;
        PulsaElem(r, e, p, boton, FRaton, false);
    }
    return r;
}

TEfectoPanel TControlPanel::Mueve(const QPointF& p) {
    TEfectoPanel r;
    // The pot follows the pointer, also outside its rectangle, until the button goes up.
    if (FRaton.Accion == acPot) Arrastra(r, FRaton, p);
    return r;
}

void TControlPanel::Arrastra(TEfectoPanel& r, TPuntero& q, const QPointF& p) {
    if (q.Accion == acNada || q.Accion == acSostiene) return;
    // A part deleted meanwhile (the editor's undo) is let go.
    if (!FEstado.EnPanel(q.Elem)) {
        q.Accion = acNada;
        q.Elem = nullptr;
        return;
    }
    const TPanelElem& e = *q.Elem;
    r.Usado = true;
    if (q.Accion == acPot) {
        PotDesdePunto(r, e, p);
        return;
    }
    const QPointF c = Centro(e);
    const double radio = std::min(e.W(), e.H()) / 2.0;
    // A finger that wanders off before a whole step is no tap any more.
    if (Distancia(p, q.Inicio) > radio / 3) q.Tap = false;
    if (q.Accion == acRueda) {
        q.Resto += p.y() - q.Ultimo.y();
        q.Ultimo = p;
        // At least 1, since a step of zero would keep the loop below from ending. Dragging down
        // counts forward, like a click on the lower half.
        const double paso = std::max(e.H() * KFraccionRueda, 1.0);
        while (std::abs(q.Resto) >= paso - KHolgura) {
            const qint32 dir = q.Resto > 0 ? 1 : -1;
            q.Resto -= dir * paso;
            q.Tap = false;
            DaPaso(r, e, q.Inicio, dir);
        }
        return;
    }
    // Near the centre the angle means nothing: the turn is measured from where the finger comes
    // out again.
    const double muerto = radio * 0.15;
    if (Distancia(p, c) < muerto) return;
    // A finger that went down inside this zone has no usable angle yet; its first point outside
    // becomes the start and turns nothing.
    if (Distancia(q.Ultimo, c) < muerto) {
        q.Ultimo = p;
        return;
    }
    // Takes the short way across the bottom, where the angle jumps: from 170 to -170 the
    // difference is -340, corrected to 20.
    double d = Angulo(c, p) - Angulo(c, q.Ultimo);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    q.Resto += d;
    q.Ultimo = p;
    while (std::abs(q.Resto) >= KGradosPaso - KHolgura) {
        const qint32 dir = q.Resto > 0 ? 1 : -1;
        // What is left over stays in Resto, so several small movements add up to a step.
        q.Resto -= dir * KGradosPaso;
        q.Tap = false;
        // The ring of a dual encoder is the one the finger went down on.
        DaPaso(r, e, q.Inicio, dir);
    }
}

TEfectoPanel TControlPanel::ToqueEmpieza(qint32 id, const QPointF& p) {
    TEfectoPanel r;
    // An id that is still listed is cancelled first, so each id has one entry and its old input is
    // released before the new press.
    if (std::any_of(FToques.begin(), FToques.end(), [id](const TPuntero& q) { return q.Id == id; }))
        Une(r, ToqueCancela(id));
    TPuntero q;
    q.Id = id;
    q.Inicio = q.Ultimo = p;
    const qint32 i = FEstado.Editando ? -1 : ElementoEn(p);
    if (i >= 0) {
        const TPanelElem& e = *FEstado.Panel->Elems[static_cast<size_t>(i)];
        if (e.Interactivo()) {
            r.Usado = true;
            PulsaElem(r, e, p, Qt::LeftButton, q, true);
        }
    }
    // Kept also when it went down on nothing, so that sliding onto a part later does nothing.
    FToques.push_back(q);
    // Sostiene refreshed the list while q was still outside FToques, so the new touch is counted
    // only now.
    ActualizaPulsados();
    return r;
}

TEfectoPanel TControlPanel::ToqueMueve(qint32 id, const QPointF& p) {
    TEfectoPanel r;
    for (TPuntero& q : FToques)
        if (q.Id == id) {
            Arrastra(r, q, p);
            break;
        }
    return r;
}

TEfectoPanel TControlPanel::Levanta(qint32 id, bool tap) {
    TEfectoPanel r;
    const auto it =
        std::find_if(FToques.begin(), FToques.end(), [id](const TPuntero& q) { return q.Id == id; });
    if (it == FToques.end()) return r;
    const TPuntero& q = *it;
    if (q.Accion != acNada) r.Usado = true;
    Suelta(r, q);
    // A touch that never became a drag counts as a click at the point where it began. This runs
    // before the erase, which ends the life of q.
    if (tap && q.Tap && (q.Accion == acGiro || q.Accion == acRueda) && FEstado.EnPanel(q.Elem))
        DaPaso(r, *q.Elem, q.Inicio, DireccionClic(*q.Elem, q.Inicio));
    FToques.erase(it);
    ActualizaPulsados();
    return r;
}

TEfectoPanel TControlPanel::ToqueTermina(qint32 id) {
    return Levanta(id, true);
}

TEfectoPanel TControlPanel::ToqueCancela(qint32 id) {
    return Levanta(id, false);
}

// Gives no tap steps, unlike ToqueTermina: knobs stay where they are and only held inputs go off.
TEfectoPanel TControlPanel::SueltaTodos() {
    TEfectoPanel r = SueltaPulsado();
    // One at a time, so the last finger on a shared input switches it off.
    while (!FToques.empty()) {
        Suelta(r, FToques.back());
        FToques.pop_back();
    }
    ActualizaPulsados();
    return r;
}

TEfectoPanel TControlPanel::Rueda(const QPointF& p, int delta, bool shift) {
    TEfectoPanel r;
    if (!FEstado.Panel || FEstado.Editando || delta == 0) return r;
    const qint32 i = ElementoEn(p);
    if (i < 0) return r;
    const TPanelElem& e = *FEstado.Panel->Elems[static_cast<size_t>(i)];
    // Only the sign of delta counts, so each wheel event is one step whatever its size.
    const qint32 dir = delta > 0 ? 1 : -1;
    // Shift on a dual encoder: the step goes to the inner knob, as if turned at its centre.
    r.Usado = DaPaso(r, e, shift && e.Tipo == QLatin1String(KDualEncoder) ? Centro(e) : p, dir);
    return r;
}
