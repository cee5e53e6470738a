#pragma once
// Recording a test by working the panels: the main window's "Record a test..." starts it, a
// small bar stays on top meanwhile (time, steps, "Stop", "Cancel"), and "Stop" opens the
// review list that saves the scenario. The scenario itself is made by TGrabadorPrueba from
// the inputs the card windows change and the values the server sends; this only feeds it
// and shows it. It never sends anything: what goes to the server is the same while recording.

#include "uGrabadorPrueba.h"
#include "uRevisionGrabacion.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;
class QPushButton;
class TSesionEmu;

// The bar shown while recording: a tool window above every other.
class TBarraGrabacion : public QWidget {
    Q_OBJECT
public:
    explicit TBarraGrabacion(QWidget* Padre = nullptr);
    void Muestra(qint64 Ms, int Pasos);

    QLabel* LblTiempo;
    QLabel* LblPasos;
    QPushButton* BtnParar;
    QPushButton* BtnCancelar;
};

class TGrabacionEmu : public QObject {
    Q_OBJECT
public:
    // Principal parents the bar and the review; the session must outlive this object.
    TGrabacionEmu(TSesionEmu& Sesion, QWidget* Principal);
    ~TGrabacionEmu() override;

    bool Grabando() const { return FGrabando; }
    // Starts recording every card of the session (or brings the bar forward when it runs).
    void Empieza();
    // "Stop": the bar goes and the review list opens with what was recorded.
    void Para();
    // "Cancel": the recording is dropped.
    void Cancela();
    // What the card windows changed and what the server sent, while recording.
    void Cambio(TTarjetaEmu* Tarjeta, TClaseES Clase, qint32 N, qint32 Valor);
    void Valores(TTarjetaEmu* Tarjeta);

    const TGrabadorPrueba& Grabador() const { return FGrabador; }
    TBarraGrabacion* Barra() const { return FBarra; }
    TRevisionGrabacion* Revision() const { return FRevision; }
    qint64 Ahora() const { return FReloj.isValid() ? FReloj.elapsed() : 0; }

    // A line for the main window's log.
    std::function<void(const QString&)> AlLog;

signals:
    // The review list was opened (tests fill and save it from here).
    void RevisionAbierta(TRevisionGrabacion* Revision);

private:
    void Refresca();

    TSesionEmu& FSesion;
    QPointer<QWidget> FPrincipal;
    TGrabadorPrueba FGrabador;
    QElapsedTimer FReloj;
    QDateTime FCuando;
    bool FGrabando = false;
    QPointer<TBarraGrabacion> FBarra; // a child of the main window, which may go first
    QPointer<TRevisionGrabacion> FRevision;
    QTimer* FTick = nullptr;
};
