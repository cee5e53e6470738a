/*
 * Joins the shared CAN frame, the connection and the dimmer's channel controls into one window.
 * The state of the selected module is a TDim held by the connection: sliders change it and send
 * it, and frames from the module update it and are shown again. Refresca is the one way from that
 * state to the controls, and it raises Actualizando so that moving a slider from code sends
 * nothing. With no module selected, Dim() is null and no order goes out.
 */
#include "uCanHalvex.h"
#include "uQivoVersion.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSlider>

namespace {
constexpr int Ancho = 760;
constexpr int Alto = 528;

QString NumeroModulo(const TCanNodo* nodo) {
    return QString::number(int(nodo->NDevice) + CanBaseDevice);
}
} // namespace

TForm1::TForm1(QWidget* parent) : TForm1(CargaConfigCan(), parent) {}

TForm1::TForm1(const TCanConfig& config, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      FConexion(new TCanConexion(TipoDimmer, QStringLiteral("Halvex"), this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("CANBus Halvex"));
    setFixedSize(Ancho, Alto);
    setAutoFillBackground(true);
    // Set before the settings are loaded and the window is shown, so it is in place before the
    // connection starts to look for modules.
    FConexion->CreaEstado = [] { return std::make_unique<TDim>(); };

    FMarco = new TCanMarco(
        this, FConexion,
        {tr("CANBUS HALVEX"),
         tr("Power and limits of the 3 channels  -  ver %1  -  Veltrano").arg(VersionPrograma()),
         tr("Halvex modules"), 160});

    // FinModulos() is 394 + 160 = 554 here, so this group runs from 562 to 752 and leaves 8 pixels
    // to the window's edge at 760.
    TPanel* acciones = CreaGrupoCan(this, QStringLiteral("PanelAcciones"), tr("Module"),
                                    {FMarco->FinModulos() + 8, 52, 190, 92});
    BtnLeer = CreaBoton(acciones, tr("Read from module"), false, [this] { BtnLeerClick(); });
    BtnLeer->setObjectName(QStringLiteral("BtnLeer"));
    BtnLeer->setGeometry(8, 28, 174, 26);
    BtnGrabar = CreaBoton(acciones, tr("Save limits"), true, [this] { BtnGrabarClick(); });
    BtnGrabar->setObjectName(QStringLiteral("BtnGrabar"));
    BtnGrabar->setGeometry(8, 58, 174, 26);

    CreaCanales(this, 152, tr("In module"), [this](QSlider* t) { TrackChange(t); });

    connect(FConexion, &TCanConexion::Seleccionado, this, &TForm1::SeleccionaModulo);
    connect(FConexion, &TCanConexion::SinSeleccion, this, [this] {
        Refresca();
        BarrasACero();
    });
    connect(FConexion, &TCanConexion::Datos, this, &TForm1::DatosModulo);

    // Comes after the controls are made and the signals connected, since applying the settings may
    // already report back.
    FMarco->CargaConfig(config);
    Refresca();

    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - QPoint(Ancho / 2, Alto / 2));
    CentraVentana(this);
}

TForm1::~TForm1() {
    // Closes the listener and frees the bus before any control it reports to goes.
    FConexion->Cierra();
}

void TForm1::Estado(const QString& texto, bool error) {
    FMarco->Estado(texto, error);
}

void TForm1::Refresca() {
    // The window moves its own sliders here; their change events must not
    // come back as user changes.
    const QScopedValueRollback<bool> guarda(Actualizando, true);
    MuestraValores(Dim());
}

// Sends the state as it is now, so a change must be stored in the TDim before this call.
void TForm1::EnviaOrden(TOrdenDim orden) {
    if (const TDim* d = Dim()) FConexion->EnviaActual(DatosOrdenDim(orden, *d));
}

// The bars show what a module reported, so those of the previous one are cleared until the answer
// to this read reaches DatosModulo.
void TForm1::SeleccionaModulo(TCanNodo*) {
    BarrasACero();
    Refresca();
    EnviaOrden(TOrdenDim::Leer);
}

void TForm1::DatosModulo(TCanNodo* nodo, const TCanDatos& D) {
    TDim* d = FConexion->EstadoDe<TDim>(nodo);
    // The test for the current module comes before LeeValoresDim, which fills *d: frames from
    // other modules leave their stored state untouched.
    if (!d || nodo != Actual() || !LeeValoresDim(D, *d)) return;
    // The bar shows the limit the module reported.
    for (int c = 0; c < 3; ++c)
        Bar[c]->setValue(D[c]);
    Refresca();
    Estado(tr("Values read from module %1").arg(NumeroModulo(nodo)), false);
}

void TForm1::TrackChange(QSlider* slider) {
    TDim* d = Dim();
    if (Actualizando || !d) return;
    // A change that is not taken up ends here, with nothing redrawn or sent.
    if (!CambiaValorDim(*d, slider->property("tag").toInt(), slider->value())) return;
    Refresca();
    EnviaOrden(TOrdenDim::Fijar);
}

void TForm1::BtnLeerClick() {
    // Without a module no answer would come to replace "Reading...".
    if (!Dim()) return;
    EnviaOrden(TOrdenDim::Leer);
    Estado(tr("Reading..."), false);
}

void TForm1::BtnGrabarClick() {
    if (!Dim()) return;
    EnviaOrden(TOrdenDim::Grabar);
    // Reading back after the save brings the bars up to the limits the module now reports. The
    // text below tells that the orders were given; the module's answer then replaces it.
    EnviaOrden(TOrdenDim::Leer);
    Estado(tr("Limits saved in module %1").arg(NumeroModulo(Actual())), false);
}
