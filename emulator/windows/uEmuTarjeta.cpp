// The card window: header, panel choice, raw canvas or panel view, footer; the mouse on the
// raw canvas; the list of open windows and its periodic refresh.
#include "uEmuTarjeta.h"

#include "uPanelCatalogo.h"
#include "uPanelEditor.h"
#include "uQivoUI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Pixel heights of the three strips that resizeEvent stacks around the body. In a window of 540 x
// 420 the body starts at 44 + 30 = 74 and is 420 - 44 - 30 - 26 = 320 high.
constexpr int kAltoCabecera = 44;
constexpr int kAltoBarra = 30;
constexpr int kAltoPie = 26;
constexpr int kAnchoMin = 360;
constexpr int kAltoMin = 220;

const QColor clBarra{0x0E, 0x14, 0x1D};
const QColor clCaja{0x0B, 0x11, 0x18};
const QColor clTitulo{0xF2, 0xB7, 0x05};

// Looked up when shown, so they speak the language installed at that time.
QString TextoCrudo() {
    return QCoreApplication::translate("TFormTarjeta", "Left click: on / off.  Right button: on while held.");
}
QString TextoPanel() {
    return QCoreApplication::translate(
        "TFormTarjeta",
        "Click the buttons and switches; the mouse wheel turns the knobs (Shift: inner knob).");
}

// Built at its first use, so it does not depend on the order in which statics are set up. The
// pointers do not own their windows: each window enters in its constructor and leaves in
// closeEvent or the destructor, and a second removeOne finds nothing and does no harm.
QList<TFormTarjeta*>& Abiertas() {
    static QList<TFormTarjeta*> lista;
    return lista;
}

// An invalid Fondo leaves the background roles as they are, which the labels use to change only
// their letter colour. The three groups get the same colours, so the look stays when the window
// loses the focus or a control is disabled.
void PonColores(QWidget* w, const QColor& Fondo, const QColor& Letra) {
    QPalette pal = w->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (Fondo.isValid())
            for (auto rol : {QPalette::Base, QPalette::Button, QPalette::Window})
                pal.setColor(grupo, rol, Fondo);
        for (auto rol : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            pal.setColor(grupo, rol, Letra);
    }
    w->setPalette(pal);
}

QFont Fuente(const char* Familia, int Px, bool Negrita) {
    QFont f(QString::fromLatin1(Familia));
    f.setPixelSize(Px);
    f.setBold(Negrita);
    return f;
}

TPanel* Tira(QWidget* Padre, const QColor& Color, TAlign Align) {
    auto* p = new TPanel(Padre);
    p->setColor(Color);
    p->setShowCaption(false);
    p->setAlign(Align);
    return p;
}

QString NombreFichero(const QString& Ruta) {
    return QFileInfo(Ruta).fileName();
}

} // namespace

// ---- Labels and canvas ---------------------------------------------------------------------

void TEtiquetaElide::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setFont(font());
    g.setPen(palette().color(QPalette::WindowText));
    // The label keeps its whole text and shortens it at each paint, so a wider window gives the
    // hidden end back.
    const QString s = fontMetrics().elidedText(text(), Qt::ElideRight, width());
    g.drawText(rect(), int(Qt::AlignLeft | Qt::AlignVCenter), s);
}

TLienzoTarjeta::TLienzoTarjeta(TFormTarjeta* Form, QWidget* Padre) : QWidget(Padre), FForm(Form) {
    // Qt does not clear the background of an opaque widget, so PintaCrudo has to cover the whole
    // canvas. Mouse tracking brings moves with no button down, which RatonMueve needs for the
    // footer's description and for noticing a missed release.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TLienzoTarjeta::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // The height is known only after drawing, since it depends on the width. Once the canvas has
    // been resized the next paint returns the same number, the test fails and the cycle stops.
    const qint32 alto = FForm->PintaCrudo(g, width());
    if (alto != FForm->AltoNecesario) {
        FForm->AltoNecesario = alto;
        // Not within this paint: the scroll box lays out again once it is done.
        QTimer::singleShot(0, this, [this] { resize(width(), FForm->AltoNecesario); });
    }
}

void TLienzoTarjeta::mousePressEvent(QMouseEvent* e) {
    FForm->RatonAbajo(e->button(), e->position().toPoint());
}
// A move carries the set of buttons held down, not one that changed: that set is how RatonMueve
// learns that a button went up unseen.
void TLienzoTarjeta::mouseMoveEvent(QMouseEvent* e) {
    FForm->RatonMueve(e->buttons(), e->position().toPoint());
}
void TLienzoTarjeta::mouseReleaseEvent(QMouseEvent* e) {
    FForm->RatonArriba(e->button(), e->position().toPoint());
}

// ---- Window ------------------------------------------------------------------------------

TFormTarjeta::TFormTarjeta(TTarjetaEmu* T, QWidget* Cerca, TServiciosPtr S)
    : QWidget(nullptr), Tarjeta(T),
      Servicios(S ? std::move(S) : std::make_shared<const TServiciosVentanas>()) {
    // Entered before Coloca runs, which takes one off the count for this window itself.
    Abiertas().append(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TFormTarjeta"));
    setWindowTitle(T->Titulo());
    resize(540, 420);
    setMinimumSize(kAnchoMin, kAltoMin);
    setAutoFillBackground(true);
    setFont(FuenteVentana());
    PonColores(this, clQivoFondo, clQivoTexto);

    // The order matters: LlenaPaneles needs the combo and the view, TamanoParaPanel reads the size
    // of the panel just loaded, and Coloca needs the final size to keep the window on the screen.
    CreaControles();
    CreaAtajos();
    LlenaPaneles();
    // The window is not shown yet, so isVisible would be false here; isVisibleTo tells whether
    // UsaPanel chose the panel view.
    if (Vista->isVisibleTo(this)) TamanoParaPanel();
    ActualizaTitulo();
    Coloca(Cerca);
    // Where this card's window was last time, when the program remembers it.
    if (TLugarVentana l; RecuerdaVentanas() && LeeLugarGuardado(T->Device, l)) PonLugar(l);
}

TFormTarjeta::~TFormTarjeta() {
    Abiertas().removeOne(this);
    // The card may go right after its window: an editor open for it must let go of it.
    if (TFormEditor* e = EditorAbierto(); e && e->Tarjeta == Tarjeta) e->SueltaTarjeta();
    // The view is a child widget, deleted only after this destructor's body. Until then it must
    // neither call back into a window that is going nor keep pointing to PanelDef.
    Vista->OnEnvia = nullptr;
    Vista->OnEncima = nullptr;
    Vista->PonPanel(nullptr);
}

void TFormTarjeta::CreaControles() {
    Cabecera = Tira(this, clQivoCabecera, alTop);
    Cabecera->setObjectName(QStringLiteral("Cabecera"));
    Titulo = new QLabel(Cabecera);
    Titulo->setObjectName(QStringLiteral("Titulo"));
    Titulo->setGeometry(12, 4, 400, 20);
    Titulo->setFont(Fuente(kFuenteB612, 15, true));
    PonColores(Titulo, QColor(), clTitulo);
    Subtitulo = new TEtiquetaElide(Cabecera);
    Subtitulo->setObjectName(QStringLiteral("Subtitulo"));
    Subtitulo->setFont(FuenteVentana());
    PonColores(Subtitulo, QColor(), clQivoTextoSec);
    // The help button goes into the header's right end; the state line leaves room for it.
    PonAnclas(Subtitulo, akLeft | akTop | akRight);

    Barra = Tira(this, clBarra, alTop);
    Barra->setObjectName(QStringLiteral("Barra"));
    ComboPanel = new QComboBox(Barra);
    ComboPanel->setObjectName(QStringLiteral("ComboPanel"));
    ComboPanel->setEditable(false);
    ComboPanel->setFont(FuenteVentana());
    ComboPanel->setToolTip(
        tr("How the card is drawn: a panel (QIVO_Panels) or the raw view of its inputs and outputs"));
    PonColores(ComboPanel, clCaja, clQivoTexto);
    // LlenaPaneles and UsaPanel block the combo's signals while they change it, so CambiaPanel
    // runs for a choice made by the user and not for a refill.
    connect(ComboPanel, &QComboBox::currentIndexChanged, this, [this](int i) { CambiaPanel(i); });
    // Both buttons share one maker; the captured Nuevo decides whether EditaPanelElegido starts
    // from the chosen panel or from an empty path.
    auto boton = [this](const QString& Texto, bool Nuevo) {
        TPanel* b = CreaBoton(Barra, Texto, false, [this, Nuevo] { EditaPanelElegido(Nuevo); });
        b->setColor(clQivoEntrada);
        b->setFont(FuenteVentana());
        b->setFontColor(clQivoTextoBotonSec);
        b->setCursor(Qt::PointingHandCursor);
        // The panel editor plugs in later; until then the buttons stay in place, disabled.
        b->setEnabled(bool(Servicios->Editor));
        return b;
    };
    BtnEditar = boton(tr("Edit panel"), false);
    BtnEditar->setObjectName(QStringLiteral("BtnEditar"));
    BtnNuevo = boton(tr("New"), true);
    BtnNuevo->setObjectName(QStringLiteral("BtnNuevo"));

    Pie = Tira(this, clQivoCabecera, alBottom);
    Pie->setObjectName(QStringLiteral("Pie"));
    Info = new TEtiquetaElide(TextoCrudo(), Pie);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setFont(FuenteVentana());
    PonColores(Info, QColor(), clQivoTextoSec);

    Caja = new QScrollArea(this);
    Caja->setObjectName(QStringLiteral("Caja"));
    Caja->setFrameShape(QFrame::NoFrame);
    Caja->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll box must not size the canvas: its width follows the viewport and its height comes
    // from painting. As the widths match, no horizontal bar is needed.
    Caja->setWidgetResizable(false);
    PonColores(Caja, clCaja, clQivoTexto);
    Caja->viewport()->setAutoFillBackground(true);
    Caja->verticalScrollBar()->setTracking(true);
    Lienzo = new TLienzoTarjeta(this, Caja);
    Lienzo->setObjectName(QStringLiteral("Lienzo"));
    Lienzo->resize(540, 600);
    Caja->setWidget(Lienzo);
    // Filtered on both, because the wheel may arrive at the canvas or at the bare viewport below
    // it, and the viewport's own resize is wanted too.
    Caja->viewport()->installEventFilter(this);
    Lienzo->installEventFilter(this);

    Vista = new TPanelVista(this);
    Vista->setObjectName(QStringLiteral("Vista"));
    Vista->hide();
    Vista->PonTarjeta(Tarjeta);
    // The panel view reports through the same Reporta as the raw canvas, so the services see no
    // difference between them.
    Vista->OnEnvia = [this](TClaseES c, qint32 n, qint32 v) { Reporta(c, n, v); };
    Vista->OnEncima = [this](TPanelVista*, TPanelElem* e) {
        Info->setText(e ? ResumenElemento(*e, Tarjeta, Servicios->MapaActual(), Servicios->MapaId())
                        : QString());
        Info->update();
    };
}

void TFormTarjeta::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    // With FSolo the view takes the whole window and the strips are not laid out.
    if (FSolo) {
        Vista->setGeometry(rect());
        return;
    }
    Cabecera->setGeometry(0, 0, w, kAltoCabecera);
    Subtitulo->setGeometry(12, 25, std::max(0, w - 60), 16);
    Barra->setGeometry(0, kAltoCabecera, w, kAltoBarra);
    // For a width of 540 the combo runs from 10 to 380, the edit button from 388 to 464 and the
    // new button from 468 to 530, which leaves 10 pixels at the right. The lower bound of 40 keeps
    // the width from going negative.
    ComboPanel->setGeometry(10, 4, std::max(40, w - 170), 22);
    BtnEditar->setGeometry(w - 152, 4, 76, 22);
    BtnNuevo->setGeometry(w - 72, 4, 62, 22);
    Pie->setGeometry(0, h - kAltoPie, w, kAltoPie);
    Info->setGeometry(10, 5, std::max(0, w - 20), 16);
    const QRect resto(0, kAltoCabecera + kAltoBarra, w,
                      std::max(0, h - kAltoCabecera - kAltoBarra - kAltoPie));
    // Both bodies get the same rectangle, since UsaPanel shows one and hides the other; the hidden
    // one is then in place when its turn comes.
    Caja->setGeometry(resto);
    Vista->setGeometry(resto);
    // The viewport is narrower than the box while the scroll bar shows. The old height is kept for
    // now: the next paint finds the one that suits the new width.
    const int ancho = Caja->viewport()->width();
    if (Lienzo->width() != ancho) {
        Lienzo->resize(ancho, std::max(Lienzo->height(), 1));
        Lienzo->update();
    }
}

bool TFormTarjeta::eventFilter(QObject* Obj, QEvent* Ev) {
    // Returning true keeps the event from the scroll area, which would otherwise scroll by its own
    // step on top of Desplaza.
    if (Ev->type() == QEvent::Wheel && (Obj == Lienzo || Obj == Caja->viewport())) {
        auto* w = static_cast<QWheelEvent*>(Ev);
        Desplaza(w->angleDelta().y() != 0 ? w->angleDelta().y() : w->angleDelta().x());
        w->accept();
        return true;
    }
    // The viewport also changes width without a window resize, when the scroll bar comes or goes.
    if (Ev->type() == QEvent::Resize && Obj == Caja->viewport() &&
        Lienzo->width() != Caja->viewport()->width()) {
        Lienzo->resize(Caja->viewport()->width(), Lienzo->height());
        Lienzo->update();
    }
    return QWidget::eventFilter(Obj, Ev);
}

void TFormTarjeta::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    // In panel view the wheel belongs to the part under the pointer, and Rueda tells whether the
    // turn was used. The raw view scrolls instead.
    if (Vista->isVisibleTo(this)) {
        if (Vista->Rueda(delta, e->globalPosition().toPoint(), e->modifiers().testFlag(Qt::ShiftModifier)))
            e->accept();
        else
            e->ignore();
        return;
    }
    Desplaza(delta);
    e->accept();
}

// One notch of 120 moves the raw view by 30 pixels.
void TFormTarjeta::Desplaza(int Delta) {
    QScrollBar* s = Caja->verticalScrollBar();
    // A positive delta moves towards the top. The division is whole, so a delta under 4 moves
    // nothing, and setValue keeps the result within the bar's range.
    s->setValue(s->value() - Delta / 4);
}

void TFormTarjeta::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    TituloOscuro(this);
    // After the show has finished: full screen needs the window in place.
    if (FPendiente) QTimer::singleShot(0, this, [this] { AplicaPendiente(); });
}

void TFormTarjeta::closeEvent(QCloseEvent* e) {
    // What is held is let go first, while the view, the card and the callbacks are still in place
    // to report the release. Accepting the event then leads to deletion through WA_DeleteOnClose.
    SueltaMomento();
    Vista->SueltaPulsado();
    Guarda();
    e->accept();
    // Out of the list at once, so the card can be shown again while this one goes.
    Abiertas().removeOne(this);
}

void TFormTarjeta::TamanoParaPanel() {
    // Used when there is no screen to ask.
    QRect area(0, 0, 1280, 1024);
    if (const QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    // The panel's size plus 16 pixels, kept 80 short of the free screen area. A panel of 600 x 400
    // asks for 616 x 516, as the strips add 100. The minimum is applied last, so it wins on a very
    // small screen.
    const int w = std::max(kAnchoMin, std::min(PanelDef.Ancho() + 16, area.width() - 80));
    const int h = std::min(PanelDef.Alto() + kAltoCabecera + kAltoBarra + kAltoPie + 16, area.height() - 80);
    resize(w, std::max(h, kAltoMin));
}

QPoint PosicionTarjeta(const QRect& Cerca, const QSize& Tamano, const QRect& Area, int Abiertas) {
    // The cascade steps 24 pixels per open window and starts over after six, so the shift runs
    // from 0 to 120.
    const int a = 24 * (Abiertas % 6);
    int x, y;
    if (!Cerca.isEmpty()) {
        // Right of the neighbour if it fits, else left. With one other window, a neighbour at left
        // 100 and 800 wide gives x = 100 + 800 + 24 + 4 = 928. With the neighbour at left 1000 on
        // a screen 1920 wide, a window of 540 would end at 2368, so it goes to 1000 - 540 - 24 - 4
        // = 432.
        x = Cerca.left() + Cerca.width() + a + 4;
        y = Cerca.top() + a;
        if (x + Tamano.width() > Area.right() + 1) x = Cerca.left() - Tamano.width() - a - 4;
    } else {
        x = Area.left() + (Area.width() - Tamano.width()) / 2 + a;
        y = Area.top() + (Area.height() - Tamano.height()) / 2 + a;
    }
    // QRect's right and bottom are the last pixel inside, hence the + 1. Left and top are
    // corrected last: a window larger than the area keeps its upper left corner, and so its title,
    // in sight.
    if (x + Tamano.width() > Area.right() + 1) x = Area.right() + 1 - Tamano.width();
    if (y + Tamano.height() > Area.bottom() + 1) y = Area.bottom() + 1 - Tamano.height();
    if (x < Area.left()) x = Area.left();
    if (y < Area.top()) y = Area.top();
    return {x, y};
}

void TFormTarjeta::Coloca(QWidget* Cerca) {
    // This window is already in the list; the cascade counts the others.
    const int otras = int(Abiertas().size()) - 1;
    QRect area(0, 0, 1280, 1024);
    QRect cerca;
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    // Without a visible neighbour cerca stays empty, and PosicionTarjeta centres the window on the
    // primary screen. A neighbour whose centre lies on no screen falls back to the screen Qt
    // assigns to it.
    if (Cerca && Cerca->isVisible()) {
        cerca = Cerca->frameGeometry();
        if (const QScreen* s = QGuiApplication::screenAt(cerca.center()))
            pantalla = s;
        else
            pantalla = Cerca->screen();
    }
    if (pantalla) area = pantalla->availableGeometry();
    move(PosicionTarjeta(cerca, frameGeometry().size(), area, otras));
}

void TFormTarjeta::ActualizaTitulo() {
    const TTarjetaEmu& T = *Tarjeta;
    setWindowTitle(T.Titulo());
    Titulo->setText(T.Nombre().toUpper() + QStringLiteral("  ") + QString::number(T.Device));
    QString estado;
    if (!T.Enlazada)
        estado = tr("Not linked with QIVO");
    else if (T.Estado == QLatin1String("RELOAD"))
        estado = tr("Linked. QIVO needs a RELOAD to use it in the script");
    else if (T.Estado == QLatin1String("BUSY"))
        estado = tr("Not used: its IDX is taken by another card");
    else if (T.Estado == QLatin1String("NOIDX"))
        estado = tr("Linked, without IDX: the script does not use it");
    else
        estado = tr("Linked with QIVO");
    // A negative index means there is none to show. Device 7 with index 3, linked, reads "IDX 3 ·
    // Linked with QIVO · QIVO device 1007".
    if (T.IdxEfectivo() >= 0) estado = QStringLiteral("IDX %1  ·  ").arg(T.IdxEfectivo()) + estado;
    // Widened before the sum, so a very large device number cannot overflow.
    const QString s = estado + QStringLiteral("  ·  ") + tr("QIVO device %1").arg(qint64(T.Device) + 1000);
    if (Subtitulo->text() != s) Subtitulo->setText(s);
}

// ---- Panel choice ---------------------------------------------------------------------------

void TFormTarjeta::LlenaPaneles() {
    const TTarjetaEmu& T = *Tarjeta;
    // The card's Panel has three cases: "-" is the raw view chosen on purpose, a name is a panel
    // file, and empty means no choice yet, so a panel is looked up by the card's name and type.
    QString buscada;
    if (T.Panel == QLatin1String("-"))
        buscada.clear();
    else if (!T.Panel.isEmpty())
        buscada = RutaPanel(T.Panel);
    else
        buscada = PanelDeTarjeta(T.Nombre(), T.Tipo);

    // Filling the combo would otherwise fire CambiaPanel, which would overwrite the card's stored
    // choice and announce it through AlElegirPanel.
    const QSignalBlocker bloqueo(ComboPanel);
    ComboPanel->clear();
    // RutasPanel runs parallel to the combo: entry i is the path of item i, and the raw view at 0
    // has an empty path. Add to both or to neither.
    RutasPanel.clear();
    ComboPanel->addItem(tr("Raw view (inputs, outputs, digits)"));
    RutasPanel.append(QString());
    // The listing as records: a panel name may hold "=" itself.
    for (const TPanelListado& p : PanelesDisponibles()) {
        ComboPanel->addItem(tr("Panel: %1   (%2)").arg(p.Nombre, NombreFichero(p.Ruta)));
        RutasPanel.append(p.Ruta);
    }
    // A panel that is no longer listed leaves 0, the raw view. The card's Panel is not touched, so
    // the choice holds if the file comes back.
    int elegida = 0;
    if (!buscada.isEmpty())
        for (int i = 1; i < RutasPanel.size(); ++i)
            if (RutasPanel[i].compare(buscada, Qt::CaseInsensitive) == 0) elegida = i;
    ComboPanel->setCurrentIndex(elegida);
    // Called directly, since the blocked signal will not do it.
    UsaPanel(RutasPanel[elegida]);
}

void TFormTarjeta::UsaPanel(const QString& Ruta) {
    // The view points to PanelDef itself, so it lets go before Carga rewrites that object.
    Vista->PonPanel(nullptr);
    bool cargado = false;
    if (!Ruta.isEmpty()) {
        try {
            PanelDef.Carga(Ruta);
            cargado = true;
        } catch (const EPanel& e) {
            // After a failed load the raw view is shown, and this message stays in the footer
            // because the help text is set only for an empty path.
            Info->setText(tr("The panel %1 %2").arg(NombreFichero(Ruta), e.Mensaje()));
        }
    }
    if (cargado) {
        Vista->PonPanel(&PanelDef);
        Caja->hide();
        Vista->show();
        Info->setText(TextoPanel());
    } else {
        Vista->hide();
        Caja->show();
        if (Ruta.isEmpty())
            Info->setText(TextoCrudo());
        else {
            // The combo goes back to the raw view without a signal, so a failed load does not
            // count as a choice and the card keeps its panel name.
            const QSignalBlocker bloqueo(ComboPanel);
            ComboPanel->setCurrentIndex(0);
        }
        Lienzo->update();
    }
    Info->update();
}

void TFormTarjeta::CambiaPanel(int Indice) {
    if (Indice < 0 || Indice >= RutasPanel.size()) return;
    const QString ruta = RutasPanel[Indice];
    // Before the panel changes, while the view still knows which part is pressed and can report
    // its release.
    Vista->SueltaPulsado();
    // Only the file name is kept, and LlenaPaneles turns it into a path again through RutaPanel.
    // The "-" keeps the raw view from being replaced by the card's default panel at the next fill.
    Tarjeta->Panel = ruta.isEmpty() ? QStringLiteral("-") : NombreFichero(ruta);
    UsaPanel(ruta);
    if (Servicios->AlElegirPanel) Servicios->AlElegirPanel(Tarjeta);
}

void TFormTarjeta::EditaPanelElegido(bool Nuevo) {
    Vista->SueltaPulsado();
    // The services outlive this window's end inside the editor's loop.
    const TServiciosPtr servicios = Servicios;
    if (!servicios->Editor) return;
    const int i = ComboPanel->currentIndex();
    // An empty path asks for a new panel. The raw view's entry is empty too, so editing from there
    // also starts a new one.
    const QString ruta = Nuevo || i < 0 || i >= RutasPanel.size() ? QString() : RutasPanel[i];
    // The window (and its card) may be freed while the modal editor runs: the program ends, or
    // the server removes the card. Nothing of it is touched afterwards unless it is still here.
    QPointer<TFormTarjeta> yo = this;
    const QString guardada =
        servicios->Editor(ruta, Tarjeta, *servicios, this, [yo](TClaseES c, qint32 n, qint32 v) {
            if (yo) yo->Reporta(c, n, v);
        });
    if (!yo) return;
    if (!guardada.isEmpty()) {
        Tarjeta->Panel = NombreFichero(guardada);
        if (servicios->AlElegirPanel) servicios->AlElegirPanel(Tarjeta);
    }
    // The list is read again and the panel reloaded even if no path came back.
    LlenaPaneles();
}

// ---- Mouse on the raw view -----------------------------------------------------------------

void TFormTarjeta::Reporta(TClaseES Clase, qint32 N, qint32 Valor) {
    // The one way out for changes made in this window, from either view. The caller has already
    // updated the card where that applies.
    if (Servicios->AlCambiar) Servicios->AlCambiar(Tarjeta, Clase, N, Valor);
}

void TFormTarjeta::Repinta() {
    if (Vista->isVisibleTo(this))
        Vista->ActualizaCambios();
    else
        Lienzo->update();
}

void TFormTarjeta::RatonAbajo(Qt::MouseButton Boton, QPoint P) {
    const qint32 i = ZonaEn(P.x(), P.y());
    if (i < 0) return;
    // A copy, so the zone stays good for the reports below even if Zonas is rebuilt meanwhile.
    const TZona z = Zonas[i];
    TTarjetaEmu& T = *Tarjeta;
    if (z.Clase == ceEntrada && T.EntradaValida(z.N) &&
        (Boton == Qt::LeftButton || Boton == Qt::RightButton)) {
        quint8& e = T.Entradas[size_t(z.N)];
        if (Boton == Qt::RightButton) {
            // A second held input would be left on for good: let go of the first one.
            if (Momento >= 0) SueltaMomento();
            e = 1;
            // Kept with its button until SueltaMomento. The release writes 0 whatever the input
            // was before, so one that a left click had switched on ends up off.
            Momento = z.N;
            MomentoBoton = Boton;
        } else {
            e = e ? 0 : 1;
        }
        Reporta(ceEntrada, z.N, e);
        Lienzo->update();
    } else if (z.Clase == ceAnalog && Boton == Qt::LeftButton) {
        // An index into Zonas, not an analog number, so RatonMueve checks its range and class
        // again before using it.
        Arrastre = i;
        AnalogDesdeX(z, P.x());
    } else if (z.Clase == ceTecla && Boton == Qt::LeftButton) {
        TeclaPulsada = z.N;
        // A key is reported once, as pressed. It is drawn down until this moment passes, and
        // RefrescaVentanasTarjeta then clears it without a further report.
        TeclaHasta = Servicios->Ahora() + 200;
        Reporta(ceTecla, z.N, 1);
        Lienzo->update();
    }
}

void TFormTarjeta::AnalogDesdeX(const TZona& Z, qint32 X) {
    if (Z.N < 1 || Z.N > MaxAnalog) return;
    // The track starts 4 pixels inside the zone and 254 pixels span 0 to 255: an offset of 4 gives
    // 0, 131 gives 127 * 255 / 254 = 127, and 258 gives 255. The clamp covers a drag beyond either
    // end.
    const qint32 v = std::clamp((X - Z.R.left() - 4) * 255 / 254, 0, 255);
    qint32& a = Tarjeta->Analog[size_t(Z.N)];
    // Moves that do not change the value stop here, so a drag reports each new value and not each
    // mouse event.
    if (v == a) return;
    a = v;
    Reporta(ceAnalog, Z.N, v);
    Info->setText(DescribeZona(Z));
    Info->update();
    Lienzo->update();
}

void TFormTarjeta::RatonMueve(Qt::MouseButtons Botones, QPoint P) {
    // The drag stays with the zone where it began, even when the pointer leaves it or crosses
    // another one.
    if (Arrastre >= 0 && Arrastre < Zonas.size() && Zonas[Arrastre].Clase == ceAnalog &&
        Botones.testFlag(Qt::LeftButton)) {
        AnalogDesdeX(Zonas[Arrastre], P.x());
        return;
    }
    // The button may have gone up outside the window, where its release was not seen.
    if (Momento >= 0 && !Botones.testFlag(MomentoBoton)) SueltaMomento();
    const qint32 i = ZonaEn(P.x(), P.y());
    if (i >= 0) {
        Info->setText(DescribeZona(Zonas[i]));
        Info->update();
    }
}

void TFormTarjeta::RatonArriba(Qt::MouseButton Boton, QPoint) {
    // The release of any button ends a drag, but a held input waits for the button that holds it.
    Arrastre = -1;
    if (Momento >= 0 && Boton == MomentoBoton) SueltaMomento();
}

void TFormTarjeta::SueltaMomento() {
    if (Momento < 0) return;
    const qint32 n = Momento;
    // Cleared before Reporta, so a call that comes back here meanwhile finds nothing held and does
    // not release twice.
    Momento = -1;
    MomentoBoton = Qt::NoButton;
    if (Tarjeta->EntradaValida(n)) {
        Tarjeta->Entradas[size_t(n)] = 0;
        Reporta(ceEntrada, n, 0);
    }
    Lienzo->update();
}

// ---- Unit operations ------------------------------------------------------------------------

const QList<TFormTarjeta*>& VentanasTarjetaAbiertas() {
    // The live list, not a copy: a caller that may open or close windows while walking it should
    // copy it first.
    return Abiertas();
}

TFormTarjeta* VentanaDeTarjeta(const TTarjetaEmu* T) {
    for (TFormTarjeta* f : Abiertas())
        if (f->Tarjeta == T) return f;
    return nullptr;
}

void MuestraVentanaTarjeta(TTarjetaEmu* T, QWidget* Cerca, TServiciosPtr S) {
    if (!T) return;
    // One window per card: if it is already open it is brought forward, and Cerca and S go unused.
    TFormTarjeta* f = VentanaDeTarjeta(T);
    if (!f) f = new TFormTarjeta(T, Cerca, std::move(S));
    if (f->isMinimized())
        f->showNormal();
    else
        f->show();
    f->raise();
    f->activateWindow();
}

void CierraVentanaTarjeta(TTarjetaEmu* T) {
    // The card goes next: the window must not outlive it, not even until the event loop.
    delete VentanaDeTarjeta(T);
}

void CierraVentanasTarjeta() {
    // The program ends: an open editor ends its run once this returns to its loop.
    TerminaEditorPanel();
    // Deleting a window sends no close event, so closeEvent's Guarda will not run for these; this
    // call has to come while they are still in the list.
    GuardaLugaresAbiertos();
    while (!Abiertas().isEmpty())
        delete Abiertas().takeLast();
}

void RefrescaVentanasTarjeta() {
    // A copy, so a window that enters or leaves the list during the loop does not upset the walk.
    const QList<TFormTarjeta*> lista = Abiertas();
    for (TFormTarjeta* f : lista) {
        TTarjetaEmu& T = *f->Tarjeta;
        const quint32 ahora = f->Servicios->Ahora();
        if (f->Pendiente()) f->AplicaPendiente();
        // The difference is read as signed, so the test survives the clock's wrap. A press at
        // 0xFFFFFFF0 ends at 184; at 0xFFFFFFF5 the difference is -195, not due yet, where a plain
        // comparison would call it late.
        if (f->TeclaPulsada > 0 && qint32(ahora - f->TeclaHasta) > 0) {
            f->TeclaPulsada = 0;
            // Marks the card so that the test just below repaints the key as released.
            T.Sucia = true;
        }
        if (T.Sucia) {
            f->ActualizaTitulo();
            f->Repinta();
        }
    }
    // Cleared in a second pass, after the windows have been refreshed, so one window does not take
    // the mark away before another has seen it.
    for (TFormTarjeta* f : lista)
        f->Tarjeta->Sucia = false;
}
