/*
 * Holds a panel being edited and runs edits on it in one order: the state before is stacked as XML
 * text, Panel is changed, the selection is set to match, and MarcaModificado closes the edit. Undo
 * and redo each consist of three lists kept in step (texts, selections, state numbers), and
 * PasoAtras moves one entry from one side to the other, so the same code serves both directions.
 * Modificado comes from comparing state numbers, not texts, which is why undoing back to the saved
 * state clears it. Mouse changes split the sequence between EmpiezaCambio and TerminaCambio.
 */
#include "uPanelModeloEditor.h"

#include "uEmuModelo.h"

// ---- selection ----------------------------------------------------------------------------------

bool TModeloEditor::PonSeleccion(const QList<qint32>& S, qint32 Principal) {
    return FSeleccion.Pon(&Panel, S, Principal);
}

bool TModeloEditor::SeleccionaTodo() {
    QList<qint32> todas;
    for (qint32 i = 0; i < qint32(Panel.Elems.size()); ++i)
        todas.append(i);
    return PonSeleccion(todas, Sel());
}

// ---- undo ---------------------------------------------------------------------------------------

void TModeloEditor::GuardaDeshacer() {
    ApilaDeshacer(Panel.TextoXml(), Seleccion());
}

// The step is tagged with FEstado, so this has to run before MarcaModificado gives the panel its
// next number. With 50 steps held, the 51st append drops the oldest text, and the two loops after
// it shorten the other lists from the same end.
void TModeloEditor::ApilaDeshacer(const QString& Texto, const QList<qint32>& Sel) {
    // The step holds the state shown now: the change that follows makes a new one.
    Deshacer.append(Texto);
    SelDeshacer.append(Sel);
    FEstadosDeshacer.append(FEstado);
    while (Deshacer.size() > kMaxDeshacer)
        Deshacer.removeFirst();
    while (SelDeshacer.size() > Deshacer.size())
        SelDeshacer.removeFirst();
    while (FEstadosDeshacer.size() > Deshacer.size())
        FEstadosDeshacer.removeFirst();
    FPasoVista = false;
    // Texto can be a reference to FAntesVista itself, as when TerminaCambio calls, so the append
    // has to come before this clear.
    FAntesVista.clear();
    FTandaFlechas = false;
}

void TModeloEditor::QuitaUltimoPaso() {
    if (!Deshacer.isEmpty()) Deshacer.removeLast();
    while (SelDeshacer.size() > Deshacer.size())
        SelDeshacer.removeLast();
    while (FEstadosDeshacer.size() > Deshacer.size())
        FEstadosDeshacer.removeLast();
}

void TModeloEditor::MarcaModificado() {
    // A new change ends what could be redone and is a state of its own; undo and redo bring
    // back a state that was there before, maybe the one saved.
    if (!FRehaciendo) {
        Rehacer.clear();
        SelRehacer.clear();
        FEstadosRehacer.clear();
        FEstado = ++FUltimoEstado;
    }
    // On a new editor OlvidaPasos sets both numbers to 1; an edit makes FEstado 2, so this gives
    // true; undoing it brings 1 back and gives false.
    Modificado = FEstado != FEstadoGuardado;
    if (OnModificado) OnModificado();
}

void TModeloEditor::OlvidaPasos() {
    Deshacer.clear();
    SelDeshacer.clear();
    FEstadosDeshacer.clear();
    Rehacer.clear();
    SelRehacer.clear();
    FEstadosRehacer.clear();
    FEstado = FEstadoGuardado = ++FUltimoEstado;
    Modificado = false;
}

void TModeloEditor::MarcaGuardado() {
    FEstadoGuardado = FEstado;
    Modificado = false;
}

void TModeloEditor::EmpiezaCambio() {
    FAntesVista = Panel.TextoXml();
    FSelAntesVista = Seleccion();
    FPasoVista = true;
}

// With no snapshot pending (a command that took a step meanwhile clears FPasoVista) nothing is
// compared: the panel counts as changed, but no further step is stacked.
bool TModeloEditor::TerminaCambio() {
    // A click that only selected a part (or a drag that ended where it began) changed nothing:
    // it takes no undo step (so a full history keeps its oldest step) and leaves the panel as
    // saved.
    const bool nada = FPasoVista && FAntesVista == Panel.TextoXml();
    if (FPasoVista && !nada) ApilaDeshacer(FAntesVista, FSelAntesVista);
    FPasoVista = false;
    FAntesVista.clear();
    if (!nada) MarcaModificado();
    return !nada;
}

// Moves one step from De to A; the panel shown goes onto A before the text from De replaces it.
// FEstado must hold the step's number before MarcaModificado compares it, and FRehaciendo must be
// true there or the redo lists would be cleared. De must not be empty, which both callers check.
void TModeloEditor::PasoAtras(QStringList& De, QList<QList<qint32>>& SelDe, QList<quint64>& EstDe,
                              QStringList& A, QList<QList<qint32>>& SelA, QList<quint64>& EstA) {
    // The selection and state lists follow their texts; should one ever fall short, the oldest
    // steps lose their selection and count as never saved, never the panel.
    while (SelDe.size() < De.size())
        SelDe.prepend({});
    while (EstDe.size() < De.size())
        EstDe.prepend(++FUltimoEstado);
    const QList<qint32> sel = SelDe.last();
    A.append(Panel.TextoXml());
    SelA.append(Seleccion());
    EstA.append(FEstado);
    FEstado = EstDe.takeLast();
    FRehaciendo = true;
    const QString fichero = Panel.Fichero;
    try {
        Panel.DeTextoXml(De.last());
    } catch (const EPanel&) {
        // A step that no longer reads is dropped all the same.
    }
    Panel.Fichero = fichero;
    De.removeLast();
    SelDe.removeLast();
    // Set only after the text is loaded, because the entries are indexes into the Panel.Elems it
    // brings. The last of them is passed as the main part, since a step does not record which one
    // was.
    FSeleccion.Pon(&Panel, sel, sel.isEmpty() ? -1 : sel.last());
    MarcaModificado();
    FRehaciendo = false;
    FPasoVista = false;
}

bool TModeloEditor::Deshace() {
    FTandaFlechas = false;
    if (Deshacer.isEmpty()) return false;
    PasoAtras(Deshacer, SelDeshacer, FEstadosDeshacer, Rehacer, SelRehacer, FEstadosRehacer);
    return true;
}

bool TModeloEditor::Rehace() {
    FTandaFlechas = false;
    if (Rehacer.isEmpty()) return false;
    PasoAtras(Rehacer, SelRehacer, FEstadosRehacer, Deshacer, SelDeshacer, FEstadosDeshacer);
    // PasoAtras appends to the undo lists directly, not through ApilaDeshacer, so the limit is
    // applied again here.
    while (Deshacer.size() > kMaxDeshacer) {
        Deshacer.removeFirst();
        if (!SelDeshacer.isEmpty()) SelDeshacer.removeFirst();
        if (!FEstadosDeshacer.isEmpty()) FEstadosDeshacer.removeFirst();
    }
    return true;
}

// ---- part commands ------------------------------------------------------------------------------

bool TModeloEditor::Borra() {
    const QList<qint32> sel = Seleccion();
    if (sel.isEmpty()) return false;
    GuardaDeshacer();
    BorraPartes(Panel, sel);
    // The old indexes would now point at other parts or past the end.
    FSeleccion.Limpia();
    MarcaModificado();
    return true;
}

bool TModeloEditor::Duplica() {
    const QList<qint32> sel = Seleccion();
    if (sel.isEmpty()) return false;
    GuardaDeshacer();
    PonSeleccion(DuplicaPartes(Panel, sel, 10, 10));
    MarcaModificado();
    return true;
}

bool TModeloEditor::Reordena(const QList<qint32>& Destino, bool Frente) {
    const QList<qint32> sel = Seleccion();
    if (sel.isEmpty() || sel == Destino) return false;
    GuardaDeshacer();
    const QList<qint32> nuevas = Frente ? PartesAlFrente(Panel, sel) : PartesAlFondo(Panel, sel);
    // The main part stays the main one: its place in the old selection picks its new index. With
    // sel {1, 3}, main part 3 and nuevas {3, 4}, place 1 gives 4. A main part not found in sel
    // gives -1.
    PonSeleccion(nuevas, nuevas.value(sel.indexOf(Sel()), -1));
    MarcaModificado();
    return true;
}

// The end of Elems is the front, as later parts are painted over earlier ones. With 6 parts and 2
// selected, fin is {4, 5}; a selection already equal to that makes Reordena return false.
bool TModeloEditor::AlFrente() {
    const qint32 n = qint32(Panel.Elems.size()), k = qint32(Seleccion().size());
    QList<qint32> fin;
    for (qint32 j = n - k; j < n; ++j)
        fin.append(j);
    return Reordena(fin, true);
}

bool TModeloEditor::AlFondo() {
    QList<qint32> inicio;
    for (qint32 j = 0; j < qint32(Seleccion().size()); ++j)
        inicio.append(j);
    return Reordena(inicio, false);
}

// Rects must follow the selection's order, one for each selected part, as its callers get by
// starting from RectsDe. Equal rectangles return before a step is taken, so aligning aligned parts
// leaves the history alone.
bool TModeloEditor::AplicaArreglo(const QList<QRect>& Rects) {
    const QList<qint32> sel = Seleccion();
    if (Rects == RectsDe(Panel, sel)) return false;
    GuardaDeshacer();
    PonRects(Panel, sel, Rects);
    MarcaModificado();
    return true;
}

bool TModeloEditor::Alinea(TAlineacion A) {
    if (Seleccion().size() < 2) return false;
    return AplicaArreglo(Alineados(RectsDe(Panel, Seleccion()), A));
}

bool TModeloEditor::Distribuye(bool Horizontal) {
    if (Seleccion().size() < 3) return false;
    return AplicaArreglo(Distribuidos(RectsDe(Panel, Seleccion()), Horizontal));
}

bool TModeloEditor::IgualaTamano(bool Ancho, bool Alto) {
    const QList<qint32> sel = Seleccion();
    if (sel.size() < 2) return false;
    // The part clicked last gives its size to the others.
    return AplicaArreglo(MismoTamano(RectsDe(Panel, sel), int(sel.indexOf(Sel())), Ancho, Alto));
}

// The unsigned difference survives a wrap of the millisecond counter: from 4294967200 to 104 it is
// 200, still under kPausaFlechas. FUltimaFlecha is renewed on each nudge, so the limit applies to
// the gap between two nudges and not to the length of the run.
bool TModeloEditor::Mueve(qint32 Dx, qint32 Dy, bool Tanda, quint32 Ahora) {
    const QList<qint32> sel = Seleccion();
    if (sel.isEmpty()) return false;
    // Held down, an arrow repeats many times a second: the whole run is one step.
    const bool sigue = Tanda && FTandaFlechas && FSelFlechas == Sel() && FCuantasFlechas == sel.size() &&
                       Ahora - FUltimaFlecha < kPausaFlechas;
    if (!sigue) GuardaDeshacer();
    // Must follow GuardaDeshacer, which clears this flag through ApilaDeshacer; set earlier, no
    // run would ever continue.
    FTandaFlechas = Tanda;
    FSelFlechas = Sel();
    FCuantasFlechas = qint32(sel.size());
    FUltimaFlecha = Ahora;
    MuevePartes(Panel, sel, Dx, Dy);
    MarcaModificado();
    return true;
}

// ---- clipboard ----------------------------------------------------------------------------------

QString TModeloEditor::Copia() const {
    return Seleccion().isEmpty() ? QString() : XmlDePartes(Panel, Seleccion());
}

// The text is read in full before the panel is touched, so a read error returns with no step taken
// and nothing added.
TPegado TModeloEditor::Pega(const QString& Texto, qint32 Paso, const TTarjetaEmu* T) {
    TListaElems partes;
    try {
        PartesDeXml(Texto, partes);
    } catch (const EPanel& e) {
        TPegado r;
        r.Error = e.Mensaje();
        return r;
    }
    return Pega(partes, Paso, T);
}

TPegado TModeloEditor::Pega(TListaElems& Partes, qint32 Paso, const TTarjetaEmu* T) {
    TPegado r;
    // Worked out before any part is added, as the pasted parts would otherwise count among those
    // to keep clear of. One offset serves them all, which keeps their layout.
    const QPoint d = DesplazamientoPegado(Panel, Partes, Paso);
    GuardaDeshacer();
    QList<qint32> nuevas;
    for (auto& e : Partes) {
        if (d.x()) e->PonI(QStringLiteral("x"), e->X() + d.x());
        if (d.y()) e->PonI(QStringLiteral("y"), e->Y() + d.y());
        // Bindings are kept as they are: the user may be building for a bigger card.
        if (T)
            for (const QString& n : NumerosAusentes(*e, *T))
                if (!r.Ausentes.contains(n)) r.Ausentes.append(n);
        // Ownership passes to the panel here, so whatever reads *e has to come before this line.
        Panel.Elems.push_back(std::move(e));
        nuevas.append(qint32(Panel.Elems.size()) - 1);
    }
    Partes.clear();
    PonSeleccion(nuevas);
    MarcaModificado();
    r.Partes = qint32(nuevas.size());
    return r;
}

// ---- properties and bindings --------------------------------------------------------------------

void TModeloEditor::EditaPropiedades(const QStringList& Entradas) {
    // Only the first edit of a run stacks a step; later ones find PropsGuardadas set, so one undo
    // takes back the whole run. The rows then replace the entire attribute list, and an attribute
    // without a row is gone.
    if (!PropsGuardadas) {
        GuardaDeshacer();
        PropsGuardadas = true;
    }
    if (TPanelElem* e = Seleccionado())
        e->Attr = TListaAttr(Entradas);
    else
        Panel.Attr = TListaAttr(Entradas);
    MarcaModificado();
}

void TModeloEditor::EditaComunes(const QList<TPropComun>& Antes, const QList<TFilaComun>& Filas) {
    if (!PropsGuardadas) {
        GuardaDeshacer();
        PropsGuardadas = true;
    }
    QList<TPanelElem*> partes;
    for (qint32 i : Seleccion())
        partes.append(Panel.Elems[size_t(i)].get());
    AplicaFilasComunes(partes, Antes, Filas);
    MarcaModificado();
}

void TModeloEditor::AnadeParte(std::unique_ptr<TPanelElem> Parte) {
    GuardaDeshacer();
    Panel.Elems.push_back(std::move(Parte));
    const qint32 i = qint32(Panel.Elems.size()) - 1;
    PonSeleccion({i}, i);
    MarcaModificado();
}

bool TModeloEditor::PonAtributos(const QList<QPair<QString, QString>>& Attrs) {
    TPanelElem* e = Seleccionado();
    if (!e || Attrs.isEmpty()) return false;
    GuardaDeshacer();
    for (const auto& a : Attrs)
        e->Pon(a.first, a.second);
    MarcaModificado();
    return true;
}

// ---- whole panel --------------------------------------------------------------------------------

QString TModeloEditor::PonXml(const QString& Texto) {
    // This step doubles as the backup: if Texto fails to load, possibly halfway, the panel is
    // rebuilt from Deshacer.last() and only then is the step removed.
    GuardaDeshacer();
    const QString fichero = Panel.Fichero;
    QString error;
    try {
        Panel.DeTextoXml(Texto);
    } catch (const EPanel& e) {
        error = e.Mensaje();
        try {
            Panel.DeTextoXml(Deshacer.last());
        } catch (const EPanel&) {
        }
        QuitaUltimoPaso();
    }
    Panel.Fichero = fichero;
    FSeleccion.Limpia();
    MarcaModificado();
    return error;
}

QString TModeloEditor::GuardaEn(const QString& Ruta) {
    // Without this, a nudge soon after saving would join the run before it, and undo would jump
    // past the saved state.
    FTandaFlechas = false;
    try {
        Panel.Guarda(Ruta);
    } catch (const EPanel& e) {
        return e.Mensaje();
    }
    // Reached only when Guarda did not throw, so a failed save leaves Modificado as it was.
    MarcaGuardado();
    return QString();
}
