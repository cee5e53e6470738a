/*
 * Computes new rectangles for a group of panel parts and edits the panel's list of parts. The
 * arrange functions are pure: a caller reads rectangles with RectsDe, passes them through
 * Alineados, Distribuidos or MismoTamano, and writes them back with PonRects, keeping the same
 * selection and order throughout. The functions that change the list or copy from it first filter
 * the selection through SeleccionValida, so stale or repeated positions do no harm. Positions are
 * indices into Panel.Elems, so after a deletion or reordering the old ones no longer point at the
 * same parts. The clipboard functions go through panel XML and leave the caller's list untouched
 * on failure.
 */
#include "uPanelArreglo.h"

#include "uPanelCatalogo.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

// Division rounding towards minus infinity, so negative coordinates round like positive ones.
qint64 DivAbajo(qint64 a, qint64 b) {
    qint64 q = a / b;
    // C++ division cuts towards zero, so an inexact negative quotient is one too high: -3 / 2
    // gives -1 and is corrected to -2.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A default QRect is null, so the first rectangle starts the box. An empty list gives a null box.
QRect Caja(const QList<QRect>& R) {
    QRect c;
    for (const QRect& r : R)
        c = c.isNull() ? r : c.united(r);
    return c;
}

} // namespace

// Positions are not checked here, so Sel must hold valid ones. The result keeps the order of Sel,
// which PonRects relies on to pair them again.
QList<QRect> RectsDe(const TPanelDef& Panel, const QList<qint32>& Sel) {
    QList<QRect> r;
    r.reserve(Sel.size());
    for (qint32 i : Sel)
        r.append(Panel.Elems[static_cast<size_t>(i)]->Rect());
    return r;
}

bool PonRects(TPanelDef& Panel, const QList<qint32>& Sel, const QList<QRect>& R) {
    bool cambio = false;
    // Stops at the shorter list, so surplus positions or rectangles are ignored.
    for (qsizetype k = 0; k < Sel.size() && k < R.size(); ++k) {
        TPanelElem& e = *Panel.Elems[static_cast<size_t>(Sel[k])];
        const QRect antes = e.Rect(), r = R[k];
        if (r.x() != antes.x()) {
            e.PonI(QStringLiteral("x"), r.x());
            cambio = true;
        }
        if (r.y() != antes.y()) {
            e.PonI(QStringLiteral("y"), r.y());
            cambio = true;
        }
        if (r.width() != antes.width()) {
            e.PonI(QStringLiteral("w"), r.width());
            cambio = true;
        }
        if (r.height() != antes.height()) {
            e.PonI(QStringLiteral("h"), r.height());
            cambio = true;
        }
    }
    return cambio;
}

QList<QRect> Alineados(const QList<QRect>& R, TAlineacion A) {
    // A single part is its own box, so there is nothing to line up.
    if (R.size() < 2) return R;
    const QRect c = Caja(R);
    // Edges as panel units: right = x + w, bottom = y + h (QRect's right() is one less).
    const qint64 izq = c.x(), der = qint64(c.x()) + c.width(), arr = c.y(), aba = qint64(c.y()) + c.height();
    QList<QRect> r = R;
    for (QRect& q : r) {
        switch (A) {
        case arIzquierda:
            q.moveLeft(int(izq));
            break;
        case arDerecha:
            // Moving keeps the size: with the box's right edge at 50, a part 20 wide goes to x =
            // 30.
            q.moveLeft(int(der - q.width()));
            break;
        case arArriba:
            q.moveTop(int(arr));
            break;
        case arAbajo:
            q.moveTop(int(aba - q.height()));
            break;
        // Each part's own centre, rounded down: izq <= (izq + der - w) / 2 <= der - w whenever
        // w <= der - izq, so no part leaves the box. Rounding the shared centre first would push
        // the widest part out by one when the box's width is odd.
        case arCentroH:
            q.moveLeft(int(DivAbajo(izq + der - q.width(), 2)));
            break;
        case arCentroV:
            q.moveTop(int(DivAbajo(arr + aba - q.height(), 2)));
            break;
        }
    }
    return r;
}

QList<QRect> Distribuidos(const QList<QRect>& R, bool Horizontal) {
    const qsizetype n = R.size();
    if (n < 3) return R;
    // Both helpers widen to 64 bits, so the sums below can't overflow an int.
    auto pos = [Horizontal](const QRect& q) -> qint64 { return Horizontal ? q.x() : q.y(); };
    auto lado = [Horizontal](const QRect& q) -> qint64 { return Horizontal ? q.width() : q.height(); };
    QList<qsizetype> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    // The sort works on indices so that results go back to their original places in the list.
    // Being stable, it keeps parts with equal edges in list order.
    std::stable_sort(orden.begin(), orden.end(),
                     [&](qsizetype a, qsizetype b) { return pos(R[a]) < pos(R[b]); });
    const QRect& primero = R[orden.first()];
    const QRect& ultimo = R[orden.last()];
    qint64 suma = 0;
    for (const QRect& q : R)
        suma += lado(q);
    // What is left between the outer edges of the first and the last, shared into n - 1 gaps.
    const qint64 hueco = pos(ultimo) + lado(ultimo) - pos(primero) - suma;
    QList<QRect> r = R;
    qint64 antes = 0;
    for (qsizetype k = 0; k < n; ++k) {
        QRect& q = r[orden[k]];
        // Multiplying before dividing stops rounding from piling up and puts the last part exactly
        // where it was. Widths of 10 at 0, 12 and 45 leave 25 to share: the middle goes to 10 + 12
        // = 22 and the last to 20 + 25 = 45.
        const qint64 v = pos(primero) + antes + DivAbajo(hueco * k, n - 1);
        if (Horizontal)
            q.moveLeft(int(v));
        else
            q.moveTop(int(v));
        // Sum of the sizes already placed, without the gaps.
        antes += lado(R[orden[k]]);
    }
    return r;
}

QList<QRect> MismoTamano(const QList<QRect>& R, int Ref, bool Ancho, bool Alto) {
    // An invalid reference leaves the rectangles as they are.
    if (Ref < 0 || Ref >= R.size()) return R;
    QList<QRect> r = R;
    for (QRect& q : r) {
        if (Ancho) q.setWidth(R[Ref].width());
        if (Alto) q.setHeight(R[Ref].height());
    }
    return r;
}

QList<qint32> SeleccionValida(const TPanelDef& Panel, const QList<qint32>& Sel) {
    const qint32 n = static_cast<qint32>(Panel.Elems.size());
    QList<qint32> s;
    s.reserve(Sel.size());
    for (qint32 i : Sel)
        if (i >= 0 && i < n) s.append(i);
    std::sort(s.begin(), s.end());
    // unique() removes only neighbouring repeats, so the sort has to come first.
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

bool BorraPartes(TPanelDef& Panel, const QList<qint32>& Sel) {
    const QList<qint32> s = SeleccionValida(Panel, Sel);
    if (s.isEmpty()) return false;
    QSet<qint32> fuera(s.begin(), s.end());
    TListaElems quedan;
    // Can't go below zero, because s holds distinct positions inside the panel.
    quedan.reserve(Panel.Elems.size() - static_cast<size_t>(s.size()));
    for (size_t i = 0; i < Panel.Elems.size(); ++i)
        if (!fuera.contains(static_cast<qint32>(i))) quedan.push_back(std::move(Panel.Elems[i]));
    Panel.Elems = std::move(quedan);
    return true;
}

QList<qint32> DuplicaPartes(TPanelDef& Panel, const QList<qint32>& Sel, qint32 Dx, qint32 Dy) {
    QList<qint32> nuevas;
    // The selection is fixed before the loop, so copies appended to the panel are not copied
    // again.
    for (qint32 i : SeleccionValida(Panel, Sel)) {
        const TPanelElem& e = *Panel.Elems[static_cast<size_t>(i)];
        std::unique_ptr<TPanelElem> c = e.Copia();
        c->PonI(QStringLiteral("x"), e.X() + Dx);
        c->PonI(QStringLiteral("y"), e.Y() + Dy);
        Panel.Elems.push_back(std::move(c));
        // Taken after push_back, so it is the copy's own index.
        nuevas.append(static_cast<qint32>(Panel.Elems.size()) - 1);
    }
    return nuevas;
}

namespace {

// The selected parts go to one end, the others keep their order.
QList<qint32> Reordena(TPanelDef& Panel, const QList<qint32>& Sel, bool AlFrente) {
    const QList<qint32> s = SeleccionValida(Panel, Sel);
    const qint32 n = static_cast<qint32>(Panel.Elems.size()), k = static_cast<qint32>(s.size());
    QList<qint32> destino;
    for (qint32 j = 0; j < k; ++j)
        destino.append(AlFrente ? n - k + j : j);
    // Parts already in place leave the panel untouched.
    if (s.isEmpty() || s == destino) return s;
    QSet<qint32> elegidas(s.begin(), s.end());
    TListaElems resto, ellas;
    for (qint32 i = 0; i < n; ++i)
        (elegidas.contains(i) ? ellas : resto).push_back(std::move(Panel.Elems[static_cast<size_t>(i)]));
    TListaElems todo;
    todo.reserve(static_cast<size_t>(n));
    // The group written last ends up at the front. Both groups were filled in rising order, which
    // preserves the order inside them.
    TListaElems* const grupos[2] = {AlFrente ? &resto : &ellas, AlFrente ? &ellas : &resto};
    for (TListaElems* grupo : grupos)
        for (auto& e : *grupo)
            todo.push_back(std::move(e));
    Panel.Elems = std::move(todo);
    return destino;
}

} // namespace

QList<qint32> PartesAlFrente(TPanelDef& Panel, const QList<qint32>& Sel) {
    return Reordena(Panel, Sel, true);
}
QList<qint32> PartesAlFondo(TPanelDef& Panel, const QList<qint32>& Sel) {
    return Reordena(Panel, Sel, false);
}

void MuevePartes(TPanelDef& Panel, const QList<qint32>& Sel, qint32 Dx, qint32 Dy) {
    for (qint32 i : SeleccionValida(Panel, Sel)) {
        TPanelElem& e = *Panel.Elems[static_cast<size_t>(i)];
        // A zero offset writes nothing, so that attribute keeps its text.
        if (Dx) e.PonI(QStringLiteral("x"), e.X() + Dx);
        if (Dy) e.PonI(QStringLiteral("y"), e.Y() + Dy);
    }
}

QString XmlDePartes(const TPanelDef& Panel, const QList<qint32>& Sel) {
    // Built from copies in a temporary panel, so the source panel isn't changed.
    TPanelDef copia;
    copia.Attr = Panel.Attr;
    for (qint32 i : SeleccionValida(Panel, Sel))
        copia.Elems.push_back(Panel.Elems[static_cast<size_t>(i)]->Copia());
    return copia.TextoXml();
}

void PartesDeXml(const QString& Texto, TListaElems& Partes) {
    const auto noEs = [] {
        return EPanel(QCoreApplication::translate("EPanel", "the clipboard holds no panel parts"));
    };
    // Parts are gathered here and handed over once every check has passed, so Partes is unchanged
    // when an exception leaves.
    TListaElems leidas;
    TPanelDef panel;
    bool entero = true;
    try {
        panel.DeTextoXml(Texto);
    } catch (const EPanel&) {
        // Not an error yet: the text may still be bare part tags, which are tried next.
        entero = false;
    }
    if (entero) {
        leidas = std::move(panel.Elems);
    } else {
        // Bare part tags, say copied out of a panel file by hand: only the kinds a panel knows,
        // so that ordinary markup or text is not taken for parts.
        try {
            ElementosDeXml(Texto, leidas);
        } catch (const EPanel&) {
            throw noEs();
        }
        for (const auto& e : leidas)
            if (!TipoConocido(e->Tipo)) throw noEs();
    }
    if (leidas.empty()) throw noEs();
    for (auto& e : leidas)
        Partes.push_back(std::move(e));
}

QPoint DesplazamientoPegado(const TPanelDef& Panel, const TListaElems& Partes, qint32 Paso) {
    // Holds top-left corners alone; parts that overlap without sharing a corner don't count as
    // covered.
    QSet<QPair<qint32, qint32>> ocupadas;
    for (const auto& e : Panel.Elems)
        ocupadas.insert({e->X(), e->Y()});
    // At least 1, or every try would test the same place.
    const qint32 paso = std::max(Paso, 1);
    for (qint32 k = 0; k < 1000; ++k) {
        // With a step of 10, a pasted part at (20, 20) and panel parts at (20, 20) and (30, 30),
        // the first two tries collide and the result is (20, 20).
        const qint32 d = k * paso;
        const bool encima =
            std::any_of(Partes.begin(), Partes.end(), [&](const std::unique_ptr<TPanelElem>& e) {
                return ocupadas.contains({e->X() + d, e->Y() + d});
            });
        if (!encima) return QPoint(d, d);
    }
    // After 1000 failed tries a single step is used, even though it covers a part.
    return QPoint(paso, paso);
}
