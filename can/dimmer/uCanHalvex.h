#pragma once
// Main window of CANHalvex: finds the 3-channel CAN dimmers through the
// gateway, reads a module's power and limit per channel, changes them live with
// the sliders and saves the limits in the module.

#include "uCanMarco.h"
#include "uDim.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QProgressBar;
class QSlider;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Settings from "qivo.ini" beside the program and the command line.
    explicit TForm1(QWidget *parent = nullptr);
    explicit TForm1(const TCanConfig &config, QWidget *parent = nullptr);
    ~TForm1() override;

    TCanConexion &Conexion() const { return *FConexion; }
    TCanMarco &Marco() const { return *FMarco; }
    TCanBus *Can() const { return FConexion->Can(); }
    TCanNodo *Actual() const { return FConexion->Actual(); }

    std::array<QSlider *, 3> TPot{};
    std::array<QSlider *, 3> TLim{};
    std::array<QLineEdit *, 3> EPot{};
    std::array<QLineEdit *, 3> ELim{};
    std::array<QProgressBar *, 3> Bar{};
    TPanel *BtnLeer = nullptr;
    TPanel *BtnGrabar = nullptr;

private:
    void CreaCanal(int n);
    void Estado(const QString &texto, bool error);
    void Refresca();
    void BarrasACero();
    void EnviaOrden(TOrdenDim orden);
    void SeleccionaModulo(TCanNodo *nodo);
    void DatosModulo(TCanNodo *nodo, const TCanDatos &D);
    void TrackChange(QSlider *slider);
    void BtnLeerClick();
    void BtnGrabarClick();
    TDim *Dim() const { return FConexion->EstadoActual<TDim>(); }

    TCanConexion *FConexion;
    TCanMarco *FMarco;
    bool Actualizando = false;
};
