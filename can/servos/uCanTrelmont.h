#pragma once
// Main window of CANTrelmont: finds the 16-servo CAN modules through the
// gateway, moves each servo live with its slider so its end positions can be
// found, takes them as lower and upper limits, toggles reverse, and reads and
// saves the limits of a module.

#include "uCanMarco.h"
#include "uTrelmont.h"

#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;
class QSlider;

class TForm1 : public QWidget {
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

    // Servo n's controls at n - 1.
    std::array<QSlider*, NumServos> Track{};
    std::array<QLineEdit*, NumServos> EPos{};
    std::array<QLineEdit*, NumServos> EMin{};
    std::array<QLineEdit*, NumServos> EMax{};
    std::array<TPanel*, NumServos> BRev{};
    TPanel* BtnLeer = nullptr;
    TPanel* BtnGrabar = nullptr;
    TPanel* BtnCopiar = nullptr;

    // The read confirmation (true = Yes) and the information box; tests
    // answer them without a modal loop.
    std::function<bool(const QString& texto)> Pregunta;
    std::function<void(const QString& texto)> Informa;

private:
    void CreaGrupoServos(int indice);
    void CreaFilaServo(TPanel* grupo, int n, int y);
    void Estado(const QString& texto, bool error);
    void Refresca();
    void RefrescaServo(int n);
    void EnviaOrden(quint8 a, quint8 b, quint8 c);
    TEnviaServos Envio() const;
    void SeleccionaModulo(TCanNodo* nodo);
    void DatosModulo(TCanNodo* nodo, const TCanDatos& D);
    void TrackServoChange(QSlider* slider);
    void BtnMinClick(int n);
    void BtnMaxClick(int n);
    void BtnRevClick(int n);
    void BtnCopiarClick();
    void BtnLeerClick();
    void BtnGrabarClick();
    TTrelmont* Servos() const { return FConexion->EstadoActual<TTrelmont>(); }

    TCanConexion* FConexion;
    TCanMarco* FMarco;
    bool Actualizando = false;
};
