// The painters, the part pictures and the pointer controller with no widget at all: this test
// links only the panels library without Qt Widgets, and draws into QImages.

#include "uPanelCache.h"
#include "uPanelCatalogo.h"
#include "uPanelControl.h"
#include "uPanelPintores.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Pixels of img inside r that are not fully transparent.
int Pintados(const QImage& img, const QRect& r) {
    int n = 0;
    const QRect c = r.intersected(img.rect());
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) ++n;
    return n;
}

// The parts of a template, moved to (40, 40) on a panel of their own.
void PanelDe(const TPlantilla& t, TPanelDef& panel) {
    panel.Limpia();
    ElementosDeXml(t.Xml, panel.Elems);
    for (auto& e : panel.Elems) {
        e->PonI(QStringLiteral("x"), e->X() + 40);
        e->PonI(QStringLiteral("y"), e->Y() + 40);
    }
}

} // namespace

class TstPintores : public QObject {
    Q_OBJECT

private slots:
    // The panels' own fonts, as the programs register them: a system without fonts of its own (the
    // offscreen platform on Windows) would otherwise draw no text at all.
    void initTestCase() {
        for (const char* f : {"B612-Regular.otf", "B612-Bold.otf", "B612Mono-Regular.otf"})
            QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(QIVO_FUENTES) + u'/' +
                                                      QLatin1String(f)) >= 0);
    }

    void cadaPlantillaSinWidget_data() {
        QTest::addColumn<int>("indice");
        const QList<TPlantilla> plantillas = Plantillas();
        QVERIFY(!plantillas.isEmpty());
        for (int i = 0; i < plantillas.size(); ++i)
            QTest::newRow(qPrintable(plantillas[i].Grupo + QLatin1Char('/') + plantillas[i].Nombre)) << i;
    }

    // Every part of every template draws something of its own, in use and lit by a card; an
    // image without its file only shows its placeholder, in edit mode.
    void cadaPlantillaSinWidget() {
        QFETCH(int, indice);
        const TPlantilla t = Plantillas().at(indice);
        TPanelDef panel;
        PanelDe(t, panel);
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        for (int n = 0; n < 64; ++n)
            tarjeta.Digitos[static_cast<size_t>(n)] = n % 10;
        TEstadoPanel s;
        s.Panel = &panel;
        s.Tarjeta = &tarjeta;
        QImage img(panel.Ancho() * 2, panel.Alto() * 2, QImage::Format_ARGB32_Premultiplied);
        for (const auto& e : panel.Elems) {
            s.Editando = e->Tipo == QLatin1String(KImage);
            img.fill(0);
            {
                QPainter g(&img);
                g.setRenderHints(kHintsPanel);
                g.scale(2, 2);
                DibujaElem(g, *e, s);
            }
            const QRect r(e->X() * 2, e->Y() * 2, e->W() * 2, e->H() * 2);
            QVERIFY2(Pintados(img, r.adjusted(-8, -8, 8, 8)) > 0, qPrintable(e->Tipo));
        }
        // The whole sequence draws the plate under them.
        s.Editando = false;
        img.fill(0);
        {
            QPainter g(&img);
            DibujaPanel(g, s);
        }
        QCOMPARE(qAlpha(img.pixel(20, 20)), 255);
    }

    // The part pictures bring themselves up to date from what the painters read: a lamp lit on
    // the card repaints just the lamp, and nothing changed repaints nothing.
    void cacheSinWidget() {
        TPanelDef panel;
        panel.DeTextoXml(
            QStringLiteral("<panel width='200' height='100'><lamp x='40' y='30' w='20' h='20' output='3'/>"
                           "<lamp x='140' y='30' w='20' h='20' output='4'/></panel>"));
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        TEstadoPanel s;
        s.Panel = &panel;
        s.Tarjeta = &tarjeta;
        TCachePanel cache(s);
        TEncuadre v;
        v.Tam = QSize(200, 100);
        QCOMPARE(cache.Sincroniza(v), QRegion(QRect(0, 0, 200, 100)));
        QVERIFY(cache.Sincroniza(v).isEmpty());
        tarjeta.Salidas[3] = 1;
        const QRegion z = cache.Sincroniza(v);
        QVERIFY(z.contains(QPoint(50, 40)));
        QVERIFY(!z.contains(QPoint(150, 40)));
        QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
        img.fill(0);
        {
            QPainter g(&img);
            cache.Dibuja(g, QRegion(img.rect()));
        }
        // The lit lamp is green at its centre, the other dark.
        QVERIFY(qGreen(img.pixel(50, 40)) > 200);
        QVERIFY(qGreen(img.pixel(150, 40)) < 100);
    }

    // The controller takes panel points and gives back the changes in order; the card already
    // holds them.
    void controlSinWidget() {
        TPanelDef panel;
        panel.DeTextoXml(QStringLiteral("<panel><selector x='100' y='100' w='60' h='60' inputs='1,2,3'/>"
                                        "<button x='10' y='10' w='40' h='30' input='7'/></panel>"));
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        TControlPanel c;
        c.PonPanel(&panel);
        c.PonTarjeta(&tarjeta);
        tarjeta.Entradas[1] = 1;
        const TEfectoPanel r = c.Pulsa(QPointF(150, 130), Qt::LeftButton);
        QVERIFY(r.Usado && r.Repinta);
        QCOMPARE(r.Envios.size(), size_t(2));
        QCOMPARE(r.Envios[0].N, 1);
        QCOMPARE(r.Envios[0].Valor, 0);
        QCOMPARE(r.Envios[1].N, 2);
        QCOMPARE(r.Envios[1].Valor, 1);
        QCOMPARE(tarjeta.Entradas[2], quint8(1));
        // A momentary button is held until released; the painters read it as held.
        QCOMPARE(c.Pulsa(QPointF(20, 20), Qt::LeftButton).Envios.size(), size_t(1));
        QVERIFY(c.Estado().EsPulsado(panel.Elems[1].get()));
        const TEfectoPanel suelta = c.SueltaPulsado();
        QCOMPARE(suelta.Envios.size(), size_t(1));
        QCOMPARE(suelta.Envios[0].Valor, 0);
        QVERIFY(!c.Estado().EsPulsado(panel.Elems[1].get()));
        // Empty plate: nothing.
        QVERIFY(!c.Pulsa(QPointF(80, 250), Qt::LeftButton).Usado);
    }
};

QTEST_MAIN(TstPintores)
#include "tst_pintores.moc"
