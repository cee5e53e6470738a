/*
 * Builds the window and ties its controls to the TTrelmont of the selected module, which holds the
 * values; the controls mirror it. Sliders and buttons change that state first and then have it
 * send frames through FConexion. Answers come back in DatosModulo, and a frame with limits
 * repaints the servos. RefrescaServo writes state to controls and TrackServoChange reads a slider
 * back, so they share Actualizando to keep a repaint from being sent as a movement. Servos() is
 * null without a module, so the handlers test it before touching the state.
 */
#include "uCanTrelmont.h"
#include "uQivoVersion.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSlider>

namespace {
// Two servo groups of 480 pixels, the second starting 488 after the first, plus a margin of 8 at
// each side: 8 + 488 + 480 + 8 = 984.
constexpr int Ancho = 984;
constexpr int Alto = 488;
constexpr int ServosPorGrupo = 8;
// Eight rows must fit the group's height of 288: the last one starts at 42 + 7 x 30 = 252 and, 26
// high, ends at 278.
constexpr int PrimeraFila = 42;
constexpr int PasoFila = 30;

// Columns of a servo row inside its group.
constexpr int XEtiqueta = 8, AnchoEtiqueta = 58;
constexpr int XTrack = 68, AnchoTrack = 170;
// Each column starts past the end of the one before; "REV" ends at 444 + 30 = 474, inside the
// group's 480.
constexpr int XPos = 244, XMin = 288, XBtnMin = 328, XMax = 366, XBtnMax = 406, XRev = 444;
constexpr int AnchoCampo = 38, AnchoSet = 32, AnchoRev = 30;

// Colours of a "REV" button: reverse set, clear, and without a module.
constexpr QColor clRevFondo{0xF2, 0xB7, 0x05}, clRevLetra{0x10, 0x15, 0x18};
constexpr QColor clRevNoFondo{0x24, 0x30, 0x42}, clRevNoLetra{0xE6, 0xED, 0xF5};
constexpr QColor clRevDesFondo{0x1C, 0x23, 0x2B}, clRevDesLetra{0x58, 0x62, 0x70};

// The number shown to the user is the node's NDevice shifted by CanBaseDevice. The pointer is used
// unchecked, so callers must hold a real node.
QString NumeroModulo(const TCanNodo* nodo) {
    return QString::number(int(nodo->NDevice) + CanBaseDevice);
}

QFont FuenteServo() {
    QFont f(QString::fromLatin1(kFuenteB612));
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}
} // namespace

TForm1::TForm1(QWidget* parent) : TForm1(CargaConfigCan(), parent) {}

// The order of the steps matters: the frame needs the connection, the limits panel needs the
// frame's width, and the control arrays must be filled before any signal can reach Refresca. The
// settings are loaded last, when the state factory and the slots are in place.
TForm1::TForm1(const TCanConfig& config, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FConexion(new TCanConexion(TipoServos, QStringLiteral("Trelmont"), this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("CANBus Trelmont"));
    setFixedSize(Ancho, Alto);
    setAutoFillBackground(true);
    // Must create the same type that Servos() and DatosModulo ask the connection for.
    FConexion->CreaEstado = [] { return std::make_unique<TTrelmont>(); };
    // "No" is the default button, so pressing Enter without reading does not go ahead.
    Pregunta = [this](const QString& texto) {
        return QMessageBox::question(this, windowTitle(), texto, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    Informa = [this](const QString& texto) { QMessageBox::information(this, windowTitle(), texto); };

    FMarco = new TCanMarco(
        this, FConexion,
        {tr("CANBUS TRELMONT"),
         tr("Limits and reverse of the CANBus Trelmont  -  ver %1  -  Veltrano").arg(VersionPrograma()),
         tr("Trelmont modules"), 170});

    // Placed 8 pixels to the right of the module list, wherever FMarco ends it, so FMarco has to
    // exist by now.
    TPanel* limites = CreaGrupoCan(this, QStringLiteral("PanelLimites"), tr("Limits"),
                                   {FMarco->FinModulos() + 8, 52, 404, 92});
    const auto boton = [&](const QString& nombre, const QString& texto, bool primario, const QRect& r,
                           std::function<void()> click) {
        TPanel* b = CreaBoton(limites, texto, primario, std::move(click));
        b->setObjectName(nombre);
        b->setGeometry(r);
        return b;
    };
    BtnLeer = boton(QStringLiteral("BtnLeer"), tr("Read limits"), false, {8, 28, 190, 26},
                    [this] { BtnLeerClick(); });
    BtnGrabar = boton(QStringLiteral("BtnGrabar"), tr("Save limits in module"), true, {206, 28, 190, 26},
                      [this] { BtnGrabarClick(); });
    BtnCopiar = boton(QStringLiteral("BtnCopiar"), tr("Copy limits of servo 1 to all"), false,
                      {8, 58, 388, 26}, [this] { BtnCopiarClick(); });

    CreaGrupoServos(0);
    CreaGrupoServos(1);
    // The rows are built without keeping pointers; they are collected here by object name. The
    // names must match those in CreaFilaServo: findChild gives null for an unknown one, and
    // RefrescaServo uses the pointers unchecked.
    for (int n = 1; n <= NumServos; ++n) {
        const QString s = QString::number(n);
        Track[n - 1] = findChild<QSlider*>(QStringLiteral("TrackServo") + s);
        EPos[n - 1] = findChild<QLineEdit*>(QStringLiteral("EditPos") + s);
        EMin[n - 1] = findChild<QLineEdit*>(QStringLiteral("EditMin") + s);
        EMax[n - 1] = findChild<QLineEdit*>(QStringLiteral("EditMax") + s);
        BRev[n - 1] = findChild<TPanel*>(QStringLiteral("BtnRev") + s);
    }

    connect(FConexion, &TCanConexion::Seleccionado, this, &TForm1::SeleccionaModulo);
    // Losing the selection needs no handler of its own: Refresca finds no state and shows the
    // empty look.
    connect(FConexion, &TCanConexion::SinSeleccion, this, &TForm1::Refresca);
    connect(FConexion, &TCanConexion::Datos, this, &TForm1::DatosModulo);

    FMarco->CargaConfig(config);
    Refresca();

    // There may be no primary screen, and then the move is skipped.
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - QPoint(Ancho / 2, Alto / 2));
    CentraVentana(this);
}

TForm1::~TForm1() {
    // Closes the listener and frees the bus before any control it reports to goes.
    FConexion->Cierra();
}

// Group 0 holds servos 1 to 8 at x = 8; group 1 holds 9 to 16 at x = 496.
void TForm1::CreaGrupoServos(int indice) {
    const int primero = indice * ServosPorGrupo + 1;
    const int ultimo = primero + ServosPorGrupo - 1;
    TPanel* g =
        CreaGrupoCan(this, QStringLiteral("PanelServos") + QString::number(indice),
                     tr("Servos %1 - %2").arg(primero).arg(ultimo), {8 + indice * 488, 152, 480, 288});

    const auto columna = [&](const QString& texto, int x, int ancho) {
        QLabel* l = CreaEtiquetaCan(g, texto, {x, 22, ancho, 18});
        l->setFont(FuentePequena());
        l->setAlignment(Qt::AlignCenter);
    };
    columna(tr("Position"), XPos - 8, AnchoCampo + 16);
    // The "Min" and "Max" titles span the field and its "Set" button: from 288 to 328 + 32 = 360,
    // 72 pixels wide.
    columna(tr("Min"), XMin, XBtnMin + AnchoSet - XMin);
    columna(tr("Max"), XMax, XBtnMax + AnchoSet - XMax);
    columna(tr("Rev"), XRev, AnchoRev);

    for (int n = primero; n <= ultimo; ++n)
        CreaFilaServo(g, n, PrimeraFila + (n - primero) * PasoFila);
}

void TForm1::CreaFilaServo(TPanel* grupo, int n, int y) {
    const QString s = QString::number(n);
    auto* etiqueta = new QLabel(tr("SERVO %1").arg(n), grupo);
    PonFuente(etiqueta, FuenteServo(), clQivoAcento);
    etiqueta->setGeometry(XEtiqueta, y, AnchoEtiqueta, 26);

    auto* t = new QSlider(Qt::Horizontal, grupo);
    t->setObjectName(QStringLiteral("TrackServo") + s);
    // TrackServoChange gets only the slider and learns the servo's number from this property.
    t->setProperty("tag", n);
    t->setRange(0, MaxServo);
    // About a twentieth of the range: twenty page steps from 0 reach 1020 of 1023.
    t->setPageStep(51);
    t->setTickPosition(QSlider::NoTicks);
    t->setGeometry(XTrack, y, AnchoTrack, 26);
    connect(t, &QSlider::valueChanged, this, [this, t] { TrackServoChange(t); });

    CreaCampoCan(grupo, QStringLiteral("EditPos") + s, {XPos, y + 2, AnchoCampo, 22}, true);
    CreaCampoCan(grupo, QStringLiteral("EditMin") + s, {XMin, y + 2, AnchoCampo, 22}, true);
    CreaCampoCan(grupo, QStringLiteral("EditMax") + s, {XMax, y + 2, AnchoCampo, 22}, true);

    const auto boton = [&](const QString& nombre, const QString& texto, int x, int ancho,
                           std::function<void()> click) {
        TPanel* b = CreaBoton(grupo, texto, false, std::move(click));
        b->setObjectName(nombre + s);
        b->setProperty("tag", n);
        b->setGeometry(x, y, ancho, 26);
    };
    // The number is captured by value, because the handler outlives this call.
    boton(QStringLiteral("BtnMin"), tr("Set"), XBtnMin, AnchoSet, [this, n] { BtnMinClick(n); });
    boton(QStringLiteral("BtnMax"), tr("Set"), XBtnMax, AnchoSet, [this, n] { BtnMaxClick(n); });
    boton(QStringLiteral("BtnRev"), tr("REV"), XRev, AnchoRev, [this, n] { BtnRevClick(n); });
}

void TForm1::Estado(const QString& texto, bool error) {
    FMarco->Estado(texto, error);
}

void TForm1::Refresca() {
    for (int n = 1; n <= NumServos; ++n)
        RefrescaServo(n);
}

// Shows one servo's state, or blanks its row when there is no module. n must be 1..16, as it
// indexes the arrays unchecked.
void TForm1::RefrescaServo(int n) {
    // The window moves its own slider here; its change must not come back as
    // the user's.
    const QScopedValueRollback<bool> guarda(Actualizando, true);
    const TTrelmont* t = Servos();
    const int i = n - 1;
    Track[i]->setEnabled(t);
    // Without a module "REV" has nothing to toggle: it shows so, hover included.
    BRev[i]->setEnabled(t);
    if (t) {
        Track[i]->setValue(t->ser[i]);
        EPos[i]->setText(QString::number(t->ser[i]));
        EMin[i]->setText(QString::number(t->ld[i]));
        EMax[i]->setText(QString::number(t->lu[i]));
        BRev[i]->setColor(t->re[i] ? clRevFondo : clRevNoFondo);
        BRev[i]->setFontColor(t->re[i] ? clRevLetra : clRevNoLetra);
    } else {
        Track[i]->setValue(0);
        EPos[i]->clear();
        EMin[i]->clear();
        EMax[i]->clear();
        BRev[i]->setColor(clRevDesFondo);
        BRev[i]->setFontColor(clRevDesLetra);
    }
}

// Lets TTrelmont send its frames without knowing the connection. The target is settled when a
// frame is sent, not when this function object is made.
TEnviaServos TForm1::Envio() const {
    return [this](const TCanDatos& D) { FConexion->EnviaActual(D); };
}

void TForm1::EnviaOrden(quint8 a, quint8 b, quint8 c) {
    FConexion->EnviaActual(DatosOrdenServos(a, b, c));
}

// The old positions and limits are dropped and shown as reset until the answers arrive. Refresca
// returns the sliders to 0 under its guard, so selecting a module sends no position frame.
void TForm1::SeleccionaModulo(TCanNodo*) {
    if (TTrelmont* t = Servos()) t->Reinicia();
    Refresca();
    EnviaOrden(OrdenServosPrevia, 0, 0);
    EnviaOrden(OrdenServosLeer, 0, 0);
}

void TForm1::DatosModulo(TCanNodo* nodo, const TCanDatos& D) {
    TTrelmont* t = FConexion->EstadoDe<TTrelmont>(nodo);
    // The node is compared before LeeRespuesta because that call already changes the state; frames
    // of a module that is not selected must leave theirs alone.
    if (!t || nodo != Actual() || !t->LeeRespuesta(D)) return;
    Refresca();
    Estado(tr("Limits read from module %1").arg(NumeroModulo(nodo)), false);
}

// Runs at every change of value, so a drag moves the servo live. Servo 3 dragged to 600 writes
// "600" in EPos[2] and calls PonPosicion(3, 600).
void TForm1::TrackServoChange(QSlider* slider) {
    TTrelmont* t = Servos();
    if (Actualizando || !t) return;
    const int n = slider->property("tag").toInt();
    EPos[n - 1]->setText(QString::number(slider->value()));
    t->PonPosicion(n, slider->value(), Envio());
}

// Takes the position last set with the slider as the lower limit. Only this row is repainted, but
// the lower limits of all the servos are sent, as the frames go by group.
void TForm1::BtnMinClick(int n) {
    TTrelmont* t = Servos();
    if (!t) return;
    t->FijaMin(n);
    RefrescaServo(n);
    t->EnviaLimites(true, Envio());
}

void TForm1::BtnMaxClick(int n) {
    TTrelmont* t = Servos();
    if (!t) return;
    t->FijaMax(n);
    RefrescaServo(n);
    t->EnviaLimites(false, Envio());
}

// The frame holds the flags of all sixteen servos, so the toggle has to come before it is built.
void TForm1::BtnRevClick(int n) {
    TTrelmont* t = Servos();
    if (!t) return;
    t->CambiaReversa(n);
    RefrescaServo(n);
    t->EnviaReversa(Envio());
}

void TForm1::BtnCopiarClick() {
    TTrelmont* t = Servos();
    if (!t) return;
    t->CopiaLimitesServo1();
    // Every row may have changed, so all are repainted, unlike after a single "Set".
    Refresca();
    t->EnviaLimites(true, Envio());
    t->EnviaLimites(false, Envio());
    Estado(tr("Limits of servo 1 copied to all (press \"Save limits in module\" to keep them)"), false);
}

// Asks first because the answers overwrite the limits held here, including any set but not yet
// saved in the module.
void TForm1::BtnLeerClick() {
    if (!Servos() || !Pregunta(tr("Read the limits stored in the module?"))) return;
    // The module may have gone while the question was open.
    if (!Servos()) return;
    EnviaOrden(OrdenServosLeer, 0, 0);
    // Stays until the first frame with limits arrives and DatosModulo replaces it.
    Estado(tr("Reading limits..."), false);
}

void TForm1::BtnGrabarClick() {
    if (!Servos()) return;
    // The order carries no limits: those went out earlier, with each "Set" or the copy.
    EnviaOrden(OrdenServosGrabar, 0, 0);
    // The module's number is read before the information box opens, since the selection may change
    // while that box is waiting.
    Estado(tr("Limits saved in module %1").arg(NumeroModulo(Actual())), false);
    Informa(tr("Limits saved in the module"));
}
