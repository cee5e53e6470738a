// Paints the whole template library and a realistic radio and autopilot panel, lit and unlit,
// in use and in edit mode, at two scales. Every painter must run through without a fault; with
// QIVO_VISTA_PNG set to a folder the pictures are written there to be looked at.

#include "uPanelCatalogo.h"
#include "uPanelLienzo.h"
#include "uPanelVista.h"
#include "uQivoUI.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Every template placed on one plate, in rows, each with its name written under it.
void PanelPlantillas(TPanelDef& panel) {
    // Start from an empty panel, since parts are only appended below. The width is fixed first
    // because rows break against it; the height can be set only once the last row is known.
    panel.Limpia();
    panel.Attr.Pon(QStringLiteral("width"), QStringLiteral("1180"));
    int x = 30, y = 40, altoFila = 0;
    for (const TPlantilla& t : Plantillas()) {
        TListaElems partes;
        ElementosDeXml(t.Xml, partes);
        // minX starts at 0, so it moves only when a template has a part left of its own origin.
        // The whole template is measured before anything is placed, because the row break and the
        // name both depend on its size.
        int minX = 0, maxX = 0, maxY = 0;
        for (const auto& e : partes) {
            minX = std::min(minX, e->X());
            maxX = std::max(maxX, e->X() + e->W());
            maxY = std::max(maxY, e->Y() + e->H());
        }
        // The extra 40 is the gap to the next template. A template 100 wide takes 140 of the row.
        const int ancho = maxX - minX + 40;
        // Wrap before placing. The new row starts 44 below altoFila, which reaches only the top of
        // the 12-high name. With maxY 60 the name covers 74 to 86 under the row's y and the next
        // row starts at 118, leaving 32 clear.
        if (x + ancho > 1160) {
            x = 30;
            y += altoFila + 44;
            altoFila = 0;
        }
        for (auto& e : partes) {
            // Subtracting minX brings a part with a negative offset back to the row position: with
            // x 30 and minX -10, the part at -10 lands on 30 and one at 0 lands on 40.
            e->PonI(QStringLiteral("x"), e->X() + x - minX);
            e->PonI(QStringLiteral("y"), e->Y() + y);
            // Let the lights of the buttons follow output 20, which the card switches on.
            if (e->Tipo == QLatin1String("button") && e->Attr.Tiene(QStringLiteral("led")))
                e->Pon(QStringLiteral("led"), QStringLiteral("20"));
            // Ownership of the part passes to the panel here, so partes holds only empty pointers
            // afterwards and must not be read again.
            panel.Elems.push_back(std::move(e));
        }
        // The name is a text part like any other, so it goes through the same painter. It is as
        // wide as the template's whole slot, so neighbouring names meet without overlapping.
        auto nombre = std::make_unique<TPanelElem>(QStringLiteral("text"));
        nombre->Attr = TListaAttr({QStringLiteral("x=") + QString::number(x - 10),
                                   QStringLiteral("y=") + QString::number(y + maxY + 14),
                                   QStringLiteral("w=") + QString::number(ancho), QStringLiteral("h=12"),
                                   QStringLiteral("text=") + t.Nombre, QStringLiteral("size=7"),
                                   QStringLiteral("color=#8090A0")});
        panel.Elems.push_back(std::move(nombre));
        altoFila = std::max(altoFila, maxY + 14);
        x += ancho;
    }
    // The last row gets 40 below its altoFila, which holds the 12-high name and leaves 28 of bare
    // plate.
    panel.Attr.Pon(QStringLiteral("height"), QString::number(y + altoFila + 40));
}

// The input, output, channel and source numbers here are tied to what Enciende sets, and the GEN
// lamp's place and size to the pixel that pintaTodo samples. Change them together. The text is
// read as Latin-1, so keep it within that set.
const char* const kRadioAutopiloto =
    R"(<panel name="Radio and autopilot" width="1120" height="430" color="#434C55">
  <frame x="20" y="24" w="700" h="180" color="#B8C2CC" radius="4" label="AUTOPILOT"/>
  <text x="40" y="36" w="90" h="14" text="IAS/MACH" size="9" color="white"/>
  <display x="40" y="52" w="90" h="36" digits="2,1,0" color="amber" dots=""/>
  <encoder x="57" y="100" w="56" h="56" input="0" type="2" push="40" label="SPD"/>
  <text x="160" y="36" w="90" h="14" text="HDG" size="9" color="white"/>
  <display x="160" y="52" w="90" h="36" digits="5,4,3" color="amber" dots=""/>
  <selector x="170" y="96" w="70" h="70" inputs="10,11,12" labels="L|C|R" span="90" push="41"/>
  <text x="290" y="36" w="120" h="14" text="ALT" size="9" color="white"/>
  <display x="290" y="52" w="120" h="36" digits="10,9,8,7,6" color="amber" dots=""/>
  <encoder x="322" y="100" w="56" h="56" input="2" type="2" label="ALT"/>
  <text x="450" y="36" w="100" h="14" text="V/S" size="9" color="white"/>
  <display x="450" y="52" w="100" h="36" digits="15,14,13,12" color="green" dots="1:on"/>
  <encoder x="560" y="50" w="26" h="76" input="4" type="2" style="wheel" label="V/S"/>
  <button x="600" y="44" w="50" h="36" input="20" led="21" ledcolor="green" ledstyle="face" style="boeing" latch="yes" label="AP|ENGAGE"/>
  <button x="656" y="44" w="50" h="36" input="21" led="22" ledcolor="green" ledstyle="face" style="boeing" latch="yes" label="A/THR"/>
  <button x="600" y="90" w="50" h="36" input="22" led="23" ledcolor="green" ledstyle="bar" style="airbus" label="LOC"/>
  <button x="656" y="90" w="50" h="36" input="23" led="24" ledcolor="green" ledstyle="bar" style="airbus" label="APPR"/>
  <button x="600" y="136" w="50" h="36" input="24" led="25" ledcolor="white" ledstyle="dot" style="airbus" label="HDG|SEL"/>
  <button x="656" y="136" w="50" h="36" input="25" guard="yes" style="airbus" label="DISC"/>
  <lamp x="420" y="110" w="70" h="22" output="26" color="amber" style="text" label="AP DISC"/>
  <lamp x="420" y="140" w="70" h="22" output="27" color="red" style="text" label="MASTER|WARN"/>
  <lamp x="500" y="110" w="44" h="22" output="28" color="white" style="text" label="SEL"/>
  <lamp x="500" y="140" w="44" h="22" output="29" color="green" style="text" label="ARM"/>
  <frame x="20" y="226" w="560" h="184" color="#B8C2CC" radius="4" label="COM 1"/>
  <text x="40" y="240" w="168" h="14" text="ACTIVE" size="10" color="white"/>
  <display x="40" y="256" w="168" h="44" digits="21,20,19,18,17,16" color="amber" dots="2:on"/>
  <button x="226" y="258" w="60" h="40" input="30" style="airbus" label="@transfer"/>
  <text x="216" y="302" w="80" h="12" text="TRANSFER" size="7" color="#B8C2CC"/>
  <text x="304" y="240" w="168" h="14" text="STBY" size="10" color="white"/>
  <display x="304" y="256" w="168" h="44" digits="27,26,25,24,23,22" color="amber" dots="2:on"/>
  <dualencoder x="484" y="242" w="80" h="80" outer="31" outertype="2" inner="33" innertype="2" push="35" label="MHz / kHz"/>
  <button x="40" y="330" w="62" h="40" input="36" led="30" ledcolor="green" ledstyle="bar" style="airbus" label="VHF1"/>
  <button x="110" y="330" w="62" h="40" input="37" led="31" ledcolor="green" ledstyle="bar" style="airbus" label="VHF2"/>
  <button x="180" y="330" w="62" h="40" input="38" led="32" ledcolor="green" ledstyle="bar" style="airbus" label="VHF3"/>
  <button x="260" y="334" w="36" h="36" input="39" led="33" ledcolor="amber" style="round" label="SQL"/>
  <pot x="320" y="326" w="48" h="48" channel="1" style="knob" label="VOL"/>
  <pot x="390" y="330" w="100" h="30" channel="2" style="hslider" label="BRT"/>
  <switch x="514" y="348" w="28" h="44" input="42" style="rocker" labels="OFF|ON"/>
  <frame x="600" y="226" w="500" h="184" color="#B8C2CC" radius="4" label="SYSTEMS"/>
  <switch x="620" y="250" w="40" h="60" input="43" style="toggle" labels="OFF|ON"/>
  <switch x="680" y="250" w="40" h="70" input="44" input2="45" style="toggle" labels="UP||DOWN"/>
  <switch x="740" y="250" w="56" h="56" input="46" style="knob" labels="OFF|ON"/>
  <pot x="820" y="244" w="30" h="100" channel="3" style="vslider" label="FLOOD"/>
  <gauge x="870" y="246" w="70" h="70" source="SSR:1" min="0" max="1023" style="needle" label="FLAPS"/>
  <gauge x="956" y="246" w="120" h="120" source="SCF:1" min="0" max="36000" style="dial" scale="compass"/>
  <gauge x="620" y="346" w="22" h="22" source="SR:1" style="lamp" color="red" label="RELAY"/>
  <gauge x="680" y="346" w="60" h="26" source="SCF:2" style="number" label="QNH"/>
  <gauge x="760" y="346" w="100" h="20" source="SDC:1" min="0" max="255" style="bar" label="FUEL"/>
  <lamp x="880" y="350" w="14" h="14" output="34" color="green" style="round" label="GEN"/>
  <lamp x="920" y="350" w="14" h="14" output="35" color="amber" style="round" label="BAT"/>
  <lamp x="960" y="350" w="14" h="14" output="36" color="red" style="round" label="FIRE"/>
  <lamp x="870" y="388" w="34" h="6" output="37" color="green" style="bar"/>
  <lamp x="914" y="388" w="34" h="6" output="38" color="amber" style="bar"/>
  <text x="740" y="30" w="360" h="20" text="QIVO FCU" size="14" bold="yes" color="white" align="left"/>
  <text x="740" y="56" w="360" h="14" text="demo panel: every kind of part" size="9" color="#B8C2CC" align="left"/>
  <button x="740" y="90" w="36" h="30" input="47" style="key" label="A"/>
  <button x="782" y="90" w="36" h="30" key="5" style="key" label="B"/>
  <button x="824" y="90" w="36" h="30" key="6" style="key" label="CLR"/>
  <image x="900" y="90" w="120" h="80" file="missing.png"/>
  <knob x="1040" y="90" w="40" h="40"/>
</panel>
)";

// A card in the middle of a flight: some inputs on, lights lit, digits and values received.
void Enciende(TTarjetaEmu& t) {
    // Indexed by digit number, while the displays list their digits from the highest number down.
    // Digits 2,1,0 therefore hold 2, 5, 0, digits 10 to 6 hold 1, 3, 5, 0, 0, and digits 21 to 16
    // hold 1, 1, 8, 3, 0, 0. No display of the radio panel lists digit 11.
    const int digitos[28] = {0, 5, 2, 8, 7, 1, 0, 0, 5, 3, 1, 11, 0, 0,
                             8, 1, 0, 0, 3, 8, 1, 1, 5, 2, 7, 3,  1, 1};
    for (int i = 0; i < 28; ++i)
        t.Digitos[static_cast<size_t>(i)] = digitos[i];
    // Output 20 lights the template buttons and 34 is the GEN lamp checked in pintaTodo. Others,
    // such as 21, 24 and 36, stay off so that one picture shows both states.
    for (int n : {20, 22, 23, 26, 28, 30, 34, 35, 37})
        t.Salidas[static_cast<size_t>(n)] = 1;
    // These put controls of the radio panel in use: 12 is the last position of the HDG selector,
    // 40 the push of the SPD encoder, and 44 one side of the three-position switch, whose other
    // input 45 stays off.
    for (int n : {1, 12, 20, 36, 43, 44, 40})
        t.Entradas[static_cast<size_t>(n)] = 1;
    // Channels 1 to 3 are the knob, the horizontal slider and the vertical slider of the radio
    // panel.
    t.Analog[1] = 180;
    t.Analog[2] = 90;
    t.Analog[3] = 220;
    // Keys must match a gauge's source attribute letter for letter. The values lie inside the
    // gauges' ranges: 512 of 1023 and 128 of 255 are about half way, 6000 of 36000 is one sixth.
    t.Otras[QStringLiteral("SSR:1")] = QStringLiteral("512");
    t.Otras[QStringLiteral("SDC:1")] = QStringLiteral("128");
    t.Otras[QStringLiteral("SST:1")] = QStringLiteral("300");
    t.Otras[QStringLiteral("SR:1")] = QStringLiteral("1");
    t.Otras[QStringLiteral("SCF:1")] = QStringLiteral("6000");
    t.Otras[QStringLiteral("SCF:2")] = QStringLiteral("1013");
}

// Draws straight into an image of the view's size, so the view need not be shown. QImage does not
// clear its pixels, so comparing two pictures relies on Dibuja covering the whole area.
QImage Pinta(TPanelVista& v) {
    QImage img(v.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter g(&img);
    v.Dibuja(g);
    return img;
}

} // namespace

// Qt Test calls pintaTodo once for each row of pintaTodo_data. Each call builds its own panel,
// card and view, so no row depends on another.
class TstVistaRender : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        RegistraFuentes();
        SustituyeFuentes();
    }

    void pintaTodo_data() {
        QTest::addColumn<QString>("cual");
        QTest::addColumn<bool>("encendido");
        QTest::addColumn<bool>("edicion");
        QTest::addColumn<double>("escala");
        // The tags double as picture file names and must stay unique, or one picture would
        // overwrite another. The templates are edited with an empty card and the radio with a lit
        // one, so edit mode is drawn over both.
        QTest::newRow("plantillas-1") << "plantillas" << true << false << 1.0;
        QTest::newRow("plantillas-2") << "plantillas" << true << false << 2.0;
        QTest::newRow("plantillas-apagado-1") << "plantillas" << false << false << 1.0;
        QTest::newRow("plantillas-edicion-1") << "plantillas" << false << true << 1.0;
        QTest::newRow("radio-1") << "radio" << true << false << 1.0;
        QTest::newRow("radio-2") << "radio" << true << false << 2.0;
        QTest::newRow("radio-apagado-1") << "radio" << false << false << 1.0;
        QTest::newRow("radio-edicion-1") << "radio" << true << true << 1.0;
    }

    void pintaTodo() {
        QFETCH(QString, cual);
        QFETCH(bool, encendido);
        QFETCH(bool, edicion);
        QFETCH(double, escala);
        // The view is handed the addresses of the panel and the card, so both are declared before
        // it and outlive it.
        TPanelDef panel;
        if (cual == QLatin1String("plantillas"))
            PanelPlantillas(panel);
        else
            panel.DeTextoXml(QString::fromLatin1(kRadioAutopiloto));
        TTarjetaEmu tarjeta(4, 1, 1, -1);
        if (encendido) Enciende(tarjeta);

        TLienzoEditor v;
        // The 16 is a margin of 8 pixels on each side of the plate. The radio panel, 1120 by 430,
        // gives a view of 2256 by 876 at scale 2.
        v.resize(static_cast<int>(panel.Ancho() * escala + 16), static_cast<int>(panel.Alto() * escala + 16));
        v.PonTarjeta(&tarjeta);
        v.PonPanel(&panel);
        v.PonEditando(edicion);
        // Selecting a part makes the edit rows draw a selection too. Index 3 counts from 0, which
        // in the radio panel is the SPD encoder.
        if (edicion) v.PonSel(3);
        // The scale is never set directly: the view must work it out from its size. The pixel
        // positions below are valid only if this holds.
        QCOMPARE(v.Esc(), static_cast<float>(escala));
        const QImage img = Pinta(v);
        // The plate must be there at its corner and the view's own background around it.
        QCOMPARE(img.pixelColor(2, 2), clVistaFondo);
        QVERIFY(img.pixelColor(8 + static_cast<int>(30 * escala), 8 + static_cast<int>(30 * escala)) !=
                clVistaFondo);
        // The card's state shows: with the lights and digits of the flight the picture is not
        // the one of a card that received nothing.
        TTarjetaEmu oscura(4, 1, 1, -1);
        // Only the card changes between the two pictures, so any difference comes from its state.
        v.PonTarjeta(&oscura);
        const QImage apagada = Pinta(v);
        // The view must let go of oscura, which is destroyed before the view because it was
        // declared after it.
        v.PonTarjeta(&tarjeta);
        // This checks both ways: a lit card must change the picture, and in the unlit rows two
        // empty cards must give identical pictures, so drawing has to be repeatable.
        QCOMPARE(img != apagada, encendido);
        if (cual == QLatin1String("radio")) {
            // The generator lamp (output 34) at its centre: bright green when lit, a dark green off.
            const QColor gen =
                img.pixelColor(8 + static_cast<int>(887 * escala), 8 + static_cast<int>(357 * escala));
            // The lamp is 14 by 14 at (880, 350), so its centre is (887, 357), which at scale 2 is
            // pixel (1782, 722). The limit on red rules out a white or amber light. The edit row
            // of the radio is lit, so its lamp must be bright as well.
            if (encendido)
                QVERIFY2(gen.green() > 150 && gen.red() < 100, qPrintable(gen.name()));
            else
                QVERIFY2(gen.green() < 100, qPrintable(gen.name()));
        }

        const QString carpeta = qEnvironmentVariable("QIVO_VISTA_PNG");
        if (!carpeta.isEmpty()) {
            // Creates missing parent folders and accepts one that already exists. If it cannot,
            // the save below fails and the row with it.
            QDir().mkpath(carpeta);
            QVERIFY(img.save(carpeta + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()) +
                             QStringLiteral(".png")));
        }
    }
};

// Supplies main and the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstVistaRender)
#include "tst_vista_render.moc"
