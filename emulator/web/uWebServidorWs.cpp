// The WebSocket side of the panels' web server: the handshake, the browser's frames and
// messages, and the pictures out. Every reply counts against the socket's backlog, a browser's
// work is cut into slices, and its canvas is charged to the views' memory budget.
#include "uWebConexion.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <utility>

// ---- WebSocket ---------------------------------------------------------------------------------

void TServidorWeb::AbreWs(TConexion* c, const TPeticionHttp& P, TTarjetaEmu* T) {
    if (!PideWs(P)) {
        Responde(c, RespuestaHttp(400));
        return;
    }
    // Another site's page in the same browser would carry our cookie along: only our own page
    // may open the panel.
    if (!TAccesoWeb::OrigenPropio(P)) {
        Responde(c, RespuestaHttp(403));
        return;
    }
    TPanelTarjeta* panel = PanelDe(T);
    if (!panel) {
        Responde(c, RespuestaHttp(404));
        return;
    }
    if (panel->Vistas >= MaxPorTarjeta) {
        Responde(c, RespuestaHttp(503));
        return;
    }
    ++panel->Vistas;
    c->Estado = TConexion::Ws;
    c->Device = T->Device;
    c->Tarjeta = T;
    c->NombreTarjeta = T->Titulo();
    c->Desde = Reloj();
    c->Vista = std::make_unique<TVistaWeb>(&panel->Panel, T);
    Aceptacion(c, P);
    if (FFuente.Log) FFuente.Log(tr("Browser %1 opened the panel of %2").arg(c->Ip, c->NombreTarjeta));
    // The list of panels for the browser's menu.
    QByteArray lista = "{\"t\":\"tarjetas\",\"l\":[";
    bool primera = true;
    for (TTarjetaEmu* t : FFuente.Tarjetas()) {
        if (!t || !t->Enlazada || FFuente.RutaPanel(*t).isEmpty()) continue;
        if (!primera) lista += ',';
        primera = false;
        QString nombre = t->Titulo();
        nombre.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('"'), QStringLiteral("\\\""));
        lista += "{\"d\":" + QByteArray::number(t->Device) + ",\"n\":\"" + nombre.toUtf8() + "\"}";
    }
    lista += "]}";
    if (!Escribe(c, TramaWs(opTexto, lista))) return;
    if (!c->Buffer.isEmpty() || c->Socket->bytesAvailable() > 0) LeeWs(c);
}

bool TServidorWeb::PideWs(const TPeticionHttp& P) const {
    return P.Cabecera("upgrade").compare("websocket", Qt::CaseInsensitive) == 0 &&
           P.Cabecera("connection").toLower().contains("upgrade") &&
           P.Cabecera("sec-websocket-version") == "13" && ClaveWsValida(P.Cabecera("sec-websocket-key"));
}

void TServidorWeb::Aceptacion(TConexion* c, const TPeticionHttp& P) {
    c->Socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Accept: " +
                     AceptaClaveWs(P.Cabecera("sec-websocket-key")) + "\r\n\r\n");
}

bool TServidorWeb::Escribe(TConexion* c, const QByteArray& Datos) {
    // A peer that never reads what it asks for (pongs to a ping flood) is let go, not buffered.
    // A picture may pass the backlog by itself (it goes whenever the backlog is under it): what
    // stood waiting right after the last one is allowed too, plus a few small replies.
    const qint64 tope = std::max(MaxPendiente, c->TrasCuadro) + 4096;
    if (c->Socket->bytesToWrite() + Datos.size() > tope) {
        CierraWs(c, ciPolitica, "too much unread data");
        return false;
    }
    c->Socket->write(Datos);
    return true;
}

void TServidorWeb::LeeWs(TConexion* c) {
    QTcpSocket* s = c->Socket;
    const auto viva = [&] { return FConexiones.find(s) != FConexiones.end() && c->Estado == TConexion::Ws; };
    QElapsedTimer trabajo;
    trabajo.start();
    c->Atrasada = false;
    for (int n = 0;; ++n) {
        // A message behind a size that waits for its turn waits too, and so does the rest.
        if (!c->Retenido.isEmpty()) return;
        if (n >= TrabajoMensajes || trabajo.elapsed() >= TrabajoMs) {
            c->Atrasada = true;
            return;
        }
        if (s->bytesAvailable() > 0 && c->Buffer.size() < MaxMensajeWs + 16)
            c->Buffer += s->read(MaxMensajeWs + 16 - c->Buffer.size());
        TTramaWs t;
        quint16 codigo = 0;
        QByteArray motivo;
        const TLecturaWs r = LeeTramaWs(c->Buffer, t, MaxMensajeWs, codigo, motivo);
        if (r == TLecturaWs::Falta) {
            if (s->bytesAvailable() > 0) continue;
            break;
        }
        if (r == TLecturaWs::Mala) {
            CierraWs(c, codigo, motivo);
            return;
        }
        c->Desde = Reloj();
        switch (t.Op) {
        case opTexto:
            if (!Utf8Valido(t.Datos))
                CierraWs(c, ciDatos, "invalid UTF-8");
            else
                MensajeWs(c, t.Datos);
            break;
        case opBinario:
            CierraWs(c, ciNoAceptado, "binary messages are not accepted");
            break;
        case opPing:
            Escribe(c, TramaWs(opPong, t.Datos));
            break;
        case opPong:
            break;
        case opCierre: {
            // The peer's code and reason are checked as the RFC asks; a good close is answered
            // in kind.
            const quint16 suyo =
                t.Datos.size() >= 2 ? quint16((quint8(t.Datos[0]) << 8) | quint8(t.Datos[1])) : 0;
            if (t.Datos.size() == 1 || (t.Datos.size() >= 2 && !CodigoCierreValido(suyo)))
                CierraWs(c, ciProtocolo, "bad close frame");
            else if (!Utf8Valido(t.Datos.mid(2)))
                CierraWs(c, ciDatos, "invalid UTF-8");
            else
                CierraWs(c, ciNormal, QByteArray());
            break;
        }
        default:
            break;
        }
        // A message may have closed it (or the card may be gone): nothing more of it is read.
        if (!viva()) return;
    }
}

// A size and what waits behind it, once the canvas may change again.
void TServidorWeb::Pendientes(TConexion* c) {
    QTcpSocket* s = c->Socket;
    const auto viva = [&] { return FConexiones.find(s) != FConexiones.end() && c->Estado == TConexion::Ws; };
    if (c->TamPendiente && TurnoTam(c)) {
        c->TamPendiente = false;
        if (!PonTam(c, c->Tam) || !viva()) return;
    }
    if (c->TamPendiente) return;
    if (!c->Retenido.isEmpty()) {
        const QByteArray m = std::exchange(c->Retenido, QByteArray());
        MensajeWs(c, m);
        if (!viva()) return;
    }
    if (c->Atrasada || !c->Buffer.isEmpty() || s->bytesAvailable() > 0) LeeWs(c);
}

// Applies a canvas size: its picture is charged to the budget first.
bool TServidorWeb::CabeTam(TConexion* c, const TMensajeWeb& M) {
    const qint64 coste = qint64(std::ceil(M.W * M.Dpr)) * qint64(std::ceil(M.H * M.Dpr)) * BytesPorPixel;
    if (FMemoria - c->Memoria + coste > MaxMemoriaVistas) {
        CierraWs(c, ciSinMemoria, "the emulator has too many panel views open");
        return false;
    }
    return true;
}

bool TServidorWeb::TurnoTam(const TConexion* c) const {
    const qint64 ahora = Reloj();
    return (c->UltimoTam < 0 || ahora - c->UltimoTam >= EntreTamanos) && ahora >= FTamLibre;
}

// Applies a canvas size: its picture is charged to the budget first.
bool TServidorWeb::PonTam(TConexion* c, const TMensajeWeb& M) {
    if (!CabeTam(c, M)) return false;
    const qint64 coste = qint64(std::ceil(M.W * M.Dpr)) * qint64(std::ceil(M.H * M.Dpr)) * BytesPorPixel;
    FMemoria += coste - c->Memoria;
    c->Memoria = coste;
    QElapsedTimer trabajo;
    trabajo.start();
    c->UltimoTam = Reloj();
    c->Vista->PonTam(M.W, M.H, M.Dpr);
    const QRectF p = c->Vista->Placa();
    if (!Escribe(c, TramaWs(opTexto, QStringLiteral("{\"t\":\"placa\",\"x\":%1,\"y\":%2,\"w\":%3,\"h\":%4}")
                                         .arg(p.x())
                                         .arg(p.y())
                                         .arg(p.width())
                                         .arg(p.height())
                                         .toLatin1())))
        return false;
    Envia(c);
    // A whole canvas is drawn and compressed at once: every browser's next canvas waits four
    // times as long as this one took, so sizes together never take more than a fifth of the
    // program's time however many browsers send them.
    FTamLibre = Reloj() + 4 * trabajo.elapsed();
    return true;
}

void TServidorWeb::MensajeWs(TConexion* c, const QByteArray& Texto) {
    TMensajeWeb m;
    QByteArray motivo;
    if (!LeeMensajeWeb(Texto, m, motivo)) {
        CierraWs(c, ciPolitica, motivo);
        return;
    }
    // The card is looked up again: the server may have removed it since the last message.
    if (BuscaTarjeta(c->Device) != c->Tarjeta) {
        CierraWs(c, ciSeVa, "the card was removed");
        return;
    }
    if (m.Tipo == TMensajeWeb::Tam) {
        // Sizes that come faster than the canvas may change are joined: the last one counts.
        if (!CabeTam(c, m)) return; // it could never fit: told at once
        if (!TurnoTam(c)) {
            c->Tam = m;
            c->TamPendiente = true;
            return;
        }
        c->TamPendiente = false;
        PonTam(c, m);
        return;
    }
    if (c->TamPendiente) {
        // A pointer belongs to the canvas the browser sent last: it waits for that canvas.
        c->Retenido = Texto;
        return;
    }
    std::vector<TEnvioPanel> envios;
    if (!c->Vista->Puntero(m, envios, motivo)) {
        CierraWs(c, ciPolitica, motivo);
        return;
    }
    if (!envios.empty()) c->Tarjeta->Sucia = true;
    for (const TEnvioPanel& e : envios)
        if (FFuente.Envia) FFuente.Envia(c->Tarjeta, e.Clase, e.N, e.Valor);
    // What the press changed shows at once, not at the next look.
    Envia(c);
}

void TServidorWeb::Suelta(TConexion* c) {
    if (!c->Vista || BuscaTarjeta(c->Device) != c->Tarjeta) return;
    const std::vector<TEnvioPanel> envios = c->Vista->Suelta();
    if (!envios.empty()) c->Tarjeta->Sucia = true;
    for (const TEnvioPanel& e : envios)
        if (FFuente.Envia) FFuente.Envia(c->Tarjeta, e.Clase, e.N, e.Valor);
}

void TServidorWeb::CierraWs(TConexion* c, quint16 Codigo, const QByteArray& Motivo) {
    if (c->Estado != TConexion::Ws) return;
    // A held button is let go at once: the browser has no say over the card any more.
    Suelta(c);
    c->Motivo = Motivo;
    c->Socket->write(TramaCierreWs(Codigo, Motivo));
    c->Estado = TConexion::Cerrando;
    c->Desde = Reloj();
    c->Socket->disconnectFromHost();
}

void TServidorWeb::Envia(TConexion* c) {
    if (c->Estado != TConexion::Ws || !c->Vista) return;
    if (BuscaTarjeta(c->Device) != c->Tarjeta) {
        CierraWs(c, ciSeVa, "the card was removed");
        return;
    }
    // The page dims the panel and says why while it is not live.
    if (const QByteArray a = c->Vista->AvisoEnlace(!FFuente.QivoResponde || FFuente.QivoResponde());
        !a.isEmpty() && !Escribe(c, TramaWs(opTexto, a)))
        return;
    if (!c->Vista->TieneTam() || c->Socket->bytesToWrite() > MaxPendiente) return;
    if (!c->Vista->Revisa()) return;
    const QByteArray m = c->Vista->Cambios();
    if (m.isEmpty()) return;
    c->Socket->write(TramaWs(opBinario, m));
    c->TrasCuadro = c->Socket->bytesToWrite();
}
