#pragma once
// Texts of the link with the QIVO server: every message the emulator writes, and the readers of
// every message it receives. Pure functions without state; the session (uSesionEmu) decides
// when to send and what a message does. Keywords are compared with exact case; malformed parts
// are skipped, never reported.

#include "uEmuModelo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

// The server's own UDP port for this link (its KIRP port) unless the user gives another.
constexpr quint16 PuertoQivoDefecto = 8092;

// ---- Reading numbers ----------------------------------------------------------------------

// A whole text as a decimal 32-bit number (optional sign, digits only, no blanks); the default
// when it is anything else or does not fit.
qint32 LeeEntero(QStringView Texto, qint32 Defecto);

// Splits a text into fields at commas, blanks also separating; a field in double quotes keeps its
// commas and blanks ("" inside quotes is one quote). "a,,b" gives three fields, "a," two.
QStringList DivideCampos(QStringView Texto);

// ---- Messages to the server ---------------------------------------------------------------

// 8 upper-case hexadecimal digits of a tick count.
QString TextoSesion(quint32 Tick);
// "VIRTUALQIVO #" + session + "." + stamp.
QString TextoIdentidad(const QString& Sesion, qint32 Sello);
// "DEVICES:IDX = * - <model> - Device = <device>".
QString TextoDevices(const TTarjetaEmu& Tarjeta);
// "PONG" + what followed "PING" + ":".
QString TextoPong(QStringView Ping);
QString TextoStopDevice(qint32 Device);
QString TextoEmuForget(qint32 Device);
// "MAPGET:" + CRC + ";" + chunk index.
QString TextoMapGet(const QString& Crc, qint32 Indice);
// The message that reports a change of the card's input; empty for classes that send nothing.
// For ceEncoder, N is the first input and Valor the number of inputs the step used; the present
// values of those inputs that exist go out in one message.
QString TextoCambio(const TTarjetaEmu& Tarjeta, TClaseES Clase, qint32 N, qint32 Valor);

// ---- Messages from the server -------------------------------------------------------------

// What a received message is, tested in this order.
enum class TMensajeQivo : quint8 {
    Otro,         // anything else: ignored (but a sign of life from the linked server)
    MapaNuevo,    // "MAP:NEW;"
    MapaTrozo,    // any other "MAP:"
    MapInfo,      // "MAPINFO:"
    ListaDevices, // exactly "LISTDEVICES"
    LinkDevice,   // "LINKDEVICE" <device>
    Emulado,      // "EMULATED:" <device> ":" <IDX> ":" <state word> [":" ...]
    Ping,         // "PING" ...
    Pong,         // "PONG" ...
    StopDevice,   // "STOPDEVICE" <device> [":" ...]
    Faltan,       // "MISSING:" items
    Valores       // <value prefix> ":" <device> ":" items
};
TMensajeQivo ClaseMensaje(QStringView Msg);

// The value prefixes. SD and DDP go to outputs and digits; the rest are kept as text in Otras.
enum class TPrefijoValor : quint8 { Ninguno, SD, DDP, DDN, SSE, SMO, SCF, SSR, SST, CST, SR, SDC };
// The prefix of the whole text (exact case), or Ninguno.
TPrefijoValor PrefijoValor(QStringView Prefijo);

// A "MAPINFO:" reply. Fields are what follows "MAPINFO:", split at ";".
struct TMapInfo {
    qsizetype Campos = 0; // number of fields; with fewer than 5 the map state is not touched
    QString Crc;          // field 2, upper case
    QString Huella;       // the last "map=" option of fields 6 on, upper case; empty when none
    QString Nombre;       // the last "name=" field anywhere, as written; empty when none
};
TMapInfo LeeMapInfo(QStringView Msg);

// The device of "LINKDEVICE n" (blanks around n allowed, nothing else after it) or
// "STOPDEVICE n[:...]". False when it is not a number.
bool LeeLinkDevice(QStringView Msg, qint32& Device);
bool LeeStopDevice(QStringView Msg, qint32& Device);

// "EMULATED:" reply. Idx is -1 when missing, negative or unreadable; the state word is empty
// when missing. False when the device is not a number.
struct TEmulado {
    qint32 Device = -1;
    qint32 Idx = -1;
    QString Estado;
};
bool LeeEmulado(QStringView Msg, TEmulado& Res);

// One card the server's script uses and the server lacks. Unreadable fields read -1, except
// Cards, which reads 1; items with fewer than 4 fields are not listed.
struct TFaltante {
    qint32 Tipo = -1;
    qint32 Idx = -1;
    qint32 Cards = 1;
    qint32 Device = -1;
};
QList<TFaltante> LeeFaltan(QStringView Msg);

// The head of a values message: prefix, device and the items text after the second ":".
// False when the prefix is not a value prefix or there is no second ":"; the device is -1 when
// it is not a number.
struct TCabeceraValores {
    TPrefijoValor Prefijo = TPrefijoValor::Ninguno;
    QStringView TextoPrefijo;
    qint32 Device = -1;
    QStringView Items;
};
bool LeeCabeceraValores(QStringView Msg, TCabeceraValores& Res);

// Calls Hace(N, value text) for every item "N,value;" of the text. Pieces without "," or whose
// N is not a number of 0 or more are skipped; the value text may hold further commas.
template <class F> void RecorreItems(QStringView Items, F&& Hace) {
    qsizetype i = 0;
    const qsizetype n = Items.size();
    while (i < n) {
        qsizetype fin = Items.indexOf(QLatin1Char(';'), i);
        if (fin < 0) fin = n;
        const QStringView pieza = Items.mid(i, fin - i);
        i = fin + 1;
        const qsizetype coma = pieza.indexOf(QLatin1Char(','));
        if (coma < 0) continue;
        const qint32 num = LeeEntero(pieza.left(coma), -1);
        if (num < 0) continue;
        Hace(num, pieza.mid(coma + 1));
    }
}

// Stores the items of a values message in the card: SD into Salidas (N below 512), DDP into
// Digitos (N below 256), both read as a number with 0 when unreadable; every other prefix into
// Otras under "prefix:N" with each "," of the value text written ", ". Sets Sucia.
void AplicaValores(TTarjetaEmu& Tarjeta, const TCabeceraValores& Cab);

// A map chunk "MAP:" CRC ";" index ";" count ";" payload, read from the raw datagram. The header
// ends at the third ";"; the payload is every byte after it. Index reads -1 and count 0 when
// unreadable. False without a third ";".
struct TCabeceraTrozo {
    QString Crc; // upper case
    qint32 Indice = -1;
    qint32 Cuenta = 0;
    qsizetype InicioDatos = 0; // offset of the payload in the datagram
};
bool LeeCabeceraTrozo(const QByteArray& Datos, TCabeceraTrozo& Res);
