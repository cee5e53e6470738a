#pragma once
// The connection side shared by the CAN configuration tools: checks of the
// controller fields, the listener, the module list of one module type, the
// selected module and the time-out ticks. The tool window supplies the field
// texts and shows what this reports; the per-module commands stay in the tool.

#include "uCanNodos.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>

class QNetworkDatagram;
class TQivoResolutor;
class QTimer;
class QUdpSocket;

// A tool's own state for one module, kept while the module is listed.
class TCanEstado {
public:
    virtual ~TCanEstado() = default;
};

// Datagrams read from the listener in one turn of the event loop at most,
// and the time spent on them at most; the rest waits for the next turn.
constexpr int CanLoteDatagramas = 256;
constexpr int CanLoteMs = 5;

// The four connection fields exactly as typed.
struct TCanCampos {
    QString Host;
    QString Puerto;
    QString Servidor;
    QString Red;
};

class TCanConexion : public QObject {
    Q_OBJECT
public:
    // tipo: the module type the tool configures; nombre: its name in messages.
    TCanConexion(quint8 tipo, const QString& nombre, QObject* parent = nullptr);
    ~TCanConexion() override;

    const quint8 TipoModulo;
    const QString NombreModulo;
    // Makes the state attached to each listed module.
    std::function<std::unique_ptr<TCanEstado>()> CreaEstado;
    // Address the listener binds; the program listens on every IPv4 address.
    QHostAddress DireccionLocal = QHostAddress::AnyIPv4;

    TCanBus* Can() const { return FCan.get(); }
    QUdpSocket* UDPServer() const { return FServidor; }
    QTimer* TimerCan() const { return FTimer; }
    TCanNodo* Actual() const { return FActual; }
    const QList<TCanNodo*>& Modulos() const { return FModulos; }
    bool Activo() const;
    // Index of the selected module in the list, -1 without one.
    int FilaActual() const { return FModulos.indexOf(FActual); }

    template <class T> T* EstadoDe(TCanNodo* nodo) const {
        return nodo ? dynamic_cast<T*>(static_cast<TCanEstado*>(nodo->Datos)) : nullptr;
    }
    template <class T> T* EstadoActual() const { return EstadoDe<T>(FActual); }

    // Settings read at start: the bus time-out.
    void AplicaConfig(const TCanConfig& config);
    // Connects at once when controller and own port are known.
    void Arranca(const TCanCampos& campos);
    // True when connected at once; a controller given by name is looked up
    // first ("Looking up NAME..."), and the connection follows its answer.
    bool Conecta(const TCanCampos& campos);
    // Looks the controller's name up; the tool drops its answer when the
    // field changes (Olvida).
    TQivoResolutor* Resolutor() const { return FResolutor; }
    void Desconecta();
    void ClickConectar(const TCanCampos& campos);
    void ClickBuscar(const TCanCampos& campos);
    void ClickLista(int fila);
    // Sends to the selected module; nothing without one that has its state.
    void EnviaActual(const TCanDatos& D);
    // A datagram from the listener: only the controller's address is heard.
    void RecibeDatagrama(const QNetworkDatagram& d);
    // Closes the listener and frees the bus without raising module events.
    void Cierra();

signals:
    void Estado(const QString& texto, bool error);
    void Lampara(int estado);
    void Conectado(bool conectado);
    // List items or the selected row changed.
    void ListaCambiada();
    // A module was selected: the tool resets its view and asks the module.
    void Seleccionado(TCanNodo* nodo);
    // No module selected any more: the tool empties its view.
    void SinSeleccion();
    // A data frame of the selected module, which has its state.
    void Datos(TCanNodo* nodo, const TCanDatos& D);

private:
    void Falla(const QString& texto);
    void Enlaza(const TCanCampos& campos, const QHostAddress& controlador, int servidor, int puerto, int red);
    void Selecciona(TCanNodo* nodo);
    void VaciaLista();
    void ModuloNuevo(TCanNodo* nodo);
    void ModuloPerdido(TCanNodo* nodo);
    void DatosModulo(TCanNodo* nodo, const TCanDatos& D);
    void Lee();

    QUdpSocket* FServidor;
    QTimer* FTimer;
    std::unique_ptr<TCanBus> FCan;
    TCanNodo* FActual = nullptr;
    QList<TCanNodo*> FModulos;
    std::unordered_map<const TCanNodo*, std::unique_ptr<TCanEstado>> FEstados;
    QHostAddress FControlador;
    TQivoResolutor* FResolutor;
    QTimer* FMas; // reads the next batch in the next turn
};
