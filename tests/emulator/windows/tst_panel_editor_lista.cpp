// The panel editor's card list: its lines for cards and scripts, what a double click binds or
// adds, and the whole road from a card window through the editor back to a lit lamp.
#include "uEditorPrueba.h"
#include "uEmuTarjeta.h"
#include "uPanelEditor.h"
#include "uPanelRecupera.h"
#include "uQivoMapa.h"
#include "uSesionEmu.h"
#include "uQivoUI.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

// Drives the panel editor's card list in a real window and also checks the functions beneath it.
// LlenaItemsVar turns a card and an optional script map into two parallel lists, the visible lines
// and the TItemVar each one stands for, and AtributosAsignados turns such an item into the
// attributes a given kind of part takes. The window tests click through the Fila and DobleClic
// helpers: with a part selected the click binds the line to it, with none selected it adds a part.
// The last two tests open the editor modally, so their steps must be queued on a timer before the
// call that blocks.
Q_DECLARE_METATYPE(TItemVar)

namespace {

// Paired with the map wherever one is passed. The last test swaps it for another id together with
// the map, as a new session map would come.
const QString kMapaId = QStringLiteral("CRC_1");

// A script for IDX 2 with one control of every kind the VORDA card can hold.
struct TMapaPrueba {
    TQivoMapa Mapa;
    TMapaPrueba() {
        Mapa.Ficheros.append(TMapaFichero{QStringLiteral("C:\\cockpit\\main.txt"), {}, {}, 0});
        // GEAR must stay the first entry, since the last test renames Vars[0]. The display is
        // appended last on purpose of no order: conScript expects it listed first, so the list
        // goes by kind and not by the order here.
        Var(10, "GEAR", lkBrixelSw, "3");
        Var(11, "TOGA", lkBrixelSw, "4", "P");
        Var(12, "HDG", lkBrixelEncoder, "9", "2");
        Var(13, "GEARLT", lkBrixelOut, "20");
        // The text gives first digit and count: "0x5" is digit 0 and five digits, which conScript
        // expects as "digits 4..0" and as an item with N 0 and Cifras 5.
        Var(14, "ALT", lkBrixelDisplay, "0x5");
    }
    // Every control gets Dev "2", so it shows up only for a card built with 2 as its last
    // argument; the card built with 7 in conScript gets none. Tipo refines the link: "P" turns a
    // switch into a push button, and "2" is the encoder's type.
    void Var(qint32 Numero, const char* Nombre, qint32 Link, const char* ES, const char* Tipo = "") {
        TMapaVar v;
        v.Numero = Numero;
        v.Nombre = QLatin1String(Nombre);
        v.Link = Link;
        v.Dev = QStringLiteral("2");
        v.ES = QLatin1String(ES);
        v.Tipo = QLatin1String(Tipo);
        v.Fich = 1;
        v.Linea = Numero;
        Mapa.Vars.append(v);
        // Rebuilt after each append so that the index matches Vars whenever a test uses the map.
        // Code that edits Vars directly must call it again, as the last test does.
        Mapa.IndexaNumeros();
    }
};

// The arguments follow the field order of TItemVar, because the braces fill the fields by
// position. An encoder therefore passes 0 for Cifras before its type, as in Item(tiEncoder, 9, 0,
// 2).
TItemVar Item(TTipoItem Tipo, qint32 N, qint32 Cifras = 0, qint32 TipoEnc = 0,
              const QString& Nombre = QString()) {
    return TItemVar{Tipo, N, Cifras, TipoEnc, Nombre};
}

// Gives the first row whose text begins with Texto, or -1 if there is none. It is a prefix match
// that ignores case, so "Input 3" also finds a line with a script label after it, and where
// several lines fit the list's order decides.
int Fila(const TFormEditor& f, const QString& Texto) {
    const QList<QListWidgetItem*> l = f.Vars->findItems(Texto, Qt::MatchStartsWith);
    return l.isEmpty() ? -1 : f.Vars->row(l.first());
}

// Double clicks line Texto of the list as a person does.
void DobleClic(TFormEditor& f, const QString& Texto, Qt::KeyboardModifiers Teclas = {}) {
    // A missing line marks the test as failed, but QVERIFY2 returns only from this helper: the
    // calling test carries on with its next statement.
    const int fila = Fila(f, Texto);
    QVERIFY2(fila >= 0, qPrintable(Texto));
    // The row's rectangle is in viewport coordinates, so a row further down must be scrolled into
    // view first or the click would land outside the viewport.
    f.Vars->scrollToItem(f.Vars->item(fila));
    const QPoint p = f.Vars->visualItemRect(f.Vars->item(fila)).center();
    // The single click comes first, as in a real double click, and makes the row current before
    // the double click arrives.
    QTest::mouseClick(f.Vars->viewport(), Qt::LeftButton, Teclas, p);
    QTest::mouseDClick(f.Vars->viewport(), Qt::LeftButton, Teclas, p);
    // Lets work that the click left in the event queue finish before the caller looks at the
    // panel.
    QCoreApplication::processEvents();
}

// Runs Paso inside the modal editor's loop once the editor shows.
void EnElEditor(QObject* Dueno, std::function<void(TFormEditor&)> Paso) {
    // Must be called before the modal call, which does not return until the editor closes. The
    // timer then ticks in the editor's own loop and looks every 20 ms until a visible editor turns
    // up.
    auto* t = new QTimer(Dueno);
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, Dueno, [t, Paso = std::move(Paso)] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* e = qobject_cast<TFormEditor*>(w);
            if (!e || !e->isVisible()) continue;
            // Stopped before Paso runs, because Paso may process events itself, as DobleClic does,
            // and another tick would then start Paso a second time.
            t->stop();
            // Deleted later and not at once, since the lambda now running, which holds Paso,
            // belongs to this timer's connection.
            t->deleteLater();
            Paso(*e);
            return;
        }
    });
    t->start();
}

} // namespace

// D holds the scripted dialog answers: the path to save under, the replies still to give and the
// questions that were asked. It is made new before each test, so no answer is left over for the
// next one.
class TstPanelEditorLista : public QObject {
    Q_OBJECT
    TDialogosPrueba D;

    // Returns null if the window does not show in time, so callers check the result first. Card
    // and map go in as bare pointers; the tests declare them before the editor so that they are
    // destroyed after it.
    std::unique_ptr<TFormEditor> Editor(TTarjetaEmu* T, const TQivoMapa* Mapa = nullptr,
                                        const QString& Ruta = {}) {
        auto f = std::make_unique<TFormEditor>(Ruta, T, Mapa, kMapaId, nullptr);
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
        return f;
    }

private slots:
    void initTestCase() {
        RegistraFuentes();
        SustituyeFuentes();
    }
    void init() {
        D = TDialogosPrueba();
        D.Instala();
    }
    void cleanup() {
        // Puts the default dialog hooks back, closes the card windows and only then removes the
        // user panels and recovery files, so that a panel saved by one test cannot appear in
        // another.
        DialogosEditor = TDialogosEditor();
        CierraVentanasTarjeta();
        QDir(CarpetaPanelesUsuario()).removeRecursively();
        QDir(CarpetaRecuperacion()).removeRecursively();
    }

    void tarjetaTipo14();
    void veintidosDigitos();
    void sinTarjeta();
    void conScript();
    void asignacion_data();
    void asignacion();
    void dobleClicAnade();
    void dobleClicAsigna();
    void salidaEnDisplayNoCambia();
    void dobleClicEnModoPrueba();
    void deLaVentanaAlPanel();
    void mapaNuevoBajoElEditor();
};

void TstPanelEditorLista::tarjetaTipo14() {
    TTarjetaEmu t(14, 1, 1, -1);
    QStringList lineas;
    QList<TItemVar> items;
    LlenaItemsVar(&t, nullptr, QString(), lineas, items);
    // Line and item are matched by index alone, so the two lists must have the same length.
    // Headings keep their place with a default item.
    QCOMPARE(lineas.size(), items.size());
    QCOMPARE(lineas.first(), QStringLiteral("--- THE CARD: DRENSOLT ---"));
    QCOMPARE(items.first(), TItemVar{});
    const QStringList entradas = lineas.filter(QRegularExpression(QStringLiteral("^Input ")));
    const QStringList salidas = lineas.filter(QRegularExpression(QStringLiteral("^Output ")));
    const QStringList analog = lineas.filter(QRegularExpression(QStringLiteral("^Analog #")));
    QCOMPARE(entradas.size(), 16);
    QCOMPARE(salidas.size(), 8);
    QCOMPARE(analog.size(), 8);
    // One heading and 32 controls make 33 lines; the total rules out any line that the three
    // filters would miss.
    QCOMPARE(lineas.size(), 1 + 16 + 8 + 8);
    // The numbering skips 8: inputs 0 to 7 and 9 to 16 make the sixteen lines, which is why the
    // last one is 16 and not 15.
    QVERIFY(!entradas.contains(QStringLiteral("Input 8")));
    QCOMPARE(entradas.last(), QStringLiteral("Input 16"));
    QCOMPARE(salidas.first(), QStringLiteral("Output 0"));
    QCOMPARE(analog.last(), QStringLiteral("Analog #8"));
    QCOMPARE(items[lineas.indexOf(QStringLiteral("Input 9"))], Item(tiEntrada, 9));
    QCOMPARE(items[lineas.indexOf(QStringLiteral("Output 7"))], Item(tiSalida, 7));
    QCOMPARE(items.last(), Item(tiAnalog, 8));
}

void TstPanelEditorLista::veintidosDigitos() {
    TTarjetaEmu t(5, 1, 1, -1);
    QCOMPARE(t.NDigits, 22);
    QStringList lineas;
    QList<TItemVar> items;
    LlenaItemsVar(&t, nullptr, QString(), lineas, items);
    // Digits are grouped in sixes from digit 0 upwards and the last group takes the rest: 22
    // digits give 6, 6, 6 and 4. The parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    QCOMPARE(lineas.filter(QRegularExpression(QStringLiteral("^Digits "))),
             (QStringList{QStringLiteral("Digits 5..0"), QStringLiteral("Digits 11..6"),
                          QStringLiteral("Digits 17..12"), QStringLiteral("Digits 21..18")}));
    // A display item holds the lowest digit and the count, so "21..18" is N 18 with 4 digits.
    QCOMPARE(items[lineas.indexOf(QStringLiteral("Digits 21..18"))], Item(tiDisplay, 18, 4));
    QCOMPARE(items[lineas.indexOf(QStringLiteral("Digits 5..0"))], Item(tiDisplay, 0, 6));
    // Outputs run from the card's first output.
    QCOMPARE(lineas.filter(QRegularExpression(QStringLiteral("^Output "))).first(),
             QStringLiteral("Output 20"));
}

void TstPanelEditorLista::sinTarjeta() {
    QStringList lineas;
    QList<TItemVar> items;
    LlenaItemsVar(nullptr, nullptr, QString(), lineas, items);
    QCOMPARE(lineas, QStringList{QStringLiteral("(no card: open the editor from a card window)")});
    // The notice carries a default item, just as a heading does, so the lists stay parallel even
    // without a card.
    QCOMPARE(items, QList<TItemVar>{TItemVar{}});
}

void TstPanelEditorLista::conScript() {
    TMapaPrueba m;
    TTarjetaEmu t(5, 1, 1, 2);
    QStringList lineas;
    QList<TItemVar> items;
    LlenaItemsVar(&t, &m.Mapa, kMapaId, lineas, items);
    QCOMPARE(
        lineas.mid(0, 6),
        (QStringList{QStringLiteral("--- THE SCRIPT ---"), QStringLiteral("Display ALT  (digits 4..0)"),
                     QStringLiteral("Switch GEAR  (input 3)"), QStringLiteral("Push button TOGA  (input 4)"),
                     QStringLiteral("Encoder HDG  (input 9, type 2)"),
                     QStringLiteral("Light GEARLT  (output 20)")}));
    // Skips the heading's item at index 0. Here the name is the bare script name, without the
    // blanks that card lines keep.
    QCOMPARE(items.mid(1, 5), (QList<TItemVar>{Item(tiDisplay, 0, 5, 0, QStringLiteral("ALT")),
                                               Item(tiEntrada, 3, 0, 0, QStringLiteral("GEAR")),
                                               Item(tiBoton, 4, 0, 0, QStringLiteral("TOGA")),
                                               Item(tiEncoder, 9, 0, 2, QStringLiteral("HDG")),
                                               Item(tiSalida, 20, 0, 0, QStringLiteral("GEARLT"))}));
    QCOMPARE(lineas[6], QStringLiteral("--- THE CARD: VORDA ---"));
    // The card's lines carry the script's label after two blanks; the name keeps them.
    const QString etiqueta = t.Etiqueta(&m.Mapa, kMapaId, ceEntrada, 3);
    QVERIFY(!etiqueta.isEmpty());
    const int i3 = lineas.indexOf(QStringLiteral("Input 3  ") + etiqueta);
    // Row 6 is the card's heading, so a later row proves that the line belongs to the card's part
    // of the list.
    QVERIFY(i3 > 6);
    QCOMPARE(items[i3].Nombre, QStringLiteral("  ") + etiqueta);
    // No control uses input 5, so its line has neither label nor trailing blanks; contains()
    // compares the whole text.
    QVERIFY(lineas.contains(QStringLiteral("Input 5")));
    // A card whose script has no controls starts with the card's heading.
    TTarjetaEmu otra(5, 2, 1, 7);
    // The lists still hold the previous card's lines. The check on the first line passes only if
    // LlenaItemsVar empties them before filling.
    LlenaItemsVar(&otra, &m.Mapa, kMapaId, lineas, items);
    QCOMPARE(lineas.first(), QStringLiteral("--- THE CARD: VORDA ---"));
}

void TstPanelEditorLista::asignacion_data() {
    QTest::addColumn<QString>("parte");
    QTest::addColumn<TItemVar>("item");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("atributos");
    const auto E = [](qint32 n) { return Item(tiEntrada, n); };
    // N 6 with 4 digits covers 6 to 9, written from the highest down: 9,8,7,6.
    QTest::newRow("display digits") << "display" << Item(tiDisplay, 6, 4) << false << "digits=9,8,7,6";
    // An empty result means the part cannot take this kind of item.
    QTest::newRow("display output") << "display" << Item(tiSalida, 20) << false << "";
    QTest::newRow("lamp output") << "lamp" << Item(tiSalida, 21) << false << "output=21";
    QTest::newRow("lamp input") << "lamp" << E(3) << false << "";
    // The attribute depends on the part as well as on the item: an output becomes "led" on a
    // button but "output" on a lamp.
    QTest::newRow("button led") << "button" << Item(tiSalida, 22) << false << "led=22";
    QTest::newRow("button input") << "button" << Item(tiBoton, 4) << true << "input=4";
    QTest::newRow("button encoder") << "button" << Item(tiEncoder, 9, 0, 2) << false << "";
    QTest::newRow("switch") << "switch" << E(3) << false << "input=3";
    // Shift picks the second input of a switch, and the inner knob of a dual encoder below. The
    // button above has no second input and ignores it.
    QTest::newRow("switch shift") << "switch" << E(3) << true << "input2=3";
    QTest::newRow("selector") << "selector" << Item(tiBoton, 5) << false << "inputs=5";
    QTest::newRow("encoder input") << "encoder" << E(9) << false << "input=9";
    // An encoder line knows its type and sets it too, while the plain input line above sets the
    // input alone.
    QTest::newRow("encoder line") << "encoder" << Item(tiEncoder, 9, 0, 4) << false << "input=9 type=4";
    QTest::newRow("dual outer") << "dualencoder" << Item(tiEncoder, 9, 0, 1) << false
                                << "outer=9 outertype=1";
    QTest::newRow("dual inner") << "dualencoder" << Item(tiEncoder, 12, 0, 2) << true
                                << "inner=12 innertype=2";
    QTest::newRow("dual input inner") << "dualencoder" << E(12) << true << "inner=12";
    QTest::newRow("pot") << "pot" << Item(tiAnalog, 3) << false << "channel=3";
    QTest::newRow("pot input") << "pot" << E(3) << false << "";
    QTest::newRow("text") << "text" << E(3) << false << "";
}

void TstPanelEditorLista::asignacion() {
    QFETCH(QString, parte);
    QFETCH(TItemVar, item);
    QFETCH(bool, shift);
    QFETCH(QString, atributos);
    TPanelElem e(parte);
    QStringList r;
    // The pairs are only computed here, not written to the part. They are joined in the order
    // returned, so the order is part of the check.
    for (const auto& a : AtributosAsignados(e, item, shift))
        r << a.first + u'=' + a.second;
    QCOMPARE(r.join(u' '), atributos);
}

void TstPanelEditorLista::dobleClicAnade() {
    TMapaPrueba m;
    TTarjetaEmu t(5, 1, 1, 2);
    auto f = Editor(&t, &m.Mapa);
    QVERIFY(f);
    // A script push button: an "airbus" button labelled with the control's name.
    DobleClic(*f, QStringLiteral("Push button TOGA"));
    QCOMPARE(int(f->Panel.Elems.size()), 1);
    const TPanelElem& b = *f->Panel.Elems[0];
    QCOMPARE(b.Tipo, QStringLiteral("button"));
    QCOMPARE(b.Attr.Entradas(), (QStringList{"x=20", "y=30", "w=62", "h=40", "input=4", "style=airbus",
                                             "latch=no", "label=TOGA"}));
    // The new part is left selected, so the next double click would bind to it. That is why the
    // selection is cleared before each further part is added.
    QCOMPARE(f->Vista->Sel(), 0);
    QCOMPARE(f->TituloProps->text(), QStringLiteral("PUSH BUTTON  <button>"));
    QCOMPARE(f->Deshacer.size(), 1);
    QVERIFY(f->Modificado);
    // Script display: digits from the last down, no label; script light: a labelled lamp.
    f->Vista->PonSel(-1);
    DobleClic(*f, QStringLiteral("Display ALT"));
    // Five digits from 0 become 4,3,2,1,0. The position is again 20,30, the same as for the first
    // part.
    QCOMPARE(f->Panel.Elems[1]->Attr.Entradas(),
             (QStringList{"x=20", "y=30", "w=152", "h=44", "digits=4,3,2,1,0", "color=amber", "dots="}));
    f->Vista->PonSel(-1);
    DobleClic(*f, QStringLiteral("Light GEARLT"));
    QCOMPARE(f->Panel.Elems[2]->S(QStringLiteral("label")), QStringLiteral("GEARLT"));
    // A card input line: a switch bound to it whose label stays as the fragment has it.
    f->Vista->PonSel(-1);
    DobleClic(*f, QStringLiteral("Input 3  "));
    QCOMPARE(f->Panel.Elems[3]->Attr.Entradas(),
             (QStringList{"x=20", "y=30", "w=40", "h=60", "input=3", "style=toggle", "labels=OFF|ON"}));
    // Without a map: no labels, and parts made from card lines get none.
    TTarjetaEmu sin(5, 2, 1, 2);
    auto g = Editor(&sin);
    QVERIFY(g);
    QCOMPARE(Fila(*g, QStringLiteral("--- THE SCRIPT")), -1);
    QVERIFY(Fila(*g, QStringLiteral("Output 20")) >= 0);
    // Fila matches only the beginning, so the full text is compared to make sure that no label
    // follows.
    QCOMPARE(g->Vars->item(Fila(*g, QStringLiteral("Output 20")))->text(), QStringLiteral("Output 20"));
    DobleClic(*g, QStringLiteral("Output 20"));
    QCOMPARE(g->Panel.Elems[0]->S(QStringLiteral("label")), QString());
    QCOMPARE(g->Panel.Elems[0]->S(QStringLiteral("output")), QStringLiteral("20"));
    // A heading adds nothing.
    g->Vista->PonSel(-1);
    // With nothing selected, a line that stands for a control would add a part here, so the
    // unchanged count is down to the heading.
    DobleClic(*g, QStringLiteral("--- THE CARD"));
    QCOMPARE(int(g->Panel.Elems.size()), 1);
}

void TstPanelEditorLista::dobleClicAsigna() {
    TTarjetaEmu t(5, 1, 1, -1);
    const QString ruta =
        EscribePanel(QStringLiteral("bind.panel"),
                     "<panel name=\"Bind\"><switch x=\"10\" y=\"10\" w=\"40\" h=\"60\" input=\"0\"/>"
                     "<selector x=\"100\" y=\"10\" w=\"60\" h=\"60\"/><lamp x=\"200\" y=\"10\" w=\"20\" "
                     "h=\"20\" label=\"L\"/></panel>");
    auto f = Editor(&t, nullptr, ruta);
    QVERIFY(f);
    f->Vista->PonSel(0);
    // Shift sends the input to input2, and input keeps its 0.
    DobleClic(*f, QStringLiteral("Input 5"), Qt::ShiftModifier);
    QCOMPARE(f->Panel.Elems[0]->S(QStringLiteral("input2")), QStringLiteral("5"));
    QCOMPARE(f->Panel.Elems[0]->S(QStringLiteral("input")), QStringLiteral("0"));
    QCOMPARE(f->Vista->Sel(), 0);
    QCOMPARE(f->Deshacer.size(), 1);
    f->Vista->PonSel(1);
    DobleClic(*f, QStringLiteral("Input 3"));
    // A selector collects inputs: the second double click appends to the first, giving "3,5"
    // instead of replacing it.
    DobleClic(*f, QStringLiteral("Input 5"));
    QCOMPARE(f->Panel.Elems[1]->S(QStringLiteral("inputs")), QStringLiteral("3,5"));
    // The property table has one row per attribute, in attribute order, with the value in column
    // 1.
    QCOMPARE(f->Props->item(f->Panel.Elems[1]->Attr.Indice(QStringLiteral("inputs")), 1)->text(),
             QStringLiteral("3,5"));
    // The label of a bound part is left alone.
    f->Vista->PonSel(2);
    DobleClic(*f, QStringLiteral("Output 33"));
    QCOMPARE(f->Panel.Elems[2]->S(QStringLiteral("output")), QStringLiteral("33"));
    QCOMPARE(f->Panel.Elems[2]->S(QStringLiteral("label")), QStringLiteral("L"));
    // One undo step per binding: one for the switch, two for the selector and one for the lamp.
    QCOMPARE(f->Deshacer.size(), 4);
    QCOMPARE(int(f->Panel.Elems.size()), 3);
}

void TstPanelEditorLista::salidaEnDisplayNoCambia() {
    TTarjetaEmu t(5, 1, 1, -1);
    const QString ruta = EscribePanel(
        QStringLiteral("disp.panel"),
        "<panel name=\"Disp\"><display x=\"10\" y=\"10\" w=\"100\" h=\"40\" digits=\"1,0\"/></panel>");
    auto f = Editor(&t, nullptr, ruta);
    QVERIFY(f);
    // The whole XML is kept, so the comparison notices an added part as well as a changed
    // attribute.
    const QString antes = f->Panel.TextoXml();
    f->Vista->PonSel(0);
    DobleClic(*f, QStringLiteral("Output 20"));
    QCOMPARE(f->Panel.TextoXml(), antes);
    QVERIFY(f->Deshacer.isEmpty());
    QVERIFY(!f->Modificado);
    QCOMPARE(f->Vista->Sel(), 0);
}

void TstPanelEditorLista::dobleClicEnModoPrueba() {
    TTarjetaEmu t(5, 1, 1, -1);
    auto f = Editor(&t);
    QVERIFY(f);
    // A heading in try mode only switches back to edit mode.
    f->CambiaModo();
    DobleClic(*f, QStringLiteral("--- THE CARD"));
    QVERIFY(f->Vista->Editando());
    QCOMPARE(f->BtnProbar->Caption(), QStringLiteral("Try it"));
    QVERIFY(f->Panel.Elems.empty());
    // An input line in try mode: edit mode, and a new switch.
    f->CambiaModo();
    // The heading brought the editor back to edit mode, so the CambiaModo call just before this
    // enters try mode again.
    DobleClic(*f, QStringLiteral("Input 2"));
    QVERIFY(f->Vista->Editando());
    QCOMPARE(int(f->Panel.Elems.size()), 1);
    QCOMPARE(f->Panel.Elems[0]->Tipo, QStringLiteral("switch"));
    QCOMPARE(f->Panel.Elems[0]->S(QStringLiteral("input")), QStringLiteral("2"));
}

void TstPanelEditorLista::deLaVentanaAlPanel() {
    const QString destino = CarpetaPrueba() + QStringLiteral("lamp20.panel");
    // The path the scripted save dialog gives when the new panel is first saved.
    D.RutaGuardar = destino;
    QList<std::tuple<TClaseES, qint32, qint32>> envios;
    auto servicios = std::make_shared<TServiciosVentanas>();
    servicios->AlCambiar = [&](TTarjetaEmu*, TClaseES c, qint32 n, qint32 v) { envios.append({c, n, v}); };
    TTarjetaEmu t(5, 1, 1, -1);
    t.Panel = QStringLiteral("-");
    MuestraVentanaTarjeta(&t, nullptr, servicios);
    TFormTarjeta* w = VentanaDeTarjeta(&t);
    QVERIFY(w && QTest::qWaitForWindowExposed(w));
    QVERIFY(w->BtnNuevo->isEnabled());

    // The editor runs modally: it is driven from inside its own event loop.
    bool visto = false, centrado = false;
    QString titulo;
    // Queued before the click, because the click does not return until the editor closes. It fires
    // once, inside the editor's loop; if it finds no editor, visto stays false and the test fails.
    QTimer::singleShot(0, [&] {
        TFormEditor* f = nullptr;
        for (QWidget* x : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<TFormEditor*>(x); e && e->isVisible()) f = e;
        if (!f) return;
        visto = f->isModal();
        const QRect area = w->screen()->availableGeometry();
        // Within the few pixels of a window frame.
        const QPoint d = f->frameGeometry().center() - area.center();
        centrado = qAbs(d.x()) <= 4 && qAbs(d.y()) <= 4 && area.contains(f->geometry());
        const int fila = Fila(*f, QStringLiteral("Output 20"));
        // Nothing is selected in the new panel, so this adds a lamp for output 20.
        f->Vars->setCurrentRow(fila);
        f->AsignaItem(false);
        QTest::keyClick(f->Vista, Qt::Key_S, Qt::ControlModifier);
        // Copied now, as the editor is closed before the checks outside can read its title.
        titulo = f->windowTitle();
        // A spare answer, so that an unexpected question could not hold up the close. The check on
        // D.Preguntas later proves that none was asked, since everything had been saved.
        D.Respuestas = {reNo};
        f->close();
    });
    QTest::mouseClick(w->BtnNuevo, Qt::LeftButton);
    QVERIFY(visto);
    QVERIFY(centrado);
    QCOMPARE(titulo, QStringLiteral("Panel editor - VORDA  (") + destino + u')');
    QVERIFY(D.Preguntas.isEmpty());

    // The card window lists and shows the saved panel.
    QCOMPARE(t.Panel, QStringLiteral("lamp20.panel"));
    QVERIFY(w->ComboPanel->currentText().endsWith(QStringLiteral("(lamp20.panel)")));
    QVERIFY(w->Vista->isVisible());
    QCOMPARE(int(w->PanelDef.Elems.size()), 1);
    const TPanelElem& lamp = *w->PanelDef.Elems[0];
    QCOMPARE(lamp.S(QStringLiteral("output")), QStringLiteral("20"));
    // Turns the lamp's centre from panel units into view pixels: the offset plus the position
    // times the scale.
    const QPoint centro(int(w->Vista->Ox() + (lamp.X() + lamp.W() / 2.0) * w->Vista->Esc()),
                        int(w->Vista->Oy() + (lamp.Y() + lamp.H() / 2.0) * w->Vista->Esc()));
    // Taken before the output changes, to have the unlit colour to compare with.
    const QColor apagada = w->Vista->grab().toImage().pixelColor(centro);
    // Set directly in the card's state; the grab that follows renders the view again and so shows
    // it.
    t.Salidas[20] = 1;
    const QColor encendida = w->Vista->grab().toImage().pixelColor(centro);
    QVERIFY2(encendida.green() > 150 && encendida.green() > encendida.red() + 40,
             qPrintable(encendida.name()));
    // Being green is not enough: the lamp must also be clearly brighter than when unlit, or one
    // painted green all the time would pass.
    QVERIFY(encendida.green() > apagada.green() + 60);
}

// The last test is defined further down; this needs only its declaration in the class. The moc
// file is included here because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TstPanelEditorLista)
#include "tst_panel_editor_lista.moc"

// The session replaces its map on network events, which run inside the editor's loop: the
// editor must not keep the old one, and its card list follows the new one.
void TstPanelEditorLista::mapaNuevoBajoElEditor() {
    auto mapa = std::make_unique<TMapaPrueba>();
    QString id = kMapaId;
    TServiciosVentanas servicios;
    // The services hand out functions, not the map itself. Both capture by reference, so a swap of
    // mapa and id is seen at the next call.
    servicios.Mapa = {[&mapa] { return mapa ? &mapa->Mapa : nullptr; }, [&id] { return id; }, nullptr};
    TTarjetaEmu t(5, 1, 1, 2);
    // The folder may be gone, as cleanup removes it after each test.
    QDir().mkpath(CarpetaPanelesUsuario());
    const QString ruta = CarpetaPanelesUsuario() + QStringLiteral("sw.panel");
    {
        TPanelDef p;
        p.DeTextoXml(QStringLiteral("<panel name=\"S\" card=\"VORDA\" width=\"400\" height=\"200\">"
                                    "<switch x=\"10\" y=\"10\" w=\"40\" h=\"60\" input=\"3\"/></panel>"));
        p.Guarda(ruta);
    }
    // Results are collected inside the editor's loop and checked after it, because a failed
    // QVERIFY in the lambda would leave only the lambda. corrio shows that the steps ran at all.
    bool antes = false, corrio = false;
    QString estado;
    size_t partes = 0;
    EnElEditor(this, [&](TFormEditor& e) {
        corrio = true;
        antes = Fila(e, QStringLiteral("Switch GEAR")) >= 0;
        auto nuevo = std::make_unique<TMapaPrueba>();
        nuevo->Mapa.Vars[0].Nombre = QStringLiteral("WHEELS");
        nuevo->Mapa.IndexaNumeros();
        // Destroys the old map while the editor is open, so a pointer kept from before would now
        // dangle.
        mapa = std::move(nuevo);
        id = QStringLiteral("CRC_2");
        const TPanelElem& sw = *e.Panel.Elems[0];
        // The switch at 10,10 measuring 40 by 60 has its centre at 30,40 in panel units, which is
        // then scaled and shifted to view pixels.
        const QPoint centro(int(e.Vista->Ox() + (sw.X() + sw.W() / 2.0) * e.Vista->Esc()),
                            int(e.Vista->Oy() + (sw.Y() + sw.H() / 2.0) * e.Vista->Esc()));
        // Hovering over the switch writes its input's control to the status line. Input 3 must now
        // read WHEELS, from the new map.
        QTest::mouseMove(e.Vista, centro);
        estado = e.Estado->text();
        e.Vista->PonSel(-1);
        // Finds its line only if the list was filled again from the new map. With nothing selected
        // it adds a second part, hence the 2 expected below.
        DobleClic(e, QStringLiteral("Switch WHEELS"));
        partes = e.Panel.Elems.size();
        // The added part is unsaved, so a refusal is ready for the question on closing.
        D.Respuestas << reNo;
        e.close();
    });
    EditaPanel(ruta, &t, servicios, nullptr, nullptr);
    QVERIFY(corrio);
    QVERIFY(antes);
    QVERIFY2(estado.contains(QStringLiteral("WHEELS")), qPrintable(estado));
    QCOMPARE(partes, size_t(2));
}
