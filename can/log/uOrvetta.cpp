/*
 * Builds and runs the window of a CAN traffic monitor that listens on a UDP port, lists the frames
 * and can log, save and send them. A 50 ms timer drives it: each tick takes the waiting frames
 * from FMonitor, counts them in FResumen and passes those marked to show to FVista and, while it
 * is open, to the log file. ListBox1 holds no lines of its own; it asks for a row by index through
 * hooks, so it can switch between the trace and the module overview. FiltrosCambio hands the
 * chosen filters to FMonitor, and Escucha opens or reopens the receiver. Before closing or saving,
 * the tick is run once more by hand so that waiting frames are not left out.
 */
#include "uOrvetta.h"
#include "uQivoVersion.h"

#include "uCanMarco.h"
#include "uQivoCarpetas.h"
#include "uQivoIdioma.h"
#include "uQivoResolutor.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// These heights depend on one another: the header ends at 44, the groups start 8 pixels lower at
// 52 and end at 172, and the list starts 8 lower at 180. Change one and the ones below must
// follow.
constexpr int Ancho = 1232;
constexpr int Alto = 700;
constexpr int AltoCabecera = 44;
constexpr int AltoPie = 44;
constexpr int ArribaGrupos = 52;
constexpr int AltoGrupos = 120;
constexpr int ArribaLista = 180;
constexpr int AltoBarraColumnas = 20;
constexpr int AltoFila = 15;

const QString NombreLog = QStringLiteral("log.txt");

TPanel* Boton(QWidget* padre, const QString& nombre, const QString& texto, bool primario, const QRect& r,
              std::function<void()> click) {
    TPanel* b = CreaBoton(padre, texto, primario, std::move(click));
    b->setObjectName(nombre);
    b->setGeometry(r);
    return b;
}

QRadioButton* Radio(QWidget* padre, const QString& nombre, const QString& texto, const QRect& r) {
    auto* b = new QRadioButton(texto, padre);
    b->setObjectName(nombre);
    PonFuente(b, FuenteVentana(), clQivoTexto);
    b->setGeometry(r);
    return b;
}

// A lamp on the right end of a group's title bar.
TPanel* LamparaEnTitulo(TPanel* grupo, const QString& nombre) {
    // The lamp's place is worked out from the group's width, so the group must have its geometry
    // by now: 140 wide puts the lamp at x 96 to 136. Without a title bar the lamp goes on the
    // group itself.
    TPanel* barra = grupo->findChild<TPanel*>(QStringLiteral("PanelTituloGrupo"));
    TPanel* lamp = CreaLampara(barra ? barra : grupo);
    lamp->setObjectName(nombre);
    lamp->setFixedSize(40, 16);
    lamp->move(grupo->width() - 40 - 4, 2);
    return lamp;
}

// FiltrosCambio comes here for its three fields at every keystroke; the early return leaves the
// palette alone when the colour is already right.
void ColorCampo(QLineEdit* e, const QColor& c) {
    QPalette p = e->palette();
    if (p.color(QPalette::Text) == c) return;
    p.setColor(QPalette::Text, c);
    e->setPalette(p);
}
} // namespace

// Drops the program's own name, so the other constructor counts real arguments only.
TForm1::TForm1(QWidget* parent) : TForm1(ArgumentosPrograma().mid(1), parent) {}

TForm1::TForm1(const QStringList& argumentos, QWidget* parent)
    : QWidget(parent, Qt::Window), CarpetaPrograma(QCoreApplication::applicationDirPath()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orvetta"));
    setAutoFillBackground(true);
    resize(Ancho, Alto);
    CreaControles();

    // Only a list of exactly four is taken, its first three replacing the default address,
    // controller port and server port. The texts are not checked here: Escucha checks the server
    // port, and EnviaPaquete the controller port when sending.
    if (argumentos.size() == 4) {
        Edit1->setText(argumentos[0]);
        Edit2->setText(argumentos[1]);
        Edit3->setText(argumentos[2]);
    }
    // The default choices were made before the signals were connected, so none of them called
    // this; FMonitor gets its first settings here.
    FiltrosCambio();
    PonLampara(LampLog, 0);

    // Started after CreaControles because a tick touches ListBox1 and LabelEstado.
    TimerUI = new QTimer(this);
    TimerUI->setObjectName(QStringLiteral("TimerUI"));
    TimerUI->setInterval(50);
    connect(TimerUI, &QTimer::timeout, this, &TForm1::TimerUITimer);
    TimerUI->start();

    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - QPoint(Ancho / 2, Alto / 2));
    CentraVentana(this);
}

// Also covers a window destroyed without a close event. After a normal close both calls find
// nothing left to do, and the last waiting frames have already been handled by closeEvent.
TForm1::~TForm1() {
    FReceptor.Cierra();
    CierraLog();
}

// Makes the controls once, connects the filter signals near the end and places everything last.
// FiltrosCambio reads the direction buttons, three fields and RadioButton1, so no signal may reach
// it before they all exist.
void TForm1::CreaControles() {
    PanelCabecera = CreaCabecera(this, tr("ORVETTA"));
    PanelCabecera->setFixedHeight(AltoCabecera);
    if (auto* fila = qobject_cast<QHBoxLayout*>(PanelCabecera->layout())) {
        // Title with the program's line beneath it.
        QLabel* titulo = PanelCabecera->findChild<QLabel*>(QStringLiteral("LabelTitulo"));
        auto* bloque = new QWidget(PanelCabecera);
        auto* col = new QVBoxLayout(bloque);
        col->setContentsMargins(0, 3, 0, 3);
        col->setSpacing(0);
        // replaceWidget hands back the old layout item, which the caller then owns. Deleting it
        // removes the item alone; the title label lives on and moves into the new block.
        delete fila->replaceWidget(titulo, bloque);
        titulo->setParent(bloque);
        col->addWidget(titulo);
        auto* linea =
            new QLabel(tr("CANBus traffic monitor  -  ver %1  -  Veltrano").arg(VersionPrograma()), bloque);
        linea->setObjectName(QStringLiteral("LabelLinea"));
        PonFuente(linea, FuentePequena(), clQivoTextoSec);
        col->addWidget(linea);
        fila->setStretchFactor(bloque, 1);
    }

    // The groups share top and height and sit 8 pixels apart: 8 + 140 + 8 = 156 for the second,
    // and so on to 1086 + 138 + 8 = 1232, which is Ancho. Widening one means moving those to its
    // right and raising Ancho.
    const auto grupo = [this](const QString& nombre, const QString& titulo, int x, int ancho) {
        return CreaGrupoCan(this, nombre, titulo, {x, ArribaGrupos, ancho, AltoGrupos});
    };

    PanelControlador = grupo(QStringLiteral("PanelControlador"), tr("Controller"), 8, 140);
    CreaEtiquetaCan(PanelControlador, tr("IP"), {8, 30, 34, 22});
    Edit1 = CreaCampoCan(PanelControlador, QStringLiteral("Edit1"), {44, 30, 88, 22});
    Edit1->setText(QStringLiteral("10.0.0.99"));
    CreaEtiquetaCan(PanelControlador, tr("Port"), {8, 62, 34, 22});
    Edit2 = CreaCampoCan(PanelControlador, QStringLiteral("Edit2"), {44, 62, 88, 22});
    Edit2->setText(QStringLiteral("8200"));

    PanelServidor = grupo(QStringLiteral("PanelServidor"), tr("Server"), 156, 140);
    LampServidor = LamparaEnTitulo(PanelServidor, QStringLiteral("LampServidor"));
    CreaEtiquetaCan(PanelServidor, tr("Port"), {8, 30, 34, 22});
    Edit3 = CreaCampoCan(PanelServidor, QStringLiteral("Edit3"), {44, 30, 88, 22});
    Edit3->setText(QStringLiteral("50000"));
    Button2 = Boton(PanelServidor, QStringLiteral("Button2"), tr("ON"), false, {8, 66, 60, 26},
                    [this] { Button2Click(); });
    Button3 = Boton(PanelServidor, QStringLiteral("Button3"), tr("OFF"), false, {72, 66, 60, 26},
                    [this] { Button3Click(); });

    PanelInterfaz = grupo(QStringLiteral("PanelInterfaz"), tr("Interface"), 304, 90);
    // Both buttons have the same parent, so Qt makes them exclude each other without a button
    // group.
    RadioButton1 = Radio(PanelInterfaz, QStringLiteral("RadioButton1"), tr("PEAK"), {10, 32, 76, 22});
    RadioButton2 = Radio(PanelInterfaz, QStringLiteral("RadioButton2"), tr("CANET"), {10, 60, 76, 22});
    RadioButton1->setChecked(true);

    PanelLog = grupo(QStringLiteral("PanelLog"), tr("Log file"), 402, 110);
    LampLog = LamparaEnTitulo(PanelLog, QStringLiteral("LampLog"));
    Button4 = Boton(PanelLog, QStringLiteral("Button4"), tr("ON"), false, {8, 30, 45, 26},
                    [this] { Button4Click(); });
    Button5 = Boton(PanelLog, QStringLiteral("Button5"), tr("OFF"), false, {57, 30, 45, 26},
                    [this] { Button5Click(); });
    for (QLabel* l : {CreaEtiquetaCan(PanelLog, tr("log.txt in the"), {8, 66, 98, 18}),
                      CreaEtiquetaCan(PanelLog, tr("program folder"), {8, 84, 98, 18})})
        l->setFont(FuentePequena());

    PanelFiltros = grupo(QStringLiteral("PanelFiltros"), tr("Filters"), 520, 250);
    // The order matters: FiltrosCambio takes the position less one as the direction, so "d->s"
    // gives 0 and "C<-S" gives 3, while position 0 sets no direction.
    const QString direcciones[] = {tr("ALL"), QStringLiteral("d->s"), QStringLiteral("c->s"),
                                   QStringLiteral("D<-S"), QStringLiteral("C<-S")};
    auto* grupoDir = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        RadioFiltro[size_t(i)] = Radio(PanelFiltros, QStringLiteral("RadioFiltro%1").arg(i), direcciones[i],
                                       {10, 24 + i * 19, 80, 19});
        grupoDir->addButton(RadioFiltro[size_t(i)], i);
    }
    RadioFiltro[0]->setChecked(true);
    const auto filtro = [this](const QString& nombre, const QString& etiqueta, int y) {
        CreaEtiquetaCan(PanelFiltros, etiqueta, {98, y, 62, 22});
        return CreaCampoCan(PanelFiltros, nombre, {162, y, 80, 22});
    };
    Edit4 = filtro(QStringLiteral("Edit4"), tr("Device"), 28);
    Edit5 = filtro(QStringLiteral("Edit5"), tr("Type"), 58);
    Edit6 = filtro(QStringLiteral("Edit6"), tr("Min. ms"), 88);

    PanelEnvio = grupo(QStringLiteral("PanelEnvio"), tr("Send packet (D<-S)"), 778, 300);
    CreaEtiquetaCan(PanelEnvio, tr("Device"), {8, 28, 46, 22});
    Edit7 = CreaCampoCan(PanelEnvio, QStringLiteral("Edit7"), {56, 28, 64, 22});
    CreaEtiquetaCan(PanelEnvio, tr("Type"), {128, 28, 34, 22});
    Edit18 = CreaCampoCan(PanelEnvio, QStringLiteral("Edit18"), {164, 28, 44, 22});
    Button6 = Boton(PanelEnvio, QStringLiteral("Button6"), tr("Send"), true, {218, 26, 74, 26},
                    [this] { Button6Click(); });
    // The boxes step 36 pixels: the last starts at 8 + 7 * 36 = 260 and ends at 292, inside the
    // group's 300. Their object names run from Edit8 to Edit15, next to Edit16 of the converter.
    for (int n = 0; n < 8; ++n) {
        const int x = 8 + n * 36;
        QLabel* l = CreaEtiquetaCan(PanelEnvio, tr("D%1").arg(n), {x, 62, 32, 16});
        l->setFont(FuentePequena());
        l->setAlignment(Qt::AlignCenter);
        EditD[size_t(n)] = CreaCampoCan(PanelEnvio, QStringLiteral("Edit%1").arg(8 + n), {x, 80, 32, 22});
        EditD[size_t(n)]->setTextMargins(2, 0, 2, 0);
        EditD[size_t(n)]->setAlignment(Qt::AlignCenter);
    }
    // Zero lies within each field's range, so Send works before anything is typed: device 0, type
    // 0 and eight zero bytes.
    for (QLineEdit* e :
         {Edit7, Edit18, EditD[0], EditD[1], EditD[2], EditD[3], EditD[4], EditD[5], EditD[6], EditD[7]})
        e->setText(QStringLiteral("0"));

    PanelConversor = grupo(QStringLiteral("PanelConversor"), tr("BIN > DEC"), 1086, 138);
    Edit16 = CreaCampoCan(PanelConversor, QStringLiteral("Edit16"), {8, 30, 122, 22});
    Edit16->setText(QStringLiteral("0"));
    Edit16->setFont(FuenteMono());
    Button7 = Boton(PanelConversor, QStringLiteral("Button7"), QStringLiteral("="), false, {8, 64, 36, 26},
                    [this] { Button7Click(); });
    Edit17 = CreaCampoCan(PanelConversor, QStringLiteral("Edit17"), {52, 66, 78, 22});
    Edit17->setText(QStringLiteral("0"));
    Edit17->setFont(FuenteMono());

    PanelLista = new TPanel(this);
    PanelLista->setObjectName(QStringLiteral("PanelLista"));
    PanelLista->setColor(clQivoLista);
    PanelLista->setShowCaption(false);
    // Each title sits over its data byte's 17 characters.
    FTituloTraza = tr("Time ms  Dir  Device Type  D0               D1               D2               D3      "
                      "         D4               D5               D6               D7               ");
    LabelColumnas = new QLabel(FTituloTraza, PanelLista);
    LabelColumnas->setObjectName(QStringLiteral("LabelColumnas"));
    PonFuente(LabelColumnas, FuenteMono(), clQivoAcento);
    LabelColumnas->setAutoFillBackground(true);
    {
        QPalette p = LabelColumnas->palette();
        p.setColor(QPalette::Window, clQivoTituloGrupo);
        LabelColumnas->setPalette(p);
    }
    // The rows' text starts 4 pixels in: the column titles start there too.
    LabelColumnas->setContentsMargins(4, 0, 0, 0);
    LabelColumnas->setTextFormat(Qt::PlainText);
    ListBox1 = new TListaLog(PanelLista);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(FuenteMono());
    ListBox1->PonAltoFila(AltoFila);
    // The trace's text comes through this hook. While OnTramos is set as well, the rows come from
    // FilaResumen instead.
    ListBox1->OnDatos = [this](int i) { return ListBox1Data(i); };
    ListBox1->OnConsejo = [this](int i) { return ListBox1Consejo(i); };

    PanelBotones = new TPanel(this);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    PanelBotones->setColor(clQivoCabecera);
    PanelBotones->setShowCaption(false);
    PanelBotones->setAlign(alBottom);
    LabelEstado = new TLabelEstado(PanelBotones);
    LabelEstado->setObjectName(QStringLiteral("LabelEstado"));
    LabelEstado->setFont(FuenteVentana());
    // The x of 0 in these three buttons is provisional, as Coloca puts them at the right edge. The
    // y of 9 centres 26 pixels in the 44 of the footer.
    Button1 = Boton(PanelBotones, QStringLiteral("Button1"), tr("Clear list"), false, {0, 9, 88, 26},
                    [this] { Button1Click(); });
    BtnGuardar = Boton(PanelBotones, QStringLiteral("BtnGuardar"), tr("Save as..."), false, {0, 9, 96, 26},
                       [this] { BtnGuardarClick(); });
    BtnModulos = Boton(PanelBotones, QStringLiteral("BtnModulos"), tr("Modules"), false, {0, 9, 96, 26},
                       [this] { BtnModulosClick(); });
    // Gives the empty status line its colour from the start.
    Estado(QString(), false);

    // A change of direction signals twice, once for the button left and once for the one chosen;
    // acting on the second alone applies the filters once.
    connect(grupoDir, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado) FiltrosCambio();
    });
    // This signal fires when the button goes on and when it goes off, so RadioButton2 needs no
    // connection.
    connect(RadioButton1, &QRadioButton::toggled, this, [this] { FiltrosCambio(); });
    for (QLineEdit* e : {Edit4, Edit5, Edit6})
        connect(e, &QLineEdit::textChanged, this, [this] { FiltrosCambio(); });
    Coloca();
}

// Header and footer span the window, the list follows all four sides, the status line
// stretches and "Clear list" keeps to the right.
void TForm1::Coloca() {
    // At 1232 x 700 the list panel is 1216 x 468 and the list itself 448 high, room for 29 whole
    // rows of 15. The status line ends at 912, 12 pixels before BtnModulos at 924; a wider button
    // or a fourth one needs a larger 320.
    const int w = width(), h = height();
    PanelCabecera->setGeometry(0, 0, w, AltoCabecera);
    PanelLista->setGeometry(8, ArribaLista, w - 16, h - ArribaLista - AltoPie - 8);
    LabelColumnas->setGeometry(0, 0, PanelLista->width(), AltoBarraColumnas);
    ListBox1->setGeometry(0, AltoBarraColumnas, PanelLista->width(),
                          PanelLista->height() - AltoBarraColumnas);
    PanelBotones->setGeometry(0, h - AltoPie, w, AltoPie);
    LabelEstado->setGeometry(12, 0, w - 12 - 320, AltoPie);
    Button1->move(w - 100, 9);
    BtnGuardar->move(w - 204, 9);
    BtnModulos->move(w - 308, 9);
}

// Qt holds back the resize event of a hidden window until it is shown, so the resize in the
// constructor, made before the controls exist, does not bring Coloca in too early.
void TForm1::resizeEvent(QResizeEvent* ev) {
    QWidget::resizeEvent(ev);
    Coloca();
}

void TForm1::showEvent(QShowEvent* ev) {
    QWidget::showEvent(ev);
    // Show events come again, for instance after the window was minimised. Listening starts on the
    // first one only, so a server switched off by hand stays off.
    if (FMostrado) return;
    FMostrado = true;
    FijaTamanoMinimo(this);
    Escucha();
}

void TForm1::closeEvent(QCloseEvent* ev) {
    // The order counts: with the timer stopped and the receiver closed, one last tick empties what
    // is waiting, and only then is the log closed, since a tick writes to the log only while it is
    // open. A second close event skips all this.
    if (!FCerrado) {
        FCerrado = true;
        TimerUI->stop();
        FReceptor.Cierra();
        // What arrived since the last tick still reaches the list and the log.
        TimerUITimer();
        CierraLog();
    }
    ev->accept();
}

// The text stays until the next message; a tick that brings frames to show replaces it with the
// packet count.
void TForm1::Estado(const QString& texto, bool error) {
    PonFuente(LabelEstado, LabelEstado->font(), error ? ColorEstado(4) : clQivoTextoSec);
    LabelEstado->setText(texto);
}

// Reads a whole decimal number, ignoring spaces around it. valor is written only on success, so
// callers must stop on false; the message is already on the status line by then. Empty text fails
// like any other non-number, and 65536 as a port is refused as outside 1..65535.
bool TForm1::LeeCampo(QLineEdit* campo, int minimo, int maximo, const QString& etiqueta, int& valor) {
    bool ok = false;
    const int v = campo->text().trimmed().toInt(&ok);
    if (ok && v >= minimo && v <= maximo) {
        valor = v;
        return true;
    }
    // The four texts go into one arg call, so a "%3" typed in the field is shown as typed and not
    // taken for a place marker.
    Estado(tr("%1: \"%2\" is not valid (%3..%4)")
               .arg(etiqueta, campo->text(), QString::number(minimo), QString::number(maximo)),
           true);
    // Focus can only go to a field that is in sight and enabled.
    if (campo->isEnabled() && campo->isVisible()) campo->setFocus();
    return false;
}

// Closes first, so pressing ON while listening moves the server to the port now in the field. If
// that port is invalid or taken, the server ends up closed with the lamp at 4; 0 marks it off and
// 1 listening.
void TForm1::Escucha() {
    FReceptor.Cierra();
    PonLampara(LampServidor, 0);
    int puerto = 0;
    if (!LeeCampo(Edit3, 1, 65535, tr("Server port"), puerto)) {
        PonLampara(LampServidor, 4);
        return;
    }
    // The monitor is reset while the receiver is closed, before the new session can bring frames.
    FMonitor.Reinicia();
    if (!FReceptor.Abre(quint16(puerto))) {
        FReceptor.Cierra();
        PonLampara(LampServidor, 4);
        Estado(tr("UDP port %1 is in use (QIVO with CANBus active? Pellacor open?)").arg(puerto), true);
        return;
    }
    PonLampara(LampServidor, 1);
    Estado(tr("Listening on UDP port %1").arg(puerto), false);
}

void TForm1::Button2Click() {
    Escucha();
}

// The timer keeps running, so frames already waiting in FMonitor are still listed at the next
// tick.
void TForm1::Button3Click() {
    FReceptor.Cierra();
    PonLampara(LampServidor, 0);
    Estado(tr("Server stopped"), false);
}

// Gathers the filters into a fresh TAjustesLog and hands it over whole. Lines already in FVista
// stay as they are; the overview, which counts hidden frames too, is filtered again at once.
void TForm1::FiltrosCambio() {
    TAjustesLog a;
    // Button 0 is not looked at: with it checked, Direccion keeps the default of TAjustesLog.
    for (int i = 1; i < 5; ++i)
        if (RadioFiltro[size_t(i)]->isChecked()) a.Direccion = i - 1;
    // Text that cannot be read colours the field, but the value from ValorFiltro is used either
    // way.
    const auto campo = [](QLineEdit* e) {
        bool valido = false;
        const qint64 v = ValorFiltro(e->text(), &valido);
        ColorCampo(e, valido ? clQivoTexto : clQivoError);
        return v;
    };
    a.Device = campo(Edit4);
    a.Tipo = campo(Edit5);
    a.MinMs = campo(Edit6);
    a.Interfaz = RadioButton1->isChecked() ? TInterfazLog::Peak : TInterfazLog::Canet;
    FMonitor.PonAjustes(a);
    // Must follow PonAjustes, because MuestraResumen reads the filters back from FMonitor.
    if (FEnResumen) MuestraResumen(true);
}

// Runs from the timer, and by hand from closeEvent and GuardaComo. The batch holds hidden frames
// too: FResumen takes the whole of it, the trace and the log only entries with Mostrar set.
void TForm1::TimerUITimer() {
    TPendientesLog p = FMonitor.Toma();
    FPerdidas += p.Perdidas;
    // Taken before the batch goes in; a different total afterwards means a new row, which must be
    // filtered and sorted into place.
    const qsizetype filas = FResumen.Total();
    FResumen.Anade(p.Entradas);
    // The overview's rates and ages move on even when nothing arrives (only the cells that
    // change are drawn again); its order changes only when a module appears.
    if (FEnResumen) MuestraResumen(FResumen.Total() != filas);
    qsizetype nuevas = 0;
    for (const TEntradaLog& e : p.Entradas)
        nuevas += e.Mostrar;
    // With nothing to show, the list, the log and the status line stay untouched. Losses were
    // already added to FPerdidas and appear with the next shown frame.
    if (nuevas == 0) return;
    if (FLog.isOpen()) EscribeLog(p.Entradas);
    FTotal += nuevas;

    // Read before FVista grows, or the view could no longer tell whether it stood at the end. One
    // line short still counts: with 100 lines and 29 visible the end is 71, and 70 passes because
    // 70 + 29 >= 99.
    const int visibles = ListBox1->Visibles();
    const int arriba = ListBox1->Arriba();
    const bool alFinal = FVista.isEmpty() || arriba + visibles >= FVista.size() - 1;

    // Lines cut from the front shift the indices of those that stay, so the list must hear of
    // them. With 99990 lines, 20 new ones pass the limit of 100000, and 10010 go to leave 90000.
    const qsizetype quitadas = FVista.Anade(p.Entradas);
    if (!FEnResumen) {
        // The lines already drawn only move: the list draws the new ones alone, and someone
        // reading further up keeps the same lines in sight.
        ListBox1->Anade(int(FVista.size()), int(quitadas));
        if (alFinal && FVista.size() > visibles)
            ListBox1->verticalScrollBar()->setValue(int(FVista.size()) - visibles);
    }

    // FTotal counts the frames shown since the last clear, so it can exceed the lines still in the
    // list. The number is filled in before the path, which might contain a % of its own.
    QString estado =
        FLog.isOpen()
            ? tr("%1 packets  -  logging to %2").arg(FTotal).arg(QDir::toNativeSeparators(FLog.fileName()))
            : tr("%1 packets").arg(FTotal);
    if (FPerdidas > 0) estado += tr("  -  %1 dropped while the window was busy").arg(FPerdidas);
    Estado(estado, false);
}

// The line is formatted afresh at each request. An index out of range gives an empty text instead
// of reading past the end.
QString TForm1::ListBox1Data(int indice) const {
    return indice >= 0 && indice < FVista.size() ? FVista[indice] : QString();
}

QString TForm1::ListBox1Consejo(int indice) const {
    // In the overview the index is a module's row, not a frame of the trace, so there is no hint.
    if (FEnResumen || indice < 0 || indice >= FVista.size()) return {};
    return SignificadoFrame(FVista.Entrada(indice).F);
}

// RelojUs, when set, replaces the system clock. The time must be wall clock in microseconds, as it
// is compared with each row's UltimoUs and CambioUs; the system clock gives it in steps of 1000.
qint64 TForm1::AhoraUs() const {
    return RelojUs ? RelojUs() : QDateTime::currentMSecsSinceEpoch() * 1000;
}

// The overview in the list: the filters' rows, the title bar with its columns.
void TForm1::MuestraResumen(bool refiltra) {
    // Without a new filtering the rows keep their number and order, and only their contents are
    // looked at again.
    if (refiltra) FResumen.Filtra(FMonitor.Ajustes());
    ListBox1->Revisa(int(FResumen.size()));
}

// Builds an overview row as ten pieces of text, each with its colour and starting x: the head, the
// eight data bytes and the tail. Each piece's width, measured in the list's font, moves x on for
// the next.
TTextoFila TForm1::FilaResumen(int indice, bool seleccionada) const {
    TTextoFila t;
    if (indice < 0 || indice >= FResumen.size()) return t;
    const TFilaResumen& f = FResumen.Fila(indice);
    // Read once, so that the age, the rate and the changed bytes of a row refer to the same
    // instant.
    const qint64 ahora = AhoraUs();
    const bool viejo = ahora - f.UltimoUs > TResumenLog::UsViejo;
    // A selected row is white and one silent for more than 5 seconds is dimmed, but selection goes
    // first. A byte that has just changed keeps the accent colour even in a selected row.
    const QRgb normal = (seleccionada ? QColor(Qt::white) : viejo ? clQivoTextoDes : clQivoTexto).rgb();
    int x = 0;
    const auto trozo = [&](const QString& texto, QRgb c) {
        t.Tramos.append({texto, c, x});
        x += ListBox1->AnchoTexto(texto);
    };
    trozo(TResumenLog::Cabeza(f, ahora), normal);
    // Bytes that changed within the last second stand out in the accent colour.
    for (int n = 0; n < 8; ++n)
        trozo(TResumenLog::Byte(f, n), !viejo && f.Cambiado(n, ahora) ? clQivoAcento.rgb() : normal);
    trozo(TResumenLog::Cola(f, ahora), normal);
    return t;
}

void TForm1::BtnModulosClick() {
    FEnResumen = !FEnResumen;
    BtnModulos->setColor(FEnResumen ? clQivoAcento : clQivoEntrada);
    BtnModulos->setFontColor(FEnResumen ? clQivoTextoBotonPri : clQivoTextoBotonSec);
    LabelColumnas->setText(FEnResumen ? TResumenLog::Titulo() : FTituloTraza);
    // The same index means something else in the other view, so the selection is dropped.
    ListBox1->setItemIndex(-1);
    if (FEnResumen) {
        ListBox1->OnTramos = [this](int i, bool sel) { return FilaResumen(i, sel); };
        FResumen.Filtra(FMonitor.Ajustes());
        ListBox1->setCount(int(FResumen.size()));
        ListBox1->verticalScrollBar()->setValue(0);
    } else {
        ListBox1->OnTramos = nullptr;
        // FVista went on growing while the overview was shown, so the count is brought up to date
        // before scrolling to the newest lines. With fewer lines than fit the value is negative,
        // and the scroll bar clamps it to its range.
        ListBox1->setCount(int(FVista.size()));
        ListBox1->verticalScrollBar()->setValue(int(FVista.size()) - ListBox1->Visibles());
        ListBox1->Refresca();
    }
}

// formato goes in as the filter first offered and comes out as the format chosen; on cancel it is
// left alone and the path is empty.
QString TForm1::PideFicheroDialogo(TFormatoCaptura& formato) {
    const QString candump = tr("candump log (*.log)");
    const QString pcap = tr("pcap file (*.pcap)");
    QString filtro = formato == TFormatoCaptura::Pcap ? pcap : candump;
    // The dialog runs its own event loop, in which this window can be destroyed. After it returns,
    // no member may be touched until this pointer has been checked.
    QPointer<TForm1> yo(this);
    QString ruta = QFileDialog::getSaveFileName(
        this, tr("Save as"), QDir(CarpetaInicial()).filePath(QStringLiteral("orvetta.log")),
        candump + QStringLiteral(";;") + pcap, &filtro);
    if (!yo || ruta.isEmpty()) return {};
    // The extension typed wins over the filter picked: "a.pcap" is saved as pcap even under the
    // candump filter, while "a.txt" follows the filter.
    const QString sufijo = QFileInfo(ruta).suffix().toLower();
    if (sufijo == QLatin1String("pcap"))
        formato = TFormatoCaptura::Pcap;
    else if (sufijo == QLatin1String("log"))
        formato = TFormatoCaptura::Candump;
    else
        formato = filtro == pcap ? TFormatoCaptura::Pcap : TFormatoCaptura::Candump;
    return ruta;
}

// The folder of the last capture, else the user's documents, else the home folder.
QString TForm1::CarpetaInicial() const {
    if (!FCarpetaCaptura.isEmpty() && QDir(FCarpetaCaptura).exists()) return FCarpetaCaptura;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documentos.isEmpty() && QDir(documentos).exists() ? documentos : QDir::homePath();
}

void TForm1::BtnGuardarClick() {
    // Works on a copy, so a cancelled dialog leaves the remembered format as it was.
    TFormatoCaptura formato = FFormatoCaptura;
    QPointer<TForm1> yo(this);
    // A copy: the window, and with it the hook, may be gone when the answer comes.
    const auto pide = PideFichero;
    const QString ruta = pide ? pide(formato) : PideFicheroDialogo(formato);
    // The window may have been closed while the dialog was open.
    if (!yo || ruta.isEmpty()) return;
    FFormatoCaptura = formato;
    FCarpetaCaptura = QFileInfo(ruta).absolutePath();
    GuardaComo(ruta, formato);
}

// Saves the frames of the trace, so those hidden by the filters or already trimmed are not in the
// file. The outcome goes to the status line as well as to the return value.
bool TForm1::GuardaComo(const QString& ruta, TFormatoCaptura formato) {
    // What arrived since the last tick belongs to the capture too.
    TimerUITimer();
    std::vector<TFrameCaptura> frames;
    frames.reserve(size_t(FVista.size()));
    for (qsizetype i = 0; i < FVista.size(); ++i) {
        const TEntradaLog& e = FVista.Entrada(i);
        TFrameCaptura c;
        // The capture takes the frame's clock time, not the Ms shown in the list.
        c.RelojUs = e.RelojUs;
        // Keeps the 29 bits of an extended CAN identifier and drops the three above: 0x9E001602
        // becomes 0x1E001602.
        c.Id = e.F.Id & 0x1FFFFFFFu;
        c.D = e.F.D;
        frames.push_back(c);
    }
    QString error;
    const QString nativa = QDir::toNativeSeparators(ruta);
    if (!GuardaCaptura(ruta, formato, frames, &error)) {
        Estado(tr("Cannot save %1 (%2)").arg(nativa, error), true);
        return false;
    }
    Estado(formato == TFormatoCaptura::Pcap
               ? tr("%n frame(s) saved to %1 (pcap)", nullptr, int(frames.size())).arg(nativa)
               : tr("%n frame(s) saved to %1 (candump log)", nullptr, int(frames.size())).arg(nativa),
           false);
    return true;
}

// Empties both views and their counts together. A count of 0 is right whichever view is showing,
// and an open log or server carries on.
void TForm1::Button1Click() {
    FMonitor.Vacia();
    FVista.clear();
    FResumen.clear();
    ListBox1->setCount(0);
    FTotal = 0;
    FPerdidas = 0;
    Estado(tr("List cleared"), false);
}

// An existing file is emptied on opening. error is written only on failure, and FLog keeps the
// path in either case.
bool TForm1::AbreLog(const QString& ruta, QString& error) {
    FLog.setFileName(ruta);
    if (FLog.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return true;
    error = FLog.errorString();
    return false;
}

void TForm1::Button4Click() {
    // A second ON must not reopen the file, which would wipe the log being written.
    if (FLog.isOpen()) return;
    QString error;
    QString ruta = QDir(CarpetaPrograma).filePath(NombreLog);
    // A program installed system-wide cannot write beside itself: the user's data folder
    // takes the log then.
    if (!AbreLog(ruta, error)) {
        // The name is joined with a plain +, so the folder has to end in a separator. If this
        // attempt fails too, the message speaks of this path and not the first.
        ruta = CarpetaDatosPrograma(QStringLiteral("Orvetta")) + NombreLog;
        if (!AbreLog(ruta, error)) {
            Estado(tr("Cannot create %1 (%2)").arg(QDir::toNativeSeparators(ruta), error), true);
            PonLampara(LampLog, 4);
            return;
        }
    }
    PonLampara(LampLog, 1);
    Estado(tr("Logging to %1").arg(QDir::toNativeSeparators(ruta)), false);
}

// Needs FLog open. The batch's shown lines go out in a single write; a short write or a failed
// flush closes the log, so later ticks do not try again until ON is pressed.
void TForm1::EscribeLog(const std::vector<TEntradaLog>& entradas) {
    QByteArray bloque;
    bloque.reserve(qsizetype(entradas.size()) * 40);
    for (const TEntradaLog& e : entradas) {
        if (!e.Mostrar) continue;
        bloque += LineaFichero(e.Ms, e.F).toLatin1();
        bloque += '\n';
    }
    // Flushed every tick, so the file can be followed while it grows.
    if (FLog.write(bloque) == bloque.size() && FLog.flush()) return;
    // Name and error are read before closing, because close resets the error text.
    const QString ruta = QDir::toNativeSeparators(FLog.fileName());
    const QString error = FLog.errorString();
    FLog.close();
    PonLampara(LampLog, 4);
    Estado(tr("Cannot write %1 (%2)").arg(ruta, error), true);
}

void TForm1::CierraLog() {
    if (FLog.isOpen()) FLog.close();
}

void TForm1::Button5Click() {
    if (!FLog.isOpen()) return;
    CierraLog();
    PonLampara(LampLog, 0);
    Estado(tr("Log closed: %1").arg(QDir::toNativeSeparators(FLog.fileName())), false);
}

// Checks every field before anything is sent. The first wrong one stops the rest, so there is one
// message and the focus lands on that field.
void TForm1::Button6Click() {
    int device = 0, tipo = 0;
    TCanDatos D{};
    if (!LeeCampo(Edit7, 0, 65535, tr("Device"), device) || !LeeCampo(Edit18, 0, 255, tr("Type"), tipo))
        return;
    for (int n = 0; n < 8; ++n) {
        int v = 0;
        if (!LeeCampo(EditD[size_t(n)], 0, 255, tr("D%1").arg(n), v)) return;
        D[size_t(n)] = quint8(v);
    }
    EnviaPaquete(device, tipo, D);
}

// Created at the first send and owned by the window; made once, it is also connected to the
// address field once.
TQivoResolutor* TForm1::Resolutor() {
    if (!FResolutor) {
        FResolutor = new TQivoResolutor(this);
        // A name being looked up, or resolved before, no longer counts once the field changes.
        connect(Edit1, &QLineEdit::textChanged, FResolutor, &TQivoResolutor::Olvida);
    }
    return FResolutor;
}

void TForm1::EnviaPaquete(int device, int tipo, const TCanDatos& D) {
    // The packet leaves through the receiver, so the server must be on even just to send.
    if (!FReceptor.Activo()) {
        Estado(tr("Server is OFF: press ON first"), true);
        return;
    }
    int puerto = 0;
    if (!LeeCampo(Edit2, 1, 65535, tr("Controller port"), puerto)) return;
    // The gateway's layout whatever interface is chosen.
    const QByteArray frame = CanFrame(CanDirOrden, quint32(device) * 256 + quint32(tipo), 8, D);
    const QString ip = Edit1->text();
    // A name is looked up off the user-interface thread; the packet goes when
    // the answer comes, unless the field changed meanwhile.
    const auto envia = [this, frame, ip, puerto, device, tipo](const QHostAddress& destino) {
        QString error;
        if (destino.isNull()) {
            error = tr("host not found");
        } else if (FReceptor.Envia(frame, destino, quint16(puerto), &error)) {
            Estado(tr("Packet sent to device %1, type %2").arg(device).arg(tipo), false);
            return;
        }
        Estado(tr("Cannot send to %1:%2 (%3)").arg(ip, QString::number(puerto), error), true);
    };
    // False means the answer is still to come, so the waiting message is shown only then and does
    // not cover a result already reported.
    if (!Resolutor()->Resuelve(ip, envia)) Estado(tr("Looking up %1...").arg(ip.trimmed()), false);
}

void TForm1::Button7Click() {
    Edit17->setText(QString::number(BinarioADecimal(Edit16->text())));
}
