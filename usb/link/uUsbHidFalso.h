#pragma once
// A HID controller without hardware: tests plug and unplug devices, hand in
// input reports and decide how each device takes a write.

#include "uUsbHid.h"

#include <QList>

// How a fake device takes the writes started on it.
enum class TModoFalso {
    Acepta,        // every write completes at once
    Lenta,         // a write completes while it is waited for
    Rechaza,       // a write completes with an error
    NoArranca,     // a write can not even be started
    Cuelga,        // a write never completes; cancelling ends it
    CuelgaSiempre, // a write never completes, not even when cancelled
    SinSolapado,   // the device can not be opened for waited writes
};

class THidFalsoDispositivo : public THidDispositivo {
public:
    using THidDispositivo::THidDispositivo;

    TModoFalso Modo = TModoFalso::Acepta;
    bool Denegado = false;      // the user may not open it
    bool Muerto = false;        // its handle failed, as after a quick unplug and plug
    QString Rota;               // the system refuses to open it, saying this
    QList<QByteArray> Escritos; // reports that reached the device, in order
    QList<int> Esperas;         // every wait asked for, in ms
    int Iniciadas = 0;          // writes started
    int Cancelaciones = 0;
    bool Leyendo = false; // opened for reading

    // Ends the write that is still running (a late completion).
    void Completa() { FEnCurso = false; }
    bool EnCurso() const { return FEnCurso; }
    // An input report as the device sends it.
    void Envia(quint8 id, const QByteArray& datos) { Entrega(id, datos); }

    bool SinPermiso() const override { return Denegado; }
    bool Caido() const override { return Muerto; }
    QString Averia() const override { return Rota; }
    bool AbreEscritura() override;
    bool EscribeDirecto(const QByteArray& reporte) override;
    THidEscritura Inicia(const QByteArray& reporte) override;
    THidEscritura Espera(int ms) override;
    void Cancela() override;

protected:
    void LecturaCambiada(bool activa) override { Leyendo = activa && !Denegado && Rota.isEmpty(); }

private:
    bool FEnCurso = false;
    bool FCancelada = false;
    THidEscritura FFin = THidEscritura::Hecha;
};

class THidFalso : public THidControlador {
    Q_OBJECT
public:
    using THidControlador::THidControlador;
    ~THidFalso() override;

    // Plugs a device in; the change handler hears of it at once.
    THidFalsoDispositivo* Enchufa(const THidInfo& info);
    void Desenchufa(const QString& ruta);
    THidFalsoDispositivo* Busca(const QString& ruta) const;
    int Enumeraciones = 0;
    // Devices plugged in from now on may not be opened by this user.
    bool DenegarNuevos = false;
    // Devices plugged in from now on can not be opened, for this reason.
    QString RotosNuevos;
    // The system lets the device be opened again (or now gives another
    // reason): the controller says so as after one of its retries.
    void Repara(THidFalsoDispositivo* dev, const QString& rota = {});

    void Enumera() override;

protected:
    std::unique_ptr<THidDispositivo> CreaDispositivo(const THidInfo& info) override;

private:
    QList<THidInfo> FPresentes;
};

// A dimmer card as the link sees it: vendor 0, product 22, on /dev/hidraw<n>.
THidInfo InfoTarjeta(int n, int largoSalida = 65, quint16 vendor = 0, quint16 producto = 22);
