#include "uCanMarco.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int AltoCabecera = 44;
constexpr int AltoPie = 40;
constexpr int ArribaGrupos = 52;
constexpr int AltoGrupos = 92;

// The module list shows one device number per 16-pixel row.
class TDelegadoModulos : public TQivoListaDelegate {
public:
    using TQivoListaDelegate::TQivoListaDelegate;
    QSize sizeHint(const QStyleOptionViewItem &opt, const QModelIndex &idx) const override
    {
        return {TQivoListaDelegate::sizeHint(opt, idx).width(), 16};
    }
};

TPanel *Boton(QWidget *padre, const QString &nombre, const QString &texto, bool primario, const QRect &r)
{
    TPanel *b = CreaBoton(padre, texto, primario);
    b->setObjectName(nombre);
    b->setGeometry(r);
    return b;
}
} // namespace

void TLabelEstado::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

TPanel *CreaGrupoCan(QWidget *padre, const QString &nombre, const QString &titulo, const QRect &r)
{
    TPanel *g = CreaGrupo(padre, titulo);
    g->setObjectName(nombre);
    // The title bar stays on top; everything else is placed by hand below it.
    if (auto *col = qobject_cast<QVBoxLayout *>(g->layout()))
        col->addStretch(1);
    g->setGeometry(r);
    return g;
}

QLabel *CreaEtiquetaCan(QWidget *padre, const QString &texto, const QRect &r)
{
    auto *l = new QLabel(texto, padre);
    PonFuente(l, FuenteEtiqueta(), clQivoTextoSec);
    l->setGeometry(r);
    return l;
}

QLineEdit *CreaCampoCan(QWidget *padre, const QString &nombre, const QRect &r, bool soloLectura)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setGeometry(r);
    e->setFrame(false);
    e->setTextMargins(4, 0, 4, 0);
    e->setFont(soloLectura ? FuenteMono() : FuenteVentana());
    e->setReadOnly(soloLectura);
    if (soloLectura) {
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignCenter);
    }
    return e;
}

TCanMarco::TCanMarco(QWidget *form, TCanConexion *conexion, const TCanMarcoDef &def)
    : QObject(form), FForm(form), FConexion(conexion)
{
    const int ancho = form->width();

    // Header: title with the program's line beneath it; the help button finds
    // the header's row layout and settles at its right end by itself.
    PanelCabecera = CreaCabecera(form, def.Titulo);
    PanelCabecera->setFixedHeight(AltoCabecera);
    PanelCabecera->setGeometry(0, 0, ancho, AltoCabecera);
    if (auto *fila = qobject_cast<QHBoxLayout *>(PanelCabecera->layout())) {
        if (auto *titulo = PanelCabecera->findChild<QLabel *>(QStringLiteral("LabelTitulo"))) {
            fila->removeWidget(titulo);
            auto *bloque = new QWidget(PanelCabecera);
            auto *col = new QVBoxLayout(bloque);
            col->setContentsMargins(0, 3, 0, 3);
            col->setSpacing(0);
            titulo->setParent(bloque);
            col->addWidget(titulo);
            auto *linea = new QLabel(def.Linea, bloque);
            linea->setObjectName(QStringLiteral("LabelLinea"));
            PonFuente(linea, FuentePequena(), clQivoTextoSec);
            col->addWidget(linea);
            fila->insertWidget(0, bloque, 1);
        }
    }

    PanelControlador = CreaGrupoCan(form, QStringLiteral("PanelControlador"), tr("Controller"),
                             {8, ArribaGrupos, 150, AltoGrupos});
    CreaEtiquetaCan(PanelControlador, tr("IP"), {8, 28, 32, 22});
    EditHost = CreaCampoCan(PanelControlador, QStringLiteral("EditHost"), {42, 28, 100, 22});
    CreaEtiquetaCan(PanelControlador, tr("Port"), {8, 58, 32, 22});
    EditPuerto = CreaCampoCan(PanelControlador, QStringLiteral("EditPuerto"), {42, 58, 100, 22});

    PanelServidor = CreaGrupoCan(form, QStringLiteral("PanelServidor"), tr("Server"),
                          {166, ArribaGrupos, 120, AltoGrupos});
    if (auto *barra = PanelServidor->findChild<TPanel *>(QStringLiteral("PanelTituloGrupo"))) {
        LampServidor = CreaLampara(barra);
        LampServidor->setFixedSize(44, 16);
        LampServidor->move(120 - 44 - 4, 2);
    } else {
        LampServidor = CreaLampara(PanelServidor);
    }
    LampServidor->setObjectName(QStringLiteral("LampServidor"));
    CreaEtiquetaCan(PanelServidor, tr("Port"), {8, 28, 32, 22});
    EditServidor = CreaCampoCan(PanelServidor, QStringLiteral("EditServidor"), {42, 28, 70, 22});
    BtnConectar = Boton(PanelServidor, QStringLiteral("BtnConectar"), tr("Connect"), true,
                        {8, 58, 104, 26});

    PanelRed = CreaGrupoCan(form, QStringLiteral("PanelRed"), tr("Module"), {294, ArribaGrupos, 92, AltoGrupos});
    CreaEtiquetaCan(PanelRed, tr("Mod."), {8, 28, 34, 22});
    EditRed = CreaCampoCan(PanelRed, QStringLiteral("EditRed"), {42, 28, 42, 22});
    BtnBuscar = Boton(PanelRed, QStringLiteral("BtnBuscar"), tr("Search"), false, {8, 58, 76, 26});

    PanelModulo = CreaGrupoCan(form, QStringLiteral("PanelModulo"), def.TituloLista,
                        {394, ArribaGrupos, def.AnchoLista, AltoGrupos});
    ListDevices = new TQivoLista(PanelModulo);
    ListDevices->setObjectName(QStringLiteral("ListDevices"));
    ListDevices->setItemDelegate(new TDelegadoModulos(ListDevices));
    ListDevices->setGeometry(6, 24, def.AnchoLista - 12, AltoGrupos - 30);

    PanelBotones = new TPanel(form);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    PanelBotones->setColor(clQivoCabecera);
    PanelBotones->setShowCaption(false);
    PanelBotones->setAlign(alBottom);
    PanelBotones->setGeometry(0, form->height() - AltoPie, ancho, AltoPie);
    LabelEstado = new TLabelEstado(PanelBotones);
    LabelEstado->setObjectName(QStringLiteral("LabelEstado"));
    LabelEstado->setFont(FuenteVentana());
    LabelEstado->setGeometry(12, 0, ancho - 12 - 100, AltoPie);
    BtnSalir = Boton(PanelBotones, QStringLiteral("BtnSalir"), tr("Exit"), false,
                     {ancho - 88, 7, 76, 26});
    Estado(QString(), false);

    BtnConectar->OnClick = [this] { FConexion->ClickConectar(Campos()); };
    BtnBuscar->OnClick = [this] { FConexion->ClickBuscar(Campos()); };
    BtnSalir->OnClick = [this] { FForm->close(); };
    connect(ListDevices, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (!FRellenando)
            FConexion->ClickLista(fila);
    });
    connect(FConexion, &TCanConexion::Estado, this, &TCanMarco::Estado);
    connect(FConexion, &TCanConexion::Lampara, this, [this](int l) { PonLampara(LampServidor, l); });
    connect(FConexion, &TCanConexion::Conectado, this, [this](bool si) {
        BtnConectar->setCaption(si ? tr("Disconnect") : tr("Connect"));
    });
    connect(FConexion, &TCanConexion::ListaCambiada, this, &TCanMarco::RellenaLista);
    form->installEventFilter(this);
}

TCanCampos TCanMarco::Campos() const
{
    return {EditHost->text(), EditPuerto->text(), EditServidor->text(), EditRed->text()};
}

void TCanMarco::CargaConfig(const TCanConfig &config)
{
    EditHost->setText(config.Host);
    EditPuerto->setText(config.Puerto);
    EditServidor->setText(config.PuertoServidor);
    EditRed->setText(config.Red);
    FConexion->AplicaConfig(config);
}

void TCanMarco::Estado(const QString &texto, bool error)
{
    PonFuente(LabelEstado, LabelEstado->font(), error ? ColorEstado(4) : clQivoTextoSec);
    LabelEstado->setText(texto);
}

int TCanMarco::FinModulos() const
{
    return PanelModulo->geometry().right() + 1;
}

void TCanMarco::RellenaLista()
{
    FRellenando = true;
    ListDevices->clear();
    for (const TCanNodo *n : FConexion->Modulos())
        ListDevices->addItem(QString::number(int(n->NDevice) + CanBaseDevice));
    ListDevices->setCurrentRow(FConexion->FilaActual());
    FRellenando = false;
}

bool TCanMarco::eventFilter(QObject *obj, QEvent *ev)
{
    // The first showing connects when the controller and our port are known.
    if (obj == FForm && ev->type() == QEvent::Show && !FMostrado) {
        FMostrado = true;
        FConexion->Arranca(Campos());
    }
    return QObject::eventFilter(obj, ev);
}
