#pragma once
// What the hidapi controller asks of Windows itself: the driver key and the report lengths of a
// device, a notice when a HID device comes or goes, and output reports written with a wait that
// can be cut short. On other systems there is none of it: the functions change nothing, the
// notice never comes and no writer opens (hidapi and udev do the job there).

#include "uUsbHid.h"

#include <QObject>
#include <QTimer>

#include <memory>

// Fills the driver key (SPDRP_DRIVER of the device found from its path through the SetupAPI)
// and the report lengths (HidP_GetCaps) of a listed device. False when the system gave
// neither; what it could not give stays as it was.
bool CompletaInfoSistema(THidInfo& info);

// Says on the user-interface thread that a HID device arrived or left (Windows' device
// notification for the HID interface class), a little after the last of a burst of notices.
class TAvisoHid : public QObject {
    Q_OBJECT
public:
    explicit TAvisoHid(QObject* parent = nullptr);
    ~TAvisoHid() override;
    // The system will tell us; false where it cannot (then only the poll finds changes).
    bool Activo() const { return FVentana != nullptr; }
    // Called by the notice window; starts the short wait that gathers a burst.
    void Notificado();

signals:
    void Cambio();

private:
    void* FVentana = nullptr;  // the message-only window that receives the notices
    void* FRegistro = nullptr; // its registration for HID interface notices
    QTimer FRafaga;
};

// One output report at a time, written overlapped: started, waited for with a time-out, and
// cancelled when it takes too long. The buffer and the operation record belong to the writer
// and outlive every write the system may still hold.
class TEscritorHid {
public:
    virtual ~TEscritorHid() = default;
    virtual THidEscritura Inicia(const QByteArray& reporte) = 0;
    virtual THidEscritura Espera(int ms) = 0;
    virtual void Cancela() = 0;
};

// A writer on the device at `ruta`; nothing where the system has no such writes or the device
// cannot be opened for writing.
std::unique_ptr<TEscritorHid> AbreEscritorHid(const QString& ruta);

// Writes the system still held when their writer went. The writer never waits for them: their
// buffer, operation record and event are freed by the system's thread pool when the system
// lets the write go. Always 0 where there are no such writes.
int EscriturasHidRetenidas();

// For tests: a writer on `asa`, a handle opened for overlapped writing (the writer closes it).
// With `cancelable` false, cancelling does nothing, as on a device that never ends a
// cancelled write. Nothing where the system has no such writes.
std::unique_ptr<TEscritorHid> EscritorHidDeAsa(void* asa, bool cancelable);
