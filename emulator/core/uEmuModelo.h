#pragma once
// The emulated I/O card: identity, capacities of its model, live state of its inputs, outputs,
// digits and other values, and its link state with the QIVO server. Pure data plus rules: a card
// sends nothing and draws nothing. Also the model table and the script labels of a card.

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

class TQivoMapa;

// Sizes of the state arrays of every card.
constexpr qint32 MaxEntradas = 288; // digital inputs 0..287
constexpr qint32 MaxAnalog = 16;    // analog inputs 1..16
constexpr qint32 MaxSalidas = 512;  // digital outputs 0..511
constexpr qint32 MaxDigitos = 256;  // display digits 0..255
constexpr qint32 MaxOtras = 4096;   // other values kept per card (servos, motors, ...)

// What an I/O point of a card is.
enum TClaseES : quint8 {
    ceNada,    // nothing
    ceEntrada, // digital input 0..287
    ceAnalog,  // analog input 1..16
    ceTecla,   // key of a keyboard card
    ceSalida,  // digital output 0..511
    ceDigito,  // display digit 0..255
    ceOtra,    // other value, named by a code text (see Otras)
    ceEncoder  // two or three consecutive digital inputs stepped as an encoder
};

// Kind of a script control; the order is the first sort key of control lists.
enum TClaseCtl : quint8 { ccDisplay, ccSwitch, ccBoton, ccEncoder, ccLuz, ccAnalog };

// One control of the running script bound to a card.
struct TControlScript {
    TClaseCtl Clase = ccDisplay;
    QString Nombre;     // variable name or "Var <n>"; merged controls join names with " / "
    QString Origen;     // where the variable comes from; merged controls join with ", "
    qint32 N = 0;       // first input, output, first digit or analog number
    qint32 Cifras = 0;  // digits of a display 1..16; 0 for other kinds
    qint32 TipoEnc = 0; // encoder kind (see PasoEncoder); 0 for other kinds
    qint32 NumVar = 0;  // script variable number
};

// One row of the model table.
struct TModeloTarjeta {
    qint32 Tipo;
    const char* Nombre;
    qint32 NDigIn, NDigOut, NDigOutIni, NAna, NServos, NDCMotors, NSteppers, NDigits, NKeys, NRelays;
};

// The model table in its fixed order (also the order of the add-card dialog's model list).
// For types 4 and 20 NDigits is per the table row; a card sets 64 x Cards.
constexpr qint32 NumModelos = 31;
extern const TModeloTarjeta Modelos[NumModelos];

// Row of the table with that type number, or null.
const TModeloTarjeta* BuscaModelo(qint32 Tipo);
// Model name of the type, or "Type <n>" for a type outside the table.
QString NombreModelo(qint32 Tipo);
// The type number is in the model table.
bool ModeloConocido(qint32 Tipo);
// Both below 90 (classic families), or equal.
bool TiposCompatibles(qint32 A, qint32 B);
// One character for a display digit code: 0..9, 10 blank, 11 "-", 12 "6", 13 "t", 14 "d",
// 15 "_", anything else blank.
QString TextoDigito(qint32 Valor);
// The first run of decimal digits in the text as a number ("12x3" gives 12, "X5" gives 5);
// -1 when the text holds no digit. A run too long for 32 bits gives the largest 32-bit number.
qint32 PrimerNumero(const QString& Texto);

class TTarjetaEmu {
private:
    // Script label and control caches, each rebuilt when the map identifier or the effective
    // IDX changes. Mutable: asking for a label does not change the card.
    mutable QHash<QString, QString> FEtiquetas;
    mutable QString FEtiquetasDe;
    mutable QList<TControlScript> FControles;
    mutable QString FControlesDe;

public:
    qint32 Device = 0; // the server's device table holds it as Device + 1000
    qint32 Tipo = 0;
    qint32 Cards = 1; // chained cards: 1..4 for type 4, always 2 for type 20, else 1
    qint32 Idx = -1;  // configured IDX; -1 = none (the server assigns one)
    qint32 NDigIn = 0;
    qint32 NDigOut = 0;
    qint32 NDigOutIni = 0;
    qint32 NAna = 0;
    qint32 NServos = 0;
    qint32 NDCMotors = 0;
    qint32 NSteppers = 0;
    qint32 NDigits = 0;
    qint32 NKeys = 0;
    qint32 NRelays = 0;
    std::array<quint8, MaxEntradas> Entradas{}; // 0 off, 1 on
    std::array<qint32, MaxAnalog + 1> Analog{}; // index 1..16; index 0 is unused
    std::array<qint32, MaxSalidas> Salidas{};   // -1 = not received
    std::array<qint32, MaxDigitos> Digitos{};   // -1 = not received
    QMap<QString, QString> Otras;               // "SSE:3" -> "120, 4"
    bool Enlazada = false;                      // the server has linked this card
    qint32 IdxQivo = -1;                        // IDX reported by the server; -1 none
    QString Estado;                             // last link state word of the server
    bool ReloadAuto = false; // added in this run: its first "RELOAD" asks for an automatic reload
    bool Sucia = false;      // shown state changed since the card windows last repainted
    QString Panel;           // "-" raw view, a panel file name, or empty for the default panel

    TTarjetaEmu(qint32 ATipo, qint32 ADevice, qint32 ACards, qint32 AIdx);
    virtual ~TTarjetaEmu();
    TTarjetaEmu(const TTarjetaEmu&) = delete;
    TTarjetaEmu& operator=(const TTarjetaEmu&) = delete;

    // Forgets everything the server sent (outputs, digits, other values); inputs stay.
    void Reinicia();
    QString Nombre() const;
    // "Brovanta 3 x2 (IDX 5)", "VORDA 12".
    QString Titulo() const;
    // IdxQivo when the server reported one, else Idx.
    qint32 IdxEfectivo() const;

    // Input banks: inputs are numbered in banks of Paso numbers, of which the first PorBanco exist.
    qint32 NBancos() const;
    qint32 PorBanco() const;
    qint32 Paso() const;
    bool EntradaValida(qint32 N) const;
    qint32 PrimeraSalida() const;
    qint32 UltimaSalida() const;
    bool SalidaValida(qint32 N) const;

    // The card's "DEVICE_INFO:" message.
    QString TextoDeviceInfo() const;
    // Replaces the list's contents with the card's full-state "ED:" and "EA:" lines.
    void TextosEstado(QStringList& Lista) const;
    // Steps the encoder whose first input is N0 by Dir (+1 or -1); returns the inputs it uses.
    qint32 PasoEncoder(qint32 N0, qint32 TipoEnc, qint32 Dir);
    // Inputs that are on, ascending, separated by blanks; and back (sets only, never clears).
    QString EntradasOn() const;
    void PonEntradasOn(const QString& S);

    // Script label of an I/O point after the variables of the map; empty when it has none, when
    // Mapa is null or the card has no effective IDX. MapaId (script CRC "_" fingerprint) only
    // keys the cache. Codigo names the value for ceOtra ("SST" with N 2 looks up SST2).
    QString Etiqueta(const TQivoMapa* Mapa, const QString& MapaId, TClaseES Clase, qint32 N,
                     const QString& Codigo = QString()) const;
    // The point has a label.
    bool Usada(const TQivoMapa* Mapa, const QString& MapaId, TClaseES Clase, qint32 N) const;
    // The script controls of this card, sorted by kind then number. The list is the card's own
    // and stays valid until the next call.
    const QList<TControlScript>& Controles(const TQivoMapa* Mapa, const QString& MapaId) const;
};
