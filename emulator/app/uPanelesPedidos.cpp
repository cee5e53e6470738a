#include "uPanelesPedidos.h"

#include "uEmuModelo.h"
#include "uEmuTarjeta.h"
#include "uEmuTarjetaPantalla.h"

#include <QWidget>

TPanelesPedidos::TPanelesPedidos(TBusca Busca, TEsperar Esperar, TAviso Aviso, TAviso Nota, QWidget* Cerca,
                                 TServiciosPtr Servicios, QObject* Padre)
    : QObject(Padre), FBusca(std::move(Busca)), FEsperar(std::move(Esperar)), FAviso(std::move(Aviso)),
      FNota(std::move(Nota)), FCerca(Cerca), FServicios(std::move(Servicios)) {
    // The main window's own step: cards come and the link moves on at that pace.
    FReloj.setInterval(250);
    connect(&FReloj, &QTimer::timeout, this, &TPanelesPedidos::Revisa);
}

void TPanelesPedidos::Abre(const QString& Texto) {
    bool fallo = false;
    AbrePanelesPedidos({Texto}, FBusca, FCerca, FServicios, [this, &fallo](const QString& Linea) {
        fallo = true;
        if (FAviso) FAviso(Linea);
    });
    // A request done says where its panel went: the card may have come long after the start.
    TPedidoPanel p;
    QString error;
    if (fallo || !FNota || !LeePedidoPanel(Texto, p, error)) return;
    TTarjetaEmu* t = FBusca ? FBusca(p.Device) : nullptr;
    const TFormTarjeta* f = t ? VentanaDeTarjeta(t) : nullptr;
    if (!f) return;
    if (f->Completa())
        FNota(tr("--panel %1: %2 full screen on %3").arg(Texto.left(40), t->Titulo(), f->PantallaCompleta()));
    else if (f->Solo())
        FNota(tr("--panel %1: %2 alone in its window").arg(Texto.left(40), t->Titulo()));
}

void TPanelesPedidos::Pide(const QStringList& Pedidos) {
    for (const QString& texto : Pedidos) {
        TPedidoPanel p;
        QString error;
        // A mistaken request, or one whose card is there: done (or said) at once.
        if (!LeePedidoPanel(texto, p, error) || (FBusca && FBusca(p.Device))) {
            Abre(texto);
            continue;
        }
        FPendientes.append({texto, p.Device, QDeadlineTimer(EsperaMaximaMs)});
    }
    Revisa();
}

void TPanelesPedidos::Revisa() {
    const bool esperar = FEsperar && FEsperar();
    // Taken out before any is opened: opening a window runs events, and a hand-over may add
    // requests meanwhile.
    QStringList listas;
    for (qsizetype i = 0; i < FPendientes.size();) {
        const TPendiente& p = FPendientes[i];
        if ((FBusca && FBusca(p.Device)) || !esperar || p.Fin.hasExpired()) {
            listas << p.Texto;
            FPendientes.removeAt(i);
        } else {
            ++i;
        }
    }
    if (FPendientes.isEmpty())
        FReloj.stop();
    else if (!FReloj.isActive())
        FReloj.start();
    for (const QString& t : listas)
        Abre(t);
}
