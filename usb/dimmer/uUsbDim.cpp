/*
 * Shows the dimmer cards the USB link reports and lets one of them, FActual, be read, changed and
 * saved. The link's callbacks add and remove rows, with FFilas in the same order as the list and
 * FEstados owning the values of each card. Choosing a card sends a read; the report that comes
 * back fills its values and sets leido, and only then do slider moves and saves go out. Two flags,
 * Actualizando and FRellenando, keep changes made by the window itself from being taken for the
 * user's.
 */
#include "uUsbDim.h"
#include "uQivoVersion.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSlider>

namespace {
// Pixel layout with gaps of 8: the groups start at 52, under the 44 of the header, and end at 52 +
// 92 = 144, so the channels start at 152. Across, the last group ends at 354 + 398 = 752 of 760. A
// change to one value has to be carried to the others.
constexpr int Ancho = 760;
constexpr int Alto = 528;
constexpr int AltoCabecera = 44;
constexpr int AltoPie = 40;
constexpr int ArribaGrupos = 52;
constexpr int AltoGrupos = 92;
constexpr int ArribaCanales = 152;
// The file that gives the logged-in user the cards' device nodes.
constexpr char ReglaUdev[] = "60-qivo-usb.rules";
} // namespace

// Builds the controls first and the link after them, since Refresca writes to the sliders. The
// link's handlers are set here but it is started only in FormShow, when the window is first shown.
TForm1::TForm1(std::unique_ptr<THidControlador> ctl, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("USB Halvex"));
    setFixedSize(Ancho, Alto);
    setAutoFillBackground(true);

    PanelCabecera = CreaCabeceraLinea(
        this, tr("USB HALVEX"),
        tr("Power and limits of the 3 channels  -  ver %1  -  Veltrano").arg(VersionPrograma()),
        AltoCabecera);

    PanelModulo = CreaGrupoCan(this, QStringLiteral("PanelModulo"), tr("USB Halvex cards"),
                               {8, ArribaGrupos, 170, AltoGrupos});
    LampUsb = CreaLamparaGrupo(PanelModulo, QStringLiteral("LampUsb"));
    ListDevices = new TQivoLista(PanelModulo);
    ListDevices->setObjectName(QStringLiteral("ListDevices"));
    ListDevices->setFont(FuenteMono());
    PonAltoFila(ListDevices, 16);
    ListDevices->setGeometry(8, 26, 154, 58);
    // Row changes made while the code itself fills or marks the list are ignored.
    connect(ListDevices, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (!FRellenando) ListDevicesClick(fila);
    });

    PanelAcciones =
        CreaGrupoCan(this, QStringLiteral("PanelAcciones"), tr("Card"), {186, ArribaGrupos, 160, AltoGrupos});
    BtnLeer = CreaBoton(PanelAcciones, tr("Read from card"), false, [this] { BtnLeerClick(); });
    BtnLeer->setObjectName(QStringLiteral("BtnLeer"));
    BtnLeer->setGeometry(8, 28, 144, 26);
    BtnGrabar = CreaBoton(PanelAcciones, tr("Save limits"), true, [this] { BtnGrabarClick(); });
    BtnGrabar->setObjectName(QStringLiteral("BtnGrabar"));
    BtnGrabar->setGeometry(8, 58, 144, 26);

    PanelAyuda =
        CreaGrupoCan(this, QStringLiteral("PanelAyuda"), tr("How to"), {354, ArribaGrupos, 398, AltoGrupos});
    const QString lineas[] = {tr("Power can not be higher than Limit."),
                              tr("Save limits keeps them in the card."), tr("It works with QIVO open.")};
    for (int i = 0; i < 3; ++i)
        CreaEtiquetaCan(PanelAyuda, lineas[i], {12, 26 + i * 21, 378, 20});

    CreaCanales(this, ArribaCanales, tr("In card"), [this](QSlider* t) { TrackChange(t); });
    Pie = CreaPie(this, AltoPie);

    FUsb = std::make_unique<TUsbBus>(UsbProductoDimmer, std::move(ctl));
    FUsb->OnNuevo = [this](TUsbNodo* n) { ModuloNuevo(n); };
    FUsb->OnPerdido = [this](TUsbNodo* n) { ModuloPerdido(n); };
    FUsb->OnDatos = [this](TUsbNodo* n, const TUsbReporte& B, qint32 s) { DatosModulo(n, B, s); };
    FUsb->OnAveria = [this](TUsbNodo* n) { ModuloAveria(n); };
    Refresca();

    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - QPoint(Ancho / 2, Alto / 2));
    CentraVentana(this);
}

// The order matters. The handlers go first, so nothing the link does while closing reaches a
// window being destroyed; then the nodes' plain pointers are cleared, before FEstados frees the
// values they point to; the link goes last.
TForm1::~TForm1() {
    FUsb->OnNuevo = nullptr;
    FUsb->OnPerdido = nullptr;
    FUsb->OnDatos = nullptr;
    FUsb->OnAveria = nullptr;
    for (int i = 0; i < FUsb->Count(); ++i)
        FUsb->GetNodo(i)->Datos = nullptr;
    FEstados.clear();
    FUsb.reset();
}

// Null for a node without values and for a null node, which is never a key; that is how Dim()
// answers when no card is chosen.
TDim* TForm1::EstadoDe(const TUsbNodo* nodo) const {
    const auto it = FEstados.find(nodo);
    return it == FEstados.end() ? nullptr : it->second.get();
}

void TForm1::showEvent(QShowEvent* ev) {
    QWidget::showEvent(ev);
    // Show events come again each time a hidden window is shown; the link must be started once.
    if (!FMostrado) {
        FMostrado = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    Estado(tr("Looking for USB Halvex cards..."), false);
    FUsb->Inicia();
    if (FUsb->Count() == 0) {
        PonLampara(LampUsb, 3);
        Estado(tr("No USB Halvex card connected (plug it in: it appears by itself)"), false);
    }
}

void TForm1::Estado(const QString& texto, bool error) {
    PonEstado(Pie.LabelEstado, texto, error);
}

void TForm1::Refresca() {
    // The window moves its own sliders here; their change events must not
    // come back as user changes.
    const QScopedValueRollback<bool> guarda(Actualizando, true);
    const TDim* d = Dim();
    // A card not read yet is shown like no card at all, so its initial values are not mistaken for
    // its settings.
    MuestraValores(d && d->leido ? d : nullptr);
}

void TForm1::EnviaOrden(TOrdenDim orden) {
    // A write the card does not take is dropped by the link; the next
    // slider move or read tries again.
    if (const TDim* d = Dim()) FUsb->Envia(FActual, PayloadDim(orden, *d));
}

// With no card chosen indexOf gives -1, and setCurrentRow(-1) leaves no row marked.
void TForm1::MarcaFila() {
    const QScopedValueRollback<bool> guarda(FRellenando, true);
    ListDevices->setCurrentRow(FFilas.indexOf(FActual));
}

// FActual is set first because the calls after it work on the chosen card. The read is asked for
// even if the card has values from before, which Refresca shows meanwhile. AvisaPermiso comes last
// so that its warning is the text that stays.
void TForm1::SeleccionaModulo(TUsbNodo* nodo) {
    FActual = nodo;
    MarcaFila();
    BarrasACero();
    Refresca();
    EnviaOrden(TOrdenDim::Leer);
    AvisaPermiso(nodo);
}

void TForm1::ListDevicesClick(int fila) {
    // The row is -1 when the list has no current one. Choosing the same card again does not start
    // another read.
    if (fila >= 0 && fila < FFilas.size() && FFilas[fila] != FActual) SeleccionaModulo(FFilas[fila]);
}

void TForm1::ModuloNuevo(TUsbNodo* nodo) {
    auto dim = std::make_unique<TDim>();
    nodo->Datos = dim.get();
    // The values must be in FEstados before SeleccionaModulo, which looks them up to build the
    // read order. The node keeps only a plain pointer to them.
    FEstados[nodo] = std::move(dim);
    FFilas.append(nodo);
    {
        const QScopedValueRollback<bool> guarda(FRellenando, true);
        ListDevices->addItem(QString::number(nodo->Device));
    }
    Estado(tr("%1 USB Halvex card(s) found").arg(ListDevices->count()), false);
    PonLampara(LampUsb, 1);
    // The first card is chosen by itself; a later one leaves the choice alone and only speaks up
    // if it can not be opened.
    if (!FActual)
        SeleccionaModulo(nodo);
    else
        AvisaPermiso(nodo);
}

void TForm1::ModuloPerdido(TUsbNodo* nodo) {
    const qsizetype fila = FFilas.indexOf(nodo);
    if (fila >= 0) {
        FFilas.removeAt(fila);
        const QScopedValueRollback<bool> guarda(FRellenando, true);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete ListDevices->takeItem(int(fila));
    }
    if (nodo == FActual) {
        FActual = nullptr;
        Refresca();
        BarrasACero();
        Estado(tr("Card %1 unplugged").arg(nodo->Device), true);
    }
    // Taking a row out can move the list's current row to a neighbour; this puts the mark back on
    // the chosen card, or on none. No other card is chosen in place of the lost one.
    MarcaFila();
    nodo->Datos = nullptr;
    FEstados.erase(nodo);
    if (FFilas.isEmpty()) PonLampara(LampUsb, 3);
}

void TForm1::DatosModulo(TUsbNodo* nodo, const TUsbReporte& B, qint32 Size) {
    TDim* d = EstadoDe(nodo);
    // LeeValoresDim writes into the values, so it is tested last: a report from a card that is not
    // chosen changes nothing.
    if (!d || nodo != FActual || !LeeValoresDim(B, Size, *d)) return;
    // The bar shows the limit the card reported.
    for (int c = 0; c < 3; ++c)
        Bar[size_t(c)]->setValue(B[size_t(c) + 2]);
    // Said for the first report only, so the read that follows a save does not cover the "Limits
    // saved" text.
    if (!d->leido) Estado(tr("Values read from card %1").arg(nodo->Device), false);
    d->leido = true;
    Refresca();
}

void TForm1::TrackChange(QSlider* slider) {
    TDim* d = Dim();
    if (Actualizando || !d || !d->leido) return;
    // The values change first and Refresca moves the sliders to them; then the whole set goes to
    // the card, as EnviaOrden builds its bytes from the stored values. When CambiaValorDim says
    // no, nothing is sent.
    if (!CambiaValorDim(*d, slider->property("tag").toInt(), slider->value())) return;
    Refresca();
    EnviaOrden(TOrdenDim::Fijar);
}

void TForm1::BtnLeerClick() {
    if (!FActual) return;
    EnviaOrden(TOrdenDim::Leer);
    Estado(tr("Reading..."), false);
}

void TForm1::BtnGrabarClick() {
    const TDim* d = Dim();
    if (!d) return;
    if (!d->leido) {
        Estado(tr("Read the values from the card first"), true);
        return;
    }
    EnviaOrden(TOrdenDim::Grabar);
    // Read back after the save, so that the bars show the limits the card reports.
    EnviaOrden(TOrdenDim::Leer);
    Estado(tr("Limits saved in card %1").arg(FActual->Device), false);
}

void TForm1::AvisaPermiso(const TUsbNodo* nodo) {
    if (!nodo || !nodo->Dev) return;
    if (!nodo->Dev->SinPermiso()) {
        const QString averia = nodo->Dev->Averia();
        if (averia.isEmpty()) return;
        PonLampara(LampUsb, 4);
        // The number is filled in first and the system's text last, so a "%" in that text is not
        // taken for a place to fill.
        Estado(tr("Card %1 can not be opened: %2").arg(nodo->Device).arg(averia), true);
        return;
    }
    PonLampara(LampUsb, 4);
    Estado(tr("Card %1 is plugged in but this user may not open it: install the udev rule %2 and plug it in "
              "again")
               .arg(nodo->Device)
               .arg(QLatin1String(ReglaUdev)),
           true);
}

void TForm1::ModuloAveria(TUsbNodo* nodo) {
    if (!nodo || !nodo->Dev) return;
    if (!nodo->Dev->Averia().isEmpty()) {
        AvisaPermiso(nodo);
        return;
    }
    // Open again: the chosen card is read anew; another one when it is chosen.
    if (nodo != FActual) return;
    // The lamp may still show the earlier failure.
    PonLampara(LampUsb, 1);
    EnviaOrden(TOrdenDim::Leer);
    Estado(tr("Reading..."), false);
}
