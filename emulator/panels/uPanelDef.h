#pragma once
// Panel model and the ".panel" file: a drawn front plate for an emulated card, its parts,
// their attributes, the tolerant tag reader and writer, and the two panel folders.
// Pure logic: no widgets here (colours come from Qt Gui only as values).

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

// Panel text that cannot be used, or a panel file that cannot be read or written. Callers show
// Mensaje() after "The panel" and the file name.
class EPanel : public std::runtime_error {
public:
    explicit EPanel(const QString& mensaje, qsizetype posicion = -1);
    const QString& Mensaje() const { return FMensaje; }
    // Where in the text the fault lies (a character index), or -1 when the reader cannot tell.
    qsizetype Posicion() const { return FPosicion; }

private:
    QString FMensaje;
    qsizetype FPosicion;
};

// Ordered "name=value" entries. The name is the text before the first "=", the value all after
// it (a value may hold "=" itself); an entry without "=" is a name with an empty value.
// Names are matched without regard to case; with the same name twice, reads and updates use
// the first entry. Stored order is kept because the file writes entries in that order.
class TListaAttr {
public:
    TListaAttr() = default;
    explicit TListaAttr(const QStringList& entradas) : FEntradas(entradas) {}

    int Count() const { return static_cast<int>(FEntradas.size()); }
    bool Vacia() const { return FEntradas.isEmpty(); }
    // Raw entry text "name=value" at position i (0-based).
    const QString& Entrada(int i) const { return FEntradas.at(i); }
    QString Nombre(int i) const;
    QString Valor(int i) const;
    const QStringList& Entradas() const { return FEntradas; }

    // Position of the first entry named nombre, -1 when there is none.
    int Indice(const QString& nombre) const;
    bool Tiene(const QString& nombre) const { return Indice(nombre) >= 0; }
    // Value of the first entry named nombre; empty when there is none.
    QString Valor(const QString& nombre) const;

    // Replaces the first entry named nombre by nombre=valor, or appends that entry.
    void Pon(const QString& nombre, const QString& valor);
    // Appends nombre=valor even when the name is already there (the reader keeps duplicates).
    void Agrega(const QString& nombre, const QString& valor);
    // Appends a ready-made "name=value" entry.
    void AgregaEntrada(const QString& entrada) { FEntradas.append(entrada); }
    // Changes the value of the entry at position i, keeping its name as written.
    void PonValor(int i, const QString& valor);
    // Removes the entry at position i; Quita removes the first entry named nombre (true if any).
    void Borra(int i);
    bool Quita(const QString& nombre);
    void Limpia() { FEntradas.clear(); }

    bool operator==(const TListaAttr& o) const { return FEntradas == o.FEntradas; }
    bool operator!=(const TListaAttr& o) const { return !(*this == o); }

private:
    QStringList FEntradas;
};

// One part of a panel: a kind (the element name, lower case) and its attributes.
class TPanelElem {
public:
    explicit TPanelElem(const QString& ATipo);

    QString Tipo;
    TListaAttr Attr;

    // Typed reads; Def when the attribute is missing or empty (or not of the type).
    QString S(const QString& N, const QString& Def = QString()) const;
    qint32 I(const QString& N, qint32 Def) const;
    bool B(const QString& N, bool Def) const;
    QColor C(const QString& N, const QColor& Def) const;
    void Pon(const QString& N, const QString& V) { Attr.Pon(N, V); }
    void PonI(const QString& N, qint32 V) { Attr.Pon(N, QString::number(V)); }

    // Geometry in panel units; w and h are never below 4 (defaults x 0, y 0, w 40, h 30).
    qint32 X() const;
    qint32 Y() const;
    qint32 W() const;
    qint32 H() const;
    // QRect(X, Y, W, H): contains() matches X <= px < X + W and Y <= py < Y + H.
    // Beware QRect::right() is X + W - 1.
    QRect Rect() const;

    std::unique_ptr<TPanelElem> Copia() const;
    // Kinds the mouse acts on: button, switch, selector, encoder, dualencoder, pot.
    bool Interactivo() const;
};

// Owning list of parts in drawing order (later parts are drawn over earlier ones). Parts keep
// their address while they stay in the list, so views may hold plain pointers until the panel
// is cleared or reloaded.
using TListaElems = std::vector<std::unique_ptr<TPanelElem>>;

// One tag found by the tag reader.
struct TEtiqueta {
    QString Nombre;      // lower case
    bool Cierre = false; // "</name>"
    TListaAttr Attr;     // names lower case, values unescaped
};

// One panel: its own attributes, its parts and the file it was last loaded from or saved to.
class TPanelDef {
public:
    TPanelDef();
    TPanelDef(const TPanelDef&) = delete;
    TPanelDef& operator=(const TPanelDef&) = delete;
    TPanelDef(TPanelDef&&) = default;
    TPanelDef& operator=(TPanelDef&&) = default;

    TListaAttr Attr;
    TListaElems Elems;
    QString Fichero;

    // Frees all parts and restores the six attributes of a new panel; Fichero stays.
    void Limpia();
    // "name", or the file name of Fichero without extension when "name" is empty.
    QString Nombre() const;
    qint32 Ancho() const; // "width", 560 when not a number, never below 40
    qint32 Alto() const;  // "height", 300 when not a number, never below 40
    QColor Fondo() const; // "color", default #434C55
    // "screws" unless the value is "no" in any case.
    bool Tornillos() const;

    // The whole panel as file text, lines ended by CR LF.
    QString TextoXml() const;
    // Replaces attributes and parts by those of Texto; throws EPanel and changes nothing when
    // Texto is not a panel.
    void DeTextoXml(const QString& Texto);
    // Reads a file (UTF-8, byte order mark skipped); throws EPanel; sets Fichero on success.
    void Carga(const QString& Ruta);
    // Writes the file through a temporary file renamed into place, creating missing folders;
    // throws EPanel with the file system's message; sets Fichero on success.
    void Guarda(const QString& Ruta);
};

// The six attributes of a new panel, in order.
TListaAttr AtributosPanelNuevo();

// An attribute name the writer can store and the reader reads back as it was: letters (lower
// case: the reader lowers names), digits, "_", "-" and ".".
bool NombreAtributoValido(const QString& nombre);

QString EscapaXml(const QString& valor);
QString DesescapaXml(const QString& valor);
// Appends one record per tag found in texto; throws EPanel for a tag without its ">".
void LeeEtiquetas(const QString& texto, std::vector<TEtiqueta>& lista);
// "<name a=\"v\" ...>" or "<name .../>".
QString EscribeEtiqueta(const QString& nombre, const TListaAttr& attr, bool autoCierre);
// Appends a new part for every opening tag other than "panel"; throws EPanel.
void ElementosDeXml(const QString& texto, TListaElems& lista);

// "#RRGGBB" or a colour name (trimmed, any case); Def otherwise.
QColor ColorDeTexto(const QString& texto, const QColor& Def);
// "5, 4,x,2" -> 5, 4, -1, 2; blanks removed; a piece that is no number is -1.
QList<qint32> ListaEnteros(const QString& texto);
// Loose boolean words: yes, si, sí, 1, true, on (after trim and lower case).
bool TextoEsVerdad(const QString& texto);

// Panels delivered with the program: "QIVO_Panels" beside the executable. Ends in "/".
QString CarpetaPanelesPrograma();
// The user's panels: "Panels" in the emulator's data folder. Ends in "/". Not created here.
QString CarpetaPanelesUsuario();

// Loads the file to learn its name and raw "card" value; false (and both empty) on any error.
bool LeeCabeceraPanel(const QString& ruta, QString& nombre, QString& tarjeta);
// One loadable panel file of the two folders.
struct TPanelListado {
    QString Nombre;  // the panel's Nombre()
    QString Ruta;    // full path
    QString Tarjeta; // raw "card" value
};
// The loadable panels, user folder first; a user file hides the program file of the same
// name (any case), even when the user file does not load.
QList<TPanelListado> PanelesDisponibles();
// One "name=full path" entry per loadable panel: user folder first; a user file hides the
// program file of the same name (any case), even when the user file does not load.
void ListaPaneles(QStringList& lista);
// Resolves a remembered panel: the path itself, else the same file name in the user folder,
// then in the program folder; empty when none exists.
QString RutaPanel(const QString& guardado);
// The first listed panel whose "card" is the model name (any case) or the type number.
QString PanelDeTarjeta(const QString& modelo, qint32 tipo);
