#pragma once
// What kind of value each attribute of the panel file takes, per part kind: the editor's
// property grid picks a colour picker, a number field, a check or a list from it. Pure logic.

#include <QString>
#include <QStringList>

enum TClaseAttr {
    caTexto,  // free text
    caEntero, // a whole number in Min..Max (empty allowed when Vacio)
    caColor,  // a colour: a name of the suite or #RRGGBB (empty allowed when Vacio)
    caSiNo,   // yes / no
    caLista   // one of Valores
};

struct TTipoAttr {
    TClaseAttr Clase = caTexto;
    qint32 Min = 0;
    qint32 Max = 0;
    bool Vacio = false;
    QStringList Valores;
};

// The attribute Nombre (any case) of a part of kind Tipo; "panel" for the panel's own
// attributes; an empty Tipo for parts of several kinds (only what all kinds share).
// Attributes the vocabulary does not know are free text.
TTipoAttr TipoAtributo(const QString& Tipo, const QString& Nombre);

// The colour names of the suite, in the order a picker lists them (no synonyms).
QStringList NombresColores();
