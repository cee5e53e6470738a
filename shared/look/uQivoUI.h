#pragma once
// uQivoUI: the one look and help system of the five programs.
//
// How a program uses it
// ---------------------
//   int main(int argc, char** argv) {
//       QApplication app(argc, argv);
//       InstalaAspecto(app);          // language, fonts, dark palette and style, F1, "?" button
//       TFormX w; CentraVentana(&w); w.show();
//       return app.exec();
//   }
// After InstalaAspecto every window is dark (palette), check boxes, radio buttons, tree
// views, sliders and progress bars are drawn by TQivoEstilo, F1 opens the program's help
// page and every window with a header bar gets the "?" button on its first activation.
//
// How a window uses it
// --------------------
// Header bar: CreaCabecera(this, "TITLE") gives a 48-pixel TPanel (#0A0F16, alTop) with the
//   title label (B612 bold 16, amber) and a horizontal layout: put it first in the window's
//   main vertical layout, then add right-side buttons with cab->layout()->addWidget(btn). The
//   "?" button is inserted by itself left of those buttons (after the layout's stretch).
//   Any other TPanel works as the header when it is a direct child of the window (or of a
//   QMainWindow's central widget), 40 to 60 pixels high and either setAlign(alTop) or at
//   (0, 0) across the full width. A header built without a layout works too: mark
//   right-anchored children with PonAnclas(w, akTop | akRight) and a stretched title label
//   with akLeft | akTop | akRight; the "?" button then keeps its distance to the right edge.
// Buttons: CreaBoton(parent, "Connect", true, [this] { Conecta(); }) for a primary (amber)
//   button, false for a secondary one. Any TPanel with an OnClick (or a connected
//   clicked() signal) is a flat button; one without is a plain coloured panel.
// Lamps: auto* lamp = CreaLampara(parent); PonLampara(lamp, 1);   // "ON" in green.
//   Status text: label palette WindowText := ColorEstado(4) for errors.
// Groups: CreaGrupo(parent, "LINK") gives a #1C2532 panel whose vertical layout already
//   holds the 20-pixel title bar; add the group's contents to grp->layout().
// Lists: TQivoLista (a QListWidget) or TQivoListaVirtual (rows from a callback, for very
//   long lists); a plain QListView/QListWidget gets the same drawing from the style, and
//   PonAspectoLista() puts it on any list view. PonAltoFila(list, 16) fixes the row height;
//   the palette's Base and Text colours are the rows' background and text.
// Fonts: FuenteVentana(), FuenteEtiqueta(), FuenteMono() ... (see below); PonFuente(w,
//   font, colour) sets both on a label.
// Main windows call CentraVentana(this) once sized, before show(); resizable ones call
// FijaTamanoMinimo(this) when first shown.
// Tests replace the browser and the information box with PonAbreUrl / PonAvisoInfo.

#include "uQivoIdioma.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QListView>
#include <QListWidget>
#include <QObject>
#include <QPoint>
#include <QProxyStyle>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <optional>

class QApplication;
class QUrl;
class QAbstractListModel;

// ---- Palette -------------------------------------------------------------------------

inline constexpr QColor clQivoFondo{0x12, 0x19, 0x23};         // window background
inline constexpr QColor clQivoCabecera{0x0A, 0x0F, 0x16};      // header and footer bars
inline constexpr QColor clQivoGrupo{0x1C, 0x25, 0x32};         // group box background
inline constexpr QColor clQivoTituloGrupo{0x0E, 0x14, 0x1D};   // group title bar (20 px)
inline constexpr QColor clQivoAcento{0xF2, 0xB7, 0x05};        // titles, primary buttons, fills
inline constexpr QColor clQivoTexto{0xDC, 0xE4, 0xEE};         // normal text
inline constexpr QColor clQivoTextoSec{0x87, 0x96, 0xAB};      // secondary text, status line
inline constexpr QColor clQivoEntrada{0x24, 0x30, 0x42};       // input fields, secondary buttons
inline constexpr QColor clQivoTextoBotonSec{0xE6, 0xED, 0xF5}; // text of secondary buttons
inline constexpr QColor clQivoTextoBotonPri{0x10, 0x15, 0x1C}; // text of primary buttons
inline constexpr QColor clQivoLista{0x0B, 0x11, 0x18};         // list background
inline constexpr QColor clQivoFilaSel{0x24, 0x33, 0x46};       // selected list row
inline constexpr QColor clQivoBotonDes{0x1C, 0x23, 0x2B};      // disabled button background
inline constexpr QColor clQivoTextoDes{0x58, 0x62, 0x70};      // disabled text and slider parts
inline constexpr QColor clQivoCanal{0x2C, 0x3A, 0x4E};         // slider channel
inline constexpr QColor clQivoOk{0x5B, 0xE3, 0x8E};            // status 1 and 2
inline constexpr QColor clQivoError{0xFF, 0x7A, 0x6E};         // status 4, error messages

// Lamp states 0..4.
struct TEstiloLampara {
    const char* Texto;
    QColor Fondo;
    QColor Letra;
};
inline constexpr int kNumEstadosLampara = 5;
inline constexpr TEstiloLampara kLamparas[kNumEstadosLampara] = {
    {"OFF", QColor{0x1A, 0x21, 0x2B}, QColor{0x7D, 0x88, 0x98}},
    {"ON", QColor{0x20, 0x32, 0x20}, QColor{0x5B, 0xE3, 0x8E}},
    {"RUN", QColor{0x20, 0x32, 0x20}, QColor{0x5B, 0xE3, 0x8E}},
    {"WAIT", QColor{0x3A, 0x2C, 0x08}, QColor{0xF2, 0xB7, 0x05}},
    {"FAIL", QColor{0x3A, 0x12, 0x12}, QColor{0xFF, 0x7A, 0x6E}},
};

// ---- Fonts -----------------------------------------------------------------------------
// Sizes are character heights in pixels. "Segoe UI" and "Consolas" are substituted by the
// system's sans-serif and monospace families once InstalaAspecto (or SustituyeFuentes) ran.

inline constexpr const char* kFuenteUI = "Segoe UI";
inline constexpr const char* kFuenteConsolas = "Consolas";
inline constexpr const char* kFuenteB612 = "B612";
inline constexpr const char* kFuenteB612Mono = "B612 Mono";

QFont FuenteVentana();            // window text: Segoe UI 11
QFont FuenteEtiqueta();           // labels: Segoe UI 12
QFont FuentePequena();            // small captions: Segoe UI 10
QFont FuenteTitulo();             // header title: B612 bold 16 (draw in clQivoAcento)
QFont FuenteTituloGrupo();        // group titles: B612 bold 11 (draw in clQivoAcento)
QFont FuenteMono();               // lists and columns of numbers: B612 Mono 11
QFont FuenteLampara();            // lamps: B612 bold 9
QFont FuenteBoton(bool primario); // buttons: Segoe UI 11, bold on primary buttons

// Registers the embedded B612 fonts (resources B612_REG, B612_BOLD, B612_MONO) for this
// process only; a missing resource is skipped. Returns how many were registered. Safe to
// call more than once.
int RegistraFuentes();
// Maps "Segoe UI" and "Consolas" to the system's sans-serif and monospace families.
void SustituyeFuentes();

// Sets a widget's font and its text colour (WindowText and Text roles).
void PonFuente(QWidget* w, const QFont& fuente, const QColor& color);

// ---- Colours ---------------------------------------------------------------------------

// 1 and 2 green, 3 amber, 4 red, anything else the secondary text colour.
QColor ColorEstado(int estado);
// Each channel 15% nearer to 255, rounded down: the hover colour of buttons.
QColor AclaraColor(const QColor& c);
// The application palette of the dark look.
QPalette PaletaQivo();

// ---- TPanel: coloured panel and flat button -------------------------------------------

// Informational alignment of a panel in its parent, as a window's layout places it. Only
// the header-bar search reads it.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Anchors of a header bar's children laid out without a layout (a dynamic property).
enum TAnclas { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
void PonAnclas(QWidget* w, int anclas);
int Anclas(QWidget* w); // akLeft | akTop when never set

class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    // A panel is a button exactly when it has a click handler: OnClick set or clicked()
    // connected.
    std::function<void()> OnClick;
    bool EsBoton() const;

    QString Caption() const { return FCaption; }
    void setCaption(const QString& s);
    // Background; an invalid colour leaves the parent's background showing.
    QColor Color() const { return FColor; }
    void setColor(const QColor& c);
    QColor FontColor() const { return FFontColor; }
    void setFontColor(const QColor& c);
    Qt::Alignment Alignment() const { return FAlineacion; } // horizontal part only
    void setAlignment(Qt::Alignment a);
    bool ShowCaption() const { return FMuestraTexto; }
    void setShowCaption(bool b);
    TAlign Align() const { return FAlign; }
    void setAlign(TAlign a) { FAlign = a; }

    bool Encima() const { return FEncima; }   // the mouse is over the button
    bool Pulsado() const { return FPulsado; } // left button pressed on it, not released

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void Suelta();
    QString FCaption;
    QColor FColor = clQivoFondo;
    QColor FFontColor = clQivoTexto;
    Qt::Alignment FAlineacion = Qt::AlignHCenter;
    bool FMuestraTexto = true;
    TAlign FAlign = alNone;
    bool FEncima = false;
    bool FPulsado = false;
};

// Lamp state 0..4 ("OFF", "ON", "RUN", "WAIT", "FAIL"); any other state shows as 0. Sets
// caption, background and text colour, each only when it differs from the panel's.
void PonLampara(TPanel* panel, int estado);

// ---- Builders for the common pieces ------------------------------------------------------

// A flat button: primary = amber with dark bold text, else #243042 with light text.
TPanel* CreaBoton(QWidget* padre, const QString& texto, bool primario, std::function<void()> click = nullptr);
// A lamp panel (56 x 20, B612 bold 9) in state 0.
TPanel* CreaLampara(QWidget* padre, int estado = 0);
// The window's header bar: 48 pixels, #0A0F16, alTop, with a QHBoxLayout holding the
// title label (objectName "LabelTitulo") and a stretch.
TPanel* CreaCabecera(QWidget* form, const QString& titulo);
// A group box: #1C2532 with a QVBoxLayout whose first item is the 20-pixel title bar
// (caption "  " + titulo).
TPanel* CreaGrupo(QWidget* padre, const QString& titulo);

// ---- Lists -------------------------------------------------------------------------------

// The shared-look row drawing: selected rows #243346 with a 2-pixel amber bar, text 4
// pixels from the left in white (selected), #586270 (disabled list) or the list's text
// colour, focus rectangle over the focused row. Rows are one line high in the list's font.
class TQivoListaDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
    // Row height in pixels; 0 = the font's height plus 4.
    int AltoFila = 0;
};

// Puts the list look on any list view: delegate, #0B1118 background, B612 Mono 11. Plain
// QListView/QListWidget objects get it by themselves from TQivoEstilo (unless they have a
// delegate, font or palette of their own).
void PonAspectoLista(QListView* lista);
// Row height of a list that uses the shared-look delegate (like a list box's ItemHeight).
void PonAltoFila(QListView* lista, int alto);

// An owner-drawn list box.
class TQivoLista : public QListWidget {
    Q_OBJECT
public:
    explicit TQivoLista(QWidget* parent = nullptr);
};

// A virtual list box: holds only a row count; each row's text comes from OnDatos when the
// row is drawn.
class TQivoListaVirtual : public QListView {
    Q_OBJECT
public:
    explicit TQivoListaVirtual(QWidget* parent = nullptr);
    ~TQivoListaVirtual() override;
    std::function<QString(int)> OnDatos;
    int Count() const;
    void setCount(int n);  // keeps the selection when it is still in range
    void Refresca();       // repaint after the rows' texts changed
    int ItemIndex() const; // selected row or -1
    void setItemIndex(int i);
    void HazVisible(int i); // scroll so row i shows

private:
    QAbstractListModel* FModelo;
};

// ---- Style of the standard controls -------------------------------------------------------

// Fusion with the dark look's check boxes, radio buttons, tree views (selected item #243346
// on #F2B705 text), sliders (channel, amber fill to the thumb, rounded thumb, amber while
// dragged, no tick marks) and progress bars (#0B1118 with an amber bar).
class TQivoEstilo : public QProxyStyle {
    Q_OBJECT
public:
    TQivoEstilo();
    void polish(QWidget* w) override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                     const QWidget* w = nullptr) const override;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w = nullptr) const override;
    int pixelMetric(PixelMetric m, const QStyleOption* opt = nullptr,
                    const QWidget* w = nullptr) const override;
};

// ---- Windows -----------------------------------------------------------------------------

// Dark title bar on Windows 10 and later, once per window; nothing elsewhere.
void TituloOscuro(QWidget* form);

// Where a window of outer size `tamano` goes over the rectangle in a "QIVO_WINDOW" value
// ("left,top,right,bottom"), inside the work area that `areaTrabajo` returns for that
// rectangle; nothing for a malformed or empty rectangle.
std::optional<QPoint> PosicionVentana(const QString& valor, const QSize& tamano,
                                      const std::function<QRect(const QRect&)>& areaTrabajo);
// Places a main window over the rectangle in "QIVO_WINDOW" (work area of the nearest screen).
void CentraVentana(QWidget* form);
// The current size becomes the minimum size unless a minimum width is already set.
void FijaTamanoMinimo(QWidget* form);
// The visible labels, buttons and panels of a window whose one-line text is wider than the
// control ("name \"text\" (needed > width)"); controls named in `omitir` (labels that end in
// "..." by design) are left out. Windows of fixed size are checked with it in every language.
QStringList TextosRecortados(const QWidget* form, const QStringList& omitir = {});

// ---- Help --------------------------------------------------------------------------------

// "es" for Spanish, else "en".
QString IdiomaAyuda(QLocale::Language idioma);
// The "Ayuda" folder (with a trailing "/") in the program's folder or up to four parents,
// else empty.
QString BuscaCarpetaAyuda(const QString& carpetaPrograma);
// <carpeta><idioma>/<tema>.html, else <carpeta><idioma>/index.html, else empty.
QString PaginaAyuda(const QString& carpetaAyuda, const QString& idioma, const QString& tema);
// "file:///" + the path with " ", "#", "%", "?" escaped and "\" turned into "/".
QString UrlDeFichero(const QString& ruta);
// Splits the "open" command of a browser association ("\"prog\" --x %1") into program and
// arguments with the url put in. False when it names no program.
bool ComandoNavegador(const QString& comando, const QString& url, QString& programa, QString& argumentos);

// The help topic of this program: the one given to InstalaAspecto, else the program file's
// name in lower case.
QString TemaPrograma();
// Opens the help page of `tema` (empty = this program's) in the browser, or says where the
// help was looked for.
void MuestraAyuda(const QString& tema = QString());
// Opens a page file in the desktop's browser.
void AbreEnNavegador(const QString& pagina);

// Replaceable for tests: the browser opener (returns whether it started) and the information
// box (caption, text). Passing nullptr restores the real ones.
using TAbreUrl = std::function<bool(const QUrl&)>;
using TAvisoInfo = std::function<void(const QString& titulo, const QString& texto)>;
void PonAbreUrl(TAbreUrl f);
void PonAvisoInfo(TAvisoInfo f);
// For tests: the folder the help search starts in (empty = the program's folder). The
// interface language the pages follow is the programs' own (IdiomaPrograma, PonIdiomaSistema).
void PonCarpetaPrograma(const QString& carpeta);

// ---- Help button and F1 ------------------------------------------------------------------

// The header bar of a window: first TPanel child (of the window, or of its central widget)
// at the top, 40 to 60 pixels high, aligned to the top. nullptr when there is none.
TPanel* BuscaCabecera(QWidget* form);
// Adds the "?" button ("QivoBotonAyuda") to the window's header bar, once.
void PonBotonAyuda(QWidget* form);
// The "?" button itself at (left, top) in `padre`; nullptr when the window already has one.
TPanel* CreaBotonAyuda(QWidget* padre, int left, int top);

// Application-wide event filter: F1 opens help once per press (repeats and releases are
// swallowed) and every window gets its dark title bar and help button when first activated.
class TQivoTema : public QObject {
    Q_OBJECT
public:
    explicit TQivoTema(QObject* parent = nullptr);
    static void FormularioActivo(QWidget* form);
    static void ClickAyuda();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
};

// What a program's main() calls once, before its first window: the translations of the
// program's language (see uQivoIdioma.h), fonts, font substitutes, style, palette, window
// font, F1 filter and help button hook. `tema` names the help page
// (empty = the program file's name in lower case).
void InstalaAspecto(QApplication& app, const QString& tema = QString());
