#pragma once
// Link to the maker's USB cards: finds the cards among the HID devices as
// they are plugged in and out, hands each input report of a card to the window
// and writes output reports, with a short wait and growing pauses for a card
// that stops taking them.

#include "uUsbHid.h"

#include <QByteArrayView>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Byte 0 is the report ID, bytes 1-64 the report data.
using TUsbReporte = std::array<quint8, 65>;

constexpr quint16 UsbVendorTarjetas = 0;
constexpr int UsbMaxDatos = 64;
// Written length of a card whose output report length is unusable.
constexpr int UsbLargoPorDefecto = 9;
// A write is waited for this long, then its cancellation this long more.
constexpr int UsbEsperaEscritura = 250;
constexpr int UsbEsperaCancelacion = 50;
// Pauses after time-outs grow by this much up to the maximum.
constexpr quint32 UsbPausa = 1000;
constexpr quint32 UsbPausaMaxima = 5000;

struct TUsbNodo {
    THidDispositivo* Dev = nullptr; // lent by the controller while the card is present
    qint32 Device = 0;              // card number shown to the user
    void* Datos = nullptr;          // the window's state; the bus never frees it
};

using TUsbNodoEvent = std::function<void(TUsbNodo* Nodo)>;
using TUsbDatosEvent = std::function<void(TUsbNodo* Nodo, const TUsbReporte& B, qint32 Size)>;

// Card number from the device's identity: the last four characters of a
// driver key read as a decimal number (0 when they are not one); where there
// is no driver key, the number that ends the device path ("/dev/hidraw3" -> 3).
qint32 NumeroTarjeta(const THidInfo& info);

// 65 zeroed bytes with report ID 0 and the payload from offset 1, cut to the
// written length (the output report length when it is 1-65, else 9).
QByteArray ReporteSalida(QByteArrayView payload, int largoSalida);

class TUsbBus {
public:
    // The cards of product ProductID; without a controller the hidapi one.
    explicit TUsbBus(qint32 ProductID, std::unique_ptr<THidControlador> ctl = nullptr);
    ~TUsbBus();
    TUsbBus(const TUsbBus&) = delete;
    TUsbBus& operator=(const TUsbBus&) = delete;

    TUsbNodoEvent OnNuevo;
    TUsbNodoEvent OnPerdido;
    // A card that could not be opened was tried again and its state changed:
    // Nodo->Dev->Averia() is empty when it reads again, else the reason.
    TUsbNodoEvent OnAveria;
    TUsbDatosEvent OnDatos;
    // Millisecond tick count; replaceable for tests.
    std::function<quint32()> Reloj;

    // Starts following the devices; the cards present are found in this call.
    void Inicia();
    // One output report to the card; false when it was not written.
    bool Envia(TUsbNodo* Nodo, QByteArrayView D);

    int Count() const { return static_cast<int>(FNodos.size()); }
    // The card at position i; nothing outside the list.
    TUsbNodo* GetNodo(int i) const { return i >= 0 && i < Count() ? FNodos[size_t(i)].get() : nullptr; }
    THidControlador* Controlador() const { return FCtl.get(); }
    qint32 ProductID() const { return FPid; }

private:
    void Cambio();
    void Desenchufe(THidDispositivo* dev);
    void Entrada(THidDispositivo* dev, quint8 id, const QByteArray& datos);
    bool EscribeReporte(THidDispositivo& dev, const QByteArray& reporte);
    TUsbNodo* NodoDe(const THidDispositivo* dev) const;

    std::unique_ptr<THidControlador> FCtl;
    std::vector<std::unique_ptr<TUsbNodo>> FNodos;
    qint32 FPid;
};
