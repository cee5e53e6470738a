// Arrange commands, selection commands and the clipboard's panel text on plain panels.
#include "uEmuModelo.h"
#include "uPanelArreglo.h"
#include "uPanelPropsComunes.h"

#include <QtTest>

using Rects = QList<QRect>;
// Needed for the alignment column of alinea_data. Rects needs no such line, as QRect is a type Qt
// already knows.
Q_DECLARE_METATYPE(TAlineacion)

namespace {

// Three parts of different sizes, not in order of position.
const Rects kTres{QRect(40, 10, 20, 10), QRect(5, 50, 30, 40), QRect(100, 30, 11, 5)};

// Part i of the panel gets rectangle i, so indices into the list and into Elems can be used
// interchangeably. The panel owns its parts through unique_ptr, so returning it hands them over to
// the caller.
TPanelDef PanelDe(const Rects& R, const QString& Tipo = QStringLiteral("lamp")) {
    TPanelDef p;
    for (const QRect& r : R) {
        auto e = std::make_unique<TPanelElem>(Tipo);
        e->PonI(QStringLiteral("x"), r.x());
        e->PonI(QStringLiteral("y"), r.y());
        e->PonI(QStringLiteral("w"), r.width());
        e->PonI(QStringLiteral("h"), r.height());
        p.Elems.push_back(std::move(e));
    }
    return p;
}

// Elems is in drawing order, so the labels read from back to front and show at a glance what a
// reordering did.
QStringList Etiquetas(const TPanelDef& P) {
    QStringList r;
    for (const auto& e : P.Elems)
        r << e->S(QStringLiteral("label"));
    return r;
}

} // namespace

// Geometry is first tested on bare rectangles, where the functions return a new list, and then
// through a panel with RectsDe and PonRects. Selections are lists of indices into Elems; commands
// that reorder or copy parts return the indices where those parts ended up.
class TstPanelArreglo : public QObject {
    Q_OBJECT
private slots:
    void alinea_data() {
        QTest::addColumn<TAlineacion>("a");
        QTest::addColumn<Rects>("antes");
        QTest::addColumn<Rects>("despues");
        // The smallest x of the group, 5, becomes the left edge of the three parts; y and sizes
        // stay.
        QTest::newRow("left") << arIzquierda << kTres
                              << Rects{QRect(5, 10, 20, 10), QRect(5, 50, 30, 40), QRect(5, 30, 11, 5)};
        // Right edges at 111 (x + w of the third part).
        QTest::newRow("right") << arDerecha << kTres
                               << Rects{QRect(91, 10, 20, 10), QRect(81, 50, 30, 40), QRect(100, 30, 11, 5)};
        QTest::newRow("top") << arArriba << kTres
                             << Rects{QRect(40, 10, 20, 10), QRect(5, 10, 30, 40), QRect(100, 10, 11, 5)};
        // The lowest edge is 50 + 40 = 90, so the tops become 90 - 10 = 80, 90 - 40 = 50 and 90 -
        // 5 = 85.
        QTest::newRow("bottom") << arAbajo << kTres
                                << Rects{QRect(40, 80, 20, 10), QRect(5, 50, 30, 40), QRect(100, 85, 11, 5)};
        // Box 5..111: centre 58; an odd width rounds down (58 - 5.5 -> 52).
        QTest::newRow("horizontal centre")
            << arCentroH << kTres
            << Rects{QRect(48, 10, 20, 10), QRect(43, 50, 30, 40), QRect(52, 30, 11, 5)};
        // Box 10..90: centre 50.
        QTest::newRow("vertical centre")
            << arCentroV << kTres
            << Rects{QRect(40, 45, 20, 10), QRect(5, 30, 30, 40), QRect(100, 47, 11, 5)};
        // Box -21..-5, centre -13. The second part would start at -13 - 2.5 = -15.5 and must go
        // down to -16. Plain integer division rounds towards zero and would give -15.
        QTest::newRow("negative coordinates")
            << arCentroH << Rects{QRect(-21, 0, 10, 10), QRect(-10, 0, 5, 5)}
            << Rects{QRect(-18, 0, 10, 10), QRect(-16, 0, 5, 5)};
        // The widest part fills the box and stays where it is; the narrower one rounds into it.
        QTest::newRow("widest stays, horizontal")
            << arCentroH << Rects{QRect(0, 0, 10, 4), QRect(0, 9, 11, 4)}
            << Rects{QRect(0, 0, 10, 4), QRect(0, 9, 11, 4)};
        // Box 0..11, centre 5.5. The part 11 tall stays at 0 and the one 10 tall goes from 0.5 to
        // 0. With the centre cut to 5 first, the taller part would land at -1, outside the box.
        QTest::newRow("widest stays, vertical") << arCentroV << Rects{QRect(0, 0, 4, 10), QRect(9, 0, 4, 11)}
                                                << Rects{QRect(0, 0, 4, 10), QRect(9, 0, 4, 11)};
        // A single part is its own box, so its edges are already aligned.
        QTest::newRow("one part stays")
            << arIzquierda << Rects{QRect(7, 7, 9, 9)} << Rects{QRect(7, 7, 9, 9)};
    }
    void alinea() {
        QFETCH(TAlineacion, a);
        QFETCH(Rects, antes);
        QFETCH(Rects, despues);
        QCOMPARE(Alineados(antes, a), despues);
        // Written into a panel and read back, the same.
        TPanelDef p = PanelDe(antes);
        QList<qint32> sel;
        for (qint32 i = 0; i < antes.size(); ++i)
            sel << i;
        // PonRects reports whether anything changed. Rows whose rectangles stay the same, such as
        // a single part, must give false, which lets a caller tell a command without effect.
        QCOMPARE(PonRects(p, sel, despues), antes != despues);
        QCOMPARE(RectsDe(p, sel), despues);
    }

    // Whatever the sizes and places, centring never moves a part outside the group's box.
    void centrosEnLaCaja() {
        // Sizes 4 to 13 give every pairing of odd and even, which is where the half units arise.
        // The first part starts at -3 and the second between -7 and 7, so boxes with negative
        // edges and overlapping parts are covered too.
        for (int w1 = 4; w1 <= 13; ++w1)
            for (int w2 = 4; w2 <= 13; ++w2)
                for (int x2 = -7; x2 <= 7; ++x2)
                    for (TAlineacion a : {arCentroH, arCentroV}) {
                        const bool h = a == arCentroH;
                        const Rects antes{h ? QRect(-3, 0, w1, 5) : QRect(0, -3, 5, w1),
                                          h ? QRect(x2, 9, w2, 5) : QRect(9, x2, 5, w2)};
                        // Taken before aligning: it is the box of the original places that the
                        // results must stay in.
                        const QRect caja = antes[0].united(antes[1]);
                        const Rects r = Alineados(antes, a);
                        for (int k = 0; k < 2; ++k) {
                            QVERIFY2(caja.contains(r[k]),
                                     qPrintable(QStringLiteral("w1 %1 w2 %2 x2 %3").arg(w1).arg(w2).arg(x2)));
                            QCOMPARE(r[k].size(), antes[k].size());
                            // Only the aligned axis moves.
                            QCOMPARE(h ? r[k].y() : r[k].x(), h ? antes[k].y() : antes[k].x());
                        }
                        // The centres (doubled) differ by at most one unit: half a unit apart.
                        const int c0 = h ? 2 * r[0].x() + r[0].width() : 2 * r[0].y() + r[0].height();
                        const int c1 = h ? 2 * r[1].x() + r[1].width() : 2 * r[1].y() + r[1].height();
                        // With doubled centres, rounding down leaves a part either on the box's
                        // centre or one below it, so two parts can differ by 1 but not by 2.
                        QVERIFY(std::abs(c0 - c1) <= 1);
                    }
    }

    void distribuye_data() {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<Rects>("antes");
        QTest::addColumn<Rects>("despues");
        // Outer edges 5..111, widths 61: 45 left for two gaps of 22.5 -> 22, then 23.
        QTest::newRow("horizontal") << true << kTres
                                    << Rects{QRect(57, 10, 20, 10), QRect(5, 50, 30, 40),
                                             QRect(100, 30, 11, 5)};
        // Sorted by top: 10 (h 10), 30 (h 5), 50 (h 40): 80 span, 55 tall, gaps 12 and 13.
        QTest::newRow("vertical") << false << kTres
                                  << Rects{QRect(40, 10, 20, 10), QRect(5, 50, 30, 40),
                                           QRect(100, 32, 11, 5)};
        // Span 50, widths 30, which leaves 20 for two gaps of 10, the gaps already there.
        QTest::newRow("equal gaps already")
            << true << Rects{QRect(0, 0, 10, 10), QRect(20, 0, 10, 10), QRect(40, 0, 10, 10)}
            << Rects{QRect(0, 0, 10, 10), QRect(20, 0, 10, 10), QRect(40, 0, 10, 10)};
        // The outer edges are 0 and 60 but the widths add up to 120, so the three gaps are -60 / 3
        // = -20 each. Negative gaps are allowed: the parts overlap evenly at 0, 10, 20 and 30.
        QTest::newRow("four, overlapping")
            << true
            << Rects{QRect(0, 0, 30, 5), QRect(10, 0, 30, 5), QRect(12, 0, 30, 5), QRect(30, 0, 30, 5)}
            << Rects{QRect(0, 0, 30, 5), QRect(10, 0, 30, 5), QRect(20, 0, 30, 5), QRect(30, 0, 30, 5)};
        // The first and last part keep their places, so with two there is none in between to move.
        QTest::newRow("two do nothing") << true << Rects{QRect(0, 0, 5, 5), QRect(50, 0, 5, 5)}
                                        << Rects{QRect(0, 0, 5, 5), QRect(50, 0, 5, 5)};
    }
    void distribuye() {
        QFETCH(bool, horizontal);
        QFETCH(Rects, antes);
        QFETCH(Rects, despues);
        // The parts are sorted by position for the sums, but the result keeps the order of the
        // input: in the horizontal row the part at index 0 ends up between the other two.
        QCOMPARE(Distribuidos(antes, horizontal), despues);
    }

    void mismoTamano() {
        // The index names the part whose size is copied and the two flags choose width and height.
        // Here the width 30 of part 1 goes to the others, while heights and positions stay.
        QCOMPARE(MismoTamano(kTres, 1, true, false),
                 (Rects{QRect(40, 10, 30, 10), QRect(5, 50, 30, 40), QRect(100, 30, 30, 5)}));
        QCOMPARE(MismoTamano(kTres, 2, false, true),
                 (Rects{QRect(40, 10, 20, 5), QRect(5, 50, 30, 5), QRect(100, 30, 11, 5)}));
        // Only what changes is written: a part without "w" keeps its text when its width stays.
        TPanelDef p;
        p.Elems.push_back(std::make_unique<TPanelElem>(QStringLiteral("lamp")));
        p.Elems.push_back(std::make_unique<TPanelElem>(QStringLiteral("lamp")));
        p.Elems[1]->PonI(QStringLiteral("h"), 12);
        // RectsDe supplies default sizes for parts without "w" or "h". The widths are then equal
        // and only the height of part 0 differs, which is the one attribute written.
        QVERIFY(PonRects(p, {0, 1}, MismoTamano(RectsDe(p, {0, 1}), 1, true, true)));
        QCOMPARE(p.Elems[0]->Attr.Entradas(), QStringList{QStringLiteral("h=12")});
    }

    void ordenYCopias() {
        TPanelDef p;
        for (const char* l : {"a", "b", "c", "d", "e"}) {
            p.Elems.push_back(std::make_unique<TPanelElem>(QStringLiteral("text")));
            p.Elems.back()->Pon(QStringLiteral("label"), QLatin1String(l));
        }
        // The order of the selection does not matter: b (1) and d (3) keep their order among
        // themselves and move to the end, at 3 and 4.
        QCOMPARE(PartesAlFrente(p, {3, 1}), (QList<qint32>{3, 4}));
        QCOMPARE(Etiquetas(p), (QStringList{"a", "c", "e", "b", "d"}));
        // Indices refer to the order left by the step before, so 2 is e and 4 is d. The repeated 4
        // counts once.
        QCOMPARE(PartesAlFondo(p, {4, 2, 4}), (QList<qint32>{0, 1}));
        QCOMPARE(Etiquetas(p), (QStringList{"e", "d", "a", "c", "b"}));
        // Already at the back: nothing moves.
        QCOMPARE(PartesAlFondo(p, {0, 1}), (QList<qint32>{0, 1}));
        // Index 9 does not exist and is skipped. The copies of e and b are added at the end in
        // drawing order, not in the order given.
        QCOMPARE(DuplicaPartes(p, {4, 0, 9}, 10, 10), (QList<qint32>{5, 6}));
        QCOMPARE(Etiquetas(p), (QStringList{"e", "d", "a", "c", "b", "e", "b"}));
        // The original has no "x", which reads as 0, so the copy lies at 0 + 10.
        QCOMPARE(p.Elems[6]->X(), 10);
        // The indices mean places before the deletion: e (0), a (2) and the last b (6) go, and -1
        // is ignored. Removing from the front without allowing for the shift would take the wrong
        // parts.
        QVERIFY(BorraPartes(p, {6, 0, 2, -1}));
        QCOMPARE(Etiquetas(p), (QStringList{"d", "c", "b", "e"}));
        QVERIFY(!BorraPartes(p, {}));
    }

    void portapapeles() {
        TPanelDef p = PanelDe(kTres);
        p.Attr.Pon(QStringLiteral("name"), QStringLiteral("Over \"head\""));
        p.Elems[2]->Pon(QStringLiteral("label"), QStringLiteral("A<B & \"C\""));
        // Chosen back to front to show that the text follows drawing order: part 0 comes first and
        // part 2 second. The quotes, "<" and "&" in the panel name and the label must survive the
        // trip through XML.
        const QString xml = XmlDePartes(p, {2, 0});
        // A panel file of its own, the source's attributes, the parts in drawing order.
        TPanelDef leido;
        leido.DeTextoXml(xml);
        QCOMPARE(leido.Attr, p.Attr);
        QCOMPARE(leido.Elems.size(), size_t(2));
        QCOMPARE(leido.Elems[1]->Attr, p.Elems[2]->Attr);
        TListaElems partes;
        PartesDeXml(xml, partes);
        QCOMPARE(partes.size(), size_t(2));
        // Bare tags of known kinds paste too; other text is refused and adds nothing.
        PartesDeXml(QStringLiteral("  <lamp x=\"1\" y=\"2\"/>\n<button x=\"3\"/>"), partes);
        // PartesDeXml adds to the list it is given: 2 from before plus 2 new ones.
        QCOMPARE(partes.size(), size_t(4));
        // The last text begins with a valid lamp before an unknown tag. It is refused as a whole,
        // so the list must not have gained that lamp when the exception arrives.
        for (const char* malo : {"", "hello", "<b>bold</b>", "<lamp x=\"1\"",
                                 "<panel name=\"empty\"></panel>", "<lamp x=\"1\"/><div/>"}) {
            QVERIFY_THROWS_EXCEPTION(EPanel, PartesDeXml(QString::fromUtf8(malo), partes));
            QCOMPARE(partes.size(), size_t(4));
        }
        // Pasted onto their originals they move by a grid step, and further while taken.
        TListaElems copia;
        PartesDeXml(XmlDePartes(p, {0, 1}), copia);
        QCOMPARE(DesplazamientoPegado(p, copia, 5), QPoint(5, 5));
        p.Elems[2]->PonI(QStringLiteral("x"), 45);
        p.Elems[2]->PonI(QStringLiteral("y"), 15);
        // The first copy, from (40, 10), would now land on (45, 15), where part 2 was just put, so
        // the shift grows to two steps. The sizes differ, 20x10 against 11x5: the same corner is
        // enough to count as taken.
        QCOMPARE(DesplazamientoPegado(p, copia, 5), QPoint(10, 10));
        TPanelDef otro;
        // In an empty panel no place is taken, so the parts keep their coordinates.
        QCOMPARE(DesplazamientoPegado(otro, copia, 5), QPoint(0, 0));
    }

    void propsComunes() {
        TPanelElem a(QStringLiteral("lamp")), b(QStringLiteral("lamp"));
        a.Attr = TListaAttr({"x=1", "color=red", "output=4", "label=A"});
        b.Attr = TListaAttr({"OUTPUT=4", "x=2", "color=red"});
        // Names match whatever their case, so "output" and "OUTPUT" are one property. The list
        // follows the order of the first part, and "label" is left out because b lacks it.
        const QList<TPropComun> c = PropsComunes({&a, &b});
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0].Nombre, QStringLiteral("x"));
        QVERIFY(c[0].Distinto);
        // When the parts differ the value is left empty, and the Distinto flag tells this apart
        // from a value that really is empty.
        QCOMPARE(c[0].Valor, QString());
        QCOMPARE(c[1].Valor, QStringLiteral("red"));
        QVERIFY(!c[2].Distinto);
        // x untouched (stays different), colour typed, output renamed, a new row, nothing removed.
        AplicaFilasComunes({&a, &b}, c,
                           {{"x", "x", "", false},
                            {"color", "color", "amber", true},
                            {"output", "led", "4", false},
                            {"", "style", "bar", false}});
        // Renaming and new values keep an attribute's place in its part, and the new row goes to
        // the end. The label of a was not among the common properties and stays as it was.
        QCOMPARE(a.Attr.Entradas(), (QStringList{"x=1", "color=amber", "led=4", "label=A", "style=bar"}));
        QCOMPARE(b.Attr.Entradas(), (QStringList{"led=4", "x=2", "color=amber", "style=bar"}));
        // A row that is gone removes the property from every part.
        AplicaFilasComunes({&a, &b}, PropsComunes({&a, &b}), {{"x", "x", "", false}});
        // Colour, led and style were common and have no row now, so they go. A missing row says
        // nothing about a property that was not common, which is why a keeps its label.
        QCOMPARE(b.Attr.Entradas(), QStringList{"x=2"});
        QCOMPARE(a.Attr.Entradas(), (QStringList{"x=1", "label=A"}));
    }

    void numerosAusentes() {
        TTarjetaEmu t(5, 1, 1, -1);
        TPanelElem e(QStringLiteral("button"));
        // The led number is one past the card's last output and is reported as an "output", the
        // kind of number it refers to. "key=900" is not reported, as a key is no number of the
        // card.
        e.Attr = TListaAttr({"input=1", "led=" + QString::number(t.UltimaSalida() + 1), "key=900"});
        QCOMPARE(NumerosAusentes(e, t), QStringList{"output " + QString::number(t.UltimaSalida() + 1)});
        TPanelElem d(QStringLiteral("display"));
        // Digits count from 0, so NDigits itself is the first one missing; for the analog channel
        // below the test uses NAna + 1.
        d.Attr = TListaAttr({QStringLiteral("digits=%1").arg(t.NDigits)});
        QCOMPARE(NumerosAusentes(d, t), QStringList{"digit " + QString::number(t.NDigits)});
        TPanelElem p(QStringLiteral("pot"));
        p.Attr = TListaAttr({QStringLiteral("channel=%1").arg(t.NAna + 1)});
        QCOMPARE(NumerosAusentes(p, t), QStringList{"analog " + QString::number(t.NAna + 1)});
    }
};

// Runs without a GUI application: rectangles, parts and XML text are plain data and need no
// window.
QTEST_GUILESS_MAIN(TstPanelArreglo)
#include "tst_panel_arreglo.moc"
