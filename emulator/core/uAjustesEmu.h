#pragma once
// The emulator's settings: a small INI file reader and writer that keeps sections, keys and
// comments in the order they were written, and the settings file "qivoemulator.ini" with its
// load and save rules. No widgets: the main window hands its values in and takes the loaded
// ones out.

#include "uEmuModelo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

// ---- INI file ------------------------------------------------------------------------------

// Sections and keys are found without regard to case (the first one of a name wins, as the
// Windows profile functions do); values are returned with surrounding blanks removed. Lines
// that are neither a section nor a key (comments, blank lines) are kept and written back.
// QSettings is no use here: it re-sorts keys and splits values at commas.
class TFicheroIni {
public:
    // Replaces the contents with the file's; false (and empty) when it cannot be read. Text is
    // UTF-8, or Latin-1 when it is not valid UTF-8 (files written by older programs).
    bool Carga(const QString& Fichero);
    void PonTexto(const QString& Texto);
    QString Texto() const;
    // Written to a temporary file beside it and renamed over it, so a crash or a full disk
    // leaves the old file whole. False when it could not be written.
    bool Guarda(const QString& Fichero) const;

    QStringList Secciones() const;
    // The keys of the section in file order (empty when there is no such section).
    QStringList Claves(const QString& Seccion) const;
    bool ExisteClave(const QString& Seccion, const QString& Clave) const;
    QString Lee(const QString& Seccion, const QString& Clave, const QString& Defecto = QString()) const;
    // A decimal number (blanks around it allowed); the default when missing or unreadable.
    qint32 LeeEntero(const QString& Seccion, const QString& Clave, qint32 Defecto) const;

    // Replaces the value where the key stands, else adds the key at the end of its section,
    // else adds the section at the end of the file.
    void Escribe(const QString& Seccion, const QString& Clave, const QString& Valor);
    void Escribe(const QString& Seccion, const QString& Clave, qint32 Valor);
    // Removes the section with all its lines.
    void BorraSeccion(const QString& Seccion);

private:
    struct TLinea {
        bool EsClave = false;
        QString Clave; // as written
        QString Valor; // trimmed
        QString Cruda; // the whole line for comments and blank lines
    };
    struct TSeccion {
        QString Nombre; // as written; the lines before the first section have none
        bool Cabecera = true;
        QList<TLinea> Lineas;
    };
    const TSeccion* BuscaSeccion(const QString& Seccion) const;
    TSeccion* BuscaSeccion(const QString& Seccion);
    QList<TSeccion> FSecciones;
    QString FFinLinea;
};

// ---- Settings file -------------------------------------------------------------------------

inline constexpr qint32 MaxServidoresGuardados = 10;

// "qivoemulator.ini" in the data folder.
QString FicheroAjustes();
// The server box when the file names none: "127.0.0.1:8092".
QString QivoPorDefecto();

// What the settings file gives the main window at start.
struct TAjustesEmu {
    QStringList Servidores;                             // known servers, in list order
    QString Qivo = QivoPorDefecto();                    // text of the server box
    bool ConectarAlInicio = false;                      // connect and open the cards at start
    std::vector<std::unique_ptr<TTarjetaEmu>> Tarjetas; // new cards, in file order
};

// Reads the file into A. Servers are appended to A.Servidores unless already there (without
// regard to case); cards whose type is unknown, whose device is negative or already used (by a
// card of A.Tarjetas or an earlier entry) are dropped. Cards read here never reload on their
// own. A missing or unreadable file leaves the defaults.
void CargaAjustes(const QString& Fichero, TAjustesEmu& A);

// Writes the server box text, the start check box, the whole card list and the first ten
// servers, keeping the rest of the file as it was. False when it could not be written.
bool GuardaAjustes(const QString& Fichero, const QString& Qivo, bool ConectarAlInicio,
                   const QList<const TTarjetaEmu*>& Tarjetas, const QStringList& Servidores);
