#include "uWebServidor.h"

#include "uPanelDef.h"
#include "uWebPaginas.h"
#include "uWebVista.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

static void IniciaRecursosWeb() {
    Q_INIT_RESOURCE(qivoweb);
}

namespace {

// How often the panels are looked at: a lamp lit by the server shows within a frame or two.
constexpr int kPasoMs = 10;
constexpr int kPingMs = 20000;

QString TextoIp(const QHostAddress& a) {
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : a.toString();
}

QByteArray Escapa(const QString& t) {
    return t.toHtmlEscaped().toUtf8();
}

QByteArray Recurso(const QString& Nombre) {
    QFile f(QStringLiteral(":/web/") + Nombre);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "/card/12" -> 12; false for anything else (no signs, no leading zeros, a sane size).
bool DeviceDeRuta(const QByteArray& Ruta, const QByteArray& Prefijo, qint32& Device) {
    if (!Ruta.startsWith(Prefijo)) return false;
    const QByteArray n = Ruta.mid(Prefijo.size());
    if (n.isEmpty() || n.size() > 6 || (n.size() > 1 && n[0] == '0')) return false;
    for (char c : n)
        if (c < '0' || c > '9') return false;
    Device = n.toInt();
    return true;
}

QString RutaPanelDefecto(const TTarjetaEmu& T) {
    if (T.Panel == QLatin1String("-") || T.Panel.isEmpty()) return PanelDeTarjeta(T.Nombre(), T.Tipo);
    const QString r = RutaPanel(T.Panel);
    return r.isEmpty() ? PanelDeTarjeta(T.Nombre(), T.Tipo) : r;
}

} // namespace

struct TServidorWeb::TConexion {
    enum TEstado { Http, Ws, Cerrando } Estado = Http;
    QTcpSocket* Socket = nullptr;
    QString Ip;
    QByteArray Buffer;
    qint64 Desde = 0; // when it came (HTTP) or last spoke (WebSocket)
    // WebSocket only.
    qint32 Device = -1;
    TTarjetaEmu* Tarjeta = nullptr;
    QString NombreTarjeta;
    std::unique_ptr<TVistaWeb> Vista;
    QByteArray Motivo; // why we closed it, for the log
};

struct TServidorWeb::TPanelTarjeta {
    TTarjetaEmu* Tarjeta = nullptr;
    qint32 Device = -1;
    QString Ruta;
    TPanelDef Panel;
    int Vistas = 0;
};

TServidorWeb::TServidorWeb(TFuenteWeb Fuente, QObject* Padre) : QObject(Padre), FFuente(std::move(Fuente)) {
    IniciaRecursosWeb();
    if (!FFuente.RutaPanel) FFuente.RutaPanel = RutaPanelDefecto;
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    Reloj = [reloj] { return reloj->elapsed(); };
    FReloj = new QTimer(this);
    FReloj->setInterval(kPasoMs);
    connect(FReloj, &QTimer::timeout, this, [this] { Revisa(); });
}

TServidorWeb::~TServidorWeb() {
    Cierra();
}

bool TServidorWeb::Abre(quint16 Puerto, const QHostAddress& Direccion, QString* Error) {
    Cierra();
    FServidor = new QTcpServer(this);
    FServidor->setMaxPendingConnections(MaxConexiones);
    connect(FServidor, &QTcpServer::newConnection, this, [this] { NuevaConexion(); });
    if (!FServidor->listen(Direccion, Puerto)) {
        if (Error) *Error = FServidor->errorString();
        delete FServidor;
        FServidor = nullptr;
        return false;
    }
    FReloj->start();
    return true;
}

void TServidorWeb::Cierra() {
    while (!FConexiones.empty()) {
        TConexion* c = FConexiones.begin()->second.get();
        if (c->Estado == TConexion::Ws) CierraWs(c, ciSeVa, "the emulator stopped sharing its panels");
        Quita(c);
    }
    FPaneles.clear();
    if (FServidor) {
        FServidor->close();
        delete FServidor;
        FServidor = nullptr;
    }
    if (FReloj) FReloj->stop();
}

bool TServidorWeb::Abierto() const {
    return FServidor && FServidor->isListening();
}
quint16 TServidorWeb::Puerto() const {
    return Abierto() ? FServidor->serverPort() : 0;
}

int TServidorWeb::Navegadores() const {
    int n = 0;
    for (const auto& [s, c] : FConexiones)
        if (c->Estado == TConexion::Ws) ++n;
    return n;
}

void TServidorWeb::NuevoCodigo() {
    FAcceso.NuevoCodigo();
    std::vector<TConexion*> ws;
    for (const auto& [s, c] : FConexiones)
        if (c->Estado == TConexion::Ws) ws.push_back(c.get());
    for (TConexion* c : ws)
        CierraWs(c, ciPolitica, "the access code was renewed");
}

// ---- Connections -------------------------------------------------------------------------------

void TServidorWeb::NuevaConexion() {
    while (QTcpSocket* s = FServidor->nextPendingConnection()) {
        if (int(FConexiones.size()) >= MaxConexiones) {
            s->abort();
            s->deleteLater();
            continue;
        }
        auto c = std::make_unique<TConexion>();
        c->Socket = s;
        c->Ip = TextoIp(s->peerAddress());
        c->Desde = Reloj();
        // A socket is freed only after it has left the table, never inside its own signal.
        s->setParent(this);
        // Pointer events go at once, not in Nagle's batches.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        TConexion* cp = c.get();
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            const auto i = FConexiones.find(s);
            if (i != FConexiones.end()) Lee(i->second.get());
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            const auto i = FConexiones.find(s);
            if (i != FConexiones.end()) Quita(i->second.get());
        });
        connect(s, &QTcpSocket::bytesWritten, this, [this, s] {
            const auto i = FConexiones.find(s);
            if (i != FConexiones.end() && i->second->Estado == TConexion::Ws) Envia(i->second.get());
        });
        FConexiones.emplace(s, std::move(c));
        if (s->bytesAvailable() > 0) Lee(cp);
        if (!FReloj->isActive()) FReloj->start();
    }
}

void TServidorWeb::Quita(TConexion* c) {
    QTcpSocket* s = c->Socket;
    const auto i = FConexiones.find(s);
    if (i == FConexiones.end()) return;
    std::unique_ptr<TConexion> propia = std::move(i->second);
    FConexiones.erase(i);
    if (propia->Vista) {
        Suelta(propia.get());
        if (FFuente.Log)
            FFuente.Log(
                propia->Motivo.isEmpty()
                    ? tr("Browser %1 left the panel of %2").arg(propia->Ip, propia->NombreTarjeta)
                    : tr("Browser %1 left the panel of %2 (%3)")
                          .arg(propia->Ip, propia->NombreTarjeta, QString::fromLatin1(propia->Motivo)));
        const auto p = FPaneles.find(propia->Device);
        if (p != FPaneles.end() && --p->second->Vistas <= 0) {
            propia->Vista.reset(); // it reads the panel
            FPaneles.erase(p);
        }
    }
    s->disconnect(this);
    if (s->state() != QAbstractSocket::UnconnectedState) s->abort();
    s->deleteLater();
}

void TServidorWeb::Lee(TConexion* c) {
    if (c->Estado == TConexion::Cerrando) {
        c->Socket->readAll();
        return;
    }
    // Never more than one request head (or one message) plus a frame header is held.
    const qint64 cabe =
        (c->Estado == TConexion::Http ? MaxCabeceraHttp + 1 : MaxMensajeWs + 16) - c->Buffer.size();
    if (cabe > 0) c->Buffer += c->Socket->read(cabe);
    if (c->Estado == TConexion::Http)
        AtiendeHttp(c);
    else
        LeeWs(c);
}

void TServidorWeb::Responde(TConexion* c, const QByteArray& Respuesta) {
    c->Estado = TConexion::Cerrando;
    c->Desde = Reloj();
    c->Socket->write(Respuesta);
    c->Socket->disconnectFromHost();
}

TTarjetaEmu* TServidorWeb::BuscaTarjeta(qint32 Device) const {
    if (!FFuente.Tarjetas) return nullptr;
    for (TTarjetaEmu* t : FFuente.Tarjetas())
        if (t && t->Device == Device) return t;
    return nullptr;
}

void TServidorWeb::AtiendeHttp(TConexion* c) {
    TPeticionHttp p;
    switch (LeePeticion(c->Buffer, p)) {
    case TLecturaHttp::Falta:
        return;
    case TLecturaHttp::Grande:
        Responde(c, RespuestaHttp(431));
        return;
    case TLecturaHttp::Mala:
        Responde(c, RespuestaHttp(400));
        return;
    case TLecturaHttp::Lista:
        break;
    }
    // The code first: a request without it learns nothing, not even which paths exist.
    const TAccesoWeb::TVeredicto v = FAcceso.Juzga(p, c->Ip, Reloj());
    if (v == TAccesoWeb::TVeredicto::Niega) {
        Responde(c, RespuestaHttp(403));
        return;
    }
    if (p.Metodo != "GET") {
        Responde(c, RespuestaHttp(405, {}, {}, {"Allow: GET"}));
        return;
    }
    if (v == TAccesoWeb::TVeredicto::PasaPorEnlace) {
        // The code leaves the address bar (and the history) at once; the cookie keeps it.
        Responde(c, RespuestaHttp(303, {}, {}, {FAcceso.CabeceraGalleta(), "Location: " + p.Ruta}));
        return;
    }
    qint32 device = -1;
    if (p.Ruta == "/") {
        Responde(c, RespuestaHttp(200, "text/html; charset=utf-8", PaginaInicio()));
    } else if (p.Ruta == "/qivo.js") {
        Responde(c, RespuestaHttp(200, "text/javascript; charset=utf-8", Recurso(QStringLiteral("qivo.js"))));
    } else if (p.Ruta == "/qivo.css") {
        Responde(c, RespuestaHttp(200, "text/css; charset=utf-8", Recurso(QStringLiteral("qivo.css"))));
    } else if (DeviceDeRuta(p.Ruta, "/card/", device)) {
        TTarjetaEmu* t = BuscaTarjeta(device);
        if (t && PanelDe(t))
            Responde(c, RespuestaHttp(200, "text/html; charset=utf-8", PaginaTarjeta(*t)));
        else
            Responde(c, RespuestaHttp(404));
    } else if (DeviceDeRuta(p.Ruta, "/ws/", device)) {
        TTarjetaEmu* t = BuscaTarjeta(device);
        if (!t)
            Responde(c, RespuestaHttp(404));
        else
            AbreWs(c, p, t);
    } else if (QByteArray r; RespuestaPaginaWeb(p, FFuente, r)) {
        Responde(c, r);
    } else {
        Responde(c, RespuestaHttp(404));
    }
}

// ---- Pages -------------------------------------------------------------------------------------

QByteArray TServidorWeb::PaginaInicio() const {
    QByteArray lista;
    if (FFuente.Tarjetas) {
        for (TTarjetaEmu* t : FFuente.Tarjetas()) {
            if (!t || !t->Enlazada || FFuente.RutaPanel(*t).isEmpty()) continue;
            lista += "<li><a href=\"/card/" + QByteArray::number(t->Device) + "\">" + Escapa(t->Titulo()) +
                     "</a></li>\n";
        }
    }
    if (lista.isEmpty())
        lista = "<li class=\"nada\">" + Escapa(tr("No linked card has a panel yet.")) + "</li>\n";
    QByteArray r = Recurso(QStringLiteral("inicio.html"));
    r.replace("{{TITULO}}", Escapa(tr("QIVO Emulator panels")));
    r.replace("{{LISTA}}", lista);
    return r;
}

QByteArray TServidorWeb::PaginaTarjeta(const TTarjetaEmu& T) const {
    QByteArray r = Recurso(QStringLiteral("panel.html"));
    r.replace("{{TITULO}}", Escapa(T.Titulo()));
    r.replace("{{DEVICE}}", QByteArray::number(T.Device));
    r.replace("{{PANELES}}", Escapa(tr("Panels")));
    r.replace("{{PANTALLA}}", Escapa(tr("Full screen")));
    r.replace("{{CONECTANDO}}", Escapa(tr("Connecting...")));
    return r;
}

TServidorWeb::TPanelTarjeta* TServidorWeb::PanelDe(TTarjetaEmu* T) {
    const auto i = FPaneles.find(T->Device);
    if (i != FPaneles.end() && Vigente(*i->second)) return i->second.get();
    const QString ruta = FFuente.RutaPanel(*T);
    if (ruta.isEmpty()) return nullptr;
    if (i != FPaneles.end()) return nullptr; // an entry for a card that is gone: Revisa clears it
    auto p = std::make_unique<TPanelTarjeta>();
    try {
        p->Panel.Carga(ruta);
    } catch (const EPanel&) {
        return nullptr;
    }
    p->Tarjeta = T;
    p->Device = T->Device;
    p->Ruta = ruta;
    return FPaneles.emplace(T->Device, std::move(p)).first->second.get();
}

bool TServidorWeb::Vigente(const TPanelTarjeta& p) const {
    return BuscaTarjeta(p.Device) == p.Tarjeta;
}

QString TServidorWeb::Quien(const TConexion* c) const {
    return c->Ip;
}

// ---- WebSocket ---------------------------------------------------------------------------------

void TServidorWeb::AbreWs(TConexion* c, const TPeticionHttp& P, TTarjetaEmu* T) {
    const bool pide = P.Cabecera("upgrade").compare("websocket", Qt::CaseInsensitive) == 0 &&
                      P.Cabecera("connection").toLower().contains("upgrade") &&
                      P.Cabecera("sec-websocket-version") == "13" &&
                      ClaveWsValida(P.Cabecera("sec-websocket-key"));
    if (!pide) {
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
    c->Socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Accept: " +
                     AceptaClaveWs(P.Cabecera("sec-websocket-key")) + "\r\n\r\n");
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
    c->Socket->write(TramaWs(opTexto, lista));
    if (!c->Buffer.isEmpty()) LeeWs(c);
}

void TServidorWeb::LeeWs(TConexion* c) {
    QTcpSocket* s = c->Socket;
    for (;;) {
        TTramaWs t;
        quint16 codigo = 0;
        QByteArray motivo;
        const TLecturaWs r = LeeTramaWs(c->Buffer, t, MaxMensajeWs, codigo, motivo);
        if (r == TLecturaWs::Falta) break;
        if (r == TLecturaWs::Mala) {
            CierraWs(c, codigo, motivo);
            return;
        }
        c->Desde = Reloj();
        switch (t.Op) {
        case opTexto:
            MensajeWs(c, t.Datos);
            break;
        case opBinario:
            CierraWs(c, ciNoAceptado, "binary messages are not accepted");
            break;
        case opPing:
            s->write(TramaWs(opPong, t.Datos));
            break;
        case opPong:
            break;
        case opCierre:
            CierraWs(c, ciNormal, QByteArray());
            break;
        default:
            break;
        }
        // A message may have closed it (or the card may be gone): nothing more of it is read.
        if (FConexiones.find(s) == FConexiones.end() || c->Estado != TConexion::Ws) return;
        if (c->Buffer.isEmpty() && s->bytesAvailable() == 0) break;
        if (s->bytesAvailable() > 0) c->Buffer += s->read(MaxMensajeWs + 16 - c->Buffer.size());
    }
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
        c->Vista->PonTam(m.W, m.H, m.Dpr);
        const QRectF p = c->Vista->Placa();
        c->Socket->write(
            TramaWs(opTexto, QStringLiteral("{\"t\":\"placa\",\"x\":%1,\"y\":%2,\"w\":%3,\"h\":%4}")
                                 .arg(p.x())
                                 .arg(p.y())
                                 .arg(p.width())
                                 .arg(p.height())
                                 .toLatin1()));
        Envia(c);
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
        !a.isEmpty())
        c->Socket->write(TramaWs(opTexto, a));
    if (!c->Vista->TieneTam() || c->Socket->bytesToWrite() > MaxPendiente) return;
    if (!c->Vista->Revisa()) return;
    const QByteArray m = c->Vista->Cambios();
    if (!m.isEmpty()) c->Socket->write(TramaWs(opBinario, m));
}

void TServidorWeb::Revisa() {
    const qint64 ahora = Reloj();
    const bool ping = ahora - FUltimoPing >= kPingMs;
    if (ping) FUltimoPing = ahora;
    std::vector<TConexion*> todas;
    for (const auto& [s, c] : FConexiones)
        todas.push_back(c.get());
    for (TConexion* c : todas) {
        if (FConexiones.find(c->Socket) == FConexiones.end()) continue;
        switch (c->Estado) {
        case TConexion::Http:
            if (ahora - c->Desde > EsperaPeticion) Responde(c, RespuestaHttp(408));
            break;
        case TConexion::Cerrando:
            // A peer that never takes our last bytes is not waited for long.
            if (ahora - c->Desde > 5000) Quita(c);
            break;
        case TConexion::Ws:
            if (ahora - c->Desde > EsperaSilencio) {
                CierraWs(c, ciSeVa, "no answer");
                break;
            }
            if (ping) c->Socket->write(TramaWs(opPing, QByteArray()));
            Envia(c);
            break;
        }
    }
    // Panels of cards that are gone: their browsers were told above; the entries go now.
    for (auto i = FPaneles.begin(); i != FPaneles.end();) {
        if (!Vigente(*i->second) && i->second->Vistas <= 0)
            i = FPaneles.erase(i);
        else
            ++i;
    }
    if (FConexiones.empty() && !Abierto()) FReloj->stop();
}
