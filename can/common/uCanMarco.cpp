/*
 * Builds the shared top row and footer of a CAN tool window and ties them to the connection
 * object. Clicks and row changes go down to the connection together with the field texts as they
 * stand at that moment; status, lamp, button caption and module list come back up through its
 * signals. The frame holds no bus state of its own, only two flags: one mutes the list while it is
 * refilled, the other marks that the window has been shown once. Settings should be loaded before
 * that first showing, because it starts the connection with whatever the fields hold.
 */
#include "uCanMarco.h"

#include "uQivoResolutor.h"

#include <QEvent>
#include <QLineEdit>

namespace {
constexpr int AltoCabecera = 44;
constexpr int AltoPie = 40;
constexpr int ArribaGrupos = 52;
constexpr int AltoGrupos = 92;

// The module list shows one device number per 16-pixel row.
class TDelegadoModulos : public TQivoListaDelegate {
public:
    using TQivoListaDelegate::TQivoListaDelegate;
    // The width stays that of the base delegate; only the height is forced. The list is 92 - 30 =
    // 62 pixels high, so at most three whole rows show at a time.
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        return {TQivoListaDelegate::sizeHint(opt, idx).width(), 16};
    }
};

TPanel* Boton(QWidget* padre, const QString& nombre, const QString& texto, bool primario, const QRect& r) {
    TPanel* b = CreaBoton(padre, texto, primario);
    b->setObjectName(nombre);
    b->setGeometry(r);
    return b;
}
} // namespace

// The form becomes the parent of this object, so the frame is freed with it. The groups sit 8
// pixels apart: 8 + 150 + 8 = 166, 166 + 120 + 8 = 294, 294 + 92 + 8 = 394. A change to one width
// means moving every group to its right.
TCanMarco::TCanMarco(QWidget* form, TCanConexion* conexion, const TCanMarcoDef& def)
    : QObject(form), FForm(form), FConexion(conexion) {
    PanelCabecera = CreaCabeceraLinea(form, def.Titulo, def.Linea, AltoCabecera);

    PanelControlador = CreaGrupoCan(form, QStringLiteral("PanelControlador"), tr("Controller"),
                                    {8, ArribaGrupos, 150, AltoGrupos});
    CreaEtiquetaCan(PanelControlador, tr("IP"), {8, 28, 32, 22});
    EditHost = CreaCampoCan(PanelControlador, QStringLiteral("EditHost"), {42, 28, 100, 22});
    CreaEtiquetaCan(PanelControlador, tr("Port"), {8, 58, 32, 22});
    EditPuerto = CreaCampoCan(PanelControlador, QStringLiteral("EditPuerto"), {42, 58, 100, 22});

    PanelServidor = CreaGrupoCan(form, QStringLiteral("PanelServidor"), tr("Server"),
                                 {166, ArribaGrupos, 120, AltoGrupos});
    LampServidor = CreaLamparaGrupo(PanelServidor, QStringLiteral("LampServidor"));
    CreaEtiquetaCan(PanelServidor, tr("Port"), {8, 28, 32, 22});
    EditServidor = CreaCampoCan(PanelServidor, QStringLiteral("EditServidor"), {42, 28, 70, 22});
    BtnConectar = Boton(PanelServidor, QStringLiteral("BtnConectar"), tr("Connect"), true, {8, 58, 104, 26});

    PanelRed =
        CreaGrupoCan(form, QStringLiteral("PanelRed"), tr("Module"), {294, ArribaGrupos, 92, AltoGrupos});
    CreaEtiquetaCan(PanelRed, tr("Mod."), {8, 28, 34, 22});
    EditRed = CreaCampoCan(PanelRed, QStringLiteral("EditRed"), {42, 28, 42, 22});
    BtnBuscar = Boton(PanelRed, QStringLiteral("BtnBuscar"), tr("Search"), false, {8, 58, 76, 26});

    PanelModulo = CreaGrupoCan(form, QStringLiteral("PanelModulo"), def.TituloLista,
                               {394, ArribaGrupos, def.AnchoLista, AltoGrupos});
    ListDevices = new TQivoLista(PanelModulo);
    ListDevices->setObjectName(QStringLiteral("ListDevices"));
    // A view does not take ownership of its delegate; having the list as parent is what frees it.
    ListDevices->setItemDelegate(new TDelegadoModulos(ListDevices));
    ListDevices->setGeometry(6, 24, def.AnchoLista - 12, AltoGrupos - 30);

    const TPieVentana pie = CreaPie(form, AltoPie);
    PanelBotones = pie.PanelBotones;
    LabelEstado = pie.LabelEstado;
    BtnSalir = pie.BtnSalir;

    BtnConectar->OnClick = [this] { FConexion->ClickConectar(Campos()); };
    BtnBuscar->OnClick = [this] { FConexion->ClickBuscar(Campos()); };
    // A name being looked up, or resolved before, no longer counts once the field changes.
    connect(EditHost, &QLineEdit::textChanged, FConexion->Resolutor(), &TQivoResolutor::Olvida);
    // Only a row picked by the user may select a module. Refilling the list also moves the current
    // row, and FRellenando holds those signals back.
    connect(ListDevices, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (!FRellenando) FConexion->ClickLista(fila);
    });
    connect(FConexion, &TCanConexion::Estado, this, &TCanMarco::Estado);
    connect(FConexion, &TCanConexion::Lampara, this, [this](int l) { PonLampara(LampServidor, l); });
    connect(FConexion, &TCanConexion::Conectado, this,
            [this](bool si) { BtnConectar->setCaption(si ? tr("Disconnect") : tr("Connect")); });
    connect(FConexion, &TCanConexion::ListaCambiada, this, &TCanMarco::RellenaLista);
    form->installEventFilter(this);
}

TCanCampos TCanMarco::Campos() const {
    return {EditHost->text(), EditPuerto->text(), EditServidor->text(), EditRed->text()};
}

// The fields are set before the settings are applied: a changed EditHost text makes the resolver
// forget its name, which must not happen after AplicaConfig has begun to use it.
void TCanMarco::CargaConfig(const TCanConfig& config) {
    EditHost->setText(config.Host);
    EditPuerto->setText(config.Puerto);
    EditServidor->setText(config.PuertoServidor);
    EditRed->setText(config.Red);
    FConexion->AplicaConfig(config);
}

void TCanMarco::Estado(const QString& texto, bool error) {
    PonEstado(LabelEstado, texto, error);
}

// QRect::right() is left + width - 1, hence the 1 added: a list group 160 wide at 394 ends at 554.
int TCanMarco::FinModulos() const {
    return PanelModulo->geometry().right() + 1;
}

// Rows are added in the order of Modulos(), so a row number is also the module's place in that
// list; ClickLista and FilaActual rely on this.
void TCanMarco::RellenaLista() {
    FRellenando = true;
    ListDevices->clear();
    for (const TCanNodo* n : FConexion->Modulos())
        ListDevices->addItem(QString::number(int(n->NDevice) + CanBaseDevice));
    // Set after the rows exist, and still under the flag, so that restoring the selection does not
    // select the module again.
    ListDevices->setCurrentRow(FConexion->FilaActual());
    FRellenando = false;
}

bool TCanMarco::eventFilter(QObject* obj, QEvent* ev) {
    // The first showing connects when the controller and our port are known.
    if (obj == FForm && ev->type() == QEvent::Show && !FMostrado) {
        // Set before Arranca, so a further Show event, even one that arrives while it runs, does
        // not start the connection twice.
        FMostrado = true;
        FConexion->Arranca(Campos());
    }
    // The base filter returns false, so the form still handles its own events.
    return QObject::eventFilter(obj, ev);
}
