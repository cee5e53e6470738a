#pragma once
// The script map: every variable of a compiled cockpit script with its number, source file and
// line, link type, device and I/O designation, plus the compiler's warnings. It is read from and
// written to the ".map" text file that the QIVO compiler leaves beside the ".ssi".

#include <QList>
#include <QString>
#include <QtGlobal>

#include <stdexcept>
#include <vector>

// One source file of the script. Files are numbered from 1 in list order; 0 means no file.
struct TMapaFichero {
    QString Ruta;    // as stored: absolute, or relative to the folder of the map file
    QString Prefijo; // carried through unchanged
    QString Fecha;   // modification time text ("yyyy-MM-dd HH:mm:ss"), or empty
    quint32 Crc = 0; // CRC-32 of the file; 0 = unknown
};

// One script variable.
struct TMapaVar {
    qint32 Numero = 0;   // final number used by the running script (0..9999 in a normal map)
    qint32 Fich = 0;     // source file number (1-based); 0 = none
    qint32 Linea = 0;    // line in that file; 0 = not given
    qint32 Hasta = 0;    // end line; 0 = not given
    qint32 Original = 0; // number as written in the source before the compiler's numbering
    QString Nombre;      // may be empty
    qint32 Link = 0;     // link type code (see TCodigoLink)
    QString Dev;         // device text; for card links the card's IDX in decimal
    QString ES;          // I/O designation; its form depends on the link type
    bool Estatica = false;
    qint32 Antes = -1; // number of the same variable in the previous map; -1 = none
    QString Tipo;      // type text; written without ";"
};

// One line of the Var 0000 block.
struct TMapaLinea0 {
    qint32 Linea = 0;
    qint32 Fich = 0;      // file number, 0 = none
    qint32 LineaOrig = 0; // line in the original file
};

// One warning of the map ("CAMBIO", "SALIDA_DOBLE", "ENTRADA_DOBLE", or the compiler's own).
struct TMapaAviso {
    QString Tipo;
    qint32 Numero = -1; // variable number, -1 = none
    qint32 Fich = 0;    // file number, 0 = none
    qint32 Linea = 0;   // 0 = not given
    QString Texto;      // may contain ";"
};

// Link type codes of TMapaVar::Link. In the file a code is written as its keyword; 0 as an
// empty field; any other code as its decimal number.
enum TCodigoLink : qint32 {
    lkNinguno = 0,
    lkFsuipcOut = 1,
    lkFsuipcIn = 2,
    lkKirp = 3,
    lkBrixelSw = 4,
    lkBrixelOut = 5,
    lkBrixelDisplay = 6,
    lkBrixelEncoder = 7,
    lkBrixelAnalogic = 8,
    lkBrixelServo = 9,
    lkBrixelMotor = 10,
    lkSubrutine = 11,
    lkFsuipcInout = 12,
    lkUsbKeys = 13,
    lkUsbStepper = 14,
    lkUsbServos = 15,
    lkUsbRelays = 16,
    lkSound = 17,
    lkKeys = 18,
    lkUsbAnalogic = 19,
    lkUsbDcmotor = 20,
    lkBrixelKeys = 21,
    lkBrixelConfig = 22,
    lkVjoy = 23,
};

// Keywords of the link codes 1..23, indexed by code; entry 0 is the empty text of "no link".
extern const char* const PalabrasLink[24];

// The text a link code is written as: keyword for 1..23, empty for 0, else decimal.
QString TextoLink(qint32 Codigo);
// Reads a link field (already trimmed): keywords with exact case, the decimal texts of 24..30,
// otherwise a decimal number; empty or unreadable gives 0.
qint32 CodigoLink(const QString& Texto);

// Raised by TQivoMapa::Guarda when the map file cannot be written.
class EMapa : public std::runtime_error {
public:
    explicit EMapa(const QString& Mensaje);
    QString Mensaje() const { return QString::fromUtf8(what()); }
};

// CRC-32 (IEEE 802.3, as in zip and PNG). Crc32 continues a running value: pass the previous
// result, or 0 to start; Crc32(0, "123456789", 9) is 0xCBF43926.
quint32 Crc32(quint32 Crc, const void* Datos, qint64 Largo);
// CRC-32 and size of a whole file, read in 64 KiB blocks while other programs may read and write
// it. A missing file or any failure to open or read gives 0 and 0.
quint32 CrcFichero(const QString& Ruta, qint64& Bytes);
quint32 CrcFichero(const QString& Ruta);
// Last-write time of a file in local time as "yyyy-MM-dd HH:mm:ss"; empty when unreadable.
QString FechaFichero(const QString& Ruta);
// The map path of a compiled script: its extension replaced by ".map" (appended when it has none).
QString RutaMapaDeSsi(const QString& RutaSsi);
// The file-name part of a path, after the last "\" or "/" (maps carry Windows paths).
QString NombreDeRuta(const QString& Ruta);

class TQivoMapa {
public:
    QString Generador;
    QString Fecha;
    QString Ssi; // compiled script path in memory; only its file name is written
    quint32 SsiCrc = 0;
    qint64 SsiBytes = 0;
    QString Origen;
    QString Numeracion; // "clasica" when none is given
    QString Carpeta;    // folder of the map file last read, with trailing "/"; or empty
    QList<TMapaFichero> Ficheros;
    QList<TMapaVar> Vars;
    QList<TMapaLinea0> Var0000;
    QList<TMapaAviso> Avisos;

    TQivoMapa();
    virtual ~TQivoMapa();

    // Empties the map back to the state of a new one.
    void Limpia();
    // Reads a map file. True when the file was read and carries the map signature; otherwise the
    // map is empty (Carpeta keeps the folder when the file existed). Never throws.
    bool Carga(const QString& RutaMap);
    // Reads map text held in memory exactly as Carga reads a file's contents; Carpeta stays empty.
    bool CargaTexto(const QByteArray& Datos);
    // Writes the map file through "<RutaMap>.tmp" and an atomic replace; the existing file is left
    // untouched when anything fails. Throws EMapa ("Cannot write " + path).
    void Guarda(const QString& RutaMap) const;
    // Rebuilds the 10000-entry number index from Vars (Carga does this itself).
    void IndexaNumeros();

    void AnadeAviso(const QString& Tipo, qint32 Numero, qint32 Fich, qint32 Linea, const QString& Texto);
    // Position in Vars of the variable numbered N, or -1.
    qint32 IndiceFinal(qint32 N) const;
    // File-name part of file Fich's path; "*" when Fich is out of range.
    QString NombreFichero(qint32 Fich) const;
    // "name:line" (line only when > 0), e.g. "main.txt:12"; "*" for no file.
    QString Donde(qint32 Fich, qint32 Linea) const;
    // Full path of file Fich, relative paths joined to Carpeta; empty when out of range.
    QString RutaFichero(qint32 Fich) const;
    // Where variable N comes from ("main.txt:12 GEAR", "Var 0000 (all scripts)"), or empty.
    QString OrigenVar(qint32 N) const;

    // Appends a source file with its time and checksum; returns its number.
    qint32 AnadeFichero(const QString& Ruta);
    // Loads the map beside a compiled script and accepts it only when the script's checksum
    // matches. Motivo: empty (no map there), "cannot be read", or the mismatch text.
    bool CargaDeSsi(const QString& RutaSsi, QString& Motivo);
    // Finds every variable's number in the previous map (Antes) and records a "CAMBIO" warning
    // for each one that moved; returns the number of such warnings.
    qint32 ComparaCon(const TQivoMapa* Anterior);

    // Records a warning for every card or simulator resource claimed by variables of more than
    // one source file; returns the number of warnings added.
    qint32 CompruebaTarjetas();

private:
    std::vector<qint32> PorNumero;
    void LeeLineas(const QByteArray& Datos, bool& Firma);
};
