/*
 * Feeds a recorder with the input changes and card values that arrive while a recording runs, and
 * shows its progress in a small bar. Starting takes the session's cards and current map and
 * restarts the clock that stamps each later event. A single flag decides whether events are taken,
 * so Stop and Cancel both clear it first, then halt the timer and hide the bar. Stop goes on to
 * open a review dialog, and while that dialog exists a new start only brings it forward.
 */
#include "uGrabacionEmu.h"

#include "uQivoUI.h"
#include "uRevisionGrabacion.h"
#include "uSesionEmu.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace {

void Colores(QWidget* w, const QColor& Fondo, const QColor& Letra) {
    QPalette pal = w->palette();
    for (auto rol : {QPalette::Base, QPalette::Window, QPalette::Button})
        pal.setColor(rol, Fondo);
    for (auto rol : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(rol, Letra);
    w->setPalette(pal);
    // Without this a plain child such as a label would not paint its own background.
    w->setAutoFillBackground(true);
}

// Where "Save as..." starts: beside the script when the map's script is on this computer
// (the emulator runs beside the server), else the documents folder.
QString CarpetaInicial(const TQivoMapa* Mapa) {
    if (Mapa && !Mapa->Ssi.isEmpty()) {
        const QFileInfo ssi(Mapa->Ssi);
        // A relative path is passed over, since it would be resolved against this program's
        // working directory.
        if (ssi.isAbsolute() && ssi.dir().exists()) return ssi.absolutePath();
    }
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

} // namespace

TBarraGrabacion::TBarraGrabacion(QWidget* Padre) : QWidget(Padre, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("BarraGrabacion"));
    setWindowTitle(tr("Recording a test"));
    setFont(FuenteVentana());
    Colores(this, clQivoCabecera, clQivoTexto);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(10, 6, 8, 6);
    fila->setSpacing(10);
    auto* punto = new QLabel(QStringLiteral("\u25CF"), this);
    Colores(punto, clQivoCabecera, clQivoError);
    LblTiempo = new QLabel(this);
    LblTiempo->setObjectName(QStringLiteral("LblTiempo"));
    LblTiempo->setMinimumWidth(36);
    LblPasos = new QLabel(this);
    LblPasos->setObjectName(QStringLiteral("LblPasos"));
    LblPasos->setMinimumWidth(70);
    BtnParar = new QPushButton(tr("Stop"), this);
    BtnParar->setObjectName(QStringLiteral("BtnParar"));
    BtnParar->setDefault(true);
    BtnCancelar = new QPushButton(tr("Cancel"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QWidget* w :
         {static_cast<QWidget*>(punto), static_cast<QWidget*>(LblTiempo), static_cast<QWidget*>(LblPasos),
          static_cast<QWidget*>(BtnParar), static_cast<QWidget*>(BtnCancelar)})
        fila->addWidget(w);
    Muestra(0, 0);
}

void TBarraGrabacion::Muestra(qint64 Ms, int Pasos) {
    const qint64 s = Ms / 1000;
    // Whole seconds, cut rather than rounded, and minutes run past 59: 75400 ms gives 75 s and
    // "1:15", 3725000 ms gives "62:05".
    LblTiempo->setText(QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')));
    LblPasos->setText(tr("Steps: %1").arg(Pasos));
}

TGrabacionEmu::TGrabacionEmu(TSesionEmu& Sesion, QWidget* Principal)
    : QObject(Principal), FSesion(Sesion), FPrincipal(Principal) {
    FTick = new QTimer(this);
    // Four ticks a second keep the seconds shown at most about a quarter second late.
    FTick->setInterval(250);
    connect(FTick, &QTimer::timeout, this, &TGrabacionEmu::Refresca);
}

TGrabacionEmu::~TGrabacionEmu() {
    // The main window may already have deleted the bar as its child; the QPointer is then null and
    // this does nothing.
    delete FBarra;
}

void TGrabacionEmu::Empieza() {
    if (FRevision) {
        FRevision->raise();
        FRevision->activateWindow();
        return;
    }
    if (!FGrabando) {
        QList<const TTarjetaEmu*> tarjetas;
        for (const auto& t : FSesion.Tarjetas())
            tarjetas << t.get();
        // Started just before the recorder gets time 0, so what Ahora() returns later counts from
        // the same origin.
        FReloj.start();
        FCuando = QDateTime::currentDateTime();
        FGrabador.Empieza(0, tarjetas, FSesion.MapaActual(), FSesion.MapaIdActual());
        FGrabando = true;
        // The bar is only hidden between recordings, so its buttons are connected once and a click
        // runs its slot once.
        if (!FBarra) {
            FBarra = new TBarraGrabacion(FPrincipal);
            connect(FBarra->BtnParar, &QPushButton::clicked, this, &TGrabacionEmu::Para);
            connect(FBarra->BtnCancelar, &QPushButton::clicked, this, &TGrabacionEmu::Cancela);
        }
        FTick->start();
        if (AlLog) AlLog(tr("Recording a test: work the panels, then Stop"));
    }
    // Also reached when a recording already runs: it carries on untouched and its bar comes to the
    // front.
    Refresca();
    FBarra->show();
    FBarra->raise();
}

void TGrabacionEmu::Refresca() {
    if (FBarra) FBarra->Muestra(Ahora(), FGrabador.Pasos());
}

void TGrabacionEmu::Cambio(TTarjetaEmu* Tarjeta, TClaseES Clase, qint32 N, qint32 Valor) {
    if (!FGrabando || !Tarjeta) return;
    FGrabador.Cambio(Ahora(), *Tarjeta, Clase, N, Valor);
    Refresca();
}

void TGrabacionEmu::Valores(TTarjetaEmu* Tarjeta) {
    // The bar is not refreshed here; it catches up on the next tick.
    if (FGrabando && Tarjeta) FGrabador.Valores(Ahora(), *Tarjeta);
}

void TGrabacionEmu::Cancela() {
    if (!FGrabando) return;
    FGrabando = false;
    FTick->stop();
    if (FBarra) FBarra->hide();
    if (AlLog) AlLog(tr("Recording cancelled"));
}

void TGrabacionEmu::Para() {
    if (!FGrabando) return;
    // Cleared before the review opens, so changes made while it is shown no longer reach the
    // recorder.
    FGrabando = false;
    FTick->stop();
    if (FBarra) FBarra->hide();
    const TQivoMapa* mapa = FSesion.MapaActual();
    auto* r = new TRevisionGrabacion(FGrabador, CabeceraGrabacion(FCuando, mapa, FSesion.MapaIdActual()),
                                     CarpetaInicial(mapa), FPrincipal);
    // Closing deletes the dialog, which nulls FRevision and lets Empieza() record again.
    r->setAttribute(Qt::WA_DeleteOnClose);
    FRevision = r;
    connect(r, &QDialog::finished, this, [this, r] {
        // An empty path means nothing was saved, so nothing is logged.
        if (AlLog && !r->Guardado().isEmpty())
            AlLog(tr("Test saved to %1").arg(QDir::toNativeSeparators(r->Guardado())));
    });
    r->show();
    emit RevisionAbierta(r);
}
