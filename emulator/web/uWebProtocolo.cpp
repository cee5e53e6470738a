/*
 * Turns the bytes of a browser into checked requests, WebSocket frames and panel messages, and
 * builds the answers and frames that go back. LeePeticion and LeeTramaWs work on the caller's
 * receive buffer: they answer Falta until enough has come, take one complete unit off the front
 * and leave what follows for the next call. The payload of a frame can then go through Utf8Valido
 * and LeeMensajeWeb. Nothing is remembered between calls, so the progress of a connection lies in
 * its buffer and in what the caller keeps.
 */
#include "uWebProtocolo.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Field values may not hold control characters: a header is one line of text.
bool TextoLimpio(const QByteArray& v) {
    // The cast matters where char is signed: without it, bytes from 0x80 up would be negative,
    // count as below 0x20 and be refused.
    for (char c : v)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return false;
    return true;
}

// The characters HTTP allows in a method or a header name. A space is not one of them, so "Host :
// x" is refused.
bool TokenValido(const QByteArray& t) {
    if (t.isEmpty()) return false;
    for (char c : t) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok) return false;
    }
    return true;
}

QByteArray TextoEstado(int Codigo) {
    switch (Codigo) {
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 303:
        return "See Other";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

} // namespace

// LeePeticion stores the names in lower case, so Nombre must be lower case too. The first match
// wins, and a missing header looks the same as an empty one.
QByteArray TPeticionHttp::Cabecera(const QByteArray& Nombre) const {
    for (const auto& [n, v] : Cabeceras)
        if (n == Nombre) return v;
    return QByteArray();
}

// Nothing is percent-decoded: "a=%2F" gives the three characters as they stand. The first
// parameter of that name wins, and a name without '=' counts as absent.
QByteArray TPeticionHttp::Parametro(const QByteArray& Nombre) const {
    for (const QByteArray& par : Consulta.split('&')) {
        const qsizetype igual = par.indexOf('=');
        if (igual > 0 && par.left(igual) == Nombre) return par.mid(igual + 1);
    }
    return QByteArray();
}

// Each piece is cut at its first '=' only, so a value may hold more of them: in "a=1; b=x=" the
// cookie b is "x=".
QByteArray TPeticionHttp::Galleta(const QByteArray& Nombre) const {
    for (const auto& [n, v] : Cabeceras) {
        if (n != "cookie") continue;
        for (const QByteArray& trozo : v.split(';')) {
            const QByteArray t = trozo.trimmed();
            const qsizetype igual = t.indexOf('=');
            if (igual > 0 && t.left(igual) == Nombre) return t.mid(igual + 1);
        }
    }
    return QByteArray();
}

TLecturaHttp LeePeticion(QByteArray& Buffer, TPeticionHttp& P) {
    const qsizetype fin = Buffer.indexOf("\r\n\r\n");
    if (fin < 0) return Buffer.size() > MaxCabeceraHttp ? TLecturaHttp::Grande : TLecturaHttp::Falta;
    // The test above stops a head that keeps growing without its blank line; this one stops a head
    // that came complete but too long. Both leave Buffer as it is.
    if (fin + 4 > MaxCabeceraHttp) return TLecturaHttp::Grande;
    const QByteArray cabeza = Buffer.left(fin);
    // Taken off before the checks, so a head answered with Mala is gone as well. Bytes after it,
    // such as early WebSocket frames, stay in Buffer.
    Buffer.remove(0, fin + 4);

    // Emptied so that no header of an earlier request stays in P.
    P = TPeticionHttp();
    // Every line ends in CR LF, and a CR is nowhere else: a bare LF or a bare CR is a request
    // another reader on the way (a proxy, a cache) could split otherwise than we do.
    for (qsizetype i = 0; i < cabeza.size(); ++i) {
        if (cabeza[i] == '\r' && (i + 1 >= cabeza.size() || cabeza[i + 1] != '\n')) return TLecturaHttp::Mala;
        if (cabeza[i] == '\n' && (i == 0 || cabeza[i - 1] != '\r')) return TLecturaHttp::Mala;
    }
    // Each line but the last still ends in its CR, because cabeza was cut just before the final CR
    // LF pair.
    const QList<QByteArray> lineas = cabeza.split('\n');
    QByteArray primera = lineas[0];
    if (primera.endsWith('\r')) primera.chop(1);
    const QList<QByteArray> partes = primera.split(' ');
    // Exactly two single spaces: a doubled one adds an empty part, which makes four and is
    // refused.
    if (partes.size() != 3 || !TokenValido(partes[0])) return TLecturaHttp::Mala;
    if (partes[2] != "HTTP/1.1" && partes[2] != "HTTP/1.0") return TLecturaHttp::Mala;
    const QByteArray& objetivo = partes[1];
    if (!objetivo.startsWith('/') || !TextoLimpio(objetivo)) return TLecturaHttp::Mala;
    P.Metodo = partes[0];
    const qsizetype interroga = objetivo.indexOf('?');
    P.Ruta = interroga < 0 ? objetivo : objetivo.left(interroga);
    P.Consulta = interroga < 0 ? QByteArray() : objetivo.mid(interroga + 1);
    // Counted while reading, since Cabecera shows only the first of several headers with one name.
    int hosts = 0, largos = 0, codificaciones = 0;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        QByteArray l = lineas[i];
        if (l.endsWith('\r')) l.chop(1);
        // Folded header lines were withdrawn from HTTP/1.1.
        if (l.isEmpty() || l.startsWith(' ') || l.startsWith('\t')) return TLecturaHttp::Mala;
        const qsizetype dos = l.indexOf(':');
        if (dos <= 0) return TLecturaHttp::Mala;
        const QByteArray nombre = l.left(dos).toLower();
        const QByteArray valor = l.mid(dos + 1).trimmed();
        if (!TokenValido(nombre) || !TextoLimpio(valor)) return TLecturaHttp::Mala;
        hosts += nombre == "host";
        largos += nombre == "content-length";
        codificaciones += nombre == "transfer-encoding";
        P.Cabeceras.append({nombre, valor});
    }
    // One Host, always (it is checked against this machine's names); headers that frame a body
    // at most once, so no reader behind or before us sees another request in the same bytes.
    if (hosts != 1 || P.Cabecera("host").isEmpty() || largos > 1 || codificaciones > 0)
        return TLecturaHttp::Mala;
    // Bodies are not read here, so the one length accepted is the literal "0". The bytes of a body
    // would otherwise stay in Buffer and be taken for the next request.
    const QByteArray largo = P.Cabecera("content-length");
    if (largos == 1 && largo != "0") return TLecturaHttp::Mala;
    return TLecturaHttp::Lista;
}

// TextoLimpio also keeps CR and LF out, which would begin a new header line if the path were
// written into one.
bool RutaPropia(const QByteArray& Ruta) {
    // "//host/" and "/\\host/" are addresses of another site to a browser.
    return Ruta.startsWith('/') && !Ruta.startsWith("//") && !Ruta.contains('\\') && TextoLimpio(Ruta);
}

// The lines of Extra are written unchecked: each must be one whole header line without its CR LF.
// Cuerpo is already encoded, so its size is the byte count that Content-Length needs.
QByteArray RespuestaHttp(int Codigo, const QByteArray& Tipo, const QByteArray& Cuerpo,
                         const QList<QByteArray>& Extra) {
    QByteArray r = "HTTP/1.1 " + QByteArray::number(Codigo) + ' ' + TextoEstado(Codigo) + "\r\n";
    if (!Tipo.isEmpty()) r += "Content-Type: " + Tipo + "\r\n";
    r += "Content-Length: " + QByteArray::number(Cuerpo.size()) + "\r\n";
    // The pages are the cockpit's live state: never kept, never framed by another site, and
    // nothing loaded from anywhere else.
    r += "Cache-Control: no-store\r\n"
         "X-Content-Type-Options: nosniff\r\n"
         "X-Frame-Options: DENY\r\n"
         "Referrer-Policy: no-referrer\r\n"
         "Content-Security-Policy: default-src 'self'; img-src 'self' blob:; frame-ancestors 'none'\r\n"
         "Connection: close\r\n";
    for (const QByteArray& e : Extra)
        r += e + "\r\n";
    r += "\r\n";
    r += Cuerpo;
    return r;
}

// ---- WebSocket -----------------------------------------------------------------------------

QByteArray AceptaClaveWs(const QByteArray& Clave) {
    // RFC 6455: the key is hashed as the text it came in, not decoded, with the protocol's fixed
    // GUID after it. The 20 raw digest bytes make 28 base64 characters.
    return QCryptographicHash::hash(Clave + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
        .toBase64();
}

bool ClaveWsValida(const QByteArray& Clave) {
    // 16 bytes make 24 characters with padding, but 24 characters can also hold 17 or 18 bytes, so
    // the decoded size is checked too.
    if (Clave.size() != 24) return false;
    const auto r = QByteArray::fromBase64Encoding(Clave, QByteArray::AbortOnBase64DecodingErrors);
    return r && r.decoded.size() == 16;
}

// On Falta neither Buffer nor T has changed, so the call is simply repeated when more bytes come.
// On Mala, Codigo and Motivo tell why and the bytes stay in Buffer, so reading on would meet the
// same frame again.
TLecturaWs LeeTramaWs(QByteArray& Buffer, TTramaWs& T, qsizetype Maximo, quint16& Codigo,
                      QByteArray& Motivo) {
    const auto mala = [&](quint16 c, const char* m) {
        Codigo = c;
        Motivo = m;
        return TLecturaWs::Mala;
    };
    if (Buffer.size() < 2) return TLecturaWs::Falta;
    const auto b0 = static_cast<quint8>(Buffer[0]), b1 = static_cast<quint8>(Buffer[1]);
    const bool fin = b0 & 0x80;
    const quint8 op = b0 & 0x0F;
    // These bits belong to protocol extensions, and none is handled here.
    if (b0 & 0x70) return mala(ciProtocolo, "reserved bits set");
    if (!(b1 & 0x80)) return mala(ciProtocolo, "unmasked frame");
    if (op != opTexto && op != opBinario && op != opCierre && op != opPing && op != opPong) {
        // Opcode 0 continues an earlier piece. First pieces are refused below as well, so no
        // message has to be gathered over several frames.
        if (op == 0) return mala(ciNoAceptado, "fragmented messages are not accepted");
        return mala(ciProtocolo, "unknown opcode");
    }
    const bool control = op >= 0x8;
    if (!fin)
        return mala(control ? ciProtocolo : ciNoAceptado,
                    control ? "fragmented control frame" : "fragmented messages are not accepted");
    // Up to 125 this is the length itself; 126 says that two more bytes hold it and 127 that eight
    // do, high byte first: 01 and 00 give 256. The quint8 casts keep bytes above 0x7F from
    // becoming negative.
    quint64 largo = b1 & 0x7F;
    qsizetype cabeza = 2;
    if (largo == 126) {
        if (Buffer.size() < 4) return TLecturaWs::Falta;
        largo = (quint64(quint8(Buffer[2])) << 8) | quint8(Buffer[3]);
        cabeza = 4;
    } else if (largo == 127) {
        if (Buffer.size() < 10) return TLecturaWs::Falta;
        largo = 0;
        for (int i = 2; i < 10; ++i)
            largo = (largo << 8) | quint8(Buffer[i]);
        cabeza = 10;
    }
    if (control && largo > 125) return mala(ciProtocolo, "control frame too long");
    // Checked before any of it is waited for: a huge announced length never fills memory.
    if (largo > quint64(Maximo)) return mala(ciGrande, "message too long");
    // The length is no more than Maximo by now, so it fits in qsizetype. The 4 is the masking key
    // between the header and the payload.
    const qsizetype total = cabeza + 4 + qsizetype(largo);
    if (Buffer.size() < total) return TLecturaWs::Falta;
    // Points into Buffer, so the unmasking must be done before the remove below. The four key
    // bytes repeat along the payload: byte 5 is XORed with mascara[1].
    const char* mascara = Buffer.constData() + cabeza;
    T.Op = op;
    T.Datos = Buffer.mid(cabeza + 4, qsizetype(largo));
    for (qsizetype i = 0; i < T.Datos.size(); ++i)
        T.Datos[i] = char(T.Datos[i] ^ mascara[i % 4]);
    Buffer.remove(0, total);
    return TLecturaWs::Lista;
}

// Builds one whole, unmasked frame, as a server must send it, with the shortest length form: 125
// bytes take a header of 2, 126 take 4 and 65536 take 10, the most that is reserved.
QByteArray TramaWs(quint8 Op, const QByteArray& Datos) {
    QByteArray r;
    r.reserve(Datos.size() + 10);
    r += char(0x80 | Op);
    const quint64 n = quint64(Datos.size());
    if (n < 126) {
        r += char(n);
    } else if (n <= 0xFFFF) {
        r += char(126);
        r += char(n >> 8);
        r += char(n & 0xFF);
    } else {
        r += char(127);
        for (int i = 7; i >= 0; --i)
            r += char((n >> (8 * i)) & 0xFF);
    }
    r += Datos;
    return r;
}

QByteArray TramaCierreWs(quint16 Codigo, const QByteArray& Motivo) {
    QByteArray d;
    d += char(Codigo >> 8);
    d += char(Codigo & 0xFF);
    // A control frame holds at most 125 bytes, and the code takes two of them.
    d += Motivo.left(123);
    return TramaWs(opCierre, d);
}

// The codes a close frame may carry. 1005 and 1006 are left out because they only report locally
// that no code came or that the connection broke.
bool CodigoCierreValido(quint16 Codigo) {
    return (Codigo >= 1000 && Codigo <= 1003) || (Codigo >= 1007 && Codigo <= 1011) ||
           (Codigo >= 3000 && Codigo <= 4999);
}

bool Utf8Valido(const QByteArray& Texto) {
    // RFC 3629: shortest forms only, no surrogates, nothing past U+10FFFF.
    const auto* p = reinterpret_cast<const unsigned char*>(Texto.constData());
    const qsizetype n = Texto.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned c = p[i];
        // The first byte tells how many bytes follow (mas); minimo is the smallest value that
        // needs that length. C0 80 decodes to 0, which is below 0x80, so it is refused as an
        // overlong form.
        int mas = 0;
        unsigned minimo = 0, v = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            mas = 1, minimo = 0x80, v = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            mas = 2, minimo = 0x800, v = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            mas = 3, minimo = 0x10000, v = c & 0x07;
        } else {
            return false;
        }
        // i + mas is the index of the sequence's last byte, so a character cut off by the end of
        // the text is refused before anything past it is read.
        if (i + mas >= n) return false;
        for (int k = 1; k <= mas; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            v = (v << 6) | (p[i + k] & 0x3F);
        }
        if (v < minimo || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
        i += mas + 1;
    }
    return true;
}

// ---- The browser's messages --------------------------------------------------------------------

namespace {

bool Entero(const QJsonObject& o, const char* clave, qint32 minimo, qint32 maximo, qint32& v) {
    const QJsonValue j = o.value(QLatin1String(clave));
    if (!j.isDouble()) return false;
    const double d = j.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < minimo || d > maximo) return false;
    v = qint32(d);
    return true;
}

// Unlike Entero, this writes v even when the number is out of range, so v counts only when the
// result is true.
bool Real(const QJsonObject& o, const char* clave, double minimo, double maximo, double& v) {
    const QJsonValue j = o.value(QLatin1String(clave));
    if (!j.isDouble()) return false;
    v = j.toDouble();
    return std::isfinite(v) && v >= minimo && v <= maximo;
}

} // namespace

// On false, M may be partly filled and Motivo holds the reason; on true, Motivo is not touched.
bool LeeMensajeWeb(const QByteArray& Texto, TMensajeWeb& M, QByteArray& Motivo) {
    if (Texto.size() > MaxMensajeWs) {
        Motivo = "message too long";
        return false;
    }
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(Texto, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject()) {
        Motivo = "not a message";
        return false;
    }
    const QJsonObject o = doc.object();
    const QString t = o.value(QLatin1String("t")).toString();
    M = TMensajeWeb();
    if (t == QLatin1String("tam")) {
        M.Tipo = TMensajeWeb::Tam;
        // The size of 4 counts "t" and the three fields, so an extra key is refused just like a
        // missing one.
        if (o.size() != 4 || !Entero(o, "w", 1, MaxLadoWeb, M.W) || !Entero(o, "h", 1, MaxLadoWeb, M.H) ||
            !Real(o, "r", MinDprWeb, MaxDprWeb, M.Dpr)) {
            Motivo = "bad canvas size";
            return false;
        }
        // The limit is on device pixels, each side rounded up: 801 by 600 at a ratio of 1.5 is
        // 1202 by 900, or 1081800. The product is taken in double, so it cannot overflow an
        // integer.
        const double dw = std::ceil(M.W * M.Dpr), dh = std::ceil(M.H * M.Dpr);
        if (dw * dh > double(MaxPixelesWeb)) {
            Motivo = "canvas too large";
            return false;
        }
        return true;
    }
    static const std::pair<const char*, TMensajeWeb::TTipo> punteros[] = {{"pd", TMensajeWeb::Baja},
                                                                          {"pm", TMensajeWeb::Mueve},
                                                                          {"pu", TMensajeWeb::Sube},
                                                                          {"pc", TMensajeWeb::Cancela}};
    for (const auto& [nombre, tipo] : punteros) {
        if (t != QLatin1String(nombre)) continue;
        M.Tipo = tipo;
        // Coordinates are checked against the panel by the view; here only that they are numbers
        // of a sane size.
        if (o.size() != 4 || !Entero(o, "i", -1000000000, 1000000000, M.Id) ||
            !Real(o, "x", -1e6, 1e6, M.X) || !Real(o, "y", -1e6, 1e6, M.Y)) {
            Motivo = "bad pointer message";
            return false;
        }
        return true;
    }
    Motivo = "unknown message";
    return false;
}
