// Card windows on the screens of a cockpit PC: placement rules, the remembered windows, the
// command line's panel requests, and the card window's panel alone and full screen.
#include "uEmuTarjetaPantalla.h"

#include "uAjustesEmu.h"
#include "uEmuTarjeta.h"
#include "uQivoUI.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

const QString SecVentanas = QStringLiteral("CardWindows");

// Anything a screen of today could hold, with room for a wall of them.
constexpr qint32 kAlcance = 1000000;
constexpr qint32 kLadoMax = 100000;

bool RemembersOn = false;

QString ClaveDevice(qint32 Device) {
    return QStringLiteral("Device%1").arg(Device);
}

// A message quotes at most a line's readable start of what the user typed.
QString Recorta(const QString& s) {
    QString r = s.section(QLatin1Char('\n'), 0, 0).simplified();
    if (r.size() > 40) r = r.left(40) + QStringLiteral("...");
    return r;
}

// Qt's screens in the order of PantallasActuales: the primary first.
QList<QScreen*> PantallasQt() {
    QList<QScreen*> r = QGuiApplication::screens();
    QScreen* primaria = QGuiApplication::primaryScreen();
    if (r.removeOne(primaria)) r.prepend(primaria);
    return r;
}

// The screen of that name and geometry by the rules of EligePantalla; null without screens.
QScreen* PantallaQt(const QString& Nombre, const QRect& Geo) {
    const QList<QScreen*> qs = PantallasQt();
    const int i = EligePantalla(PantallasActuales(), Nombre, Geo);
    return i >= 0 && i < qs.size() ? qs[i] : nullptr;
}

} // namespace

// ---- Screens and placement -------------------------------------------------------------------

QList<TPantallaInfo> PantallasActuales() {
    QList<TPantallaInfo> r;
    for (const QScreen* s : PantallasQt())
        r.append({s->name(), s->geometry(), s->availableGeometry()});
    return r;
}

QString NombrePantalla(const TPantallaInfo& P) {
    return QStringLiteral("%1 (%2 x %3)").arg(P.Nombre).arg(P.Geometria.width()).arg(P.Geometria.height());
}

QString TextoLugar(const TLugarVentana& L) {
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,")
               .arg(L.Marco.x())
               .arg(L.Marco.y())
               .arg(L.Marco.width())
               .arg(L.Marco.height())
               .arg(L.Solo ? 1 : 0)
               .arg(L.Completa ? 1 : 0)
               .arg(L.GeoPantalla.x())
               .arg(L.GeoPantalla.y())
               .arg(L.GeoPantalla.width())
               .arg(L.GeoPantalla.height()) +
           L.Pantalla;
}

bool LeeLugar(const QString& Texto, TLugarVentana& L) {
    const QStringList c = Texto.split(QLatin1Char(','));
    if (c.size() < 11) return false;
    qint32 n[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        n[i] = c[i].trimmed().toInt(&ok);
        if (!ok) return false;
    }
    const auto posicion = [](qint32 v) { return v > -kAlcance && v < kAlcance; };
    const auto lado = [](qint32 v) { return v > 0 && v <= kLadoMax; };
    if (!posicion(n[0]) || !posicion(n[1]) || !lado(n[2]) || !lado(n[3]) || !posicion(n[6]) ||
        !posicion(n[7]) || !lado(n[8]) || !lado(n[9]) || (n[4] != 0 && n[4] != 1) || (n[5] != 0 && n[5] != 1))
        return false;
    L.Marco = QRect(n[0], n[1], n[2], n[3]);
    L.Solo = n[4] == 1;
    L.Completa = n[5] == 1;
    L.GeoPantalla = QRect(n[6], n[7], n[8], n[9]);
    L.Pantalla = c.mid(10).join(QLatin1Char(',')).trimmed();
    return true;
}

int EligePantalla(const QList<TPantallaInfo>& Pantallas, const QString& Nombre, const QRect& Geo) {
    if (Pantallas.isEmpty()) return -1;
    const auto mismoNombre = [&Nombre](const TPantallaInfo& p) {
        return !Nombre.isEmpty() && p.Nombre.compare(Nombre, Qt::CaseInsensitive) == 0;
    };
    // Screens may share a name (several X screens, or none given by the system): the geometry
    // tells them apart.
    for (int i = 0; i < Pantallas.size(); ++i)
        if (mismoNombre(Pantallas[i]) && Pantallas[i].Geometria == Geo) return i;
    for (int i = 0; i < Pantallas.size(); ++i)
        if (mismoNombre(Pantallas[i])) return i;
    if (Geo.isValid())
        for (int i = 0; i < Pantallas.size(); ++i)
            if (Pantallas[i].Geometria == Geo) return i;
    return 0;
}

QRect LugarEnPantalla(const QRect& Marco, const QRect& GeoGuardada, const TPantallaInfo& P) {
    QRect r = Marco;
    // Another screen (or the same one moved in the desktop): the same offset from its corner.
    if (GeoGuardada.isValid() && GeoGuardada.topLeft() != P.Geometria.topLeft())
        r.moveTopLeft(P.Geometria.topLeft() + (Marco.topLeft() - GeoGuardada.topLeft()));
    const QRect a = P.Disponible.isValid() ? P.Disponible : P.Geometria;
    if (!a.isValid()) return r;
    r.setWidth(std::clamp(r.width(), 1, a.width()));
    r.setHeight(std::clamp(r.height(), 1, a.height()));
    if (r.right() > a.right()) r.moveRight(a.right());
    if (r.bottom() > a.bottom()) r.moveBottom(a.bottom());
    if (r.left() < a.left()) r.moveLeft(a.left());
    if (r.top() < a.top()) r.moveTop(a.top());
    return r;
}

// ---- Remembered windows ----------------------------------------------------------------------

void PonRecuerdaVentanas(bool Si) {
    RemembersOn = Si;
}
bool RecuerdaVentanas() {
    return RemembersOn;
}

bool LeeLugarGuardado(qint32 Device, TLugarVentana& L) {
    TFicheroIni ini;
    if (!ini.Carga(FicheroAjustes())) return false;
    return LeeLugar(ini.Lee(SecVentanas, ClaveDevice(Device)), L);
}

bool GuardaLugares(const QList<std::pair<qint32, TLugarVentana>>& Lugares) {
    if (Lugares.isEmpty()) return true;
    TFicheroIni ini;
    ini.Carga(FicheroAjustes());
    for (const auto& [device, lugar] : Lugares)
        ini.Escribe(SecVentanas, ClaveDevice(device), TextoLugar(lugar));
    return ini.Guarda(FicheroAjustes());
}

void GuardaLugaresAbiertos() {
    if (!RemembersOn) return;
    QList<std::pair<qint32, TLugarVentana>> l;
    for (const TFormTarjeta* f : VentanasTarjetaAbiertas())
        l.append({f->Tarjeta->Device, f->Lugar()});
    GuardaLugares(l);
}

// ---- Command line ---------------------------------------------------------------------------

bool LeePedidoPanel(const QString& Texto, TPedidoPanel& Pedido, QString& Error) {
    const qsizetype arroba = Texto.indexOf(QLatin1Char('@'));
    const QString device = (arroba < 0 ? Texto : Texto.left(arroba)).trimmed();
    bool ok = false;
    const qint32 n = device.toInt(&ok);
    // Device numbers are what the card list takes; a negative one names no card.
    if (!ok || n < 0 || n > 9999) {
        Error = QCoreApplication::translate("TFormTarjeta", "--panel %1: DEVICE is a card's device number")
                    .arg(Recorta(Texto));
        return false;
    }
    Pedido.Device = n;
    Pedido.Pantalla = arroba < 0 ? QString() : Texto.mid(arroba + 1).trimmed();
    if (arroba >= 0 && Pedido.Pantalla.isEmpty()) {
        Error =
            QCoreApplication::translate("TFormTarjeta", "--panel %1: no screen after @").arg(Recorta(Texto));
        return false;
    }
    return true;
}

int PantallaPedida(const QList<TPantallaInfo>& Pantallas, const QString& Texto) {
    bool ok = false;
    const int n = Texto.toInt(&ok);
    if (ok) return n >= 1 && n <= Pantallas.size() ? n - 1 : -1;
    for (int i = 0; i < Pantallas.size(); ++i)
        if (Pantallas[i].Nombre.compare(Texto, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void AbrePanelesPedidos(const QStringList& Pedidos, const std::function<TTarjetaEmu*(qint32)>& Busca,
                        QWidget* Cerca, const TServiciosPtr& Servicios,
                        const std::function<void(const QString&)>& Log) {
    const auto log = [&Log](const QString& s) {
        if (Log) Log(QStringLiteral("*** ") + s);
    };
    for (const QString& texto : Pedidos) {
        TPedidoPanel p;
        QString error;
        if (!LeePedidoPanel(texto, p, error)) {
            log(error);
            continue;
        }
        TTarjetaEmu* t = Busca ? Busca(p.Device) : nullptr;
        if (!t) {
            log(QCoreApplication::translate("TFormTarjeta", "--panel: there is no card with device %1")
                    .arg(p.Device));
            continue;
        }
        MuestraVentanaTarjeta(t, Cerca, Servicios);
        TFormTarjeta* f = VentanaDeTarjeta(t);
        if (!f) continue;
        if (!f->Vista->isVisibleTo(f)) {
            log(QCoreApplication::translate("TFormTarjeta", "--panel: %1 shows no panel").arg(t->Titulo()));
            continue;
        }
        if (p.Pantalla.isEmpty()) {
            f->PonSolo(true);
            continue;
        }
        const QList<TPantallaInfo> ps = PantallasActuales();
        int i = PantallaPedida(ps, p.Pantalla);
        if (i < 0) {
            log(QCoreApplication::translate("TFormTarjeta",
                                            "--panel: no screen %1; the primary screen is used")
                    .arg(Recorta(p.Pantalla)));
            i = 0;
        }
        if (i < ps.size()) f->PonCompleta(ps[i].Nombre, ps[i].Geometria);
    }
}

// ---- The card window alone and full screen ---------------------------------------------------

void TFormTarjeta::CreaAtajos() {
    // On the window and its children: the panel view has the focus most of the time.
    FAtajoSolo = new QShortcut(QKeySequence(Qt::Key_F11), this);
    FAtajoSolo->setContext(Qt::WindowShortcut);
    connect(FAtajoSolo, &QShortcut::activated, this, [this] {
        if (FSolo || FCompleta)
            SalSolo();
        else
            PonSolo(true);
    });
    FAtajoSalir = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    FAtajoSalir->setContext(Qt::WindowShortcut);
    FAtajoSalir->setEnabled(false);
    connect(FAtajoSalir, &QShortcut::activated, this, [this] { SalSolo(); });
}

void TFormTarjeta::MuestraSolo(bool b) {
    FSolo = b;
    FAtajoSalir->setEnabled(FSolo || FCompleta);
    Cabecera->setVisible(!b);
    Barra->setVisible(!b);
    Pie->setVisible(!b);
    Vista->PonLlena(b);
    // The layout of resizeEvent, also when the size does not change.
    QResizeEvent ev(size(), size());
    resizeEvent(&ev);
}

void TFormTarjeta::PonSolo(bool b) {
    // Only a panel shows alone; the raw view needs its choice and footer.
    if (b && !Vista->isVisibleTo(this)) return;
    if (!b && FCompleta) {
        SalSolo();
        return;
    }
    if (b == FSolo) return;
    MuestraSolo(b);
    Guarda();
}

void TFormTarjeta::PonCompleta(const QString& Pantalla, const QRect& Geo) {
    if (!Vista->isVisibleTo(this)) return;
    QScreen* s = PantallaQt(Pantalla, Geo);
    if (!s) return;
    if (!FCompleta) FMarcoNormal = QRect(frameGeometry().topLeft(), size());
    FCompleta = true;
    FPantallaCompleta = s->name();
    FGeoCompleta = s->geometry();
    FPendiente = false;
    MuestraSolo(true);
    // A full-screen window goes to another screen only as a window. A screen of another
    // virtual desktop (another X screen) makes Qt build the window anew there, unmapped: it is
    // hidden first and shown again below.
    if (isFullScreen()) showNormal();
    QWindow* w = windowHandle();
    if (w && w->screen() != s) {
        const bool otroEscritorio = w->screen() && !w->screen()->virtualSiblings().contains(s);
        if (otroEscritorio) hide();
        w->setScreen(s);
    }
    // Also without a window manager that knows full screen, the window covers the screen.
    setGeometry(s->geometry());
    showFullScreen();
    Guarda();
}

void TFormTarjeta::SalSolo() {
    FPendiente = false;
    if (FCompleta) {
        FCompleta = false;
        showNormal();
        const QList<TPantallaInfo> ps = PantallasActuales();
        if (FMarcoNormal.isValid() && !ps.isEmpty()) {
            // Back where it was, on the screen it was on; that screen gone, on the primary one.
            const auto en = std::find_if(ps.cbegin(), ps.cend(), [this](const TPantallaInfo& p) {
                return p.Geometria.intersects(FMarcoNormal);
            });
            const QRect r = en != ps.cend() ? LugarEnPantalla(FMarcoNormal, en->Geometria, *en)
                                            : LugarEnPantalla(FMarcoNormal, QRect(), ps.first());
            resize(r.size());
            move(r.topLeft());
        }
    }
    if (FSolo) MuestraSolo(false);
    FAtajoSalir->setEnabled(false);
    Guarda();
}

TLugarVentana TFormTarjeta::Lugar() const {
    TLugarVentana l;
    l.Marco = FCompleta && FMarcoNormal.isValid() ? FMarcoNormal : QRect(frameGeometry().topLeft(), size());
    const QScreen* s = FCompleta ? PantallaQt(FPantallaCompleta, FGeoCompleta) : screen();
    if (s) {
        l.Pantalla = s->name();
        l.GeoPantalla = s->geometry();
    }
    l.Solo = FSolo;
    l.Completa = FCompleta;
    return l;
}

void TFormTarjeta::PonLugar(const TLugarVentana& L) {
    const QList<TPantallaInfo> ps = PantallasActuales();
    const int i = EligePantalla(ps, L.Pantalla, L.GeoPantalla);
    if (i < 0) return;
    // The window as a window goes back to the screen it lies on (a full-screen panel remembers
    // the screen it filled, which may be another): the remembered screen when the window lies
    // on it, else any screen it lies on; on none, onto the remembered screen (or the primary).
    int j = ps[i].Geometria.intersects(L.Marco) ? i : -1;
    for (int k = 0; j < 0 && k < ps.size(); ++k)
        if (ps[k].Geometria.intersects(L.Marco)) j = k;
    const QRect r = j >= 0 ? LugarEnPantalla(L.Marco, ps[j].Geometria, ps[j])
                           : LugarEnPantalla(L.Marco, L.GeoPantalla, ps[i]);
    resize(r.size());
    move(r.topLeft());
    FPendiente = L.Solo || L.Completa;
    FLugarPendiente = L;
    FLugarPendiente.Marco = r;
    FLugarPendiente.Pantalla = ps[i].Nombre;
    FLugarPendiente.GeoPantalla = ps[i].Geometria;
}

void TFormTarjeta::AplicaPendiente() {
    // Alone and full screen come back once the card is linked, when the panel shows live state.
    if (!FPendiente || !Tarjeta->Enlazada || !isVisible()) return;
    FPendiente = false;
    if (!FLugarPendiente.Completa) {
        PonSolo(true);
        return;
    }
    PonCompleta(FLugarPendiente.Pantalla, FLugarPendiente.GeoPantalla);
    // The window to go back to is the one remembered, not wherever the window system put the
    // window on its way to full screen.
    FMarcoNormal = FLugarPendiente.Marco;
    Guarda();
}

void TFormTarjeta::Guarda() {
    if (RemembersOn) GuardaLugares({{Tarjeta->Device, Lugar()}});
}

QMenu* TFormTarjeta::CreaMenu(QWidget* Padre) {
    auto* m = new QMenu(Padre);
    m->setObjectName(QStringLiteral("MenuTarjeta"));
    const bool panel = Vista->isVisibleTo(this);
    QAction* solo = m->addAction(tr("Panel alone"), this, [this] {
        if (FSolo)
            SalSolo();
        else
            PonSolo(true);
    });
    solo->setObjectName(QStringLiteral("AccSolo"));
    solo->setCheckable(true);
    solo->setChecked(FSolo);
    solo->setShortcut(QKeySequence(Qt::Key_F11));
    solo->setEnabled(panel);
    m->addSection(tr("Full screen on"));
    for (const TPantallaInfo& p : PantallasActuales()) {
        QAction* a = m->addAction(NombrePantalla(p), this, [this, p] { PonCompleta(p.Nombre, p.Geometria); });
        a->setCheckable(true);
        a->setChecked(FCompleta && FPantallaCompleta.compare(p.Nombre, Qt::CaseInsensitive) == 0 &&
                      FGeoCompleta == p.Geometria);
        a->setEnabled(panel);
    }
    if (Servicios && Servicios->Grabar) {
        m->addSeparator();
        const auto grabar = Servicios->Grabar;
        m->addAction(tr("Record a test..."), this, [grabar] {
             grabar();
         })->setObjectName(QStringLiteral("AccGrabar"));
    }
    if (FSolo || FCompleta) {
        m->addSeparator();
        QAction* salir = m->addAction(tr("Back to the window"), this, [this] { SalSolo(); });
        salir->setObjectName(QStringLiteral("AccSalir"));
        salir->setShortcut(QKeySequence(Qt::Key_Escape));
    }
    return m;
}

void TFormTarjeta::contextMenuEvent(QContextMenuEvent* e) {
    // A right button on a part of the panel or a zone of the raw view is theirs (a guard's
    // cover closes, an input is held): the menu comes up elsewhere, or from the keyboard.
    if (e->reason() == QContextMenuEvent::Mouse) {
        if (Vista->isVisible() && Vista->rect().contains(Vista->mapFromGlobal(e->globalPos()))) {
            const qint32 i = Vista->ElementoEn(Vista->APanel(Vista->mapFromGlobal(e->globalPos())));
            if (i >= 0 && Vista->Panel()->Elems[size_t(i)]->Interactivo()) return;
        }
        if (Caja->isVisible() && Lienzo->rect().contains(Lienzo->mapFromGlobal(e->globalPos()))) {
            const QPoint p = Lienzo->mapFromGlobal(e->globalPos());
            if (ZonaEn(p.x(), p.y()) >= 0) return;
        }
    }
    QPointer<QMenu> m = CreaMenu(this);
    m->exec(e->globalPos());
    // The window may be gone once the menu's loop ends; the menu is its child then.
    if (m) m->deleteLater();
}
