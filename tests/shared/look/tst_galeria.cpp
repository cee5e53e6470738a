// A gallery of every piece of the shared look in one window, grabbed to a picture and checked
// at chosen pixels. The picture is kept as galeria.png in the test's data folder for a look.
#include "uQivoUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Builds the sample window and keeps pointers to the pieces whose pixels are read. The form owns
// them, so they live as long as the struct.
struct TGaleria {
    QWidget form;
    TPanel* cab = nullptr;
    TPanel* lamparas[5] = {};
    TQivoLista* lista = nullptr;
    QSlider* slider = nullptr;
    QSlider* sliderV = nullptr;
    QProgressBar* barra = nullptr;
    QTreeWidget* arbol = nullptr;
    // First index 1 for primary buttons and 0 for plain ones, second index for the caption:
    // normal, hover, disabled. They are built alike; the test itself sets the hover and disabled
    // states.
    TPanel* botones[2][3] = {};

    TGaleria() {
        // A fixed size and outer margins of 0 keep the header and the body where the checks at 5,
        // 5 and 5, 100 expect them.
        form.resize(760, 528);
        auto* raiz = new QVBoxLayout(&form);
        raiz->setContentsMargins(0, 0, 0, 0);
        raiz->setSpacing(0);
        cab = CreaCabecera(&form, QStringLiteral("QIVO LOOK GALLERY"));
        cab->layout()->addWidget(CreaBoton(cab, QStringLiteral("Close"), false, [] {}));
        raiz->addWidget(cab);

        auto* cuerpo = new QWidget(&form);
        auto* rejilla = new QGridLayout(cuerpo);
        rejilla->setContentsMargins(10, 10, 10, 10);
        rejilla->setSpacing(10);
        raiz->addWidget(cuerpo, 1);

        TPanel* gLamp = CreaGrupo(cuerpo, QStringLiteral("LAMPS AND BUTTONS"));
        auto* fila = new QHBoxLayout;
        fila->setContentsMargins(8, 0, 8, 0);
        for (int i = 0; i < 5; ++i)
            fila->addWidget(lamparas[i] = CreaLampara(gLamp, i));
        fila->addStretch(1);
        // layout() gives a plain QLayout, which has addItem but no addLayout. The widgets in the
        // row were created with the group as parent, so they do not need the layout to give them
        // one.
        gLamp->layout()->addItem(fila);
        for (int primario = 1; primario >= 0; --primario) {
            auto* fb = new QHBoxLayout;
            fb->setContentsMargins(8, 0, 8, 0);
            const QString nombres[3] = {QStringLiteral("Normal"), QStringLiteral("Hover"),
                                        QStringLiteral("Disabled")};
            for (int j = 0; j < 3; ++j) {
                TPanel* b = CreaBoton(gLamp, nombres[j], primario, [] {});
                // All six are the same size, so the point 2, 2 falls on the background of each,
                // clear of the centred caption.
                b->setFixedSize(90, 26);
                botones[primario][j] = b;
                fb->addWidget(b);
            }
            fb->addStretch(1);
            gLamp->layout()->addItem(fb);
        }
        auto* estado = new QLabel(QStringLiteral("Gateway not answering"), gLamp);
        PonFuente(estado, FuenteEtiqueta(), ColorEstado(4));
        gLamp->layout()->addWidget(estado);
        rejilla->addWidget(gLamp, 0, 0);

        TPanel* gLista = CreaGrupo(cuerpo, QStringLiteral("LIST"));
        lista = new TQivoLista(gLista);
        lista->addItems({QStringLiteral("001  ID 0x120  DIM  3 ch"),
                         QStringLiteral("002  ID 0x121  SERVO 16"), QStringLiteral("003  ID 0x122  DIM  R&D"),
                         QStringLiteral("004  ID 0x123  (offline)")});
        // Row 1 is the one whose selection colours are read later.
        lista->setCurrentRow(1);
        gLista->layout()->addWidget(lista);
        rejilla->addWidget(gLista, 0, 1);

        TPanel* gCtl = CreaGrupo(cuerpo, QStringLiteral("CONTROLS"));
        auto* ctl = new QGridLayout;
        ctl->setContentsMargins(8, 0, 8, 0);
        auto* chk = new QCheckBox(QStringLiteral("Connect at start"), gCtl);
        chk->setChecked(true);
        ctl->addWidget(chk, 0, 0);
        ctl->addWidget(new QCheckBox(QStringLiteral("Show raw view"), gCtl), 0, 1);
        auto* r1 = new QRadioButton(QStringLiteral("All frames"), gCtl);
        r1->setChecked(true);
        ctl->addWidget(r1, 1, 0);
        ctl->addWidget(new QRadioButton(QStringLiteral("Filtered"), gCtl), 1, 1);
        ctl->addWidget(new QLineEdit(QStringLiteral("192.168.1.20"), gCtl), 2, 0);
        slider = new QSlider(Qt::Horizontal, gCtl);
        slider->setRange(0, 100);
        // The test fills a style option by hand with this value and range. Change them together,
        // or the thumb will be looked for in the wrong place.
        slider->setValue(40);
        slider->setTickPosition(QSlider::TicksBelow);
        ctl->addWidget(slider, 3, 0, 1, 2);
        auto* sliderDes = new QSlider(Qt::Horizontal, gCtl);
        sliderDes->setValue(70);
        sliderDes->setEnabled(false);
        ctl->addWidget(sliderDes, 4, 0, 1, 2);
        barra = new QProgressBar(gCtl);
        barra->setRange(0, 100);
        barra->setValue(50);
        // Text in the bar could cover the points that are read.
        barra->setTextVisible(false);
        barra->setFixedHeight(12);
        ctl->addWidget(barra, 5, 0, 1, 2);
        sliderV = new QSlider(Qt::Vertical, gCtl);
        sliderV->setRange(0, 100);
        sliderV->setValue(25);
        sliderV->setFixedHeight(110);
        // Spans the six rows in a third column, so its height does not stretch one of them.
        ctl->addWidget(sliderV, 0, 2, 6, 1);
        gCtl->layout()->addItem(ctl);
        rejilla->addWidget(gCtl, 1, 0);

        TPanel* gArbol = CreaGrupo(cuerpo, QStringLiteral("TREE"));
        arbol = new QTreeWidget(gArbol);
        arbol->setHeaderHidden(true);
        auto* top = new QTreeWidgetItem(arbol, {QStringLiteral("Script variables")});
        new QTreeWidgetItem(top, {QStringLiteral("GEAR_DOWN  ED 3")});
        auto* sel = new QTreeWidgetItem(top, {QStringLiteral("FLAPS_POS  AN 1")});
        new QTreeWidgetItem(top, {QStringLiteral("LAMP_APU   SD 20")});
        // The selected item is a child. Under a closed parent it would have no visible rectangle
        // to measure.
        arbol->expandAll();
        arbol->setCurrentItem(sel);
        gArbol->layout()->addWidget(arbol);
        rejilla->addWidget(gArbol, 1, 1);

        auto* pie = new TPanel(&form);
        pie->setColor(clQivoCabecera);
        pie->setFixedHeight(24);
        pie->setAlignment(Qt::AlignLeft);
        pie->setFontColor(clQivoTextoSec);
        pie->setCaption(QStringLiteral("  Ready"));
        raiz->addWidget(pie);
    }
};

// Turns a point of w into the form's coordinates before reading the picture. It suits a grab of
// the whole form at one image pixel per unit; a piece grabbed alone is read directly.
QColor En(const QImage& img, QWidget* w, QWidget* form, QPoint p) {
    return img.pixelColor(w->mapTo(form, p));
}
} // namespace

class TstGaleria : public QObject {
    Q_OBJECT
private slots:
    // One picture serves most of the checks, so the states must be set before the grab. The
    // vertical slider, the bar and the tree are grabbed again on their own and read in their own
    // coordinates.
    void galeria() {
        TGaleria g;
        g.form.show();
        g.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&g.form));
        // The help button is added after activation, not by TGaleria. Grabbing earlier could miss
        // it.
        QTRY_VERIFY(g.form.findChild<TPanel*>(QStringLiteral("QivoBotonAyuda")));
        g.botones[1][2]->setEnabled(false);
        g.botones[0][2]->setEnabled(false);
        for (int p = 0; p < 2; ++p) {
            // The enter event is sent by hand, so hover does not depend on where the real pointer
            // is.
            QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(g.botones[p][1], &entra);
        }
        // Gives the focus a known place, then lets pending events run before the picture is taken.
        g.lista->setFocus();
        QApplication::processEvents();

        const QImage img = g.form.grab().toImage();
        // LOCALAPPDATA is usually set on Windows alone; elsewhere the picture goes to the
        // temporary folder.
        const QString dir = qEnvironmentVariable("LOCALAPPDATA", QDir::tempPath());
        QVERIFY(img.save(dir + QStringLiteral("/galeria.png")));

        QCOMPARE(img.pixelColor(5, 5), QColor(0x0A0F16));   // header bar
        // x = 5 lies in the body's margin of 10, so no group covers it.
        QCOMPARE(img.pixelColor(5, 100), QColor(0x121923)); // window background
        auto* ayuda = g.form.findChild<TPanel*>(QStringLiteral("QivoBotonAyuda"));
        QCOMPARE(En(img, ayuda, &g.form, QPoint(2, 2)), QColor(0x243042));

        for (int i = 0; i < 5; ++i)
            QCOMPARE(En(img, g.lamparas[i], &g.form, QPoint(2, 2)), kLamparas[i].Fondo);

        // A primary button is amber, gets lighter under the pointer and loses the amber when
        // disabled. Plain buttons also get lighter on hover.
        QCOMPARE(En(img, g.botones[1][0], &g.form, QPoint(2, 2)), QColor(0xF2B705));
        QCOMPARE(En(img, g.botones[1][1], &g.form, QPoint(2, 2)), QColor(0xF3C12A));
        QCOMPARE(En(img, g.botones[1][2], &g.form, QPoint(2, 2)), QColor(0x1C232B));
        QCOMPARE(En(img, g.botones[0][0], &g.form, QPoint(2, 2)), QColor(0x243042));
        QCOMPARE(En(img, g.botones[0][1], &g.form, QPoint(2, 2)), QColor(0x444F5E));

        // Selection bar of the list.
        const QRect fila = g.lista->visualItemRect(g.lista->item(1));
        // The selected row has two colours: an amber strip at its left edge, read at x = 1, and
        // the row colour further in. The second point is one pixel below the top, above the text.
        QCOMPARE(En(img, g.lista->viewport(), &g.form, QPoint(1, fila.center().y())), QColor(0xF2B705));
        QCOMPARE(En(img, g.lista->viewport(), &g.form, QPoint(20, fila.top() + 1)), QColor(0x243346));

        // Slider: amber up to the thumb, channel colour after it, group colour around.
        QStyleOptionSlider opt;
        // initFrom copies the general widget state but none of the slider's values, and the
        // slider's own initStyleOption is protected. The fields the thumb's place depends on are
        // therefore set here.
        opt.initFrom(g.slider);
        opt.orientation = Qt::Horizontal;
        opt.minimum = 0;
        opt.maximum = 100;
        opt.sliderPosition = opt.sliderValue = 40;
        opt.subControls = QStyle::SC_All;
        // Asking the style for the thumb keeps the checks right if its size changes.
        const QRect pulgar =
            g.slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, g.slider);
        const int cy = pulgar.center().y();
        QCOMPARE(En(img, g.slider, &g.form, QPoint(pulgar.left() - 10, cy)), QColor(0xF2B705));
        QCOMPARE(En(img, g.slider, &g.form, QPoint(pulgar.right() + 10, cy)), QColor(0x2C3A4E));
        // Four pixels above the middle is already outside the channel, so the group's colour must
        // show. This guards against a channel that is too thick or a slider that paints its own
        // background.
        QCOMPARE(En(img, g.slider, &g.form, QPoint(pulgar.right() + 10, cy - 4)), QColor(0x1C2532));
        QCOMPARE(En(img, g.slider, &g.form, QPoint(pulgar.right() + 10, pulgar.bottom())), QColor(0x1C2532));
        QCOMPARE(En(img, g.slider, &g.form, pulgar.center()), QColor(0xDCE4EE));

        // Vertical slider: filled from the minimum (bottom) up to the thumb.
        const QImage v = g.sliderV->grab().toImage();
        const int vx = v.width() / 2;
        // At 25 of 100 the thumb is in the lower part, so 8 pixels from the bottom is filled and 8
        // from the top is empty.
        QCOMPARE(v.pixelColor(vx, v.height() - 8), QColor(0xF2B705));
        QCOMPARE(v.pixelColor(vx, 8), QColor(0x2C3A4E));

        // Progress bar half full.
        const QImage b = g.barra->grab().toImage();
        // At 50 of 100 the edge is in the middle; a quarter and three quarters of the width lie
        // well to either side of it.
        QCOMPARE(b.pixelColor(b.width() / 4, b.height() / 2), QColor(0xF2B705));
        QCOMPARE(b.pixelColor(b.width() * 3 / 4, b.height() / 2), QColor(0x0B1118));

        // Tree: the selected item on #243346.
        const QRect item = g.arbol->visualItemRect(g.arbol->currentItem());
        const QImage t = g.arbol->viewport()->grab().toImage();
        // Read near the right end, away from the item's text.
        QCOMPARE(t.pixelColor(item.right() - 2, item.center().y()), QColor(0x243346));
        bool ambar = false;
        // Looks for one amber pixel anywhere in the selected row and stops at the first, so the
        // mark's exact place and shape are left open.
        for (int x = item.left(); x < item.right() && !ambar; ++x)
            for (int y = item.top(); y <= item.bottom() && !ambar; ++y)
                ambar = t.pixelColor(x, y) == QColor(0xF2B705);
        QVERIFY(ambar);
        // Eight pixels above the selected item is the row before it, which must keep the plain
        // background.
        QCOMPARE(t.pixelColor(item.right() - 2, item.top() - 8), QColor(0x0B1118));
    }

    // The thumb's colour is followed through pressed, released and disabled. Pressing its centre
    // does not move it, so the rectangle worked out once serves for the three readings.
    void sliderArrastradoEsAmbar() {
        QWidget fondo;
        auto* s = new QSlider(Qt::Horizontal, &fondo);
        s->setGeometry(0, 0, 200, 24);
        s->setValue(50);
        fondo.resize(200, 24);
        fondo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fondo));
        QStyleOptionSlider opt;
        opt.initFrom(s);
        opt.orientation = Qt::Horizontal;
        // The slider keeps Qt's default range of 0 to 99, so the option must say 99 and not 100.
        opt.maximum = 99;
        opt.sliderPosition = opt.sliderValue = 50;
        opt.subControls = QStyle::SC_All;
        const QRect pulgar = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
        QTest::mousePress(s, Qt::LeftButton, {}, pulgar.center());
        // Makes sure the press caught the thumb; otherwise the colour check would fail for the
        // wrong reason.
        QVERIFY(s->isSliderDown());
        QCOMPARE(s->grab().toImage().pixelColor(pulgar.center()), QColor(0xF2B705));
        QTest::mouseRelease(s, Qt::LeftButton, {}, pulgar.center());
        QCOMPARE(s->grab().toImage().pixelColor(pulgar.center()), QColor(0xDCE4EE));
        s->setEnabled(false);
        QCOMPARE(s->grab().toImage().pixelColor(pulgar.center()), QColor(0x586270));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstalaAspecto(app, QStringLiteral("galeria"));
    // Both callbacks do nothing, so help asked for while the gallery is open starts no browser and
    // shows no box that would hold up the run.
    PonAbreUrl([](const QUrl&) { return true; });
    PonAvisoInfo([](const QString&, const QString&) {});
    TstGaleria t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_galeria.moc"
