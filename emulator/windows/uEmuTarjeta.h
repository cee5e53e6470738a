#pragma once
// TFormTarjeta: the window of one emulated card. It shows the card as a raw view (cells,
// lamps, bars, digits and lines painted on a scrollable canvas) or as a drawn panel through
// the panel view, and turns clicks, drags and wheel turns into input changes reported at once
// through its services' AlCambiar. Values the server sends land in the card; the window repaints
// on the main window's 250 ms tick when the card is dirty.
//
// HOW THE MAIN WINDOW USES IT
//   auto servicios = std::make_shared<TServiciosVentanas>();    // see uServiciosVentanas.h
//   servicios->Mapa = FuenteMapaSesion(&Sesion);                  // labels come from the map
//   servicios->AlCambiar = ...send the change to the server...;
//   servicios->AlElegirPanel = ...save the settings...;          // optional
//   VentanasTarjeta.Muestra = [servicios](T, Cerca) { MuestraVentanaTarjeta(T, Cerca, servicios); };
//   VentanasTarjeta.Cierra = CierraVentanaTarjeta;          // a card is removed
//   VentanasTarjeta.CierraTodas = CierraVentanasTarjeta;    // the main window closes
//   VentanasTarjeta.Refresca = RefrescaVentanasTarjeta;     // first thing on every 250 ms tick
// "Edit panel" and "New" open the panel editor through the services' Editor (EditaPanel unless
// replaced); with it null the two buttons are shown disabled.

#include "uEmuModelo.h"
#include "uEmuTarjetaPantalla.h"
#include "uPanelDef.h"
#include "uPanelVista.h"
#include "uServiciosVentanas.h"

#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QMenu;
class QShortcut;
class QScrollArea;
class TPanel;
class TQivoMapa;
class TSesionEmu;

// One clickable zone of the raw view, in canvas coordinates; right and bottom excluded.
struct TZona {
    QRect R;
    TClaseES Clase = ceNada;
    qint32 N = 0;
    QString Codigo; // ceOtra: the value's prefix
    qint32 Ctl = -1;
};

// A one-line label that ends in "..." when its text does not fit.
class TEtiquetaElide : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TFormTarjeta;

// The raw view canvas: paints through its window and hands the mouse to it.
class TLienzoTarjeta : public QWidget {
public:
    explicit TLienzoTarjeta(TFormTarjeta* Form, QWidget* Padre);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TFormTarjeta* FForm;
};

class TFormTarjeta : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(TFormTarjeta)
public:
    // Fields in the order the window keeps them.
    TTarjetaEmu* Tarjeta;
    TPanel* Cabecera = nullptr;
    QLabel* Titulo = nullptr;
    TEtiquetaElide* Subtitulo = nullptr;
    TEtiquetaElide* Info = nullptr;
    QScrollArea* Caja = nullptr;
    TLienzoTarjeta* Lienzo = nullptr;
    TPanel* Pie = nullptr;
    QList<TZona> Zonas;
    qint32 Momento = -1;
    Qt::MouseButton MomentoBoton = Qt::NoButton;
    qint32 Arrastre = -1;
    qint32 TeclaPulsada = 0;
    quint32 TeclaHasta = 0;
    qint32 AltoNecesario = 0;
    TPanel* Barra = nullptr;
    QComboBox* ComboPanel = nullptr;
    QStringList RutasPanel;
    TPanelVista* Vista = nullptr;
    TPanelDef PanelDef;
    TPanel* BtnEditar = nullptr;
    TPanel* BtnNuevo = nullptr;
    // Raw paints so far (tests and the benchmark count repaints with it).
    qint32 Pintados = 0;

    // What the window reads and reports through; never null.
    const TServiciosPtr Servicios;

    // Builds the window for T beside Cerca (which may be null), with the services S (null: none
    // but the panel editor).
    TFormTarjeta(TTarjetaEmu* T, QWidget* Cerca, TServiciosPtr S = nullptr);
    ~TFormTarjeta() override;

    void ActualizaTitulo();
    void LlenaPaneles();
    void UsaPanel(const QString& Ruta);
    // Paints the raw view of width W and rebuilds Zonas; returns the height it needs.
    qint32 PintaCrudo(QPainter& g, qint32 W);
    // Index in Zonas of the zone at the canvas point, or -1.
    qint32 ZonaEn(qint32 X, qint32 Y) const;
    // The footer text of a zone: its class and number, then the script label.
    QString DescribeZona(const TZona& Z) const;
    // Repaints the view that shows (the panel view or the raw canvas).
    void Repinta();

    // Mouse on the raw canvas (canvas coordinates).
    void RatonAbajo(Qt::MouseButton Boton, QPoint P);
    void RatonMueve(Qt::MouseButtons Botones, QPoint P);
    void RatonArriba(Qt::MouseButton Boton, QPoint P);

    // ---- A panel screen (uEmuTarjetaPantalla.cpp) -----------------------------------------
    // The panel alone: no header, choice or footer, the panel scaled to fill the window (F11
    // and the context menu; Esc leaves). Only while a panel shows.
    bool Solo() const { return FSolo; }
    void PonSolo(bool b);
    // Full screen on the screen of that name (and geometry, when names repeat; the primary when
    // there is none such), borderless, the panel alone.
    bool Completa() const { return FCompleta; }
    const QString& PantallaCompleta() const { return FPantallaCompleta; }
    void PonCompleta(const QString& Pantalla, const QRect& Geo = QRect());
    // Back to the window as it was before (Esc).
    void SalSolo();
    // What is remembered of the window now, and putting it back: the geometry at once (on the
    // screen it was on, else the primary, never off screen); alone and full screen once the
    // card is linked (AplicaPendiente, from the refresh).
    TLugarVentana Lugar() const;
    void PonLugar(const TLugarVentana& L);
    bool Pendiente() const { return FPendiente; }
    void AplicaPendiente();
    // The context menu, made anew each time (screens come and go); the caller owns it.
    QMenu* CreaMenu(QWidget* Padre);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* Obj, QEvent* Ev) override;

private:
    bool FSolo = false;
    bool FCompleta = false;
    QString FPantallaCompleta;
    QRect FGeoCompleta;
    QRect FMarcoNormal; // the window before it went full screen
    bool FPendiente = false;
    TLugarVentana FLugarPendiente;
    QShortcut* FAtajoSolo = nullptr;
    QShortcut* FAtajoSalir = nullptr;
    void CreaAtajos();
    void MuestraSolo(bool b);
    void Guarda();

    void CreaControles();
    void Coloca(QWidget* Cerca);
    void TamanoParaPanel();
    void CambiaPanel(int Indice);
    void EditaPanelElegido(bool Nuevo);
    void Reporta(TClaseES Clase, qint32 N, qint32 Valor);
    void SueltaMomento();
    void AnalogDesdeX(const TZona& Z, qint32 X);
    void Desplaza(int Delta);
};

// ---- Unit operations, called by the main window ---------------------------------------

TFormTarjeta* VentanaDeTarjeta(const TTarjetaEmu* T);
// Opens T's window beside Cerca with the services S, or brings its open window (which keeps the
// services it was opened with) to the front.
void MuestraVentanaTarjeta(TTarjetaEmu* T, QWidget* Cerca, TServiciosPtr S = nullptr);
void CierraVentanaTarjeta(TTarjetaEmu* T);
void CierraVentanasTarjeta();
void RefrescaVentanasTarjeta();
// The open card windows in the order they were opened.
const QList<TFormTarjeta*>& VentanasTarjetaAbiertas();

// Where a card window of size Tamano goes: beside the visible window Cerca (its outer
// rectangle; an empty rectangle when there is none) or centred in the work area, cascaded by
// 24 pixels per window already open (modulo 6), and pushed inside the work area.
QPoint PosicionTarjeta(const QRect& Cerca, const QSize& Tamano, const QRect& Area, int Abiertas);
