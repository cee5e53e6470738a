/*
 * Runs a web server from one row of controls: the check box and the port field both lead to Pon,
 * which closes the server, opens it again if asked and normally saves the outcome. Actualiza
 * redraws the row, address, code and QR image from what the server reports, not from what was
 * asked for. The access code lives both in the server and in FAjustes, so a change made in the
 * server is copied back before Guarda writes it. Building the widget opens no port; Inicia does so
 * later if the settings say so.
 */
#include "uRedPaneles.h"

#include "uQivoUI.h"
#include "uWebQr.h"
#include "uWebServidor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkInterface>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The check box row alone, and with the address, code and QR code under it.
constexpr int kAltoCerrado = 30;
// The open height is 140 pixels: 30 for the row and 110 for the details, whose QR label alone is
// fixed at 100.
constexpr int kAltoAbierto = 30 + 110;

void Colores(QWidget* w, const QColor& Fondo, const QColor& Letra) {
    QPalette pal = w->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // An invalid colour means "leave the background as it is", which the labels use by passing
        // QColor().
        if (Fondo.isValid()) pal.setColor(g, QPalette::Window, Fondo);
        pal.setColor(g, QPalette::WindowText, Letra);
        pal.setColor(g, QPalette::Text, Letra);
    }
    w->setPalette(pal);
}

} // namespace

TRedPaneles::TRedPaneles(const TFuenteWeb& Fuente, const QString& Fichero, QWidget* Padre)
    : QWidget(Padre), FLog(Fuente.Log), FFichero(Fichero) {
    setObjectName(QStringLiteral("RedPaneles"));
    setAutoFillBackground(true);
    Colores(this, clQivoCabecera, clQivoTexto);
    CargaAjustesWeb(FFichero, FAjustes);
    FServidor = std::make_unique<TServidorWeb>(Fuente);
    // A code kept from an earlier run is used again, so tablets keep working after a restart.
    FCodigoGuardado = TAccesoWeb::FormaValida(FAjustes.Codigo);
    // A stored code of the wrong form is not used: the server keeps its own, and the next line
    // copies back whichever of the two is in force.
    if (FCodigoGuardado) FServidor->Acceso().PonCodigo(FAjustes.Codigo);
    FAjustes.Codigo = FServidor->Acceso().Codigo();
    // Browsers' sessions survive a restart; a new one, or "New code", is saved at once.
    FServidor->Acceso().PonHuellas(FAjustes.Sesiones);
    // Set only after the stored sessions are handed over, so restoring them cannot cause a write
    // through this handler.
    FServidor->Acceso().OnFichas = [this] { GuardaSesionesWeb(FFichero, FServidor->Acceso().Huellas()); };

    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(10, 4, 10, 6);
    pila->setSpacing(4);
    auto* fila = new QHBoxLayout;
    ChkWeb = new QCheckBox(tr("Panels on the network"), this);
    ChkWeb->setObjectName(QStringLiteral("ChkWeb"));
    ChkWeb->setFont(FuenteVentana());
    ChkWeb->setToolTip(tr("Shows the cards' panels in any browser of the network, to use them on a tablet"));
    Colores(ChkWeb, clQivoCabecera, clQivoTexto);
    fila->addWidget(ChkWeb);
    fila->addStretch(1);
    auto* lblPuerto = new QLabel(tr("Port"), this);
    lblPuerto->setFont(FuenteVentana());
    Colores(lblPuerto, QColor(), clQivoTextoSec);
    fila->addWidget(lblPuerto);
    EditPuertoWeb = new QSpinBox(this);
    EditPuertoWeb->setObjectName(QStringLiteral("EditPuertoWeb"));
    EditPuertoWeb->setRange(1, 65535);
    EditPuertoWeb->setValue(FAjustes.Puerto);
    EditPuertoWeb->setFont(FuenteVentana());
    EditPuertoWeb->setFixedWidth(72);
    fila->addWidget(EditPuertoWeb);
    pila->addLayout(fila);

    Detalle = new QWidget(this);
    Detalle->setObjectName(QStringLiteral("DetalleWeb"));
    auto* det = new QHBoxLayout(Detalle);
    det->setContentsMargins(0, 0, 0, 0);
    det->setSpacing(10);
    LblQr = new QLabel(Detalle);
    LblQr->setObjectName(QStringLiteral("LblQr"));
    LblQr->setFixedSize(100, 100);
    LblQr->setScaledContents(true);
    det->addWidget(LblQr, 0, Qt::AlignTop | Qt::AlignLeft);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    const auto titulo = [this, textos](const QString& t) {
        auto* l = new QLabel(t, Detalle);
        l->setFont(FuenteVentana());
        Colores(l, QColor(), clQivoTextoSec);
        textos->addWidget(l);
    };
    const auto valor = [this, textos](const char* nombre) {
        auto* l = new QLabel(Detalle);
        l->setObjectName(QLatin1String(nombre));
        QFont f = FuenteVentana();
        // pixelSize() is -1 for a font sized in points, and then 13 is used; a 12 pixel font
        // becomes 14.
        f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() + 2 : 13);
        f.setBold(true);
        l->setFont(f);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Colores(l, QColor(), clQivoTexto);
        textos->addWidget(l);
        return l;
    };
    titulo(tr("Open on the tablet (or scan the code):"));
    LblDireccion = valor("LblDireccion");
    titulo(tr("Access code:"));
    LblCodigo = valor("LblCodigo");
    textos->addSpacing(4);
    BtnNuevoCodigo = CreaBoton(Detalle, tr("New code"), false, [this] { NuevoCodigo(); });
    BtnNuevoCodigo->setObjectName(QStringLiteral("BtnNuevoCodigo"));
    BtnNuevoCodigo->setToolTip(tr("Makes a new access code and disconnects every browser"));
    BtnNuevoCodigo->setFixedSize(100, 22);
    textos->addWidget(BtnNuevoCodigo);
    textos->addStretch(1);
    det->addLayout(textos, 1);
    pila->addWidget(Detalle);

    // If the port cannot be opened, Actualiza unticks the box again from inside this same call.
    connect(ChkWeb, &QCheckBox::toggled, this, [this](bool b) { Pon(b, quint16(EditPuertoWeb->value())); });
    connect(EditPuertoWeb, &QSpinBox::editingFinished, this, [this] {
        // editingFinished also comes when the field merely loses the focus. A value equal to
        // FAjustes.Puerto ends here, because Pon would close the server and open it again for
        // nothing.
        if (quint16(EditPuertoWeb->value()) == FAjustes.Puerto) return;
        Pon(ChkWeb->isChecked(), quint16(EditPuertoWeb->value()));
    });
    Actualiza();
}

// Defined here, where TServidorWeb is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
TRedPaneles::~TRedPaneles() = default;

void TRedPaneles::Para() {
    // Closes the server directly, since Pon(false, ...) would store Activo as false and the next
    // Inicia would not start it.
    FServidor->Cierra();
}

void TRedPaneles::Inicia() {
    // A server that is already open is left alone, as Pon would close it first.
    if (FAjustes.Activo && !FServidor->Abierto()) Pon(true, FAjustes.Puerto);
}

bool TRedPaneles::Activo() const {
    return FServidor->Abierto();
}

void TRedPaneles::Pon(bool Activo, quint16 Puerto, bool Recuerda) {
    // Read before the server is closed, so that "stopped" is logged only when something was
    // running.
    const bool antes = FServidor->Abierto();
    FServidor->Cierra();
    const TAjustesWeb guardados = FAjustes;
    FAjustes.Puerto = Puerto;
    // Stays false until Abre succeeds, so a port that cannot be had is also saved as off.
    FAjustes.Activo = false;
    if (Activo) {
        QHostAddress dir(QHostAddress::Any);
        // A stored address that does not parse falls back to listening on all addresses.
        if (!FAjustes.Direccion.isEmpty() && !dir.setAddress(FAjustes.Direccion)) dir = QHostAddress::Any;
        QString error;
        if (FServidor->Abre(Puerto, dir, &error)) {
            FAjustes.Activo = true;
            if (FLog) FLog(tr("Panels on the network at %1").arg(Direccion()));
        } else if (FLog) {
            FLog(QStringLiteral("*** ") + tr("Web: port %1: %2").arg(Puerto).arg(error));
        }
    } else if (antes && FLog) {
        FLog(tr("Panels on the network stopped"));
    }
    // Comes before the settings are put back below, so the port field shows the port just asked
    // for. With 8093 saved and Pon(true, 9000, false), the field shows 9000 while PuertoGuardado()
    // returns to 8093.
    Actualiza();
    if (Recuerda) {
        Guarda();
    } else {
        // Shown as it runs, kept as it was; but the code is kept from its first use, so a tablet
        // that scanned it keeps working after a restart with --web.
        const QByteArray codigo = FAjustes.Codigo;
        FAjustes = guardados;
        FAjustes.Codigo = codigo;
        // What is written is the old port and on/off state plus the code. Guarda sets
        // FCodigoGuardado when it succeeds, so later calls of this kind write nothing.
        if (Activo && !FCodigoGuardado) Guarda();
    }
}

void TRedPaneles::NuevoCodigo() {
    FServidor->NuevoCodigo();
    // Copied before Guarda, which writes FAjustes and knows nothing of the server's code. The
    // redraw is needed as well, because the QR image contains the code.
    FAjustes.Codigo = FServidor->Acceso().Codigo();
    if (FLog) FLog(tr("New access code for the panels on the network: every browser was disconnected"));
    Actualiza();
    Guarda();
}

QString TRedPaneles::Host() const {
    if (!FAjustes.Direccion.isEmpty()) {
        const QHostAddress a(FAjustes.Direccion);
        // A wildcard address is good for listening but cannot be opened in a browser, so the
        // search below picks a real one.
        if (!a.isNull() && a != QHostAddress::Any && a != QHostAddress::AnyIPv4) return a.toString();
    }
    // The first address a tablet on the local network can reach.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsUp) || (i.flags() & QNetworkInterface::IsLoopBack)) continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) return e.ip().toString();
    }
    // With no network interface up, the address works only on this computer.
    return QStringLiteral("127.0.0.1");
}

QString TRedPaneles::Direccion() const {
    if (!FServidor->Abierto()) return QString();
    // The port is the server's own, as FAjustes may hold another one after a Pon that was not to
    // be remembered.
    return QStringLiteral("http://%1:%2/").arg(Host()).arg(FServidor->Puerto());
}

QString TRedPaneles::Enlace() const {
    const QString d = Direccion();
    if (d.isEmpty()) return d;
    return d + QStringLiteral("?") + QLatin1String(ParametroCodigoWeb) + QLatin1Char('=') +
           QString::fromLatin1(FServidor->Acceso().Codigo());
}

void TRedPaneles::Actualiza() {
    const bool on = FServidor->Abierto();
    {
        // Without the blocker, setChecked would emit toggled and call Pon again from within Pon.
        const QSignalBlocker b(ChkWeb);
        ChkWeb->setChecked(on);
    }
    EditPuertoWeb->setValue(FAjustes.Puerto);
    Detalle->setVisible(on);
    // The section takes its room from the card list: the window keeps its height, so turning the
    // panels on or off never moves the window's bottom edge off the screen or under the taskbar.
    if (height() != (on ? kAltoAbierto : kAltoCerrado) || Detalle->isVisible() != on) {
        // isVisible() is false while a parent is hidden. With the panels on and the window not
        // shown yet, the signal is therefore sent even if the height is already right.
        setFixedHeight(on ? kAltoAbierto : kAltoCerrado);
        emit DetalleVisible(on);
    }
    if (!on) {
        // Emptied so that Qr() does not go on giving an image of an address that is closed.
        FQr = QImage();
        LblQr->clear();
        return;
    }
    LblDireccion->setText(Direccion());
    LblCodigo->setText(QString::fromLatin1(FServidor->Acceso().Codigo()));
    FQr = ImagenQr(Enlace(), 4);
    LblQr->setPixmap(QPixmap::fromImage(FQr));
}

void TRedPaneles::Guarda() {
    // A failed write leaves the flag as it was, so a code not yet stored is tried again by the
    // next Pon that starts the server.
    if (GuardaAjustesWeb(FFichero, FAjustes)) FCodigoGuardado = true;
}
