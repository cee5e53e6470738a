#pragma once
// Main window of Orvetta: listens for the CAN controller's frames, shows them filtered in a
// virtual list, writes them to a log file and sends single hand-made frames. The list shows
// either the trace or an overview of the modules heard; the trace saves as a candump log or a
// pcap file.

#include "uCanCaptura.h"
#include "uCanLog.h"
#include "uCanLogLista.h"
#include "uCanLogRed.h"
#include "uCanLogVista.h"
#include "uQivoUI.h"

#include <QFile>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class TLabelEstado;
class TQivoResolutor;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Started with exactly four arguments, the first three are the controller IP, the
    // controller port and the server port.
    explicit TForm1(QWidget* parent = nullptr);
    explicit TForm1(const QStringList& argumentos, QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr int MaxLineas = int(TVistaLog::MaxLineas); // view lines before trimming
    static constexpr int LineasTrasRecorte = int(TVistaLog::LineasTrasRecorte);

    TMonitorLog& Monitor() { return FMonitor; }
    TReceptorLog& Receptor() { return FReceptor; }
    const TVistaLog& Vista() const { return FVista; }
    const TResumenLog& Resumen() const { return FResumen; }
    bool EnResumen() const { return FEnResumen; }
    qint64 TotalPaquetes() const { return FTotal; }
    bool Registrando() const { return FLog.isOpen(); }
    QString RutaLog() const { return FLog.fileName(); }
    // Where "log.txt" goes first (the program's folder); tests point it elsewhere.
    QString CarpetaPrograma;

    // Event handlers of the window.
    void Button1Click(); // "Clear list"
    void Button2Click(); // listener "ON"
    void Button3Click(); // listener "OFF"
    void Button4Click(); // log "ON"
    void Button5Click(); // log "OFF"
    void Button6Click(); // "Send"
    void Button7Click(); // "="
    void FiltrosCambio();
    void TimerUITimer();
    QString ListBox1Data(int indice) const;
    // The meaning of a trace line, shown as its tool tip (empty for other modules).
    QString ListBox1Consejo(int indice) const;
    void BtnModulosClick(); // "Modules": trace <-> overview
    void BtnGuardarClick(); // "Save as..."
    // Writes what the trace holds to `ruta`; the status tells how many frames went where.
    bool GuardaComo(const QString& ruta, TFormatoCaptura formato);
    // Asks for the file of "Save as..." (tests answer it); empty to cancel.
    std::function<QString(TFormatoCaptura& formato)> PideFichero;
    // Wall clock in microseconds for the overview's rates and ages (tests set it).
    std::function<qint64()> RelojUs;
    // Looks the controller's name up for "Send"; made at the first send.
    TQivoResolutor* Resolutor();

    TPanel *PanelCabecera, *PanelControlador, *PanelServidor, *PanelInterfaz, *PanelLog, *PanelFiltros,
        *PanelEnvio, *PanelConversor, *PanelLista, *PanelBotones;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit16, *Edit17, *Edit18;
    std::array<QLineEdit*, 8> EditD{}; // Edit8 .. Edit15: D0 .. D7
    TPanel *LampServidor, *LampLog;
    TPanel *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7;
    TPanel *BtnModulos, *BtnGuardar;
    QRadioButton *RadioButton1, *RadioButton2;
    std::array<QRadioButton*, 5> RadioFiltro{}; // "ALL", "d->s", "c->s", "D<-S", "C<-S"
    QLabel* LabelColumnas;
    TListaLog* ListBox1;
    TLabelEstado* LabelEstado;
    QTimer* TimerUI;

protected:
    void showEvent(QShowEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;

private:
    void CreaControles();
    void Estado(const QString& texto, bool error);
    bool LeeCampo(QLineEdit* campo, int minimo, int maximo, const QString& etiqueta, int& valor);
    void Escucha();
    void EnviaPaquete(int device, int tipo, const TCanDatos& D);
    bool AbreLog(const QString& ruta, QString& error);
    void EscribeLog(const std::vector<TEntradaLog>& entradas);
    void CierraLog();
    void Coloca();
    void MuestraResumen(bool refiltra);
    TTextoFila FilaResumen(int indice, bool seleccionada) const;
    qint64 AhoraUs() const;
    QString PideFicheroDialogo(TFormatoCaptura& formato);
    QString CarpetaInicial() const;

    TMonitorLog FMonitor;
    TQivoResolutor* FResolutor = nullptr;
    TReceptorLog FReceptor{FMonitor}; // after the monitor: it stops before the monitor goes
    TVistaLog FVista;
    TResumenLog FResumen;
    bool FEnResumen = false;
    QString FTituloTraza;
    QString FCarpetaCaptura;
    TFormatoCaptura FFormatoCaptura = TFormatoCaptura::Candump;
    qint64 FTotal = 0;
    qint64 FPerdidas = 0;
    QFile FLog;
    bool FMostrado = false;
    bool FCerrado = false;
};
