#pragma once
// Main window of CANHalvex: finds the 3-channel CAN dimmers through the
// gateway, reads a module's power and limit per channel, changes them live with
// the sliders and saves the limits in the module.

#include "uCanMarco.h"
#include "uDim.h"
#include "uDimVentana.h"

#include <QWidget>

class TForm1 : public QWidget, public TControlesDim {
    Q_OBJECT
public:
    // Settings from "qivo.ini" beside the program and the command line.
    explicit TForm1(QWidget* parent = nullptr);
    explicit TForm1(const TCanConfig& config, QWidget* parent = nullptr);
    ~TForm1() override;

    TCanConexion& Conexion() const { return *FConexion; }
    TCanMarco& Marco() const { return *FMarco; }
    TCanBus* Can() const { return FConexion->Can(); }
    TCanNodo* Actual() const { return FConexion->Actual(); }

    TPanel* BtnLeer = nullptr;
    TPanel* BtnGrabar = nullptr;

private:
    void Estado(const QString& texto, bool error);
    void Refresca();
    void EnviaOrden(TOrdenDim orden);
    void SeleccionaModulo(TCanNodo* nodo);
    void DatosModulo(TCanNodo* nodo, const TCanDatos& D);
    void TrackChange(QSlider* slider);
    void BtnLeerClick();
    void BtnGrabarClick();
    TDim* Dim() const { return FConexion->EstadoActual<TDim>(); }

    TCanConexion* FConexion;
    TCanMarco* FMarco;
    bool Actualizando = false;
};
