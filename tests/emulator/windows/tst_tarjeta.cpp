// The card window: raw view layout and texts, mouse on the raw view, keys, analog drags,
// panel choice, header texts, placement and the dirty-driven refresh.
#include "uEmuTarjeta.h"
#include "uPanelEditor.h"
#include "uQivoMapa.h"
#include "uQivoUI.h"
#include "uSesionEmu.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A paint device that keeps every text drawn on it with its baseline point.
class TMotorTextos : public QPaintEngine {
public:
    // Both lists grow together in drawTextItem, so one index gives a text and its point. They are
    // not emptied between painters: use a new device for each pass that is examined.
    QStringList Textos;
    QList<QPointF> Puntos;
    // Claiming all features keeps QPainter from emulating missing ones, which could turn texts
    // into paths or pictures that the empty overrides below would swallow.
    TMotorTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& t) override {
        Textos << t.text();
        Puntos << p;
    }
    Type type() const override { return QPaintEngine::User; }
};

// Lets a test ask which texts PintaCrudo wrote and where, with no pixels involved. QPainter asks
// for the engine through a const method, hence the mutable member. Indice gives the first exact
// match, or -1 when the text was not drawn.
class TCapturaTextos : public QPaintDevice {
public:
    explicit TCapturaTextos(int W) : FW(W) {}
    mutable TMotorTextos Motor;
    QPaintEngine* paintEngine() const override { return &Motor; }
    int Indice(const QString& s) const { return int(Motor.Textos.indexOf(s)); }

protected:
    // The answers describe a surface FW wide at 96 dpi with a pixel ratio of 1, so text positions
    // come out in the same units as the zones and can be compared with them. The height of 4000
    // leaves room for long views.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return FW;
        case PdmHeight:
            return 4000;
        case PdmWidthMM:
            return FW / 4;
        case PdmHeightMM:
            return 1000;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int FW;
};

// One change reported through the AlCambiar hook. The comparison lets QCOMPARE check whole lists,
// which fixes the order of the changes and shows any extra one.
struct TEnvio {
    TClaseES Clase;
    qint32 N, Valor;
    bool operator==(const TEnvio& o) const { return Clase == o.Clase && N == o.N && Valor == o.Valor; }
};

// Finds the zone of an input, output, digit, key or channel as laid out by the last PintaCrudo, or
// null when it was not laid out. The pointer leads into f.Zonas, whose contents change with the
// next paint, so copy the zone if it is needed after that.
const TZona* Zona(const TFormTarjeta& f, TClaseES c, qint32 n) {
    for (const TZona& z : f.Zonas)
        if (z.Clase == c && z.N == n) return &z;
    return nullptr;
}

// Painting also lays out f.Zonas for width W. Many tests call this just for that and ignore the
// picture; without it, zones would depend on whatever width the window last painted at.
QImage Pinta(TFormTarjeta& f, int W) {
    QImage img(W, 1600, QImage::Format_RGB32);
    QPainter g(&img);
    f.PintaCrudo(g, W);
    return img;
}

// The folder has to be made anew because cleanup removes it after each test.
QString CarpetaUsuario() {
    const QString c = CarpetaPanelesUsuario();
    QDir().mkpath(c);
    return c;
}

// Truncating matters where a test replaces a panel by a shorter one, as a tail of the old text
// would otherwise remain. The file closes on return, so the text is on disk before a window reads
// it.
void Escribe(const QString& Ruta, const QByteArray& Texto) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Texto);
}

} // namespace

// Tests follow one pattern: Nueva makes a card, Abre shows it, Pinta lays out the zones, then
// mouse or wheel events are sent to the canvas and both the card and Envios are checked. Time
// comes from Reloj, so nothing has to wait for the key timeout.
class TstTarjeta : public QObject {
    Q_OBJECT
    QList<TEnvio> Envios;
    // The tick counter the windows read. It stands still unless a test moves it, and being 32 bits
    // wide it wraps like a real one.
    quint32 Reloj = 1000;
    // Cards made by Nueva stay until the test object goes, so they outlive the windows that
    // cleanup closes. Pointers handed out remain valid while the vector grows, since it holds
    // pointers and not cards.
    std::vector<std::unique_ptr<TTarjetaEmu>> Tarjetas;
    // What the windows opened by Abre work with: the test's clock, and changes into Envios.
    std::shared_ptr<TServiciosVentanas> Servicios;

    // Starts from a new object so that hooks one test installed, some of which refer to its local
    // variables, do not reach the next test.
    void NuevosServicios() {
        Servicios = std::make_shared<TServiciosVentanas>();
        Servicios->Reloj = [this] { return Reloj; };
        Servicios->AlCambiar = [this](TTarjetaEmu*, TClaseES c, qint32 n, qint32 v) {
            Envios.append({c, n, v});
        };
    }

    // Device numbers follow from the count of cards made so far: the first is 5, the next 6. The
    // default panel "-" forces the raw view; an empty name lets the window look for the card's
    // default panel, and a file name is a stored choice.
    TTarjetaEmu* Nueva(qint32 Tipo, qint32 Cards = 1, const QString& Panel = QStringLiteral("-")) {
        Tarjetas.push_back(std::make_unique<TTarjetaEmu>(Tipo, int(Tarjetas.size()) + 5, Cards, -1));
        Tarjetas.back()->Panel = Panel;
        return Tarjetas.back().get();
    }
    // Null means that there is no window or that it did not reach the screen, so callers check the
    // result before using it.
    TFormTarjeta* Abre(TTarjetaEmu* t) {
        MuestraVentanaTarjeta(t, nullptr, Servicios);
        TFormTarjeta* f = VentanaDeTarjeta(t);
        if (f && !QTest::qWaitForWindowExposed(f)) return nullptr;
        return f;
    }

private slots:
    void initTestCase() {
        RegistraFuentes();
        SustituyeFuentes();
        NuevosServicios();
    }
    // Runs after each test. The windows close first, while their hooks still exist; closing may
    // itself report a change when an input is held, so Envios is emptied afterwards. Removing the
    // panel folder keeps one test's files from being listed, or picked as default, in another.
    void cleanup() {
        CierraVentanasTarjeta();
        Envios.clear();
        NuevosServicios();
        QDir(CarpetaPanelesUsuario()).removeRecursively();
    }

    void expansionDeDosTarjetas();
    void anchoEstrecho();
    void textosDelLienzo();
    void derechoSostieneYSuelta();
    void teclaSoloPulsacion();
    void arrastreAnalogico();
    void ruedaNoTocaEntradas();
    void ruedaEnPanel();
    void panelDesaparecidoYPanelRoto();
    void eleccionDePanel();
    void editorEnchufable();
    void cabecera_data();
    void cabecera();
    void descripcionConMapa();
    void posicion_data();
    void posicion();
    void refrescoSoloSucias();
    void unaVentanaPorTarjeta();
};

// With two cards the numbers go on across the groups: inputs of the second start at 72, its
// outputs at 64 + 11 = 75. Outputs 56 and 64 lie between the two groups and must have no zone.
void TstTarjeta::expansionDeDosTarjetas() {
    TTarjetaEmu* t = Nueva(4, 2);
    TFormTarjeta* f = Abre(t);
    QVERIFY(f);
    TCapturaTextos cap(540);
    {
        // The painter has its own scope so that it has finished before the device is read. The
        // same call lays out the zones, which is why texts and zones can be compared below.
        QPainter g(&cap);
        f->PintaCrudo(g, 540);
    }
    const int s1 = cap.Indice(QStringLiteral("Card 1:  inputs 0..71"));
    const int s2 = cap.Indice(QStringLiteral("Card 2:  inputs 72..143"));
    QVERIFY(s1 >= 0 && s2 > s1);
    // Both groups' cells lie below their own sub-title, the second group below the first.
    const TZona* e71 = Zona(*f, ceEntrada, 71);
    const TZona* e72 = Zona(*f, ceEntrada, 72);
    QVERIFY(e71 && e72);
    // Puntos holds baselines, so this places the second sub-title between the bottom of input 71
    // and the top of input 72.
    QVERIFY(e72->R.top() > cap.Motor.Puntos[s2].y());
    QVERIFY(cap.Motor.Puntos[s2].y() > e71->R.bottom());
    // Outputs: the second card starts its own row with output 75 at the left.
    const TZona* o55 = Zona(*f, ceSalida, 55);
    const TZona* o75 = Zona(*f, ceSalida, 75);
    QVERIFY(o55 && o75);
    QCOMPARE(o75->R.left(), 10);
    QVERIFY(o75->R.top() > o55->R.top());
    QVERIFY(!Zona(*f, ceSalida, 56));
    QVERIFY(!Zona(*f, ceSalida, 64));
    QCOMPARE(Zona(*f, ceSalida, 11)->R.left(), 10);
}

// A width of 50 is less than one row of anything needs. The layout must fall back to one item per
// row and neither divide by zero nor drop items, while the digits keep their fixed eight per row
// even beyond the edge.
void TstTarjeta::anchoEstrecho() {
    TTarjetaEmu* t = Nueva(13); // keys and outputs
    TTarjetaEmu* v = Nueva(5);  // inputs, outputs, digits
    TFormTarjeta* ft = Abre(t);
    TFormTarjeta* fv = Abre(v);
    QVERIFY(ft && fv);
    Pinta(*ft, 50);
    Pinta(*fv, 50);
    // One key, one lamp, one bank per row; displays still 8 digits a row.
    QCOMPARE(Zona(*ft, ceTecla, 2)->R.left(), 10);
    QVERIFY(Zona(*ft, ceTecla, 2)->R.top() > Zona(*ft, ceTecla, 1)->R.top());
    QCOMPARE(Zona(*ft, ceSalida, 1)->R.left(), 10);
    QCOMPARE(Zona(*fv, ceEntrada, 9)->R.left(), 10);
    QVERIFY(Zona(*fv, ceEntrada, 9)->R.top() > Zona(*fv, ceEntrada, 0)->R.top());
    // Digits are 18 apart and start at 44, so digit 7 stands at 170 and digit 8 opens the next row
    // at 44.
    QCOMPARE(Zona(*fv, ceDigito, 7)->R.left(), 18 * 7 + 44);
    QCOMPARE(Zona(*fv, ceDigito, 8)->R.left(), 44);
    QVERIFY(Zona(*fv, ceDigito, 8)->R.top() > Zona(*fv, ceDigito, 7)->R.top());
    // A wide canvas puts 16 digits in a row with the gap after the eighth.
    Pinta(*fv, 540);
    // Digit 8 is now in the same row, at 44 + 144 + 6 = 194, and digit 16 opens the second one.
    QCOMPARE(Zona(*fv, ceDigito, 8)->R.left(), 18 * 8 + 6 + 44);
    QCOMPARE(Zona(*fv, ceDigito, 16)->R.left(), 44);
}

// Values in Otras are keyed code:number. A known code is drawn with a readable name, an unknown
// one such as XYZ with the code itself, so no value sent to the card is hidden.
void TstTarjeta::textosDelLienzo() {
    TTarjetaEmu* otras = Nueva(14);
    otras->Otras.insert(QStringLiteral("SSR:2"), QStringLiteral("512"));
    otras->Otras.insert(QStringLiteral("SMO:1"), QStringLiteral("3, 90"));
    otras->Otras.insert(QStringLiteral("XYZ:7"), QStringLiteral("1"));
    otras->Analog[2] = 128;
    TTarjetaEmu* vacia = Nueva(25);
    TFormTarjeta* fo = Abre(otras);
    TFormTarjeta* fv = Abre(vacia);
    QVERIFY(fo && fv);
    TCapturaTextos cap(540);
    {
        QPainter g(&cap);
        fo->PintaCrudo(g, 540);
    }
    for (const char* s : {"INPUTS", "ANALOG INPUTS", "OUTPUTS", "OTHER OUTPUTS",
                          "Motor 1 (accel, value) = 3, 90", "Servo 2 = 512", "XYZ 7 = 1", "#2", "128"})
        QVERIFY2(cap.Indice(QLatin1String(s)) >= 0, s);
    // Keys sorted as plain texts: SMO before SSR before XYZ.
    QVERIFY(cap.Indice(QStringLiteral("Motor 1 (accel, value) = 3, 90")) <
            cap.Indice(QStringLiteral("Servo 2 = 512")));
    // A zone of this class is told apart by Codigo together with N. Searching by N alone works
    // here because just SSR uses the number 2. The footer text shows the code and not the readable
    // name.
    const TZona* z = Zona(*fo, ceOtra, 2);
    QVERIFY(z);
    QCOMPARE(z->Codigo, QStringLiteral("SSR"));
    QCOMPARE(fo->DescribeZona(*z), QStringLiteral("SSR 2"));
    QCOMPARE(fo->DescribeZona(*Zona(*fo, ceAnalog, 2)), QStringLiteral("Analog input #2 = 128"));

    // A second device, since the first still holds the texts of the other card and a search there
    // would prove nothing about this one.
    TCapturaTextos cap2(540);
    {
        QPainter g(&cap2);
        fv->PintaCrudo(g, 540);
    }
    QVERIFY(cap2.Indice(QStringLiteral("Nothing yet: what QIVO sends to this card is shown here.")) >= 0);
    QVERIFY(fv->Zonas.isEmpty());
}

// Holding with the right button sets the input to 1, and each way of ending the hold must return
// it to 0 and report that once: a move with no button down, a release, or closing the window.
void TstTarjeta::derechoSostieneYSuelta() {
    TTarjetaEmu* t = Nueva(5);
    TFormTarjeta* f = Abre(t);
    QVERIFY(f);
    Pinta(*f, 540);
    const QPoint p = Zona(*f, ceEntrada, 9)->R.center();
    QTest::mousePress(f->Lienzo, Qt::RightButton, {}, p);
    QCOMPARE(t->Entradas[9], quint8(1));
    // While an input is held, Momento is its number.
    QCOMPARE(f->Momento, 9);
    // Released outside the window: the next move with the button up lets go.
    QMouseEvent fuera(QEvent::MouseMove, QPointF(-50, -50), QPointF(-50, -50), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    // The event is built by hand to say that no button is down, the state seen when the release
    // itself went elsewhere.
    QApplication::sendEvent(f->Lienzo, &fuera);
    QCOMPARE(t->Entradas[9], quint8(0));
    QCOMPARE(Envios, (QList<TEnvio>{{ceEntrada, 9, 1}, {ceEntrada, 9, 0}}));
    // While the button is still down a move keeps it held; the release lets go.
    Envios.clear();
    QTest::mousePress(f->Lienzo, Qt::RightButton, {}, p);
    QMouseEvent sigue(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(f->Lienzo, &sigue);
    QCOMPARE(t->Entradas[9], quint8(1));
    // Here the button list of the move before still had the right button, so the hold ended with
    // this release and not sooner.
    QTest::mouseRelease(f->Lienzo, Qt::RightButton, {}, p);
    QCOMPARE(t->Entradas[9], quint8(0));
    // Closing the window while held returns the input to 0 as well.
    Envios.clear();
    QTest::mousePress(f->Lienzo, Qt::RightButton, {}, p);
    // After this f no longer leads to an open window, which the lookup below confirms; it is used
    // again once Abre has given it a new one. The card itself lives on.
    f->close();
    QCOMPARE(t->Entradas[9], quint8(0));
    QCOMPARE(Envios, (QList<TEnvio>{{ceEntrada, 9, 1}, {ceEntrada, 9, 0}}));
    QVERIFY(!VentanaDeTarjeta(t));
    // Left clicks toggle; the middle button does nothing.
    f = Abre(t);
    // The new window needs its own layout. The point p stays right because the card and the width
    // are the same as before.
    Pinta(*f, 540);
    // The test's own mouse still holds the right button down: let it go (nothing is held).
    QTest::mouseRelease(f->Lienzo, Qt::RightButton, {}, p);
    Envios.clear();
    QTest::mouseClick(f->Lienzo, Qt::LeftButton, {}, p);
    QTest::mouseClick(f->Lienzo, Qt::MiddleButton, {}, p);
    QTest::mouseClick(f->Lienzo, Qt::LeftButton, {}, p);
    // Three clicks but two changes: the middle one left no entry between the on and the off.
    QCOMPARE(Envios, (QList<TEnvio>{{ceEntrada, 9, 1}, {ceEntrada, 9, 0}}));
}

// A key click reports a single 1 and no 0. The pressed look is separate from that: it ends by
// time, during RefrescaVentanasTarjeta, and sends nothing.
void TstTarjeta::teclaSoloPulsacion() {
    TTarjetaEmu* t = Nueva(13);
    TFormTarjeta* f = Abre(t);
    QVERIFY(f);
    Pinta(*f, 540);
    QTest::mouseClick(f->Lienzo, Qt::LeftButton, {}, Zona(*f, ceTecla, 12)->R.center());
    QCOMPARE(Envios, (QList<TEnvio>{{ceTecla, 12, 1}}));
    QCOMPARE(f->TeclaPulsada, 12);
    const int antes = f->Pintados;
    // 150 ms after the press is still within the 200, so the refresh must leave the key looking
    // pressed.
    Reloj += 150;
    RefrescaVentanasTarjeta();
    QCOMPARE(f->TeclaPulsada, 12);
    Reloj += 100; // 250 ms after the press: past the 200 ms
    RefrescaVentanasTarjeta();
    QCOMPARE(f->TeclaPulsada, 0);
    QVERIFY(!t->Sucia);
    // The refresh asks for a repaint that happens later in the event loop, so the count is polled
    // and not read at once.
    QTRY_VERIFY(f->Pintados > antes);
    QCOMPARE(Envios.size(), 1);
    // The pressed look survives a tick counter that wraps.
    Reloj = 0xFFFFFFF0u;
    QTest::mouseClick(f->Lienzo, Qt::LeftButton, {}, Zona(*f, ceTecla, 1)->R.center());
    // The counter goes from 0xFFFFFFF0 round to 84, which is below the press time. Just the
    // unsigned difference still gives 100, and 250 after the next step.
    Reloj += 100;
    RefrescaVentanasTarjeta();
    QCOMPARE(f->TeclaPulsada, 1);
    Reloj += 150;
    RefrescaVentanasTarjeta();
    QCOMPARE(f->TeclaPulsada, 0);
    // cleanup does not touch the clock, so later tests get their usual starting value from here.
    Reloj = 1000;
}

// A press on the bar sets the value at once and the drag follows the pointer, also outside the
// zone, with the value held to 0..255. A change is reported just when the value differs from the
// last one.
void TstTarjeta::arrastreAnalogico() {
    TTarjetaEmu* t = Nueva(14);
    TFormTarjeta* f = Abre(t);
    QVERIFY(f);
    Pinta(*f, 540);
    // A copy and not a pointer, because the values change during the test and a repaint may
    // replace the zones meanwhile.
    const TZona z = *Zona(*f, ceAnalog, 3);
    const int y = z.R.center().y();
    t->Analog[3] = 100;
    // The bar begins 4 pixels inside the zone, so an offset of 127 gives 127. The value was set to
    // 100 beforehand so that the press counts as a change.
    QTest::mousePress(f->Lienzo, Qt::LeftButton, {}, QPoint(z.R.left() + 4 + 127, y));
    QCOMPARE(t->Analog[3], 127);
    // Moves with the left button marked as down. A plain QTest::mouseMove is not used because the
    // drag depends on that button state.
    auto mueve = [&](int x) {
        QMouseEvent m(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(f->Lienzo, &m);
    };
    mueve(z.R.left() + 4 + 127); // same value: nothing sent
    mueve(-40);
    mueve(-80); // still 0: nothing sent
    // Offset 254 already gives the full 255, so the move to 2000 after it is held to the same
    // value and adds no entry.
    mueve(z.R.left() + 4 + 254);
    mueve(2000);
    QTest::mouseRelease(f->Lienzo, Qt::LeftButton, {}, QPoint(2000, y));
    // -1 means that no channel is being dragged.
    QCOMPARE(f->Arrastre, -1);
    QCOMPARE(Envios, (QList<TEnvio>{{ceAnalog, 3, 127}, {ceAnalog, 3, 0}, {ceAnalog, 3, 255}}));
    QCOMPARE(f->Info->text(), QStringLiteral("Analog input #3 = 255"));
    // After the release, moving does not drag.
    mueve(z.R.left() + 50);
    QCOMPARE(t->Analog[3], 255);
}

// Over the raw view the wheel scrolls and must not change an input, even with the pointer right on
// one.
void TstTarjeta::ruedaNoTocaEntradas() {
    TTarjetaEmu* t = Nueva(4, 4);
    TFormTarjeta* f = Abre(t);
    QVERIFY(f);
    f->resize(540, 300);
    Pinta(*f, f->Lienzo->width());
    // The canvas gets its full height after a paint has measured it. Until then the scroll bar has
    // no proper range and the turns below would be cut short.
    QTRY_VERIFY(f->Lienzo->height() == f->AltoNecesario);
    QScrollBar* s = f->Caja->verticalScrollBar();
    // Two turns down need 60, so with less range the final position would not show the step.
    QVERIFY(s->maximum() > 60);
    const QPoint p = Zona(*f, ceEntrada, 0)->R.center();
    for (int delta : {-120, -120, 120}) {
        QWheelEvent w(QPointF(p), QPointF(f->Lienzo->mapToGlobal(p)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f->Lienzo, &w);
    }
    // One notch moves 30: down to 30, down to 60 and back up to 30.
    QCOMPARE(s->value(), 30);
    QVERIFY(Envios.isEmpty());
    QCOMPARE(t->EntradasOn(), QString());
}

// The knob covers 100..160 by 50..110 on the plate, so its middle is 130, 80. Multiplying by the
// view's scale and adding its offset gives the point on the screen.
void TstTarjeta::ruedaEnPanel() {
    Escribe(CarpetaUsuario() + QStringLiteral("pot.panel"),
            "<panel name=\"Pot\" card=\"Drensolt\" width=\"400\" height=\"200\">"
            "<pot x=\"100\" y=\"50\" w=\"60\" h=\"60\" channel=\"2\" style=\"knob\"/></panel>");
    TTarjetaEmu* t = Nueva(14, 1, QStringLiteral("pot.panel"));
    t->Analog[2] = 100;
    TFormTarjeta* f = Abre(t);
    QVERIFY(f && f->Vista->isVisible());
    const QPoint enPot =
        (QPointF(f->Vista->Ox(), f->Vista->Oy()) + QPointF(130, 80) * f->Vista->Esc()).toPoint();
    // A wheel turn the window receives itself goes to the knob under the pointer.
    QWheelEvent w(QPointF(10, 10), QPointF(f->Vista->mapToGlobal(enPot)), QPoint(), QPoint(0, 120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the window and not to the view. The local position 10, 10 is not over the knob, so
    // the part can be found just by the global position. One notch adds 8: 100 becomes 108.
    QApplication::sendEvent(f, &w);
    QCOMPARE(t->Analog[2], 108);
    QCOMPARE(Envios, (QList<TEnvio>{{ceAnalog, 2, 108}}));
    QVERIFY(w.isAccepted());
    // Over the plate but off any part: nothing changes.
    QWheelEvent fuera(QPointF(10, 10), QPointF(f->Vista->mapToGlobal(QPoint(2, 2))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f, &fuera);
    QCOMPARE(Envios.size(), 1);
}

// Both cases must end in the raw view with the first entry selected, so that list and view agree.
void TstTarjeta::panelDesaparecidoYPanelRoto() {
    // A stored choice whose file is gone: raw view, raw entry, the choice kept.
    TTarjetaEmu* t = Nueva(5, 1, QStringLiteral("gone.panel"));
    TFormTarjeta* f = Abre(t);
    QVERIFY(f);
    QCOMPARE(f->ComboPanel->currentIndex(), 0);
    QVERIFY(!f->Vista->isVisible());
    QVERIFY(f->Caja->isVisible());
    // Falling back to the raw view must not overwrite the stored name with "-".
    QCOMPARE(t->Panel, QStringLiteral("gone.panel"));
    CierraVentanaTarjeta(t);
    QVERIFY(!VentanaDeTarjeta(t));

    // A listed panel that no longer reads when chosen: raw view, the error in the footer, the
    // raw entry selected again.
    Escribe(CarpetaUsuario() + QStringLiteral("good.panel"),
            "<panel name=\"Good\" card=\"PELMIX\" width=\"300\" height=\"200\"></panel>");
    f = Abre(t);
    QVERIFY(f);
    const int i = f->ComboPanel->findText(QStringLiteral("Panel: Good   (good.panel)"));
    QVERIFY(i > 0);
    Escribe(CarpetaUsuario() + QStringLiteral("good.panel"), "<panel name=\"Good\"><lamp x=\"1\"");
    // The list was filled while the file was still good, so the entry exists and the damage is met
    // at this moment, when the choice loads the file again.
    f->ComboPanel->setCurrentIndex(i);
    QCOMPARE(f->ComboPanel->currentIndex(), 0);
    QVERIFY(!f->Vista->isVisible());
    QVERIFY(f->Caja->isVisible());
    QCOMPARE(f->Info->text(), QStringLiteral("The panel good.panel a tag is not closed (\">\" missing)"));
}

// Covers how a panel is picked without a stored choice, what a choice by the user stores, and
// which of the two calls the AlElegirPanel hook.
void TstTarjeta::eleccionDePanel() {
    Escribe(CarpetaUsuario() + QStringLiteral("vorda.panel"),
            "<panel name=\"VORDA radio\" card=\" 5 \" width=\"700\" height=\"260\"></panel>");
    Escribe(CarpetaUsuario() + QStringLiteral("other.panel"),
            "<panel name=\"Other\" card=\"MURVEL\"></panel>");
    int elegidos = 0;
    Servicios->AlElegirPanel = [&](TTarjetaEmu*) { ++elegidos; };
    // No stored choice: the card's default panel, and the window sized to it.
    TTarjetaEmu* t = Nueva(5, 1, QString());
    TFormTarjeta* f = Abre(t);
    QVERIFY(f);
    // The raw entry plus both files: a panel naming another card is offered too, it is just not
    // the default.
    QCOMPARE(f->ComboPanel->count(), 3);
    QCOMPARE(f->ComboPanel->itemText(0), QStringLiteral("Raw view (inputs, outputs, digits)"));
    const int i = f->ComboPanel->findText(QStringLiteral("Panel: VORDA radio   (vorda.panel)"));
    QVERIFY(i > 0);
    QCOMPARE(f->ComboPanel->currentIndex(), i);
    QVERIFY(f->Vista->isVisible());
    QVERIFY(!f->Caja->isVisible());
    // The plate is 700 by 260. The window adds 16 in width, and in height 44 + 30 above, 26 below
    // and 16 more, giving 376. The view thus starts at 74 and is 376 - 100 = 276 high, which is
    // the plate plus 16.
    QCOMPARE(f->width(), 716);
    QCOMPARE(f->height(), 260 + 44 + 30 + 26 + 16);
    QCOMPARE(f->Vista->geometry(), QRect(0, 74, 716, f->height() - 100));
    // Taking the default is not a choice: no hook call, and the stored name stays empty.
    QCOMPARE(elegidos, 0);
    QCOMPARE(t->Panel, QString());
    // Choosing the raw view stores "-", a panel stores its file name.
    f->ComboPanel->setCurrentIndex(0);
    QCOMPARE(t->Panel, QStringLiteral("-"));
    QVERIFY(f->Caja->isVisible());
    QCOMPARE(f->Info->text(), QStringLiteral("Left click: on / off.  Right button: on while held."));
    f->ComboPanel->setCurrentIndex(f->ComboPanel->findText(QStringLiteral("Panel: Other   (other.panel)")));
    QCOMPARE(t->Panel, QStringLiteral("other.panel"));
    QVERIFY(f->Vista->isVisible());
    QCOMPARE(f->Info->text(),
             QStringLiteral(
                 "Click the buttons and switches; the mouse wheel turns the knobs (Shift: inner knob)."));
    // One call for the raw view and one for other.panel.
    QCOMPARE(elegidos, 2);
    // The hook refers to the local counter, so it is taken out before more windows are opened.
    Servicios->AlElegirPanel = nullptr;
    // The panel editor is plugged in; without it the two buttons are there, disabled.
    QVERIFY(f->BtnEditar->isEnabled() && f->BtnNuevo->isEnabled());
    Servicios->Editor = nullptr;
    f = Abre(Nueva(5));
    QVERIFY(f);
    QVERIFY(f->BtnEditar->isVisible() && !f->BtnEditar->isEnabled());
    QVERIFY(f->BtnNuevo->isVisible() && !f->BtnNuevo->isEnabled());
}

// The editor is a hook that gets the file to edit, or an empty path for a new panel, and returns
// the path of what was saved, or an empty text when there is nothing to switch to. The test's hook
// plays both cases.
void TstTarjeta::editorEnchufable() {
    Escribe(CarpetaUsuario() + QStringLiteral("a.panel"), "<panel name=\"A\" card=\"KALDER\"></panel>");
    QStringList llamadas;
    Servicios->Editor = [&](const QString& Ruta, TTarjetaEmu* T, const TServiciosVentanas&, QWidget* Cerca,
                            TEnviaPanel Reporta) {
        llamadas << QFileInfo(Ruta).fileName();
        // The editor's test changes reach the hook for this card.
        T->Entradas[2] = 1;
        Reporta(ceEntrada, 2, 1);
        if (!Ruta.isEmpty()) return QString();
        Escribe(CarpetaUsuario() + QStringLiteral("b.panel"), "<panel name=\"B\" card=\"none\"></panel>");
        // Returning the path just when Cerca is set also proves that the window passes itself
        // along: without it b.panel would not be chosen.
        return Cerca ? CarpetaUsuario() + QStringLiteral("b.panel") : QString();
    };
    TTarjetaEmu* t = Nueva(19, 1, QString());
    TFormTarjeta* f = Abre(t);
    QVERIFY(f);
    QVERIFY(f->BtnEditar->isEnabled() && f->BtnNuevo->isEnabled());
    QTest::mouseClick(f->BtnEditar, Qt::LeftButton);
    QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
    // The first click edits the default panel the window had picked, the second passes an empty
    // path and so adds an empty name.
    QCOMPARE(llamadas, (QStringList{QStringLiteral("a.panel"), QString()}));
    QCOMPARE(Envios, (QList<TEnvio>{{ceEntrada, 2, 1}, {ceEntrada, 2, 1}}));
    // The saved panel becomes the card's choice and shows.
    QCOMPARE(t->Panel, QStringLiteral("b.panel"));
    // The card value "none" would not make this panel a default, yet an explicit choice shows it
    // all the same.
    QCOMPARE(f->ComboPanel->currentText(), QStringLiteral("Panel: B   (b.panel)"));
    QVERIFY(f->Vista->isVisible());
}

// The rows fix which fact wins in the header: without a link the state is ignored, even when it is
// OK, and an index of -1 leaves the IDX part out while 0 is shown. The device shown is 1000 plus
// the card's own number 7.
void TstTarjeta::cabecera_data() {
    QTest::addColumn<bool>("enlazada");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<int>("idx");
    QTest::addColumn<QString>("texto");
    QTest::newRow("sin enlace") << false << "OK" << -1 << "Not linked with QIVO  ·  QIVO device 1007";
    QTest::newRow("reload")
        << true << "RELOAD" << 3
        << "IDX 3  ·  Linked. QIVO needs a RELOAD to use it in the script  ·  QIVO device 1007";
    QTest::newRow("busy") << true << "BUSY" << 0
                          << "IDX 0  ·  Not used: its IDX is taken by another card  ·  QIVO device 1007";
    QTest::newRow("noidx") << true << "NOIDX" << -1
                           << "Linked, without IDX: the script does not use it  ·  QIVO device 1007";
    QTest::newRow("ok") << true << "OK" << 12 << "IDX 12  ·  Linked with QIVO  ·  QIVO device 1007";
}

void TstTarjeta::cabecera() {
    QFETCH(bool, enlazada);
    QFETCH(QString, estado);
    QFETCH(int, idx);
    QFETCH(QString, texto);
    // Made here and not by Nueva because the expected texts need device number 7. The card is
    // local, so its window is closed before the function ends.
    auto t = std::make_unique<TTarjetaEmu>(4, 7, 2, -1);
    t->Panel = QStringLiteral("-");
    t->Enlazada = enlazada;
    t->Estado = estado;
    t->IdxQivo = idx;
    TFormTarjeta* f = Abre(t.get());
    QVERIFY(f);
    QCOMPARE(f->Subtitulo->text(), texto);
    QCOMPARE(f->Titulo->text(), QStringLiteral("BROVANTA  7"));
    QCOMPARE(f->windowTitle(), t->Titulo());
    CierraVentanaTarjeta(t.get());
}

// Gives the window a script map with one variable on input 3, so that input 3 has a label and
// input 4 has none. The map is a local the hook refers to, so the window must be closed before it
// goes.
void TstTarjeta::descripcionConMapa() {
    TQivoMapa mapa;
    TMapaVar v;
    v.Numero = 14;
    v.Nombre = QStringLiteral("GearDown");
    v.Link = 4;
    v.Dev = QStringLiteral("2");
    v.ES = QStringLiteral("3");
    mapa.Vars.append(v);
    Servicios->Mapa = {[&mapa] { return &mapa; }, [] { return QStringLiteral("ABC_1"); }, nullptr};
    auto t = std::make_unique<TTarjetaEmu>(5, 9, 1, 2);
    t->Panel = QStringLiteral("-");
    TFormTarjeta* f = Abre(t.get());
    QVERIFY(f);
    Pinta(*f, 540);
    const QString d3 = f->DescribeZona(*Zona(*f, ceEntrada, 3));
    // The expected text is taken from Etiqueta itself, so the test checks that the window uses
    // that label, not its wording. The check for an empty one keeps this from passing on nothing.
    const QString etiqueta = t->Etiqueta(&mapa, QStringLiteral("ABC_1"), ceEntrada, 3);
    QVERIFY(!etiqueta.isEmpty());
    QCOMPARE(d3, QStringLiteral("Input 3:  ") + etiqueta);
    QCOMPARE(f->DescribeZona(*Zona(*f, ceEntrada, 4)), QStringLiteral("Input 4  (not in the script)"));
    // A used input is outlined in the bright colour, an unused one in the muted one.
    const QImage img = Pinta(*f, 540);
    // The corner pixel of a zone belongs to its outline, so its colour tells used from unused.
    QCOMPARE(img.pixelColor(Zona(*f, ceEntrada, 3)->R.topLeft()), QColor(0x87, 0x96, 0xAB));
    QCOMPARE(img.pixelColor(Zona(*f, ceEntrada, 4)->R.topLeft()), QColor(0x2C, 0x3A, 0x4E));
    // Hovering shows the description in the footer.
    QTest::mouseMove(f->Lienzo, Zona(*f, ceEntrada, 3)->R.center());
    QTRY_COMPARE(f->Info->text(), d3);
    CierraVentanaTarjeta(t.get());
}

void TstTarjeta::posicion_data() {
    QTest::addColumn<QRect>("cerca");
    QTest::addColumn<int>("abiertas");
    QTest::addColumn<QPoint>("esperado");
    // All rows place a 540 by 420 window on a 1920 by 1040 screen. To the right with a gap of 4:
    // 100 + 470 + 4 = 574, level with the top of the other window.
    QTest::newRow("a la derecha") << QRect(100, 100, 470, 400) << 0 << QPoint(574, 100);
    // Each open card window shifts the place by 24 both ways, so two give 48.
    QTest::newRow("cascada") << QRect(100, 100, 470, 400) << 2 << QPoint(100 + 470 + 48 + 4, 148);
    // The shift starts over after six: 7 counts as 1, which gives 24.
    QTest::newRow("modulo 6") << QRect(100, 100, 470, 400) << 7 << QPoint(100 + 470 + 24 + 4, 124);
    // On the right the window would end at 1300 + 470 + 4 + 24 + 540 = 2338, beyond 1920, so it
    // goes to the left side at 732.
    QTest::newRow("a la izquierda") << QRect(1300, 100, 470, 400) << 1 << QPoint(1300 - 540 - 24 - 4, 124);
    // The top would be 900 and the bottom 1320, so it is moved up to 620, where it just fits.
    QTest::newRow("empujada dentro") << QRect(200, 900, 300, 400) << 0 << QPoint(504, 1040 - 420);
    // Neither side has room: the right would end at 2344 and the left would begin at -244, which
    // is held to 0.
    QTest::newRow("izquierda sin sitio") << QRect(300, 0, 1500, 400) << 0 << QPoint(0, 0);
    // Without a neighbour it is centred, (1920 - 540) / 2 = 690 and (1040 - 420) / 2 = 310, and
    // the shift for one open window is added.
    QTest::newRow("centrada") << QRect() << 1 << QPoint(690 + 24, 310 + 24);
}

void TstTarjeta::posicion() {
    QFETCH(QRect, cerca);
    QFETCH(int, abiertas);
    QFETCH(QPoint, esperado);
    QCOMPARE(PosicionTarjeta(cerca, QSize(540, 420), QRect(0, 0, 1920, 1040), abiertas), esperado);
}

// A refresh repaints just the windows whose card is marked Sucia and clears the mark. Code that
// changes a card directly, as here, has to set the mark itself.
void TstTarjeta::refrescoSoloSucias() {
    TTarjetaEmu* a = Nueva(5);
    TTarjetaEmu* b = Nueva(15);
    TFormTarjeta* fa = Abre(a);
    TFormTarjeta* fb = Abre(b);
    QVERIFY(fa && fb);
    // Uses up the marks and paints left from opening, so that the counts taken next change just
    // through what follows.
    RefrescaVentanasTarjeta();
    QTest::qWait(50);
    const int pa = fa->Pintados, pb = fb->Pintados;
    b->Salidas[20] = 1;
    b->Sucia = true;
    b->Enlazada = true;
    RefrescaVentanasTarjeta();
    QVERIFY(!a->Sucia && !b->Sucia);
    QTRY_VERIFY(fb->Pintados > pb);
    // Read after the other window has repainted, so a repaint wrongly asked for here would have
    // had its chance to run.
    QCOMPARE(fa->Pintados, pa);
    QVERIFY(fb->Subtitulo->text().startsWith(QStringLiteral("Linked with QIVO")));
    // The lamp of output 20 is lit in the canvas.
    const QImage img = fb->Lienzo->grab().toImage();
    const TZona* z = Zona(*fb, ceSalida, 20);
    QVERIFY(z);
    // A point inside the lamp and away from its edge, so the colour is that of the lit lamp.
    QCOMPARE(img.pixelColor(z->R.left() + 15, z->R.top() + 9), QColor(0x70, 0xD0, 0x50));
}

// Showing a card a second time brings back its existing window, restored if minimised, and opens
// no other. Other cards get their own.
void TstTarjeta::unaVentanaPorTarjeta() {
    TTarjetaEmu* a = Nueva(5);
    MuestraVentanaTarjeta(a, nullptr);
    TFormTarjeta* f = VentanaDeTarjeta(a);
    f->showMinimized();
    MuestraVentanaTarjeta(a, nullptr);
    QCOMPARE(VentanasTarjetaAbiertas().size(), 1);
    QCOMPARE(VentanaDeTarjeta(a), f);
    QVERIFY(!f->isMinimized());
    TTarjetaEmu* b = Nueva(7);
    MuestraVentanaTarjeta(b, nullptr);
    QCOMPARE(VentanasTarjetaAbiertas().size(), 2);
    CierraVentanasTarjeta();
    QVERIFY(VentanasTarjetaAbiertas().isEmpty());
}

// The class is defined in this source file, so its moc output is included below; without it the
// program does not link.
QTEST_MAIN(TstTarjeta)
#include "tst_tarjeta.moc"
