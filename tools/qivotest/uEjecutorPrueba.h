#pragma once
// Runs scenario files against a QIVO server through emulated cards. The link is the emulator's
// own session (uSesionEmu: identity, device list, link, values, script map transfer); this
// class only adds the cards of the files, waits until the server has linked them, plays the
// steps and watches the values the server sends back.
//
// Everything happens on the event loop: a step that has to wait (within, after, stays, wait)
// sets a deadline and returns, and every datagram from the server checks the waiting step
// again, so a step passes the moment its value arrives.

#include "uGuionPrueba.h"
#include "uSesionEmu.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class QUdpSocket;

// One step that did not pass.
struct TFalloPrueba {
    QString Fichero;
    int Linea = 0;
    QString Paso;       // the step as written
    QString Punto;      // "VORDA 12 output 20"; empty when the step names no point
    QString Esperado;   // "on within 500 ms"
    QString Visto;      // the last value seen
    QString Etiqueta;   // the point's script label, when the map has one
    QString Mensaje;    // the whole text of the line printed for it (without file:line)
    bool Error = false; // the step could not be carried out (unknown name, no map), not a wrong value
};

struct TResultadoEscenario {
    enum TEstado : quint8 { NoCorrido, Pasado, Fallado, Error } Estado = NoCorrido;
    QString Fichero;
    QString Nombre;
    int Linea = 0;
    qint64 Ms = 0;
    int Pasos = 0; // steps carried out
    QList<TFalloPrueba> Fallos;
};

class TEjecutorPrueba : public QObject {
    Q_OBJECT
public:
    // Exit codes of qivotest.
    static constexpr int CodigoBien = 0;
    static constexpr int CodigoFallo = 1;
    static constexpr int CodigoError = 2;
    static constexpr int CodigoInterrumpido = 130;

    // How long the server may take to link every card, and how long it may be silent.
    static constexpr qint64 MsEnlace = 10000;
    static constexpr qint64 MsSilencio = 5000;

    TEjecutorPrueba(const QList<TGuionPrueba>& Guiones, const QList<TTarjetaPrueba>& Tarjetas,
                    const QString& Filtro, QObject* Padre = nullptr);
    ~TEjecutorPrueba() override;

    std::function<void(const TFalloPrueba&)> AlFallar; // as each failing step is found
    std::function<void(const QString&)> AlLog;         // the session's log lines

    // "HOST[:PORT]"; 127.0.0.1:8092 when empty.
    void PonServidor(const QString& Texto) { FServidor = Texto; }
    // Where the script maps are kept (the emulator's cache unless set).
    void PonCarpetaMapas(const QString& Carpeta) { FSesion.PonCarpetaMapas(Carpeta); }
    // Opens the socket and links the cards; the scenarios follow once they are linked.
    void Empieza();
    // Ctrl+C: the cards are stopped at the server and the run ends (Terminado) with code 130.
    void Interrumpe();

    bool Acabado() const { return FFase == TFase::Fin; }
    int Codigo() const { return FCodigo; }
    QString MensajeError() const { return FMensajeError; } // why the run ended with code 2 or 130
    const QList<TResultadoEscenario>& Resultados() const { return FResultados; }
    qint64 MsTotal() const { return FMsTotal; }
    int PasosTotal() const;
    const TSesionEmu& Sesion() const { return FSesion; }

signals:
    void Terminado(int Codigo);

private:
    enum class TFase : quint8 { Nada, Enlazando, Corriendo, Confirmando, Fin };
    // A step's point as found on a card.
    struct TPunto {
        TTarjetaEmu* T = nullptr;
        TObjetoPrueba Objeto = TObjetoPrueba::Entrada;
        qint32 N = -1;
        qint32 Hasta = -1;
        QString Codigo;
        qint32 TipoEnc = 2;
    };
    struct TVisto {
        bool Recibido = false;
        qint32 Numero = 0;
        bool EsNumero = false;
        QString Texto;
        QString Mostrado;
    };

    qint64 Ahora() const { return FReloj.elapsed(); }
    void Datagramas();
    void Recibe(const QByteArray& Datos, const QString& Ip, quint16 Puerto);
    bool Mirando() const; // a step waits for a value
    void Juzga();         // the waiting step judged on what the cards hold now
    void Tick();
    void CompruebaEnlace();
    void Avanza();
    bool SiguienteEscenario(); // false: there was none left, the run has ended
    bool EjecutaAccion(const TPasoPrueba& P);
    void EmpiezaComprobacion(const TPasoPrueba& P);
    void Evalua(bool Plazo);
    void VenceEspera();
    void Pasa(); // the waiting step passed: on to the next
    void Falla(const TPasoPrueba& P, const QString& Punto, const QString& Esperado, const QString& Visto,
               const QString& Etiqueta, bool Error, const QString& Mensaje = QString());
    void FallaError(const TPasoPrueba& P, const QString& Mensaje, const QString& Etiqueta = QString());
    void TerminaEscenario(TResultadoEscenario::TEstado Estado);
    void Termina(int Codigo, const QString& Mensaje = QString());
    // The card and number of a step's point; false with the reason (and, for a variable of the
    // map the card does not have, its script label).
    bool Resuelve(const TPuntoPrueba& P, TPunto& R, QString& Error, QString* Etiqueta = nullptr) const;
    TVisto Lee(const TPunto& R) const;
    bool Cumple(const TPunto& R, const TVisto& V, const TValorPrueba& E) const;
    QString Describe(const TPunto& R) const;
    QString EtiquetaDe(const TPunto& R) const;
    QString Donde() const;
    const TPasoPrueba& PasoActual() const;

    QList<TGuionPrueba> FGuiones;
    QList<TTarjetaPrueba> FTarjetas;
    QString FFiltro;
    QString FServidor;
    TSesionEmu FSesion;
    QPointer<QUdpSocket> FSocket;
    QTimer* FTick = nullptr;
    QTimer* FPlazo = nullptr;
    QElapsedTimer FReloj;
    TFase FFase = TFase::Nada;
    int FCodigo = CodigoBien;
    QString FMensajeError;
    qint64 FInicioEnlace = 0;
    qint64 FEnlazadas = -1;     // when every card was linked; -1 not yet
    qint64 FConResultados = -1; // when the server had answered every link; -1 not yet
    qint64 FUltimoOido = -1;
    qint64 FUltimaSonda = 0;
    qint64 FInicio = 0;
    qint64 FMsTotal = 0;

    // The scenarios that run, in order (file, scenario), and the position in them.
    QList<QPair<int, int>> FOrden;
    int FActual = -1;
    int FPaso = 0;
    qint64 FInicioEscenario = 0;
    bool FEscenarioFallado = false;
    QList<TResultadoEscenario> FResultados;

    // The step waiting for a value.
    bool FEsperando = false;
    bool FSoloTiempo = false; // a wait step
    TPunto FPunto;
    qint64 FInicioPaso = 0;
    TVisto FUltimoVisto;
    TFalloPrueba FPendiente; // a failure held until the server shows it is still there
};
