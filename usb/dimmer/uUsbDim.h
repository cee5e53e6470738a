#pragma once
// Main window of USBHalvex: lists the USB dimmer cards as they are plugged in
// and out, reads a card's power and limit per channel, changes them live with
// the sliders and saves the limits in the card.

#include "uDimVentana.h"
#include "uQivoPiezas.h"
#include "uUsbDimEstado.h"

#include <QWidget>

#include <memory>
#include <unordered_map>

class TForm1 : public QWidget, public TControlesDim {
    Q_OBJECT
public:
    // ctl: the HID controller the cards are found through; the system's by default.
    explicit TForm1(std::unique_ptr<THidControlador> ctl = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    TUsbBus* Usb() const { return FUsb.get(); }
    TUsbNodo* Actual() const { return FActual; }
    TDim* EstadoDe(const TUsbNodo* nodo) const;

    TPanel* PanelCabecera;
    TPanel* PanelModulo;
    TPanel* PanelAcciones;
    TPanel* PanelAyuda;
    TPanel* LampUsb;
    TQivoLista* ListDevices;
    TPanel* BtnLeer;
    TPanel* BtnGrabar;
    TPieVentana Pie;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void FormShow();
    void Estado(const QString& texto, bool error);
    void Refresca();
    void EnviaOrden(TOrdenDim orden);
    void SeleccionaModulo(TUsbNodo* nodo);
    void ListDevicesClick(int fila);
    void ModuloNuevo(TUsbNodo* nodo);
    void ModuloPerdido(TUsbNodo* nodo);
    void DatosModulo(TUsbNodo* nodo, const TUsbReporte& B, qint32 Size);
    void TrackChange(QSlider* slider);
    void BtnLeerClick();
    void BtnGrabarClick();
    // A listed card this user may not open: say which rule lets it in; one
    // the system will not open: say why (the link tries it again).
    void AvisaPermiso(const TUsbNodo* nodo);
    // The link tried a card that could not be opened again.
    void ModuloAveria(TUsbNodo* nodo);
    void MarcaFila();
    TDim* Dim() const { return EstadoDe(FActual); }

    std::unique_ptr<TUsbBus> FUsb;
    std::unordered_map<const TUsbNodo*, std::unique_ptr<TDim>> FEstados;
    QList<TUsbNodo*> FFilas; // the node of each list row
    TUsbNodo* FActual = nullptr;
    bool Actualizando = false;
    bool FRellenando = false;
    bool FMostrado = false;
};
