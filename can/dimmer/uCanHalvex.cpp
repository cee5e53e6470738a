#include "uCanHalvex.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSlider>

namespace {
constexpr int Ancho = 760;
constexpr int Alto = 528;

QString NumeroModulo(const TCanNodo *nodo)
{
    return QString::number(int(nodo->NDevice) + CanBaseDevice);
}
} // namespace

TForm1::TForm1(QWidget *parent) : TForm1(CargaConfigCan(), parent) {}

TForm1::TForm1(const TCanConfig &config, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      FConexion(new TCanConexion(TipoDimmer, QStringLiteral("Halvex"), this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("CANBus Halvex"));
    setFixedSize(Ancho, Alto);
    setAutoFillBackground(true);
    FConexion->CreaEstado = [] { return std::make_unique<TDim>(); };

    FMarco = new TCanMarco(this, FConexion,
                           {tr("CANBUS HALVEX"),
                            tr("Power and limits of the 3 channels  -  ver 1.3 B3  -  Veltrano"),
                            tr("Halvex modules"), 160});

    TPanel *acciones =
        CreaGrupoCan(this, QStringLiteral("PanelAcciones"), tr("Module"), {FMarco->FinModulos() + 8, 52, 190, 92});
    BtnLeer = CreaBoton(acciones, tr("Read from module"), false, [this] { BtnLeerClick(); });
    BtnLeer->setObjectName(QStringLiteral("BtnLeer"));
    BtnLeer->setGeometry(8, 28, 174, 26);
    BtnGrabar = CreaBoton(acciones, tr("Save limits"), true, [this] { BtnGrabarClick(); });
    BtnGrabar->setObjectName(QStringLiteral("BtnGrabar"));
    BtnGrabar->setGeometry(8, 58, 174, 26);

    for (int n = 1; n <= 3; ++n)
        CreaCanal(n);
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        TPot[n - 1] = findChild<QSlider *>(QStringLiteral("TrackPot") + s);
        TLim[n - 1] = findChild<QSlider *>(QStringLiteral("TrackLim") + s);
        EPot[n - 1] = findChild<QLineEdit *>(QStringLiteral("EditPot") + s);
        ELim[n - 1] = findChild<QLineEdit *>(QStringLiteral("EditLim") + s);
        Bar[n - 1] = findChild<QProgressBar *>(QStringLiteral("BarMod") + s);
    }

    connect(FConexion, &TCanConexion::Seleccionado, this, &TForm1::SeleccionaModulo);
    connect(FConexion, &TCanConexion::SinSeleccion, this, [this] {
        Refresca();
        BarrasACero();
    });
    connect(FConexion, &TCanConexion::Datos, this, &TForm1::DatosModulo);

    FMarco->CargaConfig(config);
    Refresca();

    if (QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - QPoint(Ancho / 2, Alto / 2));
    CentraVentana(this);
}

TForm1::~TForm1()
{
    // Closes the listener and frees the bus before any control it reports to goes.
    FConexion->Cierra();
}

void TForm1::CreaCanal(int n)
{
    static const char *const Nombres[] = {"A", "B", "C"};
    const QString s = QString::number(n);
    TPanel *g = CreaGrupoCan(this, QStringLiteral("PanelCanal") + s,
                             tr("Channel %1").arg(QLatin1String(Nombres[n - 1])),
                             {8, 152 + (n - 1) * 112, 744, 104});

    const auto deslizador = [&](const QString &nombre, int tag, int y) {
        auto *t = new QSlider(Qt::Horizontal, g);
        t->setObjectName(nombre + s);
        t->setProperty("tag", tag);
        t->setRange(0, 255);
        t->setPageStep(12);
        t->setTickPosition(QSlider::NoTicks);
        t->setGeometry(80, y, 500, 26);
        connect(t, &QSlider::valueChanged, this, [this, t] { TrackChange(t); });
    };
    CreaEtiquetaCan(g, tr("Power"), {14, 30, 62, 22});
    deslizador(QStringLiteral("TrackPot"), n, 28);
    CreaCampoCan(g, QStringLiteral("EditPot") + s, {592, 30, 52, 22}, true);
    CreaEtiquetaCan(g, tr("Limit"), {14, 66, 62, 22});
    deslizador(QStringLiteral("TrackLim"), 10 + n, 64);
    CreaCampoCan(g, QStringLiteral("EditLim") + s, {592, 66, 52, 22}, true);

    QLabel *rotulo = CreaEtiquetaCan(g, tr("In module"), {660, 30, 76, 22});
    rotulo->setFont(FuentePequena());
    auto *bar = new QProgressBar(g);
    bar->setObjectName(QStringLiteral("BarMod") + s);
    bar->setRange(0, 255);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setGeometry(660, 70, 74, 14);
}

void TForm1::Estado(const QString &texto, bool error)
{
    FMarco->Estado(texto, error);
}

void TForm1::Refresca()
{
    // The window moves its own sliders here; their change events must not
    // come back as user changes.
    const QScopedValueRollback<bool> guarda(Actualizando, true);
    const TDim *d = Dim();
    for (int c = 0; c < 3; ++c) {
        TPot[c]->setEnabled(d);
        TLim[c]->setEnabled(d);
        if (d) {
            TPot[c]->setValue(d->pot[c]);
            TLim[c]->setValue(d->lim[c]);
            EPot[c]->setText(QString::number(d->pot[c]));
            ELim[c]->setText(QString::number(d->lim[c]));
        } else {
            TPot[c]->setValue(0);
            TLim[c]->setValue(0);
            EPot[c]->clear();
            ELim[c]->clear();
        }
    }
}

void TForm1::BarrasACero()
{
    for (QProgressBar *b : Bar)
        b->setValue(0);
}

void TForm1::EnviaOrden(TOrdenDim orden)
{
    if (const TDim *d = Dim())
        FConexion->EnviaActual(DatosOrdenDim(orden, *d));
}

void TForm1::SeleccionaModulo(TCanNodo *)
{
    BarrasACero();
    Refresca();
    EnviaOrden(TOrdenDim::Leer);
}

void TForm1::DatosModulo(TCanNodo *nodo, const TCanDatos &D)
{
    TDim *d = FConexion->EstadoDe<TDim>(nodo);
    if (!d || nodo != Actual() || !LeeValoresDim(D, *d))
        return;
    // The bar shows the limit the module reported.
    for (int c = 0; c < 3; ++c)
        Bar[c]->setValue(D[c]);
    Refresca();
    Estado(tr("Values read from module %1").arg(NumeroModulo(nodo)), false);
}

void TForm1::TrackChange(QSlider *slider)
{
    TDim *d = Dim();
    if (Actualizando || !d)
        return;
    if (!CambiaValorDim(*d, slider->property("tag").toInt(), slider->value()))
        return;
    Refresca();
    EnviaOrden(TOrdenDim::Fijar);
}

void TForm1::BtnLeerClick()
{
    if (!Dim())
        return;
    EnviaOrden(TOrdenDim::Leer);
    Estado(tr("Reading..."), false);
}

void TForm1::BtnGrabarClick()
{
    if (!Dim())
        return;
    EnviaOrden(TOrdenDim::Grabar);
    EnviaOrden(TOrdenDim::Leer);
    Estado(tr("Limits saved in module %1").arg(NumeroModulo(Actual())), false);
}
