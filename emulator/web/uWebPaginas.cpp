/*
 * Builds the answers for the fixed web routes: scripts and styles, the texts, the card list, the
 * manifest, the icons and the board page. RespuestaPaginaWeb compares the path with each route in
 * turn and wraps the body a helper makes in a full HTTP answer. Card data is asked for through the
 * callbacks of TFuenteWeb at each request, while finished icons stay in a static array for later
 * calls. DevicesDeTablero parses board paths both for serving a board and for choosing the
 * manifest's start page.
 */
#include "uWebPaginas.h"

#include "uWebServidor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct TPaginasWeb {
    // Gives the free functions below a tr() with a translation context of its own, without a
    // QObject.
    Q_DECLARE_TR_FUNCTIONS(TPaginasWeb)
};

QByteArray Archivo(const QString& Nombre) {
    QFile f(QStringLiteral(":/web/") + Nombre);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Card titles go into the HTML through this, so a title holding a less-than sign or an ampersand
// shows as text and is not read as markup.
QByteArray Escapa(const QString& t) {
    return t.toHtmlEscaped().toUtf8();
}

// Accepts one way of writing each number: "12" passes; "012", "+12" and an empty text do not. Six
// digits at most (999999) keep toInt from overflowing. On false v is left as it was.
bool Numero(const QByteArray& n, qint32& v) {
    if (n.isEmpty() || n.size() > 6 || (n.size() > 1 && n[0] == '0')) return false;
    for (char c : n)
        if (c < '0' || c > '9') return false;
    v = n.toInt();
    return true;
}

// The cards a browser may open: linked, with a panel.
QList<TTarjetaEmu*> ConPanel(const TFuenteWeb& F) {
    QList<TTarjetaEmu*> l;
    // Either callback may be unset; the list is then empty instead of calling an empty function.
    if (!F.Tarjetas || !F.RutaPanel) return l;
    for (TTarjetaEmu* t : F.Tarjetas())
        if (t && t->Enlazada && !F.RutaPanel(*t).isEmpty()) l << t;
    return l;
}

QByteArray ListaTarjetas(const TFuenteWeb& F) {
    QJsonArray a;
    for (TTarjetaEmu* t : ConPanel(F))
        a.append(QJsonObject{{QStringLiteral("d"), t->Device}, {QStringLiteral("n"), t->Titulo()}});
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// Every text the pages show, in the program's language; the script reads them by key.
QByteArray Textos() {
    const QJsonObject o{
        {QStringLiteral("conectando"), TPaginasWeb::tr("Connecting...")},
        {QStringLiteral("sinQivo"),
         TPaginasWeb::tr("The emulator has lost QIVO: this panel is not live. Taps do nothing.")},
        {QStringLiteral("sinEnlace"),
         TPaginasWeb::tr("This card is not linked to QIVO: this panel is not live. Taps do nothing.")},
        {QStringLiteral("sinEmulador"),
         TPaginasWeb::tr("The emulator cannot be reached (for %1 s). Trying again... Taps do nothing.")},
        {QStringLiteral("codigo"),
         TPaginasWeb::tr("The access code changed: scan the QR code in the emulator's window again.")},
        {QStringLiteral("demasiados"),
         TPaginasWeb::tr("The emulator has too many panel views open (%1). Trying again in a while...")},
        {QStringLiteral("cerrado"), TPaginasWeb::tr("The panel was closed: %1")},
        {QStringLiteral("sinWs"),
         TPaginasWeb::tr("This browser cannot show live panels (it has no WebSocket). Use a newer browser.")},
        {QStringLiteral("paneles"), TPaginasWeb::tr("Panels")},
        {QStringLiteral("pantalla"), TPaginasWeb::tr("Full screen")},
        {QStringLiteral("todos"), TPaginasWeb::tr("All panels")},
        {QStringLiteral("tablero"), TPaginasWeb::tr("On the board")},
        {QStringLiteral("abreTablero"), TPaginasWeb::tr("Open the board")},
        {QStringLiteral("eligeTablero"), TPaginasWeb::tr("Tick two or more panels to show them together.")},
        {QStringLiteral("nada"), TPaginasWeb::tr("No linked card has a panel yet.")},
    };
    // Sent as a script that sets a global, because the Content-Security-Policy of our answers
    // (default-src 'self') lets a page load this file but would block the same text inline.
    return "window.qivoTextos = " + QJsonDocument(o).toJson(QJsonDocument::Compact) + ";\n";
}

// Where a home-screen bookmark starts: only a page of ours, as the browser asked for it.
QByteArray Inicio(const QByteArray& Pedido) {
    QList<qint32> d;
    qint32 n = 0;
    // The path comes back unchanged only if the whole of it fits: "/card/12" and "/board/12,14"
    // do, while "/card/012", a path with a query or another site's address ends as "/".
    if (Pedido.startsWith("/card/") && Numero(Pedido.mid(6), n)) return Pedido;
    if (DevicesDeTablero(Pedido, d)) return Pedido;
    return "/";
}

QByteArray Manifiesto(const QByteArray& Inicio) {
    QJsonArray iconos;
    for (int lado : {192, 512})
        iconos.append(QJsonObject{{QStringLiteral("src"), QStringLiteral("/icon-%1.png").arg(lado)},
                                  {QStringLiteral("sizes"), QStringLiteral("%1x%1").arg(lado)},
                                  {QStringLiteral("type"), QStringLiteral("image/png")}});
    const QJsonObject o{
        {QStringLiteral("name"), TPaginasWeb::tr("QIVO Emulator panels")},
        {QStringLiteral("short_name"), TPaginasWeb::tr("QIVO panels")},
        {QStringLiteral("start_url"), QString::fromLatin1(Inicio)},
        {QStringLiteral("scope"), QStringLiteral("/")},
        {QStringLiteral("display"), QStringLiteral("fullscreen")},
        {QStringLiteral("display_override"),
         QJsonArray{QStringLiteral("fullscreen"), QStringLiteral("standalone")}},
        {QStringLiteral("background_color"), QStringLiteral("#0e1218")},
        {QStringLiteral("theme_color"), QStringLiteral("#0e1218")},
        {QStringLiteral("icons"), iconos},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The program's icon at a home screen's sizes, made once from the compiled-in picture.
QByteArray Icono(int Lado) {
    // One slot per size: 0 for 192, 1 for 512, 2 for the remaining one, 48. There is no lock, so
    // this relies on being called from a single thread.
    static QByteArray hechos[3];
    const int i = Lado == 192 ? 0 : Lado == 512 ? 1 : 2;
    if (hechos[i].isEmpty()) {
        QImage img(QStringLiteral(":/web/") +
                   (Lado == 48 ? QStringLiteral("icono-48.png") : QStringLiteral("icono.png")));
        // The slot stays empty here, so the next request tries again.
        if (img.isNull()) return QByteArray();
        if (img.width() != Lado) img = img.scaled(Lado, Lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QBuffer b(&hechos[i]);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
    }
    return hechos[i];
}

QByteArray PaginaTablero(const QList<qint32>& Devices, const TFuenteWeb& F) {
    QStringList nombres;
    QByteArray lista;
    // Asked for once, so all the names of one board come from the same list.
    const QList<TTarjetaEmu*> tarjetas = F.Tarjetas ? F.Tarjetas() : QList<TTarjetaEmu*>();
    for (qint32 d : Devices) {
        if (!lista.isEmpty()) lista += ',';
        lista += QByteArray::number(d);
        // A device that matches no card keeps its number as its name, so the board is still built.
        QString nombre = QString::number(d);
        for (TTarjetaEmu* t : tarjetas)
            if (t && t->Device == d) nombre = t->Titulo();
        nombres << nombre;
    }
    QByteArray r = Archivo(QStringLiteral("tablero.html"));
    r.replace("{{TITULO}}", Escapa(nombres.join(QStringLiteral(" + "))));
    // Only digits and commas, as the numbers were parsed first, so this needs no escaping.
    r.replace("{{DEVICES}}", lista);
    return r;
}

} // namespace

bool DevicesDeTablero(const QByteArray& Ruta, QList<qint32>& Devices) {
    // On false the list may already hold the numbers before the bad one ("/board/12,x" leaves 12),
    // so use it only when the result is true.
    Devices.clear();
    if (!Ruta.startsWith("/board/")) return false;
    // With nothing after "/board/" the split gives one empty piece, which Numero refuses; the same
    // goes for "12,,14". A single card is a valid board.
    const QList<QByteArray> partes = Ruta.mid(7).split(',');
    if (partes.size() > MaxTableroWeb) return false;
    for (const QByteArray& p : partes) {
        qint32 d = 0;
        if (!Numero(p, d) || Devices.contains(d)) return false;
        Devices << d;
    }
    return true;
}

// Looks at neither the method nor the cookie, so the caller must have settled both before asking.
bool RespuestaPaginaWeb(const TPeticionHttp& P, const TFuenteWeb& Fuente, QByteArray& Respuesta) {
    const QByteArray& r = P.Ruta;
    QList<qint32> devices;
    if (r == "/qivo.js" || r == "/paginas.js" || r == "/qivo.css") {
        const bool js = r.endsWith(".js");
        // The path equals one of the three names tested above, so it cannot pick any other
        // resource; mid(1) drops the slash.
        Respuesta = RespuestaHttp(200, js ? "text/javascript; charset=utf-8" : "text/css; charset=utf-8",
                                  Archivo(QString::fromLatin1(r.mid(1))));
    } else if (r == "/textos.js") {
        Respuesta = RespuestaHttp(200, "text/javascript; charset=utf-8", Textos());
    } else if (r == "/cards.json") {
        Respuesta = RespuestaHttp(200, "application/json", ListaTarjetas(Fuente));
    } else if (r == "/manifest.json") {
        Respuesta = RespuestaHttp(200, "application/manifest+json", Manifiesto(Inicio(P.Parametro("start"))));
    } else if (r == "/icon-192.png" || r == "/icon-512.png" || r == "/favicon.ico") {
        const int lado = r == "/icon-192.png" ? 192 : r == "/icon-512.png" ? 512 : 48;
        Respuesta = RespuestaHttp(200, "image/png", Icono(lado));
    } else if (DevicesDeTablero(r, devices)) {
        // The test that led to this branch has filled devices.
        Respuesta = RespuestaHttp(200, "text/html; charset=utf-8", PaginaTablero(devices, Fuente));
    } else {
        // Respuesta has not been touched at this point.
        return false;
    }
    return true;
}
