// Colours, fonts, the flat panel button, lamps and the builders of the common pieces.
#include "uQivoUI.h"

#include <QEnterEvent>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

// The generated resource initialiser lives in this static library; nothing else refers to
// it, so it has to be pulled in by name (outside any namespace).
static void IniciaRecursos() {
    Q_INIT_RESOURCE(qivoui);
}

// ---- Fonts -------------------------------------------------------------------------------

namespace {
QFont Fuente(const char* familia, int px, bool negrita) {
    QFont f(QString::fromLatin1(familia));
    // Pixels rather than points: the fixed layouts count on text heights that don't vary with the
    // screen's resolution setting.
    f.setPixelSize(px);
    f.setBold(negrita);
    return f;
}
} // namespace

QFont FuenteVentana() {
    return Fuente(kFuenteUI, 11, false);
}
QFont FuenteEtiqueta() {
    return Fuente(kFuenteUI, 12, false);
}
QFont FuentePequena() {
    return Fuente(kFuenteUI, 10, false);
}
QFont FuenteTitulo() {
    return Fuente(kFuenteB612, 16, true);
}
QFont FuenteTituloGrupo() {
    return Fuente(kFuenteB612, 11, true);
}
QFont FuenteMono() {
    QFont f = Fuente(kFuenteB612Mono, 11, false);
    // Lets Qt look for another fixed-width family when B612 Mono isn't registered, so that columns
    // still line up.
    f.setStyleHint(QFont::Monospace);
    return f;
}
QFont FuenteLampara() {
    return Fuente(kFuenteB612, 9, true);
}
QFont FuenteBoton(bool primario) {
    return Fuente(kFuenteUI, 11, primario);
}

int RegistraFuentes() {
    // Has to run before the first ":/fuentes/" path is opened, since resources in a static library
    // aren't found until they are initialised.
    IniciaRecursos();
    // Registering the same data twice would only add duplicate entries.
    static int registradas = -1;
    if (registradas >= 0) return registradas;
    // Leaving -1 marks the attempt as made, so a run that registers nothing returns 0 from then on
    // instead of trying again.
    registradas = 0;
    for (const char* nombre : {"B612_REG", "B612_BOLD", "B612_MONO"}) {
        QFile f(QStringLiteral(":/fuentes/") + QString::fromLatin1(nombre));
        if (!f.open(QIODevice::ReadOnly)) continue;
        if (QFontDatabase::addApplicationFontFromData(f.readAll()) >= 0) ++registradas;
    }
    return registradas;
}

void SustituyeFuentes() {
    const QString sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QString mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // A substitute is added when the family isn't installed; otherwise the real font is used.
    if (!QFontDatabase::families().contains(QString::fromLatin1(kFuenteUI)))
        QFont::insertSubstitution(QString::fromLatin1(kFuenteUI), sans);
    if (!QFontDatabase::families().contains(QString::fromLatin1(kFuenteConsolas)))
        QFont::insertSubstitution(QString::fromLatin1(kFuenteConsolas), mono);
}

// Labels draw with WindowText and input fields with Text, so both roles are set. A TPanel draws
// its caption in FontColor(), which this doesn't touch.
void PonFuente(QWidget* w, const QFont& fuente, const QColor& color) {
    if (!w) return;
    w->setFont(fuente);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    w->setPalette(pal);
}

// ---- Colours -----------------------------------------------------------------------------

QColor ColorEstado(int estado) {
    switch (estado) {
    case 1:
    case 2:
        return clQivoOk;
    case 3:
        return clQivoAcento;
    case 4:
        return clQivoError;
    default:
        return clQivoTextoSec;
    }
}

// Integer division does the rounding: 36 becomes 36 + 219 * 15 / 100 = 68, and 255 stays as it is.
// So #243042 turns into (68, 79, 94). The result is opaque, as the alpha of c isn't carried over.
QColor AclaraColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    auto aclara = [](int x) { return x + (255 - x) * 15 / 100; };
    return QColor(aclara(rgb.red()), aclara(rgb.green()), aclara(rgb.blue()));
}

QPalette PaletaQivo() {
    QPalette p;
    // The disabled group differs in its WindowText, Text and ButtonText colours; the other roles
    // are the same in the three groups.
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool des = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, clQivoFondo);
        p.setColor(g, QPalette::WindowText, des ? clQivoTextoDes : clQivoTexto);
        p.setColor(g, QPalette::Base, clQivoEntrada);
        p.setColor(g, QPalette::AlternateBase, clQivoGrupo);
        p.setColor(g, QPalette::Text, des ? clQivoTextoDes : clQivoTexto);
        p.setColor(g, QPalette::PlaceholderText, clQivoTextoDes);
        p.setColor(g, QPalette::Button, clQivoEntrada);
        p.setColor(g, QPalette::ButtonText, des ? clQivoTextoDes : clQivoTextoBotonSec);
        p.setColor(g, QPalette::BrightText, clQivoError);
        p.setColor(g, QPalette::Highlight, clQivoFilaSel);
        p.setColor(g, QPalette::HighlightedText, clQivoAcento);
        p.setColor(g, QPalette::ToolTipBase, clQivoCabecera);
        p.setColor(g, QPalette::ToolTipText, clQivoTexto);
        p.setColor(g, QPalette::Link, clQivoAcento);
        p.setColor(g, QPalette::Light, clQivoCanal);
        p.setColor(g, QPalette::Midlight, clQivoCanal);
        p.setColor(g, QPalette::Mid, clQivoGrupo);
        p.setColor(g, QPalette::Dark, clQivoCabecera);
        p.setColor(g, QPalette::Shadow, Qt::black);
    }
    return p;
}

// ---- Anchors -----------------------------------------------------------------------------

namespace {
// A dynamic property lets any widget carry anchors without a class of its own.
const char* const kPropAnclas = "QivoAnclas";
}

void PonAnclas(QWidget* w, int anclas) {
    if (w) w->setProperty(kPropAnclas, anclas);
}

int Anclas(QWidget* w) {
    if (!w) return akLeft | akTop;
    const QVariant v = w->property(kPropAnclas);
    // An invalid variant means the property was never set. A stored 0 is valid and comes back as
    // 0.
    return v.isValid() ? v.toInt() : (akLeft | akTop);
}

// ---- TPanel ------------------------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setFont(FuenteVentana());
}

// Worked out at each call, so a panel becomes a button as soon as OnClick is assigned or clicked()
// is connected. Painting and the mouse events ask here rather than keep a flag.
bool TPanel::EsBoton() const {
    static const QMetaMethod senal = QMetaMethod::fromSignal(&TPanel::clicked);
    return static_cast<bool>(OnClick) || isSignalConnected(senal);
}

void TPanel::setCaption(const QString& s) {
    if (s == FCaption) return;
    FCaption = s;
    // The size hints depend on the caption's width, so the layout has to be told as well as the
    // painter.
    updateGeometry();
    update();
}

void TPanel::setColor(const QColor& c) {
    if (c == FColor) return;
    FColor = c;
    update();
}

void TPanel::setFontColor(const QColor& c) {
    if (c == FFontColor) return;
    FFontColor = c;
    update();
}

void TPanel::setAlignment(Qt::Alignment a) {
    // Vertical flags are dropped because paintEvent() centres the text vertically by itself.
    FAlineacion = a & Qt::AlignHorizontal_Mask;
    update();
}

void TPanel::setShowCaption(bool b) {
    FMuestraTexto = b;
    update();
}

QSize TPanel::sizeHint() const {
    if (FCaption.isEmpty() || !FMuestraTexto) return QWidget::sizeHint();
    const QFontMetrics fm(font());
    // A caption 40 pixels wide in a font 13 high asks for 64 x 24, as 13 + 10 falls short of the
    // 24 minimum; minimumSizeHint() would give 48 x 17.
    return QSize(fm.horizontalAdvance(FCaption) + 24, qMax(fm.height() + 10, 24));
}

QSize TPanel::minimumSizeHint() const {
    if (FCaption.isEmpty() || !FMuestraTexto) return QWidget::minimumSizeHint();
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(FCaption) + 8, fm.height() + 4);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool enabled = isEnabled();
    // A button at rest is painted like a plain panel. Its special colours apply when it is
    // disabled, hovered or pressed, and a disabled panel that isn't a button keeps its own.
    const bool aspectoBoton = EsBoton() && (!enabled || FEncima || FPulsado);
    QColor fondo = FColor;
    QColor letra = FFontColor;
    if (aspectoBoton) {
        fondo = enabled ? AclaraColor(FColor) : clQivoBotonDes;
        letra = enabled ? FFontColor : clQivoTextoDes;
    }
    if (fondo.isValid()) p.fillRect(rect(), fondo);
    if (aspectoBoton && FPulsado) {
        p.setPen(clQivoAcento);
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so it is
        // shrunk to stay inside the panel.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (FMuestraTexto && !FCaption.isEmpty()) {
        p.setFont(font());
        p.setPen(letra);
        p.drawText(rect(), int(FAlineacion | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs),
                   FCaption);
    }
}

void TPanel::enterEvent(QEnterEvent*) {
    if (!isEnabled() || !EsBoton()) return;
    FEncima = true;
    update();
}

void TPanel::leaveEvent(QEvent*) {
    Suelta();
}

// Ends hover and press together. Dropping FPulsado also cancels the click: the later release finds
// no press and goes to the base class. Dragging back in with the button held doesn't restore it.
void TPanel::Suelta() {
    if (!FEncima && !FPulsado) return;
    FEncima = false;
    FPulsado = false;
    update();
}

void TPanel::mousePressEvent(QMouseEvent* e) {
    // A plain panel hands the press to QWidget, so its parent can still receive it.
    if (e->button() == Qt::LeftButton && isEnabled() && EsBoton()) {
        FPulsado = true;
        FEncima = true;
        update();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void TPanel::mouseMoveEvent(QMouseEvent* e) {
    // The press grabs the mouse, so leaving while the button is held shows up as moves
    // outside the panel rather than as a leave event on every platform.
    if ((FPulsado || FEncima) && !rect().contains(e->position().toPoint())) {
        Suelta();
    } else if (!FEncima && !FPulsado && e->buttons() == Qt::NoButton && isEnabled() && EsBoton()) {
        FEncima = true;
        update();
    }
    QWidget::mouseMoveEvent(e);
}

void TPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !FPulsado) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    FPulsado = false;
    const bool dentro = rect().contains(e->position().toPoint());
    FEncima = dentro;
    // Paints at once, unlike update(), so the button doesn't look pressed while a slow handler or
    // a modal dialog runs.
    repaint();
    e->accept();
    if (!dentro || !isEnabled()) return;
    // The handler may delete this panel (closing its window): touch nothing of it after.
    QPointer<TPanel> yo(this);
    if (OnClick) {
        // Runs a copy, because the handler may replace OnClick or delete the panel, and either
        // would destroy the function while it is executing.
        auto manejador = OnClick;
        manejador();
    }
    // OnClick runs first, then the slots of clicked(), provided the panel still exists.
    if (yo) emit clicked();
}

void TPanel::changeEvent(QEvent* e) {
    // Disabling in the middle of a press drops it, so the release won't click, and enabling again
    // starts without a stale hover. The repaint is needed for the disabled colours.
    if (e->type() == QEvent::EnabledChange) {
        FEncima = false;
        FPulsado = false;
        update();
    }
    QWidget::changeEvent(e);
}

void PonLampara(TPanel* panel, int estado) {
    if (!panel) return;
    // The state indexes kLamparas, so it must be in range first: 7 or -1 shows as "OFF".
    if (estado < 0 || estado >= kNumEstadosLampara) estado = 0;
    const TEstiloLampara& e = kLamparas[estado];
    const QString texto = QString::fromLatin1(e.Texto);
    if (panel->Caption() != texto) panel->setCaption(texto);
    if (panel->Color() != e.Fondo) panel->setColor(e.Fondo);
    if (panel->FontColor() != e.Letra) panel->setFontColor(e.Letra);
}

// ---- Builders ----------------------------------------------------------------------------

TPanel* CreaBoton(QWidget* padre, const QString& texto, bool primario, std::function<void()> click) {
    auto* b = new TPanel(padre);
    b->setCaption(texto);
    b->setColor(primario ? clQivoAcento : clQivoEntrada);
    b->setFontColor(primario ? clQivoTextoBotonPri : clQivoTextoBotonSec);
    b->setFont(FuenteBoton(primario));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(26);
    // Keeps its height in a header bar's row instead of filling it.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // With an empty click the panel isn't a button until clicked() is connected.
    b->OnClick = std::move(click);
    return b;
}

TPanel* CreaLampara(QWidget* padre, int estado) {
    auto* l = new TPanel(padre);
    l->setFont(FuenteLampara());
    // A fixed size keeps neighbours from moving when the lamp's text changes, say from "ON" to
    // "WAIT".
    l->setFixedSize(56, 20);
    PonLampara(l, estado);
    return l;
}

TPanel* CreaCabecera(QWidget* form, const QString& titulo) {
    auto* cab = new TPanel(form);
    cab->setObjectName(QStringLiteral("PanelCabecera"));
    cab->setColor(clQivoCabecera);
    cab->setAlign(alTop);
    cab->setFixedHeight(48);
    cab->setShowCaption(false);
    auto* lay = new QHBoxLayout(cab);
    lay->setContentsMargins(14, 0, 10, 0);
    lay->setSpacing(8);
    auto* lbl = new QLabel(titulo, cab);
    lbl->setObjectName(QStringLiteral("LabelTitulo"));
    PonFuente(lbl, FuenteTitulo(), clQivoAcento);
    // A long title would otherwise force a minimum width on the window. With Ignored the label
    // takes the room that its stretch of 1 gives it.
    lbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lay->addWidget(lbl, 1);
    // Separates the title from the buttons appended later; with stretch 0 it leaves the spare
    // width to the title.
    lay->addStretch(0);
    return cab;
}

TPanel* CreaGrupo(QWidget* padre, const QString& titulo) {
    auto* g = new TPanel(padre);
    g->setColor(clQivoGrupo);
    g->setShowCaption(false);
    auto* lay = new QVBoxLayout(g);
    // No side or top margins, so the title bar reaches the group's edges; the 8 pixels are left
    // below the contents.
    lay->setContentsMargins(0, 0, 0, 8);
    lay->setSpacing(6);
    auto* t = new TPanel(g);
    // CreaLamparaGrupo() finds the bar by this name.
    t->setObjectName(QStringLiteral("PanelTituloGrupo"));
    t->setColor(clQivoTituloGrupo);
    t->setFixedHeight(20);
    t->setFont(FuenteTituloGrupo());
    t->setFontColor(clQivoAcento);
    t->setAlignment(Qt::AlignLeft);
    // The two spaces are the left inset, since TPanel draws left-aligned text right at its edge.
    t->setCaption(QStringLiteral("  ") + titulo);
    t->setAlign(alTop);
    lay->addWidget(t);
    return g;
}
