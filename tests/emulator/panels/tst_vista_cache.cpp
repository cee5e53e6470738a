// The part pictures of the panel view: a panel painted from them must look like the same panel
// drawn part by part, and a repaint of only what changed must leave the same picture as a
// fresh paint of everything.

#include "uPanelCatalogo.h"
#include "uPanelLienzo.h"
#include "uPanelVista.h"
#include "uPanelPrimitivas.h"
#include "uQivoUI.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>

namespace {

// One template alone on a plate with room around it for captions and glows.
void PanelDePlantilla(TPanelDef& panel, const TPlantilla& t) {
    panel.Limpia();
    TListaElems partes;
    ElementosDeXml(t.Xml, partes);
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& e : partes) {
        minX = std::min(minX, e->X());
        minY = std::min(minY, e->Y());
        maxX = std::max(maxX, e->X() + e->W());
        maxY = std::max(maxY, e->Y() + e->H());
    }
    for (auto& e : partes) {
        // Lights follow output 20, which a lit card switches on.
        if (e->Tipo == QLatin1String("button") && e->Attr.Tiene(QStringLiteral("led")))
            e->Pon(QStringLiteral("led"), QStringLiteral("20"));
        e->PonI(QStringLiteral("x"), e->X() - minX + 50);
        e->PonI(QStringLiteral("y"), e->Y() - minY + 40);
        panel.Elems.push_back(std::move(e));
    }
    panel.Attr.Pon(QStringLiteral("width"), QString::number(maxX - minX + 100));
    panel.Attr.Pon(QStringLiteral("height"), QString::number(maxY - minY + 80));
}

// Everything on: every lamp, light, input and digit, the analog channels and the values the
// gauges of the library read.
void TodoEncendido(TTarjetaEmu& t) {
    std::fill(t.Salidas.begin(), t.Salidas.end(), 1);
    std::fill(t.Entradas.begin(), t.Entradas.end(), 1);
    for (size_t i = 0; i < t.Digitos.size(); ++i)
        t.Digitos[i] = static_cast<qint32>(i % 12);
    std::fill(t.Analog.begin(), t.Analog.end(), 180);
    for (const char* c : {"SCF:1", "SDC:1", "SR:1", "SSR:1", "SST:1"})
        t.Otras[QString::fromLatin1(c)] = QStringLiteral("140");
}

QImage Pinta(TPanelVista& v, qreal dpr = 1) {
    QImage img(v.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    QPainter g(&img);
    v.Dibuja(g);
    return img;
}

// The first dozen templates of the library side by side on one plate.
void PanelVariado(TPanelDef& panel) {
    PanelDePlantilla(panel, Plantillas().at(0));
    for (int i = 1; i < 12; ++i) {
        TListaElems partes;
        ElementosDeXml(Plantillas().at(i).Xml, partes);
        for (auto& e : partes) {
            e->PonI(QStringLiteral("x"), e->X() + 20 + (i % 4) * 120);
            e->PonI(QStringLiteral("y"), e->Y() + 20 + (i / 4) * 110);
            panel.Elems.push_back(std::move(e));
        }
    }
    panel.Attr.Pon(QStringLiteral("width"), QStringLiteral("560"));
    panel.Attr.Pon(QStringLiteral("height"), QStringLiteral("380"));
}

// A test panel read from its text, in a view in edit mode, with a card whose output 1 is lit.
struct TEdicion {
    TPanelDef Panel;
    TTarjetaEmu Tarjeta{4, 1, 1, -1};
    TLienzoEditor V;

    explicit TEdicion(const QString& xml) {
        Panel.DeTextoXml(xml);
        Tarjeta.Salidas[1] = 1;
        V.resize(616, 316);
        V.PonTarjeta(&Tarjeta);
        V.PonPanel(&Panel);
        V.PonEditando(true);
    }
};

// Repaints only the region into a picture that holds the previous frame.
void PintaZona(TPanelVista& v, QImage& img, const QRegion& zona) {
    QPainter g(&img);
    v.Dibuja(g, zona);
}

QImage Directo(TPanelVista& v, qreal dpr = 1) {
    v.PonUsaCache(false);
    QImage img = Pinta(v, dpr);
    v.PonUsaCache(true);
    return img;
}

// How far anti-aliased text written on a transparent picture and composited can be from the
// same text written in place. Where the font engine blends glyph edges with a gamma (Windows),
// it can only do so over opaque pixels, so the edges of cached captions differ by some levels;
// where it does not (FreeType here), the two are the same to the rounding.
int HolguraTexto() {
    static const int holgura = [] {
        // Captions are written on the plate and over lit lamps and displays.
        const QList<QColor> colores = {QColor(0x43, 0x4C, 0x55), QColor(Qt::white),
                                       QColor(Qt::black),        QColor(0, 0xFF, 0),
                                       QColor(0xFF, 0xB0, 0x00), QColor(0xFF, 0, 0)};
        int peor = 0;
        for (const QColor& placa : colores) {
            for (const QColor& tinta : colores) {
                QImage enSitio(160, 40, QImage::Format_ARGB32_Premultiplied);
                enSitio.fill(placa);
                QImage aparte(enSitio.size(), QImage::Format_ARGB32_Premultiplied);
                aparte.fill(Qt::transparent);
                for (QImage* img : {&enSitio, &aparte}) {
                    QPainter g(img);
                    g.setRenderHint(QPainter::Antialiasing);
                    EscribeTexto(g, QStringLiteral("HDG 128 AP"), tinta, 4, 4, 150, 30, 11, false, 1, 255);
                }
                QImage compuesta(enSitio.size(), QImage::Format_ARGB32_Premultiplied);
                compuesta.fill(placa);
                QPainter(&compuesta).drawImage(0, 0, aparte);
                for (int y = 0; y < enSitio.height(); ++y)
                    for (int x = 0; x < enSitio.width(); ++x) {
                        const QRgb a = enSitio.pixel(x, y), b = compuesta.pixel(x, y);
                        peor = std::max({peor, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                         std::abs(qBlue(a) - qBlue(b))});
                    }
            }
        }
        return peor;
    }();
    return holgura;
}

// Largest difference of any channel, and the pixels that differ by more than the rounding of
// compositing a picture instead of drawing in place (and, where glyph edges are blended with a
// gamma, by more than that blending moves them).
struct TDiferencia {
    int Maxima = 0;
    int Distintos = 0;
    QPoint Primero{-1, -1};
};

TDiferencia Compara(const QImage& a, const QImage& b) {
    TDiferencia d;
    const int umbral = std::max(2, HolguraTexto() + 2);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* fa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* fb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int m =
                std::max({std::abs(qRed(fa[x]) - qRed(fb[x])), std::abs(qGreen(fa[x]) - qGreen(fb[x])),
                          std::abs(qBlue(fa[x]) - qBlue(fb[x])), std::abs(qAlpha(fa[x]) - qAlpha(fb[x]))});
            d.Maxima = std::max(d.Maxima, m);
            if (m > umbral) {
                if (d.Distintos == 0) d.Primero = QPoint(x, y);
                ++d.Distintos;
            }
        }
    }
    return d;
}

// With QIVO_VOLCADO naming a folder, the two pictures of a failed comparison are left there.
void Vuelca(const QImage& a, const QImage& b) {
    const QString dir = qEnvironmentVariable("QIVO_VOLCADO");
    if (dir.isEmpty()) return;
    static int n = 0;
    ++n;
    a.save(QStringLiteral("%1/%2-a.png").arg(dir).arg(n));
    b.save(QStringLiteral("%1/%2-b.png").arg(dir).arg(n));
}

#define COMPARA_IMAGENES(a, b)                                                                               \
    do {                                                                                                     \
        const TDiferencia d_ = Compara(a, b);                                                                \
        if (d_.Distintos) Vuelca(a, b);                                                                      \
        QVERIFY2(d_.Distintos == 0,                                                                          \
                 qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3; largest %4")               \
                                .arg(d_.Distintos)                                                           \
                                .arg(d_.Primero.x())                                                         \
                                .arg(d_.Primero.y())                                                         \
                                .arg(d_.Maxima)));                                                           \
    } while (0)

} // namespace

class TstVistaCache : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        RegistraFuentes();
        SustituyeFuentes();
        if (HolguraTexto() > 2)
            qInfo("Glyph edges are gamma-blended here: cached captions may differ by up to %d levels",
                  HolguraTexto());
    }

    void igualQueDirecto_data() {
        QTest::addColumn<int>("plantilla");
        QTest::addColumn<bool>("encendido");
        QTest::addColumn<double>("escala");
        const QList<TPlantilla> ps = Plantillas();
        for (int i = 0; i < ps.size(); ++i)
            for (bool luz : {false, true})
                for (double esc : {1.0, 1.5})
                    QTest::addRow("%s-%s-%g", qPrintable(ps[i].Nombre), luz ? "lit" : "unlit", esc)
                        << i << luz << esc;
    }

    void igualQueDirecto() {
        QFETCH(int, plantilla);
        QFETCH(bool, encendido);
        QFETCH(double, escala);
        TPanelDef panel;
        PanelDePlantilla(panel, Plantillas().at(plantilla));
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        if (encendido) TodoEncendido(tarjeta);
        TPanelVista v;
        v.resize(static_cast<int>(panel.Ancho() * escala + 16), static_cast<int>(panel.Alto() * escala + 16));
        v.PonTarjeta(&tarjeta);
        v.PonPanel(&panel);
        QCOMPARE(v.Esc(), static_cast<float>(escala));
        const QImage conCache = Pinta(v);
        // A second paint from the pictures alone gives the same again.
        const QImage otraVez = Pinta(v);
        COMPARA_IMAGENES(conCache, otraVez);
        COMPARA_IMAGENES(conCache, Directo(v));
    }

    // The state changes of a flight, one at a time: each repaint of just what changed must give
    // the picture a full paint would give, and touch no more than the part that changed.
    void soloLoQueCambia() {
        TPanelDef panel;
        panel.DeTextoXml(QStringLiteral(
            R"(<panel width="600" height="300" color="#434C55">
  <frame x="20" y="20" w="560" h="260" label="TEST"/>
  <lamp x="40" y="50" w="20" h="20" output="3" label="GEN"/>
  <text x="30" y="62" w="60" h="14" text="OVER" size="9"/>
  <lamp x="100" y="50" w="60" h="22" output="4" style="text" label="FIRE"/>
  <display x="200" y="40" w="120" h="40" digits="0,1,2,3"/>
  <button x="360" y="40" w="50" h="36" input="5" led="6" latch="yes" label="AP"/>
  <button x="430" y="40" w="50" h="36" input="7" guard="yes" label="DISC"/>
  <switch x="40" y="130" w="40" h="60" input="8" labels="OFF|ON"/>
  <selector x="120" y="120" w="70" h="70" inputs="10,11,12" labels="L|C|R" push="13"/>
  <encoder x="240" y="130" w="56" h="56" input="14" type="2" label="HDG"/>
  <dualencoder x="330" y="120" w="80" h="80" outer="20" inner="22" push="24"/>
  <pot x="450" y="130" w="48" h="48" channel="2" label="VOL"/>
  <gauge x="510" y="130" w="60" h="60" source="SSR:1" max="1023"/>
</panel>)"));
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        TPanelVista v;
        v.resize(616, 316);
        v.PonTarjeta(&tarjeta);
        v.PonPanel(&panel);
        QImage pantalla = Pinta(v);
        QVERIFY(v.Cambios().isEmpty());

        auto elem = [&](int i) { return panel.Elems[static_cast<size_t>(i)].get(); };
        struct TPaso {
            const char* Nombre;
            std::function<void()> Cambia;
            int Parte; // the part whose rectangle the repaint must cover
        };
        const std::vector<TPaso> pasos = {
            {"lamp on", [&] { tarjeta.Salidas[3] = 1; }, 1},
            {"text lamp on", [&] { tarjeta.Salidas[4] = 1; }, 3},
            {"digit", [&] { tarjeta.Digitos[2] = 7; }, 4},
            {"latched button", [&] { tarjeta.Entradas[5] = 1; }, 5},
            {"button light", [&] { tarjeta.Salidas[6] = 1; }, 5},
            {"switch", [&] { tarjeta.Entradas[8] = 1; }, 7},
            {"selector", [&] { tarjeta.Entradas[11] = 1; }, 8},
            {"selector push", [&] { tarjeta.Entradas[13] = 1; }, 8},
            {"pot", [&] { tarjeta.Analog[2] = 200; }, 11},
            {"gauge", [&] { tarjeta.Otras[QStringLiteral("SSR:1")] = QStringLiteral("700"); }, 12},
            {"lamp off", [&] { tarjeta.Salidas[3] = 0; }, 1},
        };
        for (const TPaso& p : pasos) {
            p.Cambia();
            const QRegion zona = v.Cambios();
            QVERIFY2(!zona.isEmpty(), p.Nombre);
            const QRect r = elem(p.Parte)->Rect();
            QVERIFY2(zona.contains(QPoint(static_cast<int>(v.Ox() + (r.x() + r.width() / 2) * v.Esc()),
                                          static_cast<int>(v.Oy() + (r.y() + r.height() / 2) * v.Esc()))),
                     p.Nombre);
            QVERIFY2(zona.boundingRect().width() < v.width() / 2, p.Nombre);
            PintaZona(v, pantalla, zona);
            const QImage directo = Directo(v);
            const TDiferencia d = Compara(pantalla, directo);
            if (d.Distintos) Vuelca(pantalla, directo);
            QVERIFY2(d.Distintos == 0, qPrintable(QStringLiteral("%1: %2 pixels differ at %3,%4")
                                                      .arg(QLatin1String(p.Nombre))
                                                      .arg(d.Distintos)
                                                      .arg(d.Primero.x())
                                                      .arg(d.Primero.y())));
            QVERIFY2(v.Cambios().isEmpty(), p.Nombre);
        }

        // A guard lifted and an encoder turned by the mouse are the view's own state.
        const QPoint guarda(static_cast<int>(v.Ox() + 455 * v.Esc()),
                            static_cast<int>(v.Oy() + 58 * v.Esc()));
        QTest::mouseClick(&v, Qt::LeftButton, {}, guarda);
        QVERIFY(v.TapaLevantada(elem(6)));
        const QPoint encoder(static_cast<int>(v.Ox() + 285 * v.Esc()),
                             static_cast<int>(v.Oy() + 150 * v.Esc()));
        QTest::mouseClick(&v, Qt::LeftButton, {}, encoder);
        QCOMPARE(v.Pasos(elem(9)), 1);
        const QRegion zona = v.Cambios();
        QVERIFY(zona.contains(guarda));
        QVERIFY(zona.contains(encoder));
        PintaZona(v, pantalla, zona);
        COMPARA_IMAGENES(pantalla, Directo(v));
    }

    // Parts that look exactly like drawn ones (pasted, duplicated, the whole panel again after an
    // undo) take their pictures; what a picture read of its own part is read of the new one.
    void piezasGemelas() {
        const QString xml = QStringLiteral(
            R"(<panel width="600" height="300">
  <lamp x="40" y="50" w="30" h="30" output="1" label="GEN"/>
  <button x="120" y="40" w="50" h="36" input="5" led="6" label="AP"/>
  <button x="200" y="40" w="50" h="36" input="7" guard="yes" label="DISC"/>
  <encoder x="300" y="40" w="56" h="56" input="14" type="2" label="HDG"/>
</panel>)");
        TPanelDef panel;
        panel.DeTextoXml(xml);
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        tarjeta.Salidas[1] = 1;
        TPanelVista v;
        v.resize(616, 316);
        v.PonTarjeta(&tarjeta);
        v.PonPanel(&panel);
        QImage pantalla = Pinta(v);
        // The encoder turned and the guard lifted on the originals: their copies must not show it.
        const QPoint tapa(static_cast<int>(v.Ox() + 225 * v.Esc()), static_cast<int>(v.Oy() + 58 * v.Esc()));
        QTest::mouseClick(&v, Qt::LeftButton, {}, tapa);
        const QPoint mando(static_cast<int>(v.Ox() + 345 * v.Esc()), static_cast<int>(v.Oy() + 68 * v.Esc()));
        QTest::mouseClick(&v, Qt::LeftButton, {}, mando);
        PintaZona(v, pantalla, v.Cambios());
        COMPARA_IMAGENES(pantalla, Directo(v));
        const qsizetype n = static_cast<qsizetype>(panel.Elems.size());
        for (qsizetype i = 0; i < n; ++i) {
            auto copia = panel.Elems[static_cast<size_t>(i)]->Copia();
            copia->PonI(QStringLiteral("y"), copia->Y() + 150);
            panel.Elems.push_back(std::move(copia));
        }
        PintaZona(v, pantalla, v.Cambios());
        COMPARA_IMAGENES(pantalla, Directo(v));
        // Card state changes reach copies and originals alike.
        tarjeta.Salidas[1] = 0;
        tarjeta.Salidas[6] = 1;
        PintaZona(v, pantalla, v.Cambios());
        COMPARA_IMAGENES(pantalla, Directo(v));
        // The panel rebuilt from its text, as an undo does: every part new, every picture reused.
        const QString texto = panel.TextoXml();
        panel.DeTextoXml(texto);
        PintaZona(v, pantalla, v.Cambios());
        COMPARA_IMAGENES(pantalla, Directo(v));
    }

    // Zoomed in on a large panel in edit mode: parts moved on the screen, off it, within the space
    // off it and back take their pictures along or are drawn where they come into sight; and the
    // panel rebuilt in place from its text (an undo or redo) keeps every picture: rebuilt the
    // same, nothing is drawn again.
    void movidasFueraYPanelRehecho() {
        TEdicion banco(QStringLiteral(
            R"(<panel width="1200" height="600">
  <lamp x="40" y="50" w="30" h="30" output="1" label="GEN"/>
  <button x="200" y="40" w="50" h="36" input="7" guard="yes" label="DISC"/>
  <encoder x="300" y="40" w="56" h="56" input="14" type="2" label="HDG"/>
  <knob x="900" y="400" w="40" h="40" label="VOL"/>
  <lamp x="1000" y="100" w="30" h="30" output="1" label="OFF"/>
  <text x="30" y="200" w="80" h="20" text="LABEL"/>
  <text x="400" y="250" w="60" h="14" text=""/>
</panel>)"));
        TPanelDef& panel = banco.Panel;
        TLienzoEditor& v = banco.V;
        v.PonZoom(1.0f, QPointF(0, 0));
        QVERIFY(v.Ox() + 900 * v.Esc() > v.width());
        QImage pantalla = Pinta(v);
        COMPARA_IMAGENES(pantalla, Directo(v));

        struct TMovida {
            const char* Nombre;
            int Parte;
            QPoint A;
        };
        const std::vector<TMovida> movidas = {
            {"on the screen", 0, {60, 80}},      {"off it to off it", 4, {1100, 300}},
            {"off it onto it", 3, {100, 120}},   {"on it off it", 1, {900, 100}},
            {"off it back", 1, {200, 60}},       {"off it, again", 4, {1000, 500}},
            {"under the text", 0, {40, 195}},    {"across the edge", 0, {590, 80}},
            {"back from the edge", 0, {60, 80}}, {"an empty text", 6, {200, 150}},
            {"across the edge", 3, {585, 100}},  {"off it again", 3, {900, 400}},
        };
        for (bool rehecho : {false, true})
            for (const TMovida& m : movidas) {
                const QString nombre =
                    QLatin1String(m.Nombre) + (rehecho ? QStringLiteral(", rebuilt") : QString());
                auto mueve = [&] {
                    TPanelElem& e = *panel.Elems[static_cast<size_t>(m.Parte)];
                    e.PonI(QStringLiteral("x"), m.A.x() + (rehecho ? 5 : 0));
                    e.PonI(QStringLiteral("y"), m.A.y());
                };
                if (rehecho) {
                    const QString texto = panel.TextoXml();
                    v.RehacePanel([&] {
                        panel.DeTextoXml(texto);
                        mueve();
                    });
                } else {
                    mueve();
                }
                PintaZona(v, pantalla, v.Cambios());
                const QImage directo = Directo(v);
                const TDiferencia d = Compara(pantalla, directo);
                if (d.Distintos) Vuelca(pantalla, directo);
                QVERIFY2(d.Distintos == 0, qPrintable(QStringLiteral("%1: %2 pixels differ at %3,%4")
                                                          .arg(nombre)
                                                          .arg(d.Distintos)
                                                          .arg(d.Primero.x())
                                                          .arg(d.Primero.y())));
            }

        const QString texto = panel.TextoXml();
        v.RehacePanel([&] { panel.DeTextoXml(texto); });
        QVERIFY(v.Cambios().isEmpty());
        COMPARA_IMAGENES(Pinta(v), Directo(v));
        // A rebuild that fails half-way leaves the view on its panel with what was read.
        QVERIFY_THROWS_EXCEPTION(EPanel,
                                 v.RehacePanel([&] { panel.DeTextoXml(QStringLiteral("<panel><lamp")); }));
        QCOMPARE(v.Panel(), &panel);
        COMPARA_IMAGENES(Pinta(v), Directo(v));
    }

    // Every part moved at once, as an arrange command does: the screen is repainted whole, the
    // background only where its own parts were and are. Out of edit mode, for the editor keeps no
    // parts in its background.
    void todasMovidas() {
        TEdicion banco(QStringLiteral(R"(<panel width="600" height="300"/>)"));
        TPanelDef& panel = banco.Panel;
        TLienzoEditor& v = banco.V;
        v.PonEditando(false);
        for (int i = 0; i < 90; ++i) {
            auto e =
                std::make_unique<TPanelElem>(i % 9 == 0 ? QStringLiteral("text") : QStringLiteral("lamp"));
            e->Attr = TListaAttr({QStringLiteral("x=%1").arg(20 + (i % 15) * 38),
                                  QStringLiteral("y=%1").arg(20 + (i / 15) * 44), QStringLiteral("w=24"),
                                  QStringLiteral("h=20"), QStringLiteral("output=%1").arg(i % 4),
                                  QStringLiteral("text=T%1").arg(i)});
            panel.Elems.push_back(std::move(e));
        }
        QImage pantalla = Pinta(v);
        for (const QPoint& d : {QPoint(13, 7), QPoint(-30, 11), QPoint(4, -9)}) {
            for (auto& e : panel.Elems) {
                e->PonI(QStringLiteral("x"), e->X() + d.x());
                e->PonI(QStringLiteral("y"), e->Y() + d.y());
            }
            const QRegion zona = v.Cambios();
            QCOMPARE(zona, QRegion(v.rect()));
            PintaZona(v, pantalla, zona);
            COMPARA_IMAGENES(pantalla, Directo(v));
        }
    }

    // A part dragged repaints where it was and where it is, in edit mode frames included; out of
    // it, a part moved over a later text takes the text out of the background.
    void arrastreEnEdicion_data() {
        QTest::addColumn<bool>("editando");
        QTest::newRow("editing") << true;
        QTest::newRow("card window") << false;
    }

    void arrastreEnEdicion() {
        QFETCH(bool, editando);
        TEdicion banco(QStringLiteral(
            R"(<panel width="600" height="300">
  <lamp x="40" y="50" w="30" h="30" output="1" label="GEN"/>
  <frame x="300" y="100" w="200" h="120" label="BOX"/>
  <text x="320" y="130" w="80" h="20" text="LABEL"/>
  <knob x="500" y="40" w="40" h="40"/>
</panel>)"));
        TPanelDef& panel = banco.Panel;
        TLienzoEditor& v = banco.V;
        v.PonEditando(editando);
        v.PonSel(0);
        QImage pantalla = Pinta(v);
        COMPARA_IMAGENES(pantalla, Directo(v));

        TPanelElem& lampara = *panel.Elems[0];
        for (const QPoint& a : {QPoint(60, 60), QPoint(310, 125), QPoint(330, 130), QPoint(100, 200)}) {
            lampara.PonI(QStringLiteral("x"), a.x());
            lampara.PonI(QStringLiteral("y"), a.y());
            const QRegion zona = v.Cambios();
            QVERIFY(!zona.isEmpty());
            QVERIFY(zona.boundingRect().width() < v.width());
            PintaZona(v, pantalla, zona);
            COMPARA_IMAGENES(pantalla, Directo(v));
        }
        // Removed and added parts, and a changed attribute.
        panel.Elems.erase(panel.Elems.begin() + 2);
        panel.Elems[1]->Pon(QStringLiteral("label"), QStringLiteral("OTHER"));
        auto nuevo = std::make_unique<TPanelElem>(QStringLiteral("lamp"));
        nuevo->Attr = TListaAttr({QStringLiteral("x=200"), QStringLiteral("y=200"), QStringLiteral("w=20"),
                                  QStringLiteral("h=20"), QStringLiteral("output=1")});
        panel.Elems.push_back(std::move(nuevo));
        PintaZona(v, pantalla, v.Cambios());
        COMPARA_IMAGENES(pantalla, Directo(v));
    }

    // On screens of more than one device pixel per pixel the pictures are drawn at that density
    // and still fall on whole device pixels.
    void densidadDePantalla_data() {
        QTest::addColumn<double>("dpr");
        QTest::newRow("2") << 2.0;
        QTest::newRow("1.25") << 1.25;
    }

    void densidadDePantalla() {
        QFETCH(double, dpr);
        TPanelDef panel;
        PanelVariado(panel);
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        TodoEncendido(tarjeta);
        TPanelVista v;
        v.resize(576, 396);
        v.PonTarjeta(&tarjeta);
        v.PonPanel(&panel);
        QImage pantalla = Pinta(v, dpr);
        COMPARA_IMAGENES(pantalla, Directo(v, dpr));
        tarjeta.Salidas.fill(0);
        tarjeta.Digitos[1] = 3;
        const QRegion zona = v.Cambios();
        QVERIFY(!zona.isEmpty());
        {
            QPainter g(&pantalla);
            v.Dibuja(g, zona);
        }
        COMPARA_IMAGENES(pantalla, Directo(v, dpr));
    }

    // A window moved from a 100 % screen to a 150 % one: the pictures drawn for the first are
    // not scaled up, the view is drawn sharp at the new density (and back again).
    void otraPantallaOtraDensidad() {
        TPanelDef panel;
        PanelVariado(panel);
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        TodoEncendido(tarjeta);
        TPanelVista v;
        v.resize(576, 396);
        v.PonTarjeta(&tarjeta);
        v.PonPanel(&panel);
        for (const double dpr : {1.0, 1.5, 1.0}) {
            const QImage pantalla = Pinta(v, dpr);
            COMPARA_IMAGENES(pantalla, Directo(v, dpr));
        }
    }

    // A view laid out to nothing still answers, without painting on an empty picture.
    void controlSinTamano() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        TPanelDef panel;
        PanelVariado(panel);
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        TPanelVista v;
        v.resize(0, 0);
        v.PonTarjeta(&tarjeta);
        v.PonPanel(&panel);
        v.Cambios();
        tarjeta.Salidas.fill(1);
        QVERIFY(v.Cambios().isEmpty());
        v.ActualizaCambios();
        QCOMPARE(v.BytesCache(), qint64(0));
    }

    // The pictures stay within their memory cap, and what is dropped is drawn again unchanged.
    void limiteDeMemoria() {
        TPanelDef panel;
        PanelVariado(panel);
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        TodoEncendido(tarjeta);
        TPanelVista v;
        v.resize(576, 396);
        v.PonTarjeta(&tarjeta);
        v.PonPanel(&panel);
        const QImage libre = Pinta(v);
        const qint64 todo = v.BytesCache();
        QVERIFY(todo > 0);
        v.PonLimiteCache(todo / 3);
        QVERIFY(v.BytesCache() <= todo / 3);
        COMPARA_IMAGENES(Pinta(v), libre);
        QVERIFY(v.BytesCache() <= todo / 3);
        // Parts dropped from memory still see the card go dark, and are drawn again as they are now.
        tarjeta.Entradas.fill(0);
        tarjeta.Salidas.fill(0);
        tarjeta.Digitos.fill(0);
        tarjeta.Analog.fill(0);
        tarjeta.Otras.clear();
        QVERIFY(!v.Cambios().isEmpty());
        QImage pantalla = Pinta(v);
        COMPARA_IMAGENES(pantalla, Directo(v));
        QVERIFY(v.Cambios().isEmpty());
        TodoEncendido(tarjeta);
        const QRegion zona = v.Cambios();
        QVERIFY(!zona.isEmpty());
        PintaZona(v, pantalla, zona);
        COMPARA_IMAGENES(pantalla, libre);
        // The panel rebuilt in place keeps the limit with the pictures.
        const QString texto = panel.TextoXml();
        v.RehacePanel([&] { panel.DeTextoXml(texto); });
        Pinta(v);
        QVERIFY(v.BytesCache() <= todo / 3);

        // Forgetting pictures, a new fit and a new panel start from nothing.
        v.PonLimiteCache(qint64(64) << 20);
        Pinta(v);
        QVERIFY(v.BytesCache() > 0);
        v.OlvidaImagenes();
        QCOMPARE(v.BytesCache(), qint64(0));
        Pinta(v);
        v.Refresca();
        QCOMPARE(v.BytesCache(), qint64(0));
        Pinta(v);
        v.PonPanel(&panel);
        QCOMPARE(v.BytesCache(), qint64(0));
    }
};

QTEST_MAIN(TstVistaCache)
#include "tst_vista_cache.moc"
