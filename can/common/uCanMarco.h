#pragma once
// The frame every CAN configuration tool window shares: header bar, the
// controller, server, module-code and module-list groups along the top, and the
// footer with the status line and "Exit". It shows and drives a TCanConexion;
// the tool adds its own groups below and its own command buttons.

#include "uCanConexion.h"
#include "uQivoPiezas.h"

#include <QObject>

class QLineEdit;
class QWidget;

struct TCanMarcoDef {
    QString Titulo;       // header title, e.g. "CANBUS HALVEX"
    QString Linea;        // header line under the title
    QString TituloLista;  // e.g. "Halvex modules"
    int AnchoLista = 160; // width of the module-list group
};

class TCanMarco : public QObject {
    Q_OBJECT
public:
    TCanMarco(QWidget* form, TCanConexion* conexion, const TCanMarcoDef& def);

    // The four fields as typed.
    TCanCampos Campos() const;
    // Settings read at start go to the fields and the bus.
    void CargaConfig(const TCanConfig& config);
    // The status line: secondary text colour, or the error colour.
    void Estado(const QString& texto, bool error);
    // Right edge of the module-list group, where the tool's own top group starts.
    int FinModulos() const;

    TPanel* PanelCabecera;
    TPanel* PanelControlador;
    TPanel* PanelServidor;
    TPanel* PanelRed;
    TPanel* PanelModulo;
    TPanel* PanelBotones;
    QLineEdit* EditHost;
    QLineEdit* EditPuerto;
    QLineEdit* EditServidor;
    QLineEdit* EditRed;
    TPanel* LampServidor;
    TPanel* BtnConectar;
    TPanel* BtnBuscar;
    TQivoLista* ListDevices;
    TLabelEstado* LabelEstado;
    TPanel* BtnSalir;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void RellenaLista();

    QWidget* FForm;
    TCanConexion* FConexion;
    bool FMostrado = false;
    bool FRellenando = false;
};
