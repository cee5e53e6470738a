#pragma once
// The panels the command line asks for (--panel DEVICE[@SCREEN], the program's own or handed over
// by a second start). A request whose card is not there yet waits for it while the link's first
// round runs: on a first run the cards come from "/missing" only once the server has answered.
// A request that cannot be done is said in the main window's log and on standard error.

#include "uServiciosVentanas.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;
class TTarjetaEmu;

class TPanelesPedidos : public QObject {
    Q_OBJECT
public:
    // The card of a device, or null.
    using TBusca = std::function<TTarjetaEmu*(qint32 Device)>;
    // True while the link may still add cards (connecting, no answer yet, MISSING asked).
    using TEsperar = std::function<bool()>;
    // One line that says what could not be done, or (the note) what was.
    using TAviso = std::function<void(const QString& Linea)>;

    // How long a request waits for its card at most, whatever the link does.
    static constexpr int EsperaMaximaMs = 20000;

    TPanelesPedidos(TBusca Busca, TEsperar Esperar, TAviso Aviso, TAviso Nota, QWidget* Cerca,
                    TServiciosPtr Servicios, QObject* Padre = nullptr);

    // Opens the panels whose cards are there, keeps the others waiting.
    void Pide(const QStringList& Pedidos);
    qsizetype Pendientes() const { return FPendientes.size(); }

private:
    struct TPendiente {
        QString Texto;
        qint32 Device = -1;
        QDeadlineTimer Fin;
    };
    void Revisa();
    void Abre(const QString& Texto);

    TBusca FBusca;
    TEsperar FEsperar;
    TAviso FAviso;
    TAviso FNota;
    QPointer<QWidget> FCerca;
    TServiciosPtr FServicios;
    QTimer FReloj;
    QList<TPendiente> FPendientes;
};
