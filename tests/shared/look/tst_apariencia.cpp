// Colours, fonts, lamps, the flat panel button and the list drawing of the shared look.
#include "uQivoUI.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest>

namespace {
// Checks the shared look from two sides: the values that the colour, font and lamp functions
// return, and what widgets really paint. For the second, a widget gets a fixed size, is shown,
// receives mouse or state events and is grabbed into an image whose single pixels are compared
// with exact colours. The look is state of the whole application, so main installs it before the
// test object exists, and initTestCase confirms the fonts before other tests ask for them by name.
QColor Pixel(QWidget* w, int x, int y) {
    return w->grab().toImage().pixelColor(x, y);
}

// Goes straight to the widget, so a position outside it arrives as well, as in a real drag while
// the widget holds the mouse. The position p is in widget coordinates. A move has no button that
// caused it, hence NoButton; the ones held down go in botones.
void Mueve(QWidget* w, QPoint p, Qt::MouseButtons botones) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, botones,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Counts paint events, so "nothing changed" can be told from "repainted the same".
class TCuentaPintadas : public QObject {
public:
    int N = 0;
    // Returning false passes the event on, so the widget paints as usual while being counted.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++N;
        return false;
    }
};
} // namespace

class TstAspecto : public QObject {
    Q_OBJECT
private slots:
    // If the three fonts cannot be registered, Qt Test skips the rest of the run.
    void initTestCase() { QVERIFY(RegistraFuentes() == 3); }

    void aclaraColor_data() {
        QTest::addColumn<QColor>("entrada");
        QTest::addColumn<QColor>("salida");
        // The expected values fit a step of 15 % towards white in each channel, with the fraction
        // dropped: 0x24 is 36, and 36 + 219 * 0.15 = 68.85 gives 68, or 0x44. White has no
        // distance left to go.
        QTest::newRow("secondary button") << QColor(0x243042) << QColor(0x444F5E);
        QTest::newRow("primary button") << QColor(0xF2B705) << QColor(0xF3C12A);
        QTest::newRow("black") << QColor(Qt::black) << QColor(0x262626);
        QTest::newRow("white stays") << QColor(Qt::white) << QColor(Qt::white);
        // Black given as HSV must come out like black given as RGB: the colour model of the input
        // must not matter.
        QTest::newRow("hsv input") << QColor::fromHsv(0, 0, 0) << QColor(0x262626);
    }
    void aclaraColor() {
        QFETCH(QColor, entrada);
        QFETCH(QColor, salida);
        // Compared through rgb(), because == on QColor also compares the colour model.
        QCOMPARE(AclaraColor(entrada).rgb(), salida.rgb());
    }

    void colorEstado() {
        // States 1 and 2 share one green. Values outside 0 to 4, here 5 and -1, get the colour of
        // state 0.
        const QList<QPair<int, QRgb>> casos = {{0, 0x8796AB}, {1, 0x5BE38E}, {2, 0x5BE38E}, {3, 0xF2B705},
                                               {4, 0xFF7A6E}, {5, 0x8796AB}, {-1, 0x8796AB}};
        // rgb() sets the alpha byte to FF, which the table's values lack, so it is masked off.
        for (const auto& [estado, rgb] : casos)
            QCOMPARE(ColorEstado(estado).rgb() & 0xFFFFFF, rgb);
    }

    void fuentesEmbebidas() {
        // A second registration adds nothing.
        QCOMPARE(RegistraFuentes(), 3);
        // QFontInfo reports the font actually used, where QFont would just repeat the name asked
        // for, so a fallback font is noticed.
        QCOMPARE(QFontInfo(FuenteMono()).family(), QStringLiteral("B612 Mono"));
        QCOMPARE(QFontInfo(FuenteTitulo()).family(), QStringLiteral("B612"));
        QVERIFY(QFontInfo(FuenteTitulo()).bold());
        QCOMPARE(FuenteTitulo().pixelSize(), 16);
        QCOMPARE(FuenteLampara().pixelSize(), 9);
        QVERIFY(FuenteBoton(true).bold());
        QVERIFY(!FuenteBoton(false).bold());
    }

    void sustitutosDeSegoeYConsolas() {
        SustituyeFuentes();
        const QString sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        // Both sides are resolved through QFontInfo, so the fonts in use are compared and not
        // their requested names.
        QCOMPARE(QFontInfo(FuenteVentana()).family(), QFontInfo(QFont(sans)).family());
        QCOMPARE(QFont::substitute(QStringLiteral("Consolas")),
                 QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    }

    void lamparaEstados_data() {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QColor>("fondo");
        QTest::addColumn<QColor>("letra");
        QTest::newRow("0") << 0 << "OFF" << QColor(0x1A212B) << QColor(0x7D8898);
        QTest::newRow("1") << 1 << "ON" << QColor(0x203220) << QColor(0x5BE38E);
        QTest::newRow("2") << 2 << "RUN" << QColor(0x203220) << QColor(0x5BE38E);
        QTest::newRow("3") << 3 << "WAIT" << QColor(0x3A2C08) << QColor(0xF2B705);
        QTest::newRow("4") << 4 << "FAIL" << QColor(0x3A1212) << QColor(0xFF7A6E);
        QTest::newRow("out of range") << 9 << "OFF" << QColor(0x1A212B) << QColor(0x7D8898);
    }
    void lamparaEstados() {
        QFETCH(int, estado);
        QFETCH(QString, texto);
        QFETCH(QColor, fondo);
        QFETCH(QColor, letra);
        TPanel l;
        // The expression is 2 for state 3 and 3 for the rest, so it never equals the state under
        // test and the second call has a real change to make.
        PonLampara(&l, 3 - (estado == 3)); // start from another state
        PonLampara(&l, estado);
        QCOMPARE(l.Caption(), texto);
        QCOMPARE(l.Color(), fondo);
        QCOMPARE(l.FontColor(), letra);
        l.resize(56, 20);
        QCOMPARE(Pixel(&l, 2, 2), fondo);
    }

    void lamparaMismoEstadoNoRepinta() {
        // Without a parent nobody else deletes the lamp. The unique_ptr does, also when a failed
        // check leaves the function early.
        TPanel* l = CreaLampara(nullptr, 1);
        std::unique_ptr<TPanel> dueno(l);
        l->show();
        QVERIFY(QTest::qWaitForWindowExposed(l));
        TCuentaPintadas cuenta;
        l->installEventFilter(&cuenta);
        PonLampara(l, 2); // "RUN": only the caption changes
        // Shows first that the filter sees a repaint at all; otherwise an unchanged count further
        // down would prove nothing.
        QTRY_VERIFY(cuenta.N >= 1);
        // Paint events can arrive late, so they are given time to be counted before the reference
        // value is taken.
        QTest::qWait(50);
        const int antes = cuenta.N;
        PonLampara(l, 2);
        QTest::qWait(50);
        QCOMPARE(cuenta.N, antes);
    }

    void panelSinClickNoCambiaAlPasar() {
        TPanel p;
        p.setColor(QColor(0x243042));
        p.resize(80, 30);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        // With neither OnClick nor a connection to clicked, the panel is no button, so hovering
        // and pressing must leave its flags and colour alone.
        QVERIFY(!p.EsBoton());
        QTest::mouseMove(&p, QPoint(40, 15));
        // Sent by hand, so the test does not depend on the platform turning the pointer move into
        // an enter event.
        QEnterEvent entra(QPointF(40, 15), QPointF(40, 15), QPointF(40, 15));
        QApplication::sendEvent(&p, &entra);
        QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(40, 15));
        QVERIFY(!p.Encima());
        QVERIFY(!p.Pulsado());
        QCOMPARE(Pixel(&p, 40, 2), QColor(0x243042));
        QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(40, 15));
    }

    // Hover, press, leave while held, release outside and a real click, in one sequence as a
    // user would do them.
    void botonEstados() {
        int clicks = 0;
        TPanel* b = CreaBoton(nullptr, QStringLiteral("Connect"), false, [&] { ++clicks; });
        std::unique_ptr<TPanel> dueno(b);
        b->resize(100, 30);
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        QEvent sale(QEvent::Leave); // the pointer may start over the new window
        QApplication::sendEvent(b, &sale);
        QCOMPARE(Pixel(b, 50, 3), QColor(0x243042));

        QEnterEvent entra(QPointF(50, 15), QPointF(50, 15), QPointF(50, 15));
        QApplication::sendEvent(b, &entra);
        QVERIFY(b->Encima());
        QCOMPARE(Pixel(b, 50, 3), QColor(0x444F5E));
        QCOMPARE(Pixel(b, 0, 0), QColor(0x444F5E)); // no frame before the press

        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 15));
        QVERIFY(b->Pulsado());
        // The frame is checked at opposite corners, (0, 0) and (99, 29) of a 100 by 30 button,
        // while row 3 inside it keeps the hover colour.
        QCOMPARE(Pixel(b, 0, 0), QColor(0xF2B705));
        QCOMPARE(Pixel(b, 99, 29), QColor(0xF2B705));
        QCOMPARE(Pixel(b, 50, 3), QColor(0x444F5E));

        Mueve(b, QPoint(150, 15), Qt::LeftButton); // dragged off with the button held
        // Leaving drops both flags although the mouse button is still down, so the release that
        // follows has no press to complete.
        QVERIFY(!b->Pulsado());
        QVERIFY(!b->Encima());
        QCOMPARE(Pixel(b, 0, 0), QColor(0x243042));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(150, 15));
        QCOMPARE(clicks, 0);

        // Released outside without a move in between: still no click.
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 15));
        // No move has told the button that the pointer left, so the release position itself, x =
        // -5, has to rule out the click.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-5, 15));
        QCOMPARE(clicks, 0);
        QVERIFY(!b->Pulsado());

        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 15));
        QCOMPARE(clicks, 1);
        QVERIFY(!b->Pulsado());

        // The count must stay at the 1 left by the left click before.
        QTest::mouseClick(b, Qt::RightButton, {}, QPoint(50, 15));
        QCOMPARE(clicks, 1);
    }

    void botonDesactivado() {
        int clicks = 0;
        TPanel* b = CreaBoton(nullptr, QStringLiteral("Send"), true, [&] { ++clicks; });
        std::unique_ptr<TPanel> dueno(b);
        b->resize(100, 30);
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 15));
        b->setEnabled(false); // both flags drop with the state change
        QVERIFY(!b->Pulsado());
        QVERIFY(!b->Encima());
        QCOMPARE(Pixel(b, 2, 2), QColor(0x1C232B));
        // Neither the release of a press begun while enabled nor a complete click afterwards may
        // reach the callback.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(50, 15));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 15));
        QCOMPARE(clicks, 0);
        // The caption turns the disabled text colour.
        bool hayTextoDes = false;
        // Where the letters fall depends on the font and their edges are blended, so the search
        // stops at the first pixel of the pure text colour.
        const QImage img = b->grab().toImage();
        for (int x = 0; x < img.width() && !hayTextoDes; ++x)
            for (int y = 0; y < img.height() && !hayTextoDes; ++y)
                hayTextoDes = img.pixelColor(x, y) == QColor(0x586270);
        QVERIFY(hayTextoDes);
    }

    void botonPorSenalYBorradoEnElClick() {
        auto* b = new TPanel;
        // QPointer turns null when its object is destroyed, so the deletion can be checked without
        // touching freed memory.
        QPointer<TPanel> vigila(b);
        QVERIFY(!b->EsBoton());
        // A connection to clicked is enough to make the panel a button, without OnClick. The slot
        // deletes the sender while its mouse handler is still running, which that handler must
        // survive.
        connect(b, &TPanel::clicked, this, [b] { delete b; });
        QVERIFY(b->EsBoton());
        b->resize(60, 24);
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b));
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 12));
        QVERIFY(vigila.isNull());

        // OnClick deleting its own panel: nothing of it is touched afterwards.
        auto* c = new TPanel;
        vigila = c;
        c->OnClick = [c] { delete c; };
        c->resize(60, 24);
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c));
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(30, 12));
        QVERIFY(vigila.isNull());
    }

    void listaFilaSeleccionada() {
        TQivoLista lista;
        lista.addItems({QStringLiteral("ONE"), QStringLiteral("TWO & THREE"), QStringLiteral("FOUR")});
        lista.resize(200, 120);
        lista.setCurrentRow(1);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // The rectangle is in viewport coordinates, so the image is taken from the viewport and
        // not from the list, whose frame would shift the pixels.
        const QRect fila = lista.visualItemRect(lista.item(1));
        const QImage img = lista.viewport()->grab().toImage();
        const int y = fila.center().y();
        // Column 0 carries the dotted focus mark as well.
        QCOMPARE(img.pixelColor(1, y), QColor(0xF2B705));
        // The bar reaches column 1 but not column 2, and vertically it begins at top + 2 and has
        // ended by bottom - 1. The rest of the row shows the selection colour.
        QCOMPARE(img.pixelColor(1, fila.top() + 2), QColor(0xF2B705));
        QCOMPARE(img.pixelColor(1, fila.top() + 1), QColor(0x243346)); // bar starts 2 below
        QCOMPARE(img.pixelColor(1, fila.bottom() - 1), QColor(0x243346));
        QCOMPARE(img.pixelColor(2, y), QColor(0x243346));
        QCOMPARE(img.pixelColor(190, y), QColor(0x243346));
        const QRect otra = lista.visualItemRect(lista.item(0));
        QCOMPARE(img.pixelColor(190, otra.center().y()), QColor(0x0B1118));
        // Selected text is white; "&" is drawn, not taken as a mnemonic.
        bool blanco = false;
        // Starts at column 4, clear of the bar, and accepts one pure white pixel, as the edges of
        // the letters are blended.
        for (int x = 4; x < 120 && !blanco; ++x)
            for (int yy = fila.top(); yy <= fila.bottom() && !blanco; ++yy)
                blanco = img.pixelColor(x, yy) == QColor(Qt::white);
        QVERIFY(blanco);
    }

    // Lists the window leaves plain get the shared drawing by themselves; ones with a drawing
    // or font of their own, and combo box drop-downs, keep theirs.
    void listasSimplesTomanElAspecto() {
        QWidget form;
        auto* simple = new QListWidget(&form);
        auto* conFuente = new QListWidget(&form);
        QFont f(QStringLiteral("B612"));
        f.setPixelSize(14);
        conFuente->setFont(f);
        auto* propio = new QListWidget(&form);
        // setItemDelegate does not take ownership; the parent given here deletes the delegate
        // together with its list.
        auto* delegado = new QStyledItemDelegate(propio);
        propio->setItemDelegate(delegado);
        auto* combo = new QComboBox(&form);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        // These are plain QListWidgets, so the look has to reach them from the application and be
        // in place once the window is shown.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(qobject_cast<TQivoListaDelegate*>(simple->itemDelegate()));
        QCOMPARE(simple->font().family(), QStringLiteral("B612 Mono"));
        QCOMPARE(simple->palette().color(QPalette::Base), QColor(0x0B1118));
        // A font of its own keeps just the font: this list still gets the shared delegate, with
        // its 14 pixels untouched.
        QVERIFY(qobject_cast<TQivoListaDelegate*>(conFuente->itemDelegate()));
        QCOMPARE(conFuente->font().pixelSize(), 14);
        QCOMPARE(propio->itemDelegate(), delegado);
        QVERIFY(!qobject_cast<TQivoListaDelegate*>(combo->view()->itemDelegate()));
    }

    void altoDeFila() {
        TQivoLista lista;
        lista.addItems({QStringLiteral("A"), QStringLiteral("B")});
        lista.resize(100, 100);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        lista.setCurrentRow(1);
        PonAltoFila(&lista, 24);
        // The list may lay out its rows later, hence the retry. Row 1 then starts at 24 because
        // row 0 has grown too, and the row selected before the change stays selected.
        QTRY_COMPARE(lista.visualItemRect(lista.item(1)).height(), 24);
        QCOMPARE(lista.visualItemRect(lista.item(1)).top(), 24);
        QCOMPARE(lista.currentRow(), 1);
    }

    void listaVirtual() {
        TQivoListaVirtual lista;
        int pedidas = 0;
        // Counting the requests shows that texts are fetched on demand and not for all 100000
        // rows.
        lista.OnDatos = [&](int i) {
            ++pedidas;
            return QStringLiteral("ROW %1").arg(i);
        };
        lista.setCount(100000);
        QCOMPARE(lista.Count(), 100000);
        QCOMPARE(lista.model()->index(4711, 0).data().toString(), QStringLiteral("ROW 4711"));
        // At 100 pixels high only a few rows fit; the limit of 200 leaves room for asking for the
        // same row repeatedly.
        lista.resize(200, 100);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // Only the visible rows are asked for.
        QVERIFY(pedidas < 200);
        lista.setItemIndex(50);
        QCOMPARE(lista.ItemIndex(), 50);
        // Index 50 is still valid among 60 rows, so it is kept. With 10 rows it no longer exists
        // and the selection is cleared to -1, not moved to the last row.
        lista.setCount(60);
        QCOMPARE(lista.ItemIndex(), 50);
        lista.setCount(10);
        QCOMPARE(lista.ItemIndex(), -1);
        lista.setItemIndex(99);
        QCOMPARE(lista.ItemIndex(), -1);
        // A negative count is taken as zero, after which the model has no row 0 and returns
        // invalid data.
        lista.setCount(-3);
        QCOMPARE(lista.Count(), 0);
        QVERIFY(!lista.model()->index(0, 0).data().isValid());
    }
};

// Written out instead of QTEST_MAIN because the look has to be installed between creating the
// application and running the tests.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstalaAspecto(app, QStringLiteral("test"));
    TstAspecto t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_apariencia.moc"
