#include "uWebServidor.h"

#include "uWebConexion.h"
#include "uWebPaginas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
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
// This machine's names and addresses change rarely (a new network, DHCP).
constexpr qint64 kAnfitrionesMs = 10000;
// Bytes Qt may hold read from a socket and not yet taken by us: a peer that sends faster than we
// read is held back by TCP, not by our memory.
constexpr qint64 kLecturaMax = 16 * 1024;

// Said to a browser whose session is no longer known, in both of the program's languages: it
// learns nothing else of the server.
const QByteArray kPaginaSinAcceso =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
    "content=\"width=device-width\"><title>QIVO</title></head><body>"
    "<p lang=\"en\">Access code needed: scan the QR code in the emulator's window.</p>"
    "<p lang=\"es\">Hace falta el c\xC3\xB3"
    "digo de acceso: escanee el c\xC3\xB3"
    "digo QR de la ventana del "
    "emulador.</p></body></html>\n";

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
    // Room in the system's queue of new connections: a host that opens and drops them quickly
    // does not crowd out the owner's.
    FServidor->setListenBacklogSize(1024);
    connect(FServidor, &QTcpServer::newConnection, this, [this] { NuevaConexion(); });
    if (!FServidor->listen(Direccion, Puerto)) {
        if (Error) *Error = FServidor->errorString();
        delete FServidor;
        FServidor = nullptr;
        return false;
    }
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

int TServidorWeb::ConexionesDe(const QString& Ip) const {
    int n = 0;
    for (const auto& [s, c] : FConexiones)
        n += c->Ip == Ip;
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

// The slots are shared so that no one host can hold them: an address has a cap of its own, and
// a full server lets go of the oldest connection that is doing nothing for anyone.
bool TServidorWeb::Admite(const QString& Ip) {
    int mias = 0, mias_sin = 0;
    TConexion* mia_vieja = nullptr;
    TConexion* vieja = nullptr;
    for (const auto& [s, c] : FConexiones) {
        const bool ociosa = c->Estado != TConexion::Ws;
        if (ociosa && (!vieja || c->Desde < vieja->Desde)) vieja = c.get();
        if (c->Ip != Ip) continue;
        ++mias;
        if (c->Estado == TConexion::Http) {
            ++mias_sin;
            if (!mia_vieja || c->Llegada < mia_vieja->Llegada) mia_vieja = c.get();
        }
    }
    if (mias_sin >= MaxSinCabezaPorDireccion && mia_vieja) {
        // Its own oldest unfinished request makes room: a browser that gave up on it is not
        // refused, and a host that keeps many open only pushes out its own.
        Quita(mia_vieja);
        --mias;
        if (vieja == mia_vieja) vieja = nullptr;
    }
    if (mias >= MaxPorDireccion) return false;
    if (int(FConexiones.size()) < MaxConexiones) return true;
    if (!vieja) {
        for (const auto& [s, c] : FConexiones)
            if (c->Estado != TConexion::Ws && (!vieja || c->Desde < vieja->Desde)) vieja = c.get();
    }
    if (!vieja) return false;
    Quita(vieja);
    return true;
}

void TServidorWeb::NuevaConexion() {
    while (QTcpSocket* s = FServidor->nextPendingConnection()) {
        const QString ip = TextoIp(s->peerAddress());
        if (!Admite(ip)) {
            s->abort();
            s->deleteLater();
            continue;
        }
        auto c = std::make_unique<TConexion>();
        c->Socket = s;
        c->Ip = ip;
        c->Desde = c->Llegada = Reloj();
        // A socket is freed only after it has left the table, never inside its own signal.
        s->setParent(this);
        s->setReadBufferSize(kLecturaMax);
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
    FMemoria -= propia->Memoria;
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
    if (c->Estado == TConexion::Http) {
        const qint64 cabe = MaxCabeceraHttp + 1 - c->Buffer.size();
        if (cabe > 0) c->Buffer += c->Socket->read(cabe);
        c->PrimerByte = c->PrimerByte || !c->Buffer.isEmpty();
        AtiendeHttp(c);
    } else {
        LeeWs(c);
    }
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
    // A page of another site that a name of its own leads here (DNS rebinding) is no browser of
    // ours, whatever cookie it brings.
    if (!AnfitrionPropio(p)) {
        Responde(c, RespuestaHttp(403));
        return;
    }
    // The access rules next: a request without a session learns nothing, not even which paths
    // exist.
    const TAccesoWeb::TVeredicto v = FAcceso.Juzga(p, c->Ip, Reloj());
    if (v == TAccesoWeb::TVeredicto::Niega) {
        // A person who opened the bare address learns what to do; the page says nothing else of
        // the server.
        Responde(c, RespuestaHttp(403, "text/html; charset=utf-8", kPaginaSinAcceso));
        return;
    }
    if (v == TAccesoWeb::TVeredicto::Caducada) {
        Caducada(c, p);
        return;
    }
    if (p.Metodo != "GET") {
        Responde(c, RespuestaHttp(405, {}, {}, {"Allow: GET"}));
        return;
    }
    if (v == TAccesoWeb::TVeredicto::PasaPorEnlace) {
        // The code leaves the address bar (and the history) at once; the cookie keeps a session
        // token, never the code. Only a path of ours is a place to go.
        QList<QByteArray> extra{"Location: " + (RutaPropia(p.Ruta) ? p.Ruta : QByteArray("/"))};
        if (!FAcceso.FichaValida(p.Galleta(NombreGalletaWeb)))
            extra.prepend(TAccesoWeb::CabeceraGalleta(FAcceso.FichaNueva()));
        Responde(c, RespuestaHttp(303, {}, {}, extra));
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

bool TServidorWeb::AnfitrionPropio(const TPeticionHttp& P) {
    const qint64 ahora = Reloj();
    if (FAnfitrionesDe < 0 || ahora - FAnfitrionesDe > kAnfitrionesMs || ahora < FAnfitrionesDe) {
        FAnfitrionesDe = ahora;
        FNombres.clear();
        FDirecciones.clear();
        const QString nombre = QHostInfo::localHostName().toLower();
        const QString dominio = QHostInfo::localDomainName().toLower();
        if (!nombre.isEmpty()) {
            FNombres << nombre << nombre + QStringLiteral(".local");
            if (!dominio.isEmpty()) FNombres << nombre + QLatin1Char('.') + dominio;
        }
        for (QHostAddress a : QNetworkInterface::allAddresses()) {
            a.setScopeId(QString());
            FDirecciones << TextoIp(a);
        }
    }
    return TAccesoWeb::AnfitrionPropio(P.Cabecera("host"), FNombres, FDirecciones, Puerto());
}

// A browser from before "New code": its page is told to have the QR code scanned again.
void TServidorWeb::Caducada(TConexion* c, const TPeticionHttp& P) {
    qint32 device = -1;
    if (P.Metodo == "GET" && DeviceDeRuta(P.Ruta, "/ws/", device) && PideWs(P) &&
        TAccesoWeb::OrigenPropio(P)) {
        // The handshake completes so the page can read why it is closed (a refused upgrade shows
        // it nothing).
        Aceptacion(c, P);
        Responde(c, TramaCierreWs(ciCodigoCambiado, "code changed"));
        return;
    }
    Responde(c, RespuestaHttp(403, "text/html; charset=utf-8", kPaginaSinAcceso));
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
            // A connection that never speaks is let go without a word; one that drips its
            // head gets 408.
            if (!c->PrimerByte && ahora - c->Llegada > EsperaPrimerByte)
                Quita(c);
            else if (ahora - c->Llegada > EsperaPeticion)
                Responde(c, RespuestaHttp(408));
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
            if (ping && !Escribe(c, TramaWs(opPing, QByteArray()))) break;
            Pendientes(c);
            if (FConexiones.find(c->Socket) == FConexiones.end() || c->Estado != TConexion::Ws) break;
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
    // Nothing to look at: the timer sleeps until the next connection.
    if (FConexiones.empty()) FReloj->stop();
}
