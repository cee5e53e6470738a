#pragma once
// A stand-in for the CAN-to-Ethernet gateway with simulated modules behind it, for trying the CAN
// tools without a bus: the modules announce themselves and answer the tools' commands; a traffic
// mode feeds the bus monitor a steady stream of frames in either gateway layout.

#include "uCanCaptura.h"
#include "uSimConsola.h"
#include "uSimModulos.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QRandomGenerator>

#include <memory>
#include <vector>

class QFile;
class QTimer;
class QUdpSocket;

enum class TDisenoCan { Peak, Canet };

// One frame in the 13-byte CANET layout: frame information (extended frame, 8 data bytes), the
// identifier big-endian in bytes 1-4, data in bytes 5-12.
QByteArray FrameCanet(quint8 Dir, quint16 NDevice, quint8 Tipo, const TCanDatos& D);
// One frame in the chosen layout (PEAK: the gateway's 36 bytes, length code 8).
QByteArray FrameCan(TDisenoCan Diseno, quint8 Dir, quint16 NDevice, quint8 Tipo, const TCanDatos& D);
// A captured frame in the chosen layout, its identifier as it was (PEAK keeps bits 0-28 and
// sets the extended-frame flag; CANET says extended or standard in its frame information).
QByteArray FrameCaptura(TDisenoCan Diseno, const TFrameCaptura& F);

class TSimCan : public QObject {
    Q_OBJECT
public:
    explicit TSimCan(TSalidaSim Salida, QObject* Padre = nullptr);
    ~TSimCan() override;

    // Binds the gateway's port on every IPv4 address (0: the system chooses). False with the reason.
    bool Abre(quint16 Puerto, QString& Error);
    quint16 Puerto() const;
    // The tool the gateway forwards the bus to. Other tools on that host that send frames are
    // answered as well.
    void PonDestino(const QHostAddress& Host, quint16 Puerto);
    // Modules announce themselves every so many ms (0: only when a tool searches).
    void PonAnuncios(int Ms);

    TModuloSim* AnadeModulo(quint8 Tipo, quint16 NDevice, quint8 Red);
    const std::vector<std::unique_ptr<TModuloSim>>& Modulos() const { return FModulos; }
    TModuloSim* Modulo(quint16 NDevice, quint8 Tipo) const;

    // Traffic for the bus monitor: Tasa frames a second until Cuantos frames (0: no bound) or
    // Segundos seconds (0: no bound) have gone out; then Terminado.
    void Trafico(double Tasa, TDisenoCan Diseno, qint64 Cuantos, double Segundos, quint32 Semilla);
    qint64 Enviados() const { return FEnviados; }

    // Sends the frames of a capture file to the tool in the capture's own timing, Factor times
    // faster, reading the file as it goes; a wait of more than MaxHuecoS seconds between two
    // frames is cut to MaxHuecoS, and a line says where. Then Terminado, with the fault of the
    // file that stopped it (if any) in ErrorRepeticion. False (and no Terminado) when the file
    // cannot be opened.
    bool Repite(const QString& Ruta, double Factor, TDisenoCan Diseno, double MaxHuecoS, QString& Error);
    const QString& ErrorRepeticion() const { return FErrorRepeticion; }

    void Orden(const QString& Linea);
    void Recibe(const QByteArray& Datos, const QHostAddress& Ip, quint16 Puerto);

signals:
    void Terminado();
    void Salir();

private:
    void Di(const QString& Linea) const;
    void EnviaATodos(const QByteArray& Datos);
    void Anuncia();
    void PasoTrafico();
    void PasoRepeticion();
    bool SiguienteFrame(); // the next frame of the capture into FProximo
    void Ayuda() const;

    TSalidaSim FSalida;
    QUdpSocket* FSocket;
    QTimer* FAnuncio;
    QTimer* FTrafico;
    std::vector<std::unique_ptr<TModuloSim>> FModulos;
    QList<std::pair<QHostAddress, quint16>> FDestinos; // the configured tool first
    // Traffic
    double FTasa = 0;
    TDisenoCan FDiseno = TDisenoCan::Peak;
    qint64 FCuantos = 0;
    qint64 FMsTope = 0;
    qint64 FEnviados = 0;
    QElapsedTimer FDesde;
    QRandomGenerator FAzar;
    // Replay: one frame read ahead of the file
    std::unique_ptr<QFile> FFichero;
    std::unique_ptr<TLectorCaptura> FLector;
    TFrameCaptura FProximo;
    bool FHayProximo = false;
    qint64 FInicioUs = 0;   // capture time of the first frame
    qint64 FAnteriorUs = 0; // of the frame before
    qint64 FRecorteUs = 0;  // capture time taken out of long gaps so far
    qint64 FMaxHuecoUs = 0; // the longest gap of capture time that is replayed whole
    double FMaxHuecoS = 0;
    double FFactor = 1;
    bool FRepitiendo = false;
    QString FErrorRepeticion;
};
