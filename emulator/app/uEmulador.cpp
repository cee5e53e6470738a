/*
 * Builds the emulator's main window and joins it to a session object that does the work. Buttons
 * and start parameters end in calls on the session; the session answers through callbacks set in
 * the constructor, which update the state, write the log, refill the server box or open card
 * windows. A 250 ms timer refreshes the card windows and steps the session. Rows of the card list
 * and cards of the session share one index. The callbacks hold a plain pointer to the window, so
 * the destructor takes things apart in a fixed order.
 */
#include "uEmulador.h"
#include "uQivoVersion.h"

#include "uAjustesEmu.h"
#include "uDialogoAnadir.h"
#include "uEmuListas.h"
#include "uGrabacionEmu.h"
#include "uPanelRecupera.h"
#include "uQivoConsola.h"
#include "uQivoUI.h"
#include "uRedPaneles.h"
#include "uWebServidor.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

namespace {

// Client width the bars are laid out for; right-anchored controls keep their distance to the
// right edge from this width on.
constexpr int W = 470;

const QColor clBarraServidor{0x0E, 0x14, 0x1D};
const QColor clFilaTarjeta{0x1C, 0x25, 0x32};
const QColor clTextoTitulo{0xF2, 0xB7, 0x05};
const QColor clResaltado{0xF2, 0xB7, 0x05};
const QColor clTextoResaltado{0x0A, 0x0F, 0x16};

// The log's height, and while the panels' section shows its address and QR code.
constexpr int kAltoLog = 92;
// The 40 pixels less than kAltoLog go to the panels' section while its detail shows.
constexpr int kAltoLogRed = 52;

// The disabled and inactive groups get the same colours, so the palette does not change when a
// control is disabled or the window loses the focus.
void PonColores(QWidget* w, const QColor& Fondo, const QColor& Letra) {
    QPalette pal = w->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto rol : {QPalette::Base, QPalette::Button, QPalette::Window})
            pal.setColor(g, rol, Fondo);
        for (auto rol : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            pal.setColor(g, rol, Letra);
    }
    w->setPalette(pal);
}

// The height is fixed here; the width comes from the window's layout. Callers that place children
// by hand first resize the bar to W.
TPanel* Barra(QWidget* Padre, const QColor& Color, int Alto, TAlign Align) {
    auto* b = new TPanel(Padre);
    b->setColor(Color);
    b->setShowCaption(false);
    b->setFixedHeight(Alto);
    b->setAlign(Align);
    return b;
}

QLabel* Etiqueta(QWidget* Padre, const QString& Texto, const QRect& Sitio, const QColor& Letra) {
    auto* l = new QLabel(Texto, Padre);
    l->setGeometry(Sitio);
    l->setFont(FuenteVentana());
    PonColores(l, QColor(), Letra);
    return l;
}

} // namespace

TFormEmu::TFormEmu(const std::function<void(TSesionEmu&)>& Prepara, QWidget* Padre)
    : QWidget(Padre), FSesion(std::make_unique<TSesionEmu>()) {
    setWindowTitle(tr("QIVO Emulator"));
    setObjectName(QStringLiteral("TFormEmu"));
    resize(W, 400);
    setAutoFillBackground(true);
    setFont(FuenteVentana());
    PonColores(this, clQivoFondo, clQivoTexto);

    // The controls come before the callbacks below, since those write to the log, the list and the
    // server box without testing whether they exist.
    CreaControles();

    // The session talks to the window only through these functions. They capture a plain this,
    // which is why the destructor empties them before the session is destroyed.
    TSesionEmu& s = *FSesion;
    s.AlLog = [this](const QString& t) { AnadeLog(t); };
    s.AlCambiarEstado = [this] { ActualizaEstado(); };
    s.AlCambiarServidores = [this] { ActualizaServidores(); };
    s.AlGuardarAjustes = [this] { GuardaAjustes(); };
    s.AlAbrirVentana = [this](TTarjetaEmu* t) { MuestraVentanaTarjeta(t); };
    s.AlCerrarVentana = [this](TTarjetaEmu* t) { CierraVentanaTarjeta(t); };
    s.AlPonerTextoCaja = [this](const QString& t) { PonTextoCaja(t); };
    FGrabacion = new TGrabacionEmu(s, this);
    FGrabacion->AlLog = [this](const QString& t) { AnadeLog(t); };
    s.AlRecibirValores = [this](TTarjetaEmu* t) { FGrabacion->Valores(t); };
    // A name server that takes seconds to answer must not freeze the window.
    s.PonResolucionAsincrona();
    // Typing reaches the session at each change of the text, and so does text set by PonTextoCaja;
    // ActualizaServidores blocks the signal while it refills the list. FSesion is empty once the
    // destructor has reset it.
    connect(ComboQivo, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (FSesion) FSesion->CajaCambiada(t);
    });
    // Runs with the callbacks in place but before the socket is opened and the settings are read,
    // so what it changes in the session already holds for both.
    if (Prepara) Prepara(s);

    // Without a socket the window still opens; the session has logged why.
    s.AbreSocket();

    // Settings first: the state shown by the next call then already counts the cards that were
    // loaded.
    CargaAjustes();
    ActualizaEstado();
    CreaRedPaneles();
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    CentraVentana(this);

    // Started last, so the first tick finds the controls, the settings and the panels' section in
    // place.
    Reloj->start();
}

TFormEmu::~TFormEmu() {
    // Its browsers let go of what they hold through the session: it goes first.
    delete Red;
    Red = nullptr;
    // The card windows close while their cards still exist; the session owns the cards and goes
    // last.
    CierraVentanasTarjeta();
    Reloj->stop();
    // From here on the session cannot reach the window: whatever it reported while being destroyed
    // would otherwise run on a window half taken apart.
    FSesion->AlLog = nullptr;
    FSesion->AlCambiarEstado = nullptr;
    FSesion->AlCambiarServidores = nullptr;
    FSesion->AlGuardarAjustes = nullptr;
    FSesion->AlAbrirVentana = nullptr;
    FSesion->AlCerrarVentana = nullptr;
    FSesion->AlPonerTextoCaja = nullptr;
    FSesion->AlRecibirValores = nullptr;
    // The recorder is a child of the window and works on the session. Left to the deletion of the
    // children, it would outlive the session, so it is deleted here.
    delete FGrabacion;
    FGrabacion = nullptr;
    FSesion.reset();
}

void TFormEmu::CreaControles() {
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    // The window's minimum size is its size at the first show, not what the layout wants.
    pila->setSizeConstraint(QLayout::SetNoConstraint);

    // Header: title, lamp and the status text.
    Cabecera = Barra(this, clQivoCabecera, 44, alTop);
    // The bar gets its design width before any child is anchored. Ancla lays the children out at
    // once for the bar's present width, and a default width would shift them until the first
    // resize.
    Cabecera->resize(W, 44);
    Titulo = new QLabel(tr("QIVO EMULATOR"), Cabecera);
    Titulo->setGeometry(12, 4, 300, 20);
    QFont fTitulo(QString::fromLatin1(kFuenteB612));
    fTitulo.setPixelSize(15);
    fTitulo.setBold(true);
    PonFuente(Titulo, fTitulo, clTextoTitulo);
    Lampara = new TLamparaEmu(Cabecera);
    Lampara->setGeometry(12, 28, 10, 10);
    PonLampara(Lampara, 0);
    Subtitulo = new TEtiquetaCorta(Cabecera);
    // 394 pixels wide from 28 on, so 48 stay free on the right; in a window of 600 pixels the
    // label grows to 524.
    Subtitulo->setGeometry(28, 25, W - 76, 16);
    Subtitulo->setFont(FuenteVentana());
    PonColores(Subtitulo, QColor(), clQivoTextoSec);
    auto* anclasCab = new TAnclasDerecha(Cabecera, W);
    anclasCab->Ancla(Subtitulo, true);
    pila->addWidget(Cabecera);

    // Server bar.
    Barra1 = Barra(this, clBarraServidor, 34, alTop);
    Barra1->resize(W, 34);
    Etiqueta(Barra1, QStringLiteral("QIVO"), QRect(10, 10, 30, 16), clQivoTextoSec);
    ComboQivo = new QComboBox(Barra1);
    ComboQivo->setEditable(true);
    // Text that is typed and entered does not become an item: the list holds just what
    // ActualizaServidores takes from the session.
    ComboQivo->setInsertPolicy(QComboBox::NoInsert);
    // At the design width the box covers 44 to 283, Search 294 to 363 and Connect 370 to 459. When
    // the bar grows, the box takes the extra width and both buttons move along with the right
    // edge.
    ComboQivo->setGeometry(44, 6, W - 230, 22);
    ComboQivo->setFont(FuenteVentana());
    PonColores(ComboQivo, clQivoLista, clQivoTexto);
    ComboQivo->setToolTip(tr("IP:port of the QIVO (its KIRP_port). Search finds the QIVOs of the network."));
    BtnBuscar = CreaBoton(Barra1, tr("Search"), false, [this] { Busca(); });
    BtnBuscar->setGeometry(W - 176, 6, 70, 22);
    // One button for both directions: the session's state at the moment of the click decides, not
    // the caption, which ActualizaEstado sets.
    BtnConectar = CreaBoton(Barra1, tr("Connect"), false, [this] {
        if (FSesion->Conectado())
            Desconecta();
        else
            Conecta();
    });
    BtnConectar->setGeometry(W - 100, 6, 90, 22);
    auto* anclas1 = new TAnclasDerecha(Barra1, W);
    anclas1->Ancla(ComboQivo, true);
    anclas1->Ancla(BtnBuscar);
    anclas1->Ancla(BtnConectar);
    pila->addWidget(Barra1);

    // Card bar.
    Barra2 = Barra(this, clQivoFondo, 34, alTop);
    Barra2->resize(W, 34);
    BtnFaltan = CreaBoton(Barra2, tr("Emulate missing"), false, [this] { EmulaFaltan(); });
    BtnFaltan->setGeometry(10, 6, 112, 22);
    BtnFaltan->setToolTip(tr("Adds the cards the script of QIVO uses and are not connected"));
    BtnAnadir = CreaBoton(Barra2, tr("Add card"), false, [this] { AnadeTarjeta(); });
    BtnAnadir->setGeometry(126, 6, 76, 22);
    BtnQuitar = CreaBoton(Barra2, tr("Remove"), false, [this] { QuitaTarjeta(); });
    BtnQuitar->setGeometry(206, 6, 70, 22);
    // The bar has no room for the words: the record sign, with the words in its tip and in the
    // card list's menu.
    BtnGrabar = CreaBoton(Barra2, QStringLiteral("\u25CF"), false, [this] { GrabaPrueba(); });
    BtnGrabar->setGeometry(280, 6, 26, 22);
    BtnGrabar->setFontColor(clQivoError);
    BtnGrabar->setToolTip(
        tr("Record a test...") + QLatin1Char('\n') +
        tr("Records what you do on the panels and what QIVO answers as a qivotest scenario"));
    BtnGrabar->setAccessibleName(tr("Record a test..."));
    BtnReload = CreaBoton(Barra2, tr("Reload QIVO"), false, [this] { PideReload(); });
    BtnReload->setGeometry(W - 110, 6, 100, 22);
    BtnReload->setToolTip(tr("RELOAD of QIVO: needed when a card arrives after the script was loaded"));
    auto* anclas2 = new TAnclasDerecha(Barra2, W);
    anclas2->Ancla(BtnReload);
    pila->addWidget(Barra2);
    // The shared buttons are made for layouts; these are placed by hand at 22 pixels.
    for (TPanel* b : {BtnBuscar, BtnConectar, BtnFaltan, BtnAnadir, BtnQuitar, BtnGrabar, BtnReload}) {
        // A widget cannot be resized below its minimum, so the minimum has to go before the height
        // is set.
        b->setMinimumHeight(0);
        b->resize(b->width(), 22);
    }

    // Card list: one 24-pixel row per card of the session, in the same order.
    Lista = new TQivoListaVirtual(this);
    // Two rows at least, while the panels' section takes its room.
    Lista->setMinimumHeight(48);
    // The delegate keeps no card: it asks the session by row at each paint, so a row shows the
    // card that has that index at that moment. The view does not own its delegate, hence Lista as
    // parent.
    Lista->setItemDelegate(
        new TDelegadoTarjetas([this](int i) -> const TTarjetaEmu* { return FSesion->Tarjeta(i); }, Lista));
    Lista->setFont(FuenteVentana());
    PonColores(Lista, clFilaTarjeta, clQivoTexto);
    Lista->setFrameShape(QFrame::NoFrame);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row is looked up again in the session, and nothing opens when no card answers to it.
    connect(Lista, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (TTarjetaEmu* t = FSesion->Tarjeta(i.row())) MuestraVentanaTarjeta(t);
    });
    auto* accGrabar = new QAction(tr("Record a test..."), Lista);
    accGrabar->setObjectName(QStringLiteral("AccGrabar"));
    connect(accGrabar, &QAction::triggered, this, [this] { GrabaPrueba(); });
    Lista->addAction(accGrabar);
    // With this policy Qt builds the context menu from the widget's own actions, so adding the
    // action above is enough.
    Lista->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The only entry with a stretch factor: the list takes the height that the fixed bars and the
    // log leave over.
    pila->addWidget(Lista, 1);

    // Log.
    Log = new TListaLog(this);
    Log->setFixedHeight(kAltoLog);
    Log->setFont(FuenteVentana());
    PonColores(Log, clQivoLista, clQivoTextoSec);
    Log->setFrameShape(QFrame::NoFrame);
    // The map's usage warnings are listed only on request: from the log's context menu, or
    // by a double click on the line that announced the map.
    AccAvisosMapa = new QAction(tr("Map warnings"), Log);
    AccAvisosMapa->setObjectName(QStringLiteral("AccAvisosMapa"));
    // Stays off until ActualizaEstado finds a map in the session.
    AccAvisosMapa->setEnabled(false);
    connect(AccAvisosMapa, &QAction::triggered, this, [this] { FSesion->MuestraAvisosMapa(); });
    Log->addAction(AccAvisosMapa);
    Log->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(Log, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { LogDobleClic(i.row()); });
    // Warnings are longer than the log is wide: a cut line shows whole in its tip.
    Log->viewport()->installEventFilter(this);
    pila->addWidget(Log);

    // Footer.
    Pie = Barra(this, clQivoCabecera, 30, alBottom);
    Pie->resize(W, 30);
    ChkInicio = new QCheckBox(tr("Connect and open the cards at start"), Pie);
    ChkInicio->setGeometry(10, 7, 220, 17);
    ChkInicio->setFont(FuenteVentana());
    // Text and background only: the box itself keeps the look's input colour, or it would
    // vanish into the footer.
    QPalette palChk = ChkInicio->palette();
    palChk.setColor(QPalette::Window, clQivoCabecera);
    palChk.setColor(QPalette::WindowText, clQivoTexto);
    ChkInicio->setPalette(palChk);
    LblVersion = Etiqueta(Pie, tr("QIVO Emulator %1").arg(VersionPrograma()), QRect(W - 170, 8, 160, 16),
                          clQivoTextoDes);
    LblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* anclasPie = new TAnclasDerecha(Pie, W);
    // Only the version text is anchored; the check box keeps its place at the left.
    anclasPie->Ancla(LblVersion);
    pila->addWidget(Pie);

    // The field names, so tests and the card window unit can find the controls.
    const std::pair<QWidget*, const char*> nombres[] = {{Cabecera, "Cabecera"},
                                                        {Titulo, "Titulo"},
                                                        {Subtitulo, "Subtitulo"},
                                                        {Lampara, "Lampara"},
                                                        {Barra1, "Barra1"},
                                                        {Barra2, "Barra2"},
                                                        {Pie, "Pie"},
                                                        {ComboQivo, "ComboQivo"},
                                                        {BtnBuscar, "BtnBuscar"},
                                                        {BtnConectar, "BtnConectar"},
                                                        {BtnFaltan, "BtnFaltan"},
                                                        {BtnAnadir, "BtnAnadir"},
                                                        {BtnQuitar, "BtnQuitar"},
                                                        {BtnReload, "BtnReload"},
                                                        {BtnGrabar, "BtnGrabar"},
                                                        {Lista, "Lista"},
                                                        {Log, "Log"},
                                                        {ChkInicio, "ChkInicio"},
                                                        {LblVersion, "LblVersion"}};
    for (const auto& [w, n] : nombres)
        w->setObjectName(QLatin1String(n));

    // Created here but not started: the constructor does that as its last step, and closeEvent and
    // the destructor stop it.
    Reloj = new QTimer(this);
    Reloj->setObjectName(QStringLiteral("Reloj"));
    Reloj->setInterval(250);
    connect(Reloj, &QTimer::timeout, this, [this] {
        // Four times a second. The card windows are refreshed before the step, so this refresh
        // shows what earlier ticks and events left behind; the effects of this Paso come with the
        // next one at the latest.
        RefrescaVentanasTarjeta();
        FSesion->Paso();
    });
}

// The web server's section sits above the footer; it reads the cards from the session and sends
// what browsers change through the same path as the card windows.
void TFormEmu::CreaRedPaneles() {
    // The section knows neither the window nor the session: it works through these four functions,
    // which capture this. That is why Red has to be deleted before the session.
    TFuenteWeb f;
    // A new list at each call, with pointers the session still owns. They hold only as long as the
    // card stays in the session, so they are not for keeping.
    f.Tarjetas = [this] {
        QList<TTarjetaEmu*> l;
        if (FSesion)
            for (const auto& t : FSesion->Tarjetas())
                l << t.get();
        return l;
    };
    f.Envia = [this](TTarjetaEmu* t, TClaseES c, qint32 n, qint32 v) { EnviaCambio(t, c, n, v); };
    f.Log = [this](const QString& t) { AnadeLog(t); };
    // True only when both hold: the session is connected and does not report the server as silent.
    f.QivoResponde = [this] { return FSesion && FSesion->Conectado() && !FSesion->SinRespuesta(); };
    Red = new TRedPaneles(f, FicheroAjustes(), this);
    // The window keeps its height: the log and the card list give the section its room.
    connect(Red, &TRedPaneles::DetalleVisible, this,
            [this](bool v) { Log->setFixedHeight(v ? kAltoLogRed : kAltoLog); });
    // The cast relies on CreaControles having installed a QVBoxLayout, so this method can run only
    // after it.
    auto* pila = static_cast<QVBoxLayout*>(layout());
    // The layout holds header, two bars, list, log and footer at 0 to 5; the section goes in at 5
    // and the footer moves to 6.
    pila->insertWidget(pila->indexOf(Pie), Red);
}

// ---- Start -------------------------------------------------------------------------------

void TFormEmu::Inicia(const QStringList& Parametros) {
    // The web section starts first, before the parameters or the check box can make the session
    // connect.
    if (Red) Red->Inicia();
    // Panels the editor kept when the program last ended with unsaved changes.
    for (const QString& r : CopiasRecuperacion()) {
        TPanelDef p;
        QString nombre;
        try {
            // A copy that cannot be loaded is still announced, with an empty name between the
            // quotes; the path tells which file it is.
            p.Carga(r);
            nombre = p.Nombre();
        } catch (const EPanel&) {
        }
        AnadeLog(
            tr("Unsaved panel \"%1\" kept in %2: the panel editor offers it back when the panel is opened.")
                .arg(nombre, QDir::toNativeSeparators(r)));
    }
    // Parameters take precedence: when there are any, the check box is not consulted and what
    // happens depends on them alone.
    if (Parametros.isEmpty()) {
        if (ChkInicio->isChecked()) Conecta();
    } else {
        ProcesaParametros(Parametros);
    }
}

void TFormEmu::ProcesaParametros(const QStringList& Parametros) {
    // The text of the server box goes along with the parameters, as typed and without being saved
    // first.
    FSesion->ProcesaParametros(Parametros, ComboQivo->currentText());
}

void TFormEmu::RecibeEntrega(const QStringList& Parametros) {
    // A minimised window needs showNormal, as show would leave it minimised. The parameters come
    // after it is visible, and follow the same path as those of a normal start.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    ProcesaParametros(Parametros);
}

void TFormEmu::showEvent(QShowEvent* Ev) {
    QWidget::showEvent(Ev);
    // Show events also come when the window is hidden and shown again; the session's flag lets the
    // first-show work run once.
    if (!FSesion->Mostrado()) FormMuestra();
}

void TFormEmu::FormMuestra() {
    FSesion->PonMostrado(true);
    // Takes the size of this first show as the minimum, which is why the layout was told not to
    // impose one.
    FijaTamanoMinimo(this);
    // Without a connection no card windows open at the first show, even when cards were loaded
    // from the settings.
    if (!FSesion->Conectado()) return;
    // After the show has finished, so the card windows open beside a placed main window.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop and is tied to the window, so it is dropped if the window is
        // destroyed before. The cards are read at that moment, not when the timer was set.
        for (const auto& t : FSesion->Tarjetas())
            MuestraVentanaTarjeta(t.get());
        // After the loop, or the card windows just opened would stay in front of the main window.
        raise();
        activateWindow();
    });
}

void TFormEmu::closeEvent(QCloseEvent* Ev) {
    // A window can be closed more than once; the flag keeps the settings from being saved and the
    // session from being shut down again.
    if (!FCerrado) {
        FCerrado = true;
        CierraVentanasTarjeta();
        // An unfinished recording is dropped before the connection goes, so the disconnection does
        // not become part of it.
        if (FGrabacion) FGrabacion->Cancela();
        // Saved before disconnecting, from the cards, the servers and the controls as they stand
        // when the user closes.
        GuardaAjustes();
        Desconecta();
        // No tick may step the session once its socket is closed, so the timer stops first.
        Reloj->stop();
        FSesion->CierraSocket();
        if (Red) Red->Para();
    }
    Ev->accept();
}

void TFormEmu::Termina() {
    // close runs closeEvent, which saves and disconnects; quit then ends the program even if
    // another window would keep the event loop alive.
    close();
    QCoreApplication::quit();
}

// ---- Operations ----------------------------------------------------------------------------

void TFormEmu::Conecta() {
    FSesion->Conecta(ComboQivo->currentText());
}
void TFormEmu::Desconecta() {
    FSesion->Desconecta();
}
void TFormEmu::EmulaFaltan() {
    FSesion->EmulaFaltan();
}
void TFormEmu::PideReload() {
    FSesion->PideReload();
}
void TFormEmu::Busca() {
    FSesion->Busca();
}

// Changes made in browsers arrive here through the Envia function of CreaRedPaneles. A caller that
// went straight to the session would bypass the recorder, and its change would be absent from a
// recorded test.
void TFormEmu::EnviaCambio(TTarjetaEmu* Tarjeta, TClaseES Clase, qint32 N, qint32 Valor) {
    FSesion->EnviaCambio(Tarjeta, Clase, N, Valor);
    // The recording only watches: the change went to the server as it always does.
    if (FGrabacion) FGrabacion->Cambio(Tarjeta, Clase, N, Valor);
}

void TFormEmu::GrabaPrueba() {
    if (FGrabacion) FGrabacion->Empieza();
}

void TFormEmu::AnadeTarjeta() {
    const qint32 propuesto = FSesion->SiguienteDevice();
    TNuevaTarjeta v;
    // OnDialogoAnadir, when set, stands in for the dialog: it gets the proposed number, fills v
    // and returns true to go on. Fields it leaves alone keep the defaults of TNuevaTarjeta.
    const bool ok = OnDialogoAnadir ? OnDialogoAnadir(propuesto, v) : DialogoAnadir(propuesto, this, v);
    if (!ok) return;
    QString error;
    // The dialog checks ranges only; the session can still refuse the card. It then returns null
    // with the reason in error, nothing is selected and the user has to open the dialog again.
    TTarjetaEmu* t = FSesion->AnadeTarjeta(v.Tipo, v.Device, v.Cards, v.Idx, &error);
    if (!t) {
        AvisoEmu(this, error);
        return;
    }
    SeleccionaFila(FSesion->FilaDe(t));
}

void TFormEmu::QuitaTarjeta() {
    const int fila = FilaSeleccionada();
    // A negative row means that nothing is selected. Otherwise the row is the card's index in the
    // session, since the list keeps the session's order.
    if (fila < 0) return;
    FSesion->QuitaTarjeta(fila);
}

void TFormEmu::ActualizaEstado() {
    // Takes one snapshot and sets the controls from it. It keeps no state of its own, so it can be
    // called at any time after CreaControles, and calling it twice gives the same result.
    const TEstadoSesion e = FSesion->Estado();
    Subtitulo->PonTexto(e.Texto);
    PonLampara(Lampara, e.Lampara);
    BtnConectar->setCaption(e.TextoConectar);
    BtnFaltan->setEnabled(e.FaltanActivo);
    BtnQuitar->setEnabled(e.QuitarActivo);
    BtnReload->setEnabled(e.ReloadActivo);
    BtnReload->setCaption(e.TextoReload);
    // Both colours are set in either case, so the button returns to its normal look when the
    // highlight ends.
    BtnReload->setColor(e.ReloadResaltado ? clResaltado : clQivoEntrada);
    BtnReload->setFontColor(e.ReloadResaltado ? clTextoResaltado : clQivoTextoBotonSec);
    // The count alone is not enough: a card can change its status or title while the number of
    // rows stays the same.
    Lista->setCount(FSesion->NumTarjetas());
    Lista->Refresca();
    AccAvisosMapa->setEnabled(FSesion->MapaActual() != nullptr);
}

void TFormEmu::AnadeLog(const QString& Texto) {
    // Eight characters of time and two blanks, as in "14:03:27  Text", put the message at position
    // 10. LogDobleClic cuts there, so the two have to change together.
    const QString linea =
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + Texto;
    Log->Anade(linea);
    // A run can be followed, and checked by scripts, from a terminal.
    EscribeConsola(stdout, linea + QLatin1Char('\n'));
}

const QStringList& TFormEmu::LineasLog() const {
    return Log->Lineas();
}

// Recognises the map's line by its text, not by its row, because rows shift once the log is full.
// A row outside the log gives an empty string; the test for an empty LineaMapa keeps that from
// counting as a match.
void TFormEmu::LogDobleClic(int Fila) {
    const QString& linea = Log->Lineas().value(Fila);
    // Every line is "hh:mm:ss", two blanks and the text.
    if (!FSesion->LineaMapa().isEmpty() && QStringView(linea).mid(10) == FSesion->LineaMapa())
        FSesion->MuestraAvisosMapa();
}

bool TFormEmu::eventFilter(QObject* Obj, QEvent* Ev) {
    // Tip events arrive at the viewport, not at the list itself, which is why the filter was
    // installed there. Other events pass through to the base class.
    if (Obj == Log->viewport() && Ev->type() == QEvent::ToolTip) {
        const auto* ayuda = static_cast<QHelpEvent*>(Ev);
        const QModelIndex i = Log->indexAt(ayuda->pos());
        // Below the last line the index is invalid and its row is -1; value then gives an empty
        // string and no tip appears.
        const QString linea = Log->Lineas().value(i.row());
        // Rows draw their text 4 pixels in from the left.
        const bool cortada =
            i.isValid() && Log->visualRect(i).left() + 4 + Log->fontMetrics().horizontalAdvance(linea) >
                               Log->viewport()->width();
        // In a viewport 470 wide with the row starting at 0, a line of 480 pixels gives 484 and
        // shows its tip, while one of 460 gives 464 and does not. The row's rectangle makes the
        // tip vanish when the pointer leaves the row.
        if (cortada)
            QToolTip::showText(ayuda->globalPos(), linea, Log->viewport(), Log->visualRect(i));
        else
            QToolTip::hideText();
        // Handled in both cases, so the list does not go on to look for a tip of its own.
        return true;
    }
    return QWidget::eventFilter(Obj, Ev);
}
int TFormEmu::FilaSeleccionada() const {
    return Lista->ItemIndex();
}
void TFormEmu::SeleccionaFila(int Fila) {
    Lista->setItemIndex(Fila);
}

// ---- Server box ----------------------------------------------------------------------------

void TFormEmu::ActualizaServidores() {
    // Clearing the box also clears its edit field, so what the user has typed is kept and put back
    // at the end.
    const QString texto = ComboQivo->currentText();
    // Otherwise the clearing and refilling would reach CajaCambiada as if the user had edited the
    // address.
    const QSignalBlocker bloqueo(ComboQivo);
    ComboQivo->clear();
    ComboQivo->addItems(FSesion->Servidores());
    // A combo box selects its first item when items are added to an empty list; without this the
    // first server would count as chosen whatever the text says.
    ComboQivo->setCurrentIndex(-1);
    ComboQivo->setEditText(texto);
}

void TFormEmu::PonTextoCaja(const QString& Texto) {
    // The signal is not blocked here, so a text that differs from the present one is also reported
    // to CajaCambiada.
    ComboQivo->setEditText(Texto);
}

// ---- Settings ------------------------------------------------------------------------------

void TFormEmu::GuardaAjustes() {
    // The pointers are borrowed for the call below and the session keeps the cards. That call
    // needs its leading "::", since the plain name would find this method.
    QList<const TTarjetaEmu*> tarjetas;
    tarjetas.reserve(FSesion->NumTarjetas());
    for (const auto& t : FSesion->Tarjetas())
        tarjetas << t.get();
    // A settings file that cannot be written must not stop the emulator.
    ::GuardaAjustes(FicheroAjustes(), ComboQivo->currentText(), ChkInicio->isChecked(), tarjetas,
                    FSesion->Servidores());
}

void TFormEmu::CargaAjustes() {
    TAjustesEmu a;
    ::CargaAjustes(FicheroAjustes(), a);
    // The saved servers go in first, then the list is filled from the session, and the address
    // comes last because ActualizaServidores puts back the text it found in the box.
    for (const QString& s : a.Servidores)
        FSesion->AnadeServidorGuardado(s);
    ActualizaServidores();
    PonTextoCaja(a.Qivo);
    // Only sets the mark; the connection itself waits for Inicia, which reads it when there are no
    // parameters.
    ChkInicio->setChecked(a.ConectarAlInicio);
    // Each card is moved into the session, so the entries of a are not to be used after the loop.
    for (auto& t : a.Tarjetas)
        FSesion->AdoptaTarjeta(std::move(t));
}

// ---- Card windows --------------------------------------------------------------------------

void TFormEmu::MuestraVentanaTarjeta(TTarjetaEmu* Tarjeta) {
    // VentanasTarjeta is a set of functions that may be empty; the main window then works without
    // card windows. The window passes itself along with the card.
    if (Tarjeta && VentanasTarjeta.Muestra) VentanasTarjeta.Muestra(Tarjeta, this);
}

void TFormEmu::CierraVentanaTarjeta(TTarjetaEmu* Tarjeta) {
    // A null card is ignored, so the session's callback needs no test of its own.
    if (Tarjeta && VentanasTarjeta.Cierra) VentanasTarjeta.Cierra(Tarjeta);
}

void TFormEmu::CierraVentanasTarjeta() {
    // Called on closing and again by the destructor, so it has to bear being run with no window
    // open.
    if (VentanasTarjeta.CierraTodas) VentanasTarjeta.CierraTodas();
}

void TFormEmu::RefrescaVentanasTarjeta() {
    // Runs on each tick of Reloj, four times a second, so whatever is put here has to be quick.
    if (VentanasTarjeta.Refresca) VentanasTarjeta.Refresca();
}
