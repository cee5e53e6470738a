#pragma once
// A stand-in for the QIVO server, for trying the emulator without a cockpit: it answers the
// emulator's link messages as a server does, hands out a script map, links every card the
// emulator offers, tells it which cards the map's script lacks, and, with the loop-back on,
// answers the cards' inputs with outputs and digits so that panels come alive.

#include "uEmuModelo.h"
#include "uSimConsola.h"
#include "uSimMapa.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <map>
#include <memory>

class QFileSystemWatcher;
class QTimer;
class QUdpSocket;

// One emulator talking to the stand-in, known by its address and port.
struct TEmuladorSim {
    QString Ip;
    quint16 Puerto = 0;
    QString Identidad;        // its last "VIRTUALQIVO #session.stamp"
    qint64 UltimoMensaje = 0; // stand-in clock, ms
    qint32 Pings = 0;
    // The linked cards by device number: what the emulator announced, the IDX given to it, the
    // inputs it reported and the outputs and digits sent back.
    std::map<qint32, std::unique_ptr<TTarjetaEmu>> Tarjetas;
    std::map<qint32, qint32> Contadores; // the encoder count shown on a card's digits
    QString Clave() const { return Ip + QLatin1Char(':') + QString::number(Puerto); }
};

class TSimQivo : public QObject {
    Q_OBJECT
public:
    explicit TSimQivo(TSalidaSim Salida, QObject* Padre = nullptr);
    ~TSimQivo() override;

    QString Nombre = QStringLiteral("QIVO simulator"); // the server name in "MAPINFO:"
    bool Loopback = true;
    bool PruebaLamparas = true; // every lamp and digit on for a moment after a card links
    qint32 TamTrozo = 4000;     // map bytes per chunk

    // Binds the port on every IPv4 address (0: the system chooses). False with the reason.
    bool Abre(quint16 Puerto, QString& Error);
    quint16 Puerto() const;
    // Serves this map file and watches it; a changed file is announced with "MAP:NEW;".
    bool CargaMapa(const QString& Ruta, QString& Error);
    const TMapaSim& Mapa() const { return FMapa; }

    // One command typed on standard input.
    void Orden(const QString& Linea);
    // One datagram as if it had arrived from ip:port (the socket's own path ends here too).
    void Recibe(const QByteArray& Datos, const QString& Ip, quint16 Puerto);

    const std::map<QString, std::unique_ptr<TEmuladorSim>>& Emuladores() const { return FEmuladores; }
    QString TextoMapInfo() const;
    QList<TFaltante> Faltan() const;

signals:
    void Salir();

private:
    void Di(const QString& Linea) const;
    void Envia(const TEmuladorSim& E, const QString& Texto);
    void EnviaBytes(const QString& Ip, quint16 Puerto, const QByteArray& Datos);
    TEmuladorSim& Emulador(const QString& Ip, quint16 Puerto);
    TEmuladorSim* EmuladorDe(qint32 Device, TTarjetaEmu** Tarjeta = nullptr);
    void Identidad(TEmuladorSim& E, const QString& Msg);
    void Devices(TEmuladorSim& E, const QString& Msg);
    void DeviceInfo(TEmuladorSim& E, const QString& Msg);
    // The linked card an "ED:", "EA:" or "SK:" message is for (Dos: the ":" after its device).
    TTarjetaEmu* TarjetaDe(TEmuladorSim& E, const QString& Msg, qsizetype& Dos) const;
    void Entradas(TEmuladorSim& E, const QString& Msg);
    void Analogicas(TEmuladorSim& E, const QString& Msg);
    void Tecla(TEmuladorSim& E, const QString& Msg);
    void MapGet(const QString& Msg, const QString& Ip, quint16 Puerto);
    void Fin(TEmuladorSim& E, const QString& Msg, bool Olvida);
    qint32 IdxLibre(const TEmuladorSim& E, const TTarjetaEmu& T) const;
    void EstadoInicial(TEmuladorSim& E, TTarjetaEmu& T);
    void EnviaSalidas(TEmuladorSim& E, TTarjetaEmu& T);
    void EnviaContador(TEmuladorSim& E, TTarjetaEmu& T, bool Todos);
    void EnviaItems(const TEmuladorSim& E, const QString& Cabeza, const QStringList& Items);
    void PruebaDeLamparas(TEmuladorSim& E, TTarjetaEmu& T);
    QString Etiqueta(const TTarjetaEmu& T, TClaseES Clase, qint32 N) const;
    qint32 TipoEncoder(const TTarjetaEmu& T, qint32 N0) const;
    void Latido();
    void MapaCambiado();
    void AvisaMapaNuevo();
    bool OrdenDevice(const QStringList& P, int Minimo, const QString& Uso, TEmuladorSim*& E, TTarjetaEmu*& T);
    void Ayuda() const;
    void Lista() const;

    TSalidaSim FSalida;
    QUdpSocket* FSocket;
    QTimer* FLatido;
    QTimer* FReleeMapa;
    QFileSystemWatcher* FVigia;
    QElapsedTimer FReloj;
    TMapaSim FMapa;
    std::map<QString, std::unique_ptr<TEmuladorSim>> FEmuladores;
    QList<TFaltante> FFaltanFijos; // set by the "missing" command; empty = from the map
    bool FFaltanFijados = false;
    QSet<QString> FEnPrueba; // "address:port/device" of the cards in their lamp test
};
