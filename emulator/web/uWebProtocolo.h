#pragma once
// The wire of the panels' web server, without sockets: reading an HTTP/1.1 request head,
// the WebSocket handshake and frames (RFC 6455, no extensions), and the browser's messages.
// Everything here reads input from anyone on the network, so every reader has a hard size
// limit and says exactly why it refused something. No widgets.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// ---- HTTP request head ----------------------------------------------------------------

// The request line and headers together may not pass this; there is never a body.
inline constexpr qsizetype MaxCabeceraHttp = 8 * 1024;

struct TPeticionHttp {
    QByteArray Metodo;
    QByteArray Ruta;                                // the path, without the query
    QByteArray Consulta;                            // after "?", raw; empty when none
    QList<QPair<QByteArray, QByteArray>> Cabeceras; // names in lower case, values trimmed
    // The first header of that name (lower case), empty when missing.
    QByteArray Cabecera(const QByteArray& Nombre) const;
    // One parameter of the query ("k=...": no decoding needed for our own values).
    QByteArray Parametro(const QByteArray& Nombre) const;
    // One cookie of the "Cookie" headers.
    QByteArray Galleta(const QByteArray& Nombre) const;
};

enum class TLecturaHttp {
    Falta, // the head is not complete yet
    Lista, // P holds the request; Buffer keeps what followed it
    Mala,  // not a request we take (400)
    Grande // head over MaxCabeceraHttp (431)
};

// Reads one request head from the start of Buffer and removes it. Only the bytes of an
// HTTP/1.1 or HTTP/1.0 request head are read, strictly: CR only before LF, exactly one Host,
// no repeated Content-Length; a body announced by Content-Length or Transfer-Encoding is
// refused, since no request of ours carries one.
TLecturaHttp LeePeticion(QByteArray& Buffer, TPeticionHttp& P);

// A path a redirect may send the browser to: one of ours (one leading "/", never "//" or "/\"
// which a browser reads as another site).
bool RutaPropia(const QByteArray& Ruta);

// A complete answer that closes the connection after it.
QByteArray RespuestaHttp(int Codigo, const QByteArray& Tipo = QByteArray(),
                         const QByteArray& Cuerpo = QByteArray(), const QList<QByteArray>& Extra = {});

// ---- WebSocket -----------------------------------------------------------------------------

// The Sec-WebSocket-Accept value for a client's key.
QByteArray AceptaClaveWs(const QByteArray& Clave);
// A client key is 16 bytes in base64.
bool ClaveWsValida(const QByteArray& Clave);

enum TOpWs : quint8 { opTexto = 0x1, opBinario = 0x2, opCierre = 0x8, opPing = 0x9, opPong = 0xA };

// Close codes we send.
enum TCierreWs : quint16 {
    ciNormal = 1000,
    ciSeVa = 1001,
    ciProtocolo = 1002,
    ciNoAceptado = 1003,
    ciDatos = 1007, // a text message that is not UTF-8
    ciPolitica = 1008,
    ciGrande = 1009,
    // Ours (4000-4999 belong to the application): the page tells the user what to do.
    ciCodigoCambiado = 4001, // the browser's session is no longer known: scan the QR code again
    ciSinMemoria = 4008      // every panel view together would pass the emulator's memory budget
};

// A close code a peer may send (RFC 6455, 7.4).
bool CodigoCierreValido(quint16 Codigo);
// Strict UTF-8, as a text message must be.
bool Utf8Valido(const QByteArray& Texto);

struct TTramaWs {
    quint8 Op = 0;
    QByteArray Datos; // unmasked
};

enum class TLecturaWs { Falta, Lista, Mala };

// A browser's message is never long: anything larger is refused before it is read.
inline constexpr qsizetype MaxMensajeWs = 512;

// Reads one client frame from the start of Buffer and removes it. Refused (Mala, with the
// close code and reason): an unmasked frame, reserved bits, unknown opcodes, fragments (no
// message of ours needs them), control frames over 125 bytes, any frame over Maximo.
TLecturaWs LeeTramaWs(QByteArray& Buffer, TTramaWs& T, qsizetype Maximo, quint16& Codigo, QByteArray& Motivo);
// A server frame (never masked).
QByteArray TramaWs(quint8 Op, const QByteArray& Datos);
// A close frame; the reason is cut to fit a control frame.
QByteArray TramaCierreWs(quint16 Codigo, const QByteArray& Motivo);

// ---- The browser's messages --------------------------------------------------------------------

// What a browser may say, as JSON text:
//   {"t":"tam","w":W,"h":H,"r":DPR}          its canvas, CSS pixels and device pixel ratio
//   {"t":"pd"|"pm"|"pu"|"pc","i":ID,"x":X,"y":Y}  pointer down, move, up, cancel (CSS pixels)
struct TMensajeWeb {
    enum TTipo { Tam, Baja, Mueve, Sube, Cancela } Tipo = Tam;
    qint32 W = 0, H = 0;
    double Dpr = 1;
    qint32 Id = 0;
    double X = 0, Y = 0;
};

// Limits of a browser's canvas: CSS pixels per side and device pixel ratio, and the device
// pixels of the whole picture the server keeps for it.
inline constexpr qint32 MaxLadoWeb = 4096;
inline constexpr double MinDprWeb = 0.5, MaxDprWeb = 4.0;
inline constexpr qint64 MaxPixelesWeb = 4096LL * 4096LL;

// Reads one text message; false with a short reason for anything that is not exactly one of
// the messages above with values in their ranges. Coordinates are checked by the view, which
// knows where its panel lies.
bool LeeMensajeWeb(const QByteArray& Texto, TMensajeWeb& M, QByteArray& Motivo);
