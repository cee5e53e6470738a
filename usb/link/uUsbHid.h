#pragma once
// The HID device controller under the USB link: it lists the HID devices
// present, lends them out (check-out) and takes them back (check-in), says on
// the user-interface thread when the device list changed and when a lent
// device was unplugged, hands each input report of a device to that thread and
// writes output reports. Back ends: hidapi (uUsbHidApi.h) and a fake one for
// tests (uUsbHidFalso.h).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// What a device says about itself when listed.
struct THidInfo {
    quint16 VendorID = 0;
    quint16 ProductID = 0;
    QString Ruta;           // the path the device is opened by ("/dev/hidraw3")
    QString ClaveDriver;    // Plug and Play driver key where the system has one
    int LargoEntrada = 0;   // input report length, report ID byte included; 0 = none
    int LargoSalida = 0;    // output report length, report ID byte included; 0 = none
    bool Numerados = false; // the device's reports start with a report ID
};

// Report lengths as the capabilities of a HID device give them: the longest
// report of each kind in bytes plus the report ID byte (0 when the device has
// no report of that kind), and whether its reports carry IDs. Read from the
// device's report descriptor; a malformed descriptor yields what was read
// before the fault.
struct THidCapacidades {
    int LargoEntrada = 0;
    int LargoSalida = 0;
    bool Numerados = false;
};
THidCapacidades CapacidadesHid(const QByteArray& descriptor);

// Outcome of starting or waiting for a write.
enum class THidEscritura {
    Hecha,   // completed and accepted
    Fallida, // completed with an error, or could not be started
    EnCurso, // still running
};

// Write state of one device, kept with it for the link's report write.
struct TEstadoEscritura {
    qint32 Fallos = 0;      // consecutive timed-out writes
    qint32 Perdidas = 0;    // reports dropped or timed out
    quint32 FinPausa = 0;   // tick until which writes are dropped after a failure
    bool Pendiente = false; // a cancelled write whose end was not seen
};

class THidDispositivo {
public:
    using TEntrada = std::function<void(THidDispositivo* dev, quint8 id, const QByteArray& datos)>;

    explicit THidDispositivo(const THidInfo& info) : Info(info) {}
    virtual ~THidDispositivo() = default;
    THidDispositivo(const THidDispositivo&) = delete;
    THidDispositivo& operator=(const THidDispositivo&) = delete;

    const THidInfo Info;
    TEstadoEscritura Escritura;

    // Input reports of this device on the user-interface thread; set to
    // nothing to stop them. The device is opened for reading while it is set.
    void PonOnDatos(TEntrada f);
    bool TieneOnDatos() const { return bool(FOnDatos); }
    // The device is there but this user may not open it.
    virtual bool SinPermiso() const { return false; }
    // Reading failed for good: the device was unplugged, even if a device
    // with the same identity is listed again by the time anyone looks.
    virtual bool Caido() const { return false; }
    // Why the device could not be opened for reading, in the system's words;
    // empty while it reads, before it was asked to, and when only the
    // permission is missing (SinPermiso). The controller tries it again.
    virtual QString Averia() const { return {}; }
    // Asks the reading side to stop without waiting for it, so that closing
    // many devices waits for the slowest one, not for each in turn. Only
    // right before the device is closed or freed.
    virtual void PideParada() {}

    // Opens the device for writes that can be waited for (once); false when
    // that is impossible.
    virtual bool AbreEscritura() = 0;
    // Writes a report through the ordinary handle and waits for the result.
    virtual bool EscribeDirecto(const QByteArray& reporte) = 0;
    // Starts a write that can be waited for.
    virtual THidEscritura Inicia(const QByteArray& reporte) = 0;
    // Waits up to ms for the write started last; EnCurso while it still runs.
    virtual THidEscritura Espera(int ms) = 0;
    // Asks the running write to stop; its end still has to be waited for.
    virtual void Cancela() = 0;

protected:
    // The back end opens or closes its reading side here.
    virtual void LecturaCambiada(bool activa) {}
    void Entrega(quint8 id, const QByteArray& datos);

private:
    TEntrada FOnDatos;
};

class THidControlador : public QObject {
    Q_OBJECT
public:
    explicit THidControlador(QObject* parent = nullptr);
    ~THidControlador() override;

    // Called on the user-interface thread at once and whenever the device list
    // changed. Nothing stops it but setting it to nothing.
    void PonOnCambio(std::function<void()> f);
    // A checked-out device was unplugged; the handler checks it in.
    std::function<void(THidDispositivo* dev)> OnDesenchufe;
    // A device that could not be opened for reading was tried again and what
    // its Averia says changed (it reads now, or fails for another reason).
    std::function<void(THidDispositivo* dev)> OnAveria;

    // The next device not lent out, or nothing. A device stays lent until it
    // is checked in, so a pass that checks out until nothing is left sees
    // every device once.
    THidDispositivo* CheckOut();
    void CheckIn(THidDispositivo* dev);
    bool Prestado(const THidDispositivo* dev) const;

    int Count() const { return static_cast<int>(FDispositivos.size()); }
    // The device at position i; nothing outside the list.
    THidDispositivo* Dispositivo(int i) const {
        return i >= 0 && i < Count() ? FDispositivos[size_t(i)].Dev.get() : nullptr;
    }

    // Looks at the system's device list again (the back end's own trigger).
    virtual void Enumera() = 0;
    // Every device's reading is asked to stop at once (see PideParada).
    void ParaLecturas();

protected:
    // The devices present now: the vanished ones are unplugged, the new ones
    // created, and the change handler told when anything changed.
    void Actualiza(const QList<THidInfo>& presentes);
    virtual std::unique_ptr<THidDispositivo> CreaDispositivo(const THidInfo& info) = 0;
    // Frees every device; the back end calls it from its destructor while its
    // own parts the devices rely on are still there.
    void Vacia();

private:
    struct TEntradaLista {
        std::unique_ptr<THidDispositivo> Dev;
        bool Prestado = false;
    };
    std::vector<TEntradaLista> FDispositivos;
    std::function<void()> FOnCambio;
    bool FCallado = false;
};
