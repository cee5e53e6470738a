#pragma once
// "Panels on the network" in the main window's settings: turns the panels' web server on and
// off, chooses its port and, while it runs, shows the address to open, the access code, the
// address as a QR code and "New code". It owns the server.

#include "uWebAjustes.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QSpinBox;
class TPanel;
class TServidorWeb;
struct TFuenteWeb;

class TRedPaneles : public QWidget {
    Q_OBJECT
public:
    // Fichero: the settings file the section is kept in.
    TRedPaneles(const TFuenteWeb& Fuente, const QString& Fichero, QWidget* Padre = nullptr);
    ~TRedPaneles() override;

    // On or off on this port (the check box, and the command line's --web, which is not kept
    // in the settings: the next plain start is off again unless the box was ticked; the code,
    // though, is the saved one, made and saved on first use either way). A port
    // that cannot be had is logged and leaves it off.
    void Pon(bool Activo, quint16 Puerto, bool Recuerda = true);
    bool Activo() const;
    // The port kept in the settings (8093 unless changed).
    quint16 PuertoGuardado() const { return FAjustes.Puerto; }
    // "New code": a fresh code, every browser disconnected.
    void NuevoCodigo();
    // The program ends: every browser is let go, the setting stays as it is.
    void Para();
    // The setting as kept in the file: the server is started at once when it was on.
    void Inicia();

    // The address to open, with the access code (what the QR code holds); empty while off.
    QString Enlace() const;
    // The same without the code (what the log and the settings show).
    QString Direccion() const;
    const QImage& Qr() const { return FQr; }
    TServidorWeb* Servidor() const { return FServidor.get(); }

signals:
    // The address, code and QR code appeared (true) or went: the window makes room for them
    // inside its own height.
    void DetalleVisible(bool Visible);

private:
    void Actualiza();
    void Guarda();
    QString Host() const;

    std::function<void(const QString&)> FLog;
    QString FFichero;
    TAjustesWeb FAjustes;
    std::unique_ptr<TServidorWeb> FServidor;
    QImage FQr;
    bool FCodigoGuardado = false; // the code in use is the one in the settings file

    QCheckBox* ChkWeb;
    QSpinBox* EditPuertoWeb;
    QWidget* Detalle;
    QLabel* LblQr;
    QLabel* LblDireccion;
    QLabel* LblCodigo;
    TPanel* BtnNuevoCodigo;
};
