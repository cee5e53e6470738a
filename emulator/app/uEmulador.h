#pragma once
// TFormEmu: the emulator's main window. It shows the link with the QIVO server, the server
// box, the card buttons, the card list and the log, keeps the settings file, and forwards
// every link operation to its TSesionEmu, which owns the cards, the protocol and the map.

#include "uSesionEmu.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class TPanel;
class TLamparaEmu;
class TEtiquetaCorta;
class TQivoListaVirtual;
class TListaLog;
class TAnclasDerecha;
class TRedPaneles;
class TGrabacionEmu;
struct TNuevaTarjeta;

// How the main window reaches the card windows. Each hook is optional; the card window unit
// sets them (typically in main) to its MuestraVentanaTarjeta, CierraVentanaTarjeta,
// CierraVentanasTarjeta and RefrescaVentanasTarjeta.
struct TVentanasTarjeta {
    // Open the card's window beside the main window, or bring it to the front.
    std::function<void(TTarjetaEmu* Tarjeta, QWidget* Principal)> Muestra;
    // Close the window of one card (the card is about to be freed).
    std::function<void(TTarjetaEmu* Tarjeta)> Cierra;
    // Close every card window.
    std::function<void()> CierraTodas;
    // Every 250 ms: repaint the open windows whose card is dirty.
    std::function<void()> Refresca;
};

class TFormEmu : public QWidget {
    Q_OBJECT
public:
    // Builds the window, opens the link socket and reads the settings. Prepara, when given,
    // runs on the new session before its socket opens (tests put a fake sender and clock in).
    explicit TFormEmu(const std::function<void(TSesionEmu&)>& Prepara = {}, QWidget* Padre = nullptr);
    ~TFormEmu() override;

    // The last step of the start: with no parameters connect when the start box is ticked,
    // else apply them.
    void Inicia(const QStringList& Parametros);
    // Host, port and "/missing" from this instance's command line or from a second start.
    void ProcesaParametros(const QStringList& Parametros);
    // A second start handed its parameters over: come to the front, then apply them.
    void RecibeEntrega(const QStringList& Parametros);
    // The program is asked to end (a signal, the session ending): close as the user would and
    // leave every event loop, a modal editor's or dialog's included.
    void Termina();

    // ---- Operations of the link, forwarded to the session ----
    void Conecta();
    void Desconecta();
    void EmulaFaltan();
    void PideReload();
    void Busca();
    void EnviaCambio(TTarjetaEmu* Tarjeta, TClaseES Clase, qint32 N, qint32 Valor);
    // "Record a test...": the recording bar, then the review list (or the running one forward).
    void GrabaPrueba();
    TGrabacionEmu* Grabacion() const { return FGrabacion; }
    // The add-card flow: dialog, then the session; the new row is selected.
    void AnadeTarjeta();
    // The remove flow for the selected row.
    void QuitaTarjeta();
    void ActualizaEstado();
    // "hh:nn:ss", two blanks and the text, into the log and onto standard output.
    void AnadeLog(const QString& Texto);

    // ---- Settings ("qivoemulator.ini" in the data folder) ----
    void GuardaAjustes();
    void CargaAjustes();

    // ---- Card windows ----
    TVentanasTarjeta VentanasTarjeta;
    void MuestraVentanaTarjeta(TTarjetaEmu* Tarjeta);
    void CierraVentanaTarjeta(TTarjetaEmu* Tarjeta);
    void CierraVentanasTarjeta();
    void RefrescaVentanasTarjeta();

    // Replaces the add-card dialog (tests); unset, the real dialog is shown.
    std::function<bool(qint32 Propuesto, TNuevaTarjeta& Res)> OnDialogoAnadir;

    TSesionEmu& Sesion() { return *FSesion; }
    // "Panels on the network" and its web server.
    TRedPaneles* RedPaneles() const { return Red; }
    const QStringList& LineasLog() const;
    // The selected card row, -1 when none.
    int FilaSeleccionada() const;
    void SeleccionaFila(int Fila);

protected:
    void showEvent(QShowEvent* Ev) override;
    void closeEvent(QCloseEvent* Ev) override;
    bool eventFilter(QObject* Obj, QEvent* Ev) override;

private:
    void CreaControles();
    void CreaRedPaneles();
    void FormMuestra();
    void ActualizaServidores();
    void PonTextoCaja(const QString& Texto);
    // A double click on the log line that announced the current map lists its warnings.
    void LogDobleClic(int Fila);

    TPanel* Cabecera;
    QLabel* Titulo;
    TEtiquetaCorta* Subtitulo;
    TLamparaEmu* Lampara;
    TPanel* Barra1;
    TPanel* Barra2;
    TPanel* Pie;
    QComboBox* ComboQivo;
    TPanel* BtnBuscar;
    TPanel* BtnConectar;
    TPanel* BtnFaltan;
    TPanel* BtnAnadir;
    TPanel* BtnQuitar;
    TPanel* BtnReload;
    TPanel* BtnGrabar;
    TQivoListaVirtual* Lista;
    TListaLog* Log;
    QAction* AccAvisosMapa;
    QCheckBox* ChkInicio;
    TRedPaneles* Red = nullptr;
    TGrabacionEmu* FGrabacion = nullptr;
    QLabel* LblVersion;
    QTimer* Reloj;

    std::unique_ptr<TSesionEmu> FSesion;
    bool FCerrado = false;
};
