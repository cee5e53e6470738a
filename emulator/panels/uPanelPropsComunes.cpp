/*
 * Finds the attributes a set of parts has in common, writes edited rows back to those parts, and
 * lists the card numbers a part uses that its card lacks. PropsComunes produces the list that
 * AplicaFilasComunes later takes as Antes, matching each row's Original against those names to
 * tell kept properties from deleted ones. Nothing is held between calls: the parts' own attribute
 * lists carry all the state.
 */
#include "uPanelPropsComunes.h"

#include "uEmuModelo.h"

#include <QCoreApplication>

#include <algorithm>

QList<TPropComun> PropsComunes(const QList<const TPanelElem*>& Partes) {
    QList<TPropComun> r;
    if (Partes.isEmpty()) return r;
    const TListaAttr& primero = Partes.first()->Attr;
    for (int i = 0; i < primero.Count(); ++i) {
        const QString nombre = primero.Nombre(i);
        // A name written twice counts once, as reads use the first entry.
        if (primero.Indice(nombre) != i) continue;
        TPropComun p{nombre, primero.Valor(i), false};
        bool todas = true;
        // A single part skips this loop, so its properties all come back with Distinto false.
        for (qsizetype k = 1; k < Partes.size() && todas; ++k) {
            const int j = Partes[k]->Attr.Indice(nombre);
            if (j < 0)
                todas = false;
            else if (Partes[k]->Attr.Valor(j) != p.Valor)
                p.Distinto = true;
        }
        if (!todas) continue;
        // Cleared only after the loop, which compares every part with the first one's value: 5, 7,
        // 5 gives an empty value with Distinto true.
        if (p.Distinto) p.Valor.clear();
        r.append(p);
    }
    return r;
}

namespace {

// Rewrites the entry in place, so the property keeps its position and value; a part without Viejo
// is left unchanged.
void Renombra(TListaAttr& A, const QString& Viejo, const QString& Nuevo) {
    const int i = A.Indice(Viejo);
    if (i < 0) return;
    QStringList e = A.Entradas();
    e[i] = Nuevo + QLatin1Char('=') + A.Valor(i);
    A = TListaAttr(e);
}

} // namespace

void AplicaFilasComunes(const QList<TPanelElem*>& Partes, const QList<TPropComun>& Antes,
                        const QList<TFilaComun>& Filas) {
    // Removal comes before the rows are applied, otherwise a new row reusing a deleted property's
    // name would be deleted again. A row whose name was blanked counts as gone.
    for (const TPropComun& p : Antes) {
        const bool sigue = std::any_of(Filas.begin(), Filas.end(), [&p](const TFilaComun& f) {
            return !f.Nombre.trimmed().isEmpty() && f.Original.compare(p.Nombre, Qt::CaseInsensitive) == 0;
        });
        if (!sigue)
            for (TPanelElem* e : Partes)
                e->Attr.Quita(p.Nombre);
    }
    for (const TFilaComun& f : Filas) {
        const QString nombre = f.Nombre.trimmed();
        if (nombre.isEmpty()) continue;
        for (TPanelElem* e : Partes) {
            // The comparison is case-sensitive, so changing only the capitals still renames.
            // Renaming precedes Pon, so a typed value goes in under the new name.
            if (!f.Original.isEmpty() && f.Original != nombre) Renombra(e->Attr, f.Original, nombre);
            if (f.Original.isEmpty() || f.ValorCambiado) e->Attr.Pon(nombre, f.Valor);
        }
    }
}

QStringList NumerosAusentes(const TPanelElem& E, const TTarjetaEmu& T) {
    // The order must match titulos, which is indexed by these values.
    enum TClase { Entrada, Salida, Digito, Analogico };
    struct TEnlace {
        const char* Attr;
        TClase Clase;
    };
    static const TEnlace enlaces[] = {
        {"input", Entrada}, {"input2", Entrada},    {"inputs", Entrada}, {"push", Entrada},
        {"outer", Entrada}, {"inner", Entrada},     {"output", Salida},  {"led", Salida},
        {"digits", Digito}, {"channel", Analogico},
    };
    static const char* const titulos[] = {
        QT_TRANSLATE_NOOP("NumerosAusentes", "input %1"), QT_TRANSLATE_NOOP("NumerosAusentes", "output %1"),
        QT_TRANSLATE_NOOP("NumerosAusentes", "digit %1"), QT_TRANSLATE_NOOP("NumerosAusentes", "analog %1")};
    QStringList r;
    for (const TEnlace& l : enlaces) {
        const QString attr = QLatin1String(l.Attr);
        if (!E.Attr.Tiene(attr)) continue;
        // A display's digits and a selector's inputs are lists; one number elsewhere.
        const QList<qint32> numeros = ListaEnteros(E.S(attr));
        for (qint32 n : numeros) {
            // Negative numbers are skipped, never reported as missing.
            if (n < 0) continue;
            bool hay = false;
            switch (l.Clase) {
            case Entrada:
                hay = T.EntradaValida(n);
                break;
            case Salida:
                hay = T.SalidaValida(n);
                break;
            case Digito:
                // Digits count from 0 and analog channels from 1: with NDigits 8, digit 7 exists
                // and 8 is reported.
                hay = n < T.NDigits;
                break;
            case Analogico:
                hay = n >= 1 && n <= T.NAna;
                break;
            }
            if (!hay) r.append(QCoreApplication::translate("NumerosAusentes", titulos[l.Clase]).arg(n));
        }
    }
    return r;
}
