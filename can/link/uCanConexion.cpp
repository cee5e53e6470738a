#include "uCanConexion.h"

#include "uQivoNetCan.h"
#include "uQivoResolutor.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {
bool EnteroEntre(const QString& texto, int minimo, int maximo, int& valor) {
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok && valor >= minimo && valor <= maximo;
}

QString Numero(const TCanNodo* nodo) {
    return QString::number(int(nodo->NDevice) + CanBaseDevice);
}

QString Comillas(const QString& texto) {
    return QLatin1Char('"') + texto + QLatin1Char('"');
}
} // namespace

TCanConexion::TCanConexion(quint8 tipo, const QString& nombre, QObject* parent)
    : QObject(parent), TipoModulo(tipo), NombreModulo(nombre), FServidor(new QUdpSocket(this)),
      FTimer(new QTimer(this)), FCan(std::make_unique<TCanBus>(FServidor)),
      FResolutor(new TQivoResolutor(this)), FMas(new QTimer(this)) {
    FMas->setSingleShot(true);
    FMas->setInterval(0);
    connect(FMas, &QTimer::timeout, this, &TCanConexion::Lee);
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, [this] {
        if (FCan) FCan->Tick();
    });
    // While the next batch is due, notices of more datagrams are let pass: the socket then
    // stops sending them until the batch reads again. On Windows each notice is a posted
    // message, and timers and painting only come when no posted message waits, so answering
    // every notice of a flood would hold them off until the flood ends.
    connect(FServidor, &QUdpSocket::readyRead, this, [this] {
        if (!FMas->isActive()) Lee();
    });
    FCan->OnNuevo = [this](TCanNodo* n) { ModuloNuevo(n); };
    FCan->OnPerdido = [this](TCanNodo* n) { ModuloPerdido(n); };
    FCan->OnDatos = [this](TCanNodo* n, const TCanDatos& D) { DatosModulo(n, D); };
}

TCanConexion::~TCanConexion() {
    Cierra();
}

bool TCanConexion::Activo() const {
    return FServidor->state() == QAbstractSocket::BoundState;
}

void TCanConexion::AplicaConfig(const TCanConfig& config) {
    if (FCan) FCan->Timeout = config.Timeout;
}

void TCanConexion::Arranca(const TCanCampos& campos) {
    if (!campos.Host.isEmpty() && !campos.Servidor.isEmpty())
        Conecta(campos);
    else
        emit Estado(tr("Write the CANBus controller data and press Connect (no qivo.ini found)"), false);
}

void TCanConexion::Falla(const QString& texto) {
    emit Lampara(4);
    emit Estado(texto, true);
}

bool TCanConexion::Conecta(const TCanCampos& campos) {
    Desconecta();
    if (!FCan) return false;
    int servidor = 0, puerto = 0, red = 0;
    if (!EnteroEntre(campos.Servidor, 1, 65535, servidor)) {
        Falla(tr("Server port %1 is not valid").arg(Comillas(campos.Servidor)));
        return false;
    }
    if (!EnteroEntre(campos.Puerto, 1, 65535, puerto)) {
        Falla(tr("Controller port %1 is not valid").arg(Comillas(campos.Puerto)));
        return false;
    }
    if (!EnteroEntre(campos.Red, 0, 255, red)) {
        Falla(tr("Module %1 is not valid (0 = all, or a module code 1..255)").arg(Comillas(campos.Red)));
        return false;
    }
    const QString host = campos.Host.trimmed();
    if (host.isEmpty()) {
        Falla(tr("Controller IP is empty"));
        return false;
    }
    // A name is looked up off the user-interface thread; the connection is
    // made when the answer comes (unless the field changed meanwhile).
    const bool hecho =
        FResolutor->Resuelve(host, [this, campos, servidor, puerto, red](const QHostAddress& dir) {
            Enlaza(campos, dir, servidor, puerto, red);
        });
    if (!hecho) emit Estado(tr("Looking up %1...").arg(host), false);
    return hecho && Activo();
}

void TCanConexion::Enlaza(const TCanCampos& campos, const QHostAddress& controlador, int servidor, int puerto,
                          int red) {
    if (!FCan) return;
    // Without an address nothing could be sent nor accepted: say so rather
    // than show a search that can never find anything.
    FControlador = controlador;
    if (FControlador.isNull()) {
        Falla(tr("Controller IP %1 can not be resolved").arg(Comillas(campos.Host)));
        return;
    }
    // Exclusive: a second tool or QIVO itself on the port must make this fail,
    // not silently share the gateway's answers.
    if (!FServidor->bind(DireccionLocal, static_cast<quint16>(servidor), QAbstractSocket::DontShareAddress)) {
        FServidor->close();
        Falla(tr("UDP port %1 is in use (QIVO with CANBus active? another CANBus tool?)").arg(servidor));
        return;
    }
    QivoCan::AjustaServidor(FServidor);
    // The address, not the name: sending never looks a name up again.
    FCan->Host = FControlador.toString();
    FCan->Puerto = puerto;
    FCan->Red = static_cast<quint8>(red);
    emit Lampara(1);
    emit Conectado(true);
    FTimer->start();
    FCan->Broadcast();
    emit Estado(tr("Searching %1 modules on net %2...").arg(NombreModulo, QString::number(red)), false);
}

void TCanConexion::VaciaLista() {
    FModulos.clear();
    FActual = nullptr;
    emit ListaCambiada();
    emit SinSeleccion();
}

void TCanConexion::Desconecta() {
    FResolutor->Cancela();
    FTimer->stop();
    FServidor->close();
    if (FCan) FCan->Limpia();
    VaciaLista();
    emit Lampara(0);
    emit Conectado(false);
}

void TCanConexion::ClickConectar(const TCanCampos& campos) {
    if (Activo()) {
        Desconecta();
        emit Estado(tr("Disconnected"), false);
    } else {
        Conecta(campos);
    }
}

void TCanConexion::ClickBuscar(const TCanCampos& campos) {
    if (!Activo()) {
        Conecta(campos);
        return;
    }
    FCan->Limpia();
    VaciaLista();
    FCan->Broadcast();
    emit Estado(tr("Searching %1 modules...").arg(NombreModulo), false);
}

void TCanConexion::ClickLista(int fila) {
    if (fila < 0 || fila >= FModulos.size() || FModulos[fila] == FActual) return;
    Selecciona(FModulos[fila]);
}

void TCanConexion::Selecciona(TCanNodo* nodo) {
    FActual = nodo;
    emit ListaCambiada();
    emit Seleccionado(nodo);
}

void TCanConexion::EnviaActual(const TCanDatos& D) {
    if (!FCan || !FActual || !FActual->Datos) return;
    FCan->Envia(FActual, D, 8);
}

void TCanConexion::Lee() {
    // A batch per turn of the event loop: a flood of the port (anyone may send
    // to it) must leave painting, input and the ageing tick their turns.
    QElapsedTimer reloj;
    reloj.start();
    for (int n = 0; n < CanLoteDatagramas && FServidor->hasPendingDatagrams(); ++n) {
        RecibeDatagrama(FServidor->receiveDatagram(FServidor->pendingDatagramSize()));
        if (reloj.elapsed() >= CanLoteMs) break;
    }
    if (FServidor->hasPendingDatagrams()) FMas->start();
}

void TCanConexion::RecibeDatagrama(const QNetworkDatagram& d) {
    // Only the controller speaks for the bus; anything else on our port is
    // someone else's traffic or a forgery.
    if (!FCan || FControlador.isNull() ||
        !d.senderAddress().isEqual(FControlador, QHostAddress::ConvertV4MappedToIPv4))
        return;
    FCan->Recibe(d.data());
}

void TCanConexion::ModuloNuevo(TCanNodo* nodo) {
    // Modules of other types stay in the bus table but are not ours to show.
    if (nodo->Tipo != TipoModulo) return;
    std::unique_ptr<TCanEstado> estado = CreaEstado ? CreaEstado() : std::make_unique<TCanEstado>();
    nodo->Datos = estado.get();
    FEstados[nodo] = std::move(estado);
    FModulos.append(nodo);
    emit ListaCambiada();
    emit Estado(QStringLiteral("%1 %2 module(s) found").arg(FModulos.size()).arg(NombreModulo), false);
    if (!FActual) Selecciona(nodo);
}

void TCanConexion::ModuloPerdido(TCanNodo* nodo) {
    if (!nodo->Datos) return;
    FModulos.removeAll(nodo);
    if (nodo == FActual) {
        FActual = nullptr;
        emit ListaCambiada();
        emit SinSeleccion();
        emit Estado(tr("Module %1 lost").arg(Numero(nodo)), true);
    } else {
        emit ListaCambiada();
    }
    nodo->Datos = nullptr;
    FEstados.erase(nodo);
}

void TCanConexion::DatosModulo(TCanNodo* nodo, const TCanDatos& D) {
    if (nodo != FActual || !nodo->Datos) return;
    emit Datos(nodo, D);
}

void TCanConexion::Cierra() {
    FResolutor->Cancela();
    FTimer->stop();
    FServidor->close();
    if (FCan) {
        // No window handler may run while the window is going away.
        FCan->OnPerdido = nullptr;
        FCan.reset();
    }
    FModulos.clear();
    FActual = nullptr;
    FEstados.clear();
}
