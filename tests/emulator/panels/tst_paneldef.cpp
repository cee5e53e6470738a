/*
 * Follows a panel from text to disk and back, and tests the pieces on that path: tag reader,
 * attribute list, typed reads, load, save and the search for panel files. Text enters TPanelDef
 * through DeTextoXml or Carga and leaves through TextoXml or Guarda. Failure tests alter a panel
 * with Marca first and call CompruebaMarca afterwards, so a half-applied load or save shows. The
 * folder tests share state on disk: they empty the user folder before filling it, and files put in
 * the program folder are recorded for removal at the end.
 */
#include "uPanelDef.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A tag as one comparable line: "name attr=v;attr=v", with a leading "/" for a closing tag.
QString Describe(const TEtiqueta& t) {
    // The blank is written even when there are no attributes, which is why expected values such as
    // "panel " end in one.
    return (t.Cierre ? QStringLiteral("/") : QString()) + t.Nombre + u' ' + t.Attr.Entradas().join(u';');
}

// One string per tag, in reading order, so a single list comparison checks count, order and
// content. An error from the reader passes through.
QStringList Etiquetas(const QString& texto) {
    std::vector<TEtiqueta> tags;
    LeeEtiquetas(texto, tags);
    QStringList r;
    for (const TEtiqueta& t : tags)
        r.append(Describe(t));
    return r;
}

// Reads raw bytes, so line ends and a byte order mark stay visible. A file that cannot be opened
// gives the same empty array as an empty file.
QByteArray LeeBytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folders on the way and replaces an existing file. The result is true when the whole of
// the data was accepted; if the folder could not be made, opening fails and gives false.
bool Escribe(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

// Values go in without escaping, so they must hold no quotes or "&". Both are filled in by one arg
// call, so a "%2" inside the name would not be replaced.
QByteArray PanelCon(const QString& nombre, const QString& tarjeta) {
    return QStringLiteral("<panel name=\"%1\" card=\"%2\"></panel>").arg(nombre, tarjeta).toUtf8();
}

// A panel that was changed away from the defaults, to see that failures leave it alone.
void Marca(TPanelDef& p) {
    // One change in each of three members: attributes, parts and file name.
    p.Attr.Pon("name", "Kept");
    p.Elems.push_back(std::make_unique<TPanelElem>("lamp"));
    p.Fichero = "/kept.panel";
}

// A failed QCOMPARE leaves this helper but not the test that called it; the failure is still
// recorded and the caller goes on.
void CompruebaMarca(const TPanelDef& p) {
    QCOMPARE(p.Attr.Valor("name"), QStringLiteral("Kept"));
    QCOMPARE(p.Elems.size(), size_t(1));
    QCOMPARE(p.Fichero, QStringLiteral("/kept.panel"));
}

} // namespace

// Qt Test runs the slots in the order declared here, and a slot ending in _data fills the table
// for the slot of the same name. cleanupTestCase is special: it runs once, after the last test.
class TestPanelDef : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void panelNuevoSeEscribeYSeReleeIgual();
    void lectorDeEtiquetas_data();
    void lectorDeEtiquetas();
    void etiquetaSinCierreEsError();
    void textosQueNoSonPanel();
    void panelSinAtributosUsaLosValoresPorDefecto();
    void dosPanelesYPartesFueraDeLaRaiz();
    void tipoDesconocidoSeConservaAlGuardar();
    void escapadoDeValores();
    void saltoDeLineaEnValorVuelveIgual();
    void listaDeAtributos();
    void lecturasConTipo_data();
    void lecturasConTipo();
    void geometriaYMinimos();
    void rectoComoSusCuatroLecturas_data();
    void rectoComoSusCuatroLecturas();
    void copiaEInteractivo();
    void colores_data();
    void colores();
    void listaEnteros_data();
    void listaEnteros();
    void cargaConMarcaDeOrdenYSaltosLf();
    void cargaDeFicheroIlegible();
    void guardaReemplazaEnteroYCreaCarpetas();
    void guardaFallidoNoCambiaNada();
    void elementosDeFragmento();
    void carpetas();
    void listaYResolucionDePaneles();
    void panelDeTarjeta();

private:
    // The program folder sits beside the test programs and is shared with them: only the files
    // this test put there are removed, and only they are looked for.
    QStringList FCreados;
    // A file is recorded for removal once it has been written in full. The path is returned either
    // way, so a failed write surfaces in the checks that use the path.
    QString EnPrograma(const QString& nombre, const QByteArray& datos) {
        const QString r = CarpetaPanelesPrograma() + nombre;
        if (Escribe(r, datos)) FCreados.append(r);
        return r;
    }
};

void TestPanelDef::cleanupTestCase() {
    for (const QString& f : FCreados)
        QFile::remove(f);
    QDir().rmdir(CarpetaPanelesPrograma()); // only when empty
}

// Pins the defaults twice, as entries and as the exact text with its CRLF line ends, then sends
// the same panel through a file.
void TestPanelDef::panelNuevoSeEscribeYSeReleeIgual() {
    TPanelDef p;
    const QStringList seis = {"name=New panel", "card=",         "width=560",
                              "height=300",     "color=#434C55", "screws=yes"};
    QCOMPARE(p.Attr.Entradas(), seis);
    QCOMPARE(p.TextoXml(),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                            "<!-- QIVO Emulator panel: see the help, \"QIVO Emulator\", Panels -->\r\n"
                            "<panel name=\"New panel\" card=\"\" width=\"560\" height=\"300\" "
                            "color=\"#434C55\" screws=\"yes\">\r\n"
                            "</panel>\r\n"));

    QTemporaryDir tmp;
    const QString ruta = tmp.filePath("nuevo.panel");
    p.Guarda(ruta);
    QCOMPARE(p.Fichero, ruta);
    const QByteArray bytes = LeeBytes(ruta);
    // Saving writes no byte order mark, though loading accepts one.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("</panel>\r\n"));
    QCOMPARE(bytes, p.TextoXml().toUtf8());

    TPanelDef q;
    // Starting from a changed panel proves that loading replaces attributes, parts and file name
    // and does not add to them.
    Marca(q);
    q.Carga(ruta);
    QCOMPARE(q.Attr.Entradas(), seis);
    QVERIFY(q.Elems.empty());
    QCOMPARE(q.Fichero, ruta);

    // Parts are written one per line, indented, self-closing, attributes in stored order.
    auto lamp = std::make_unique<TPanelElem>("LAMP");
    // section cuts at the first "=": part 0 is the name and the rest is the value. Agrega appends,
    // so the order here is the order expected in the text.
    for (const char* a :
         {"x=10", "y=20", "w=16", "h=16", "output=20", "color=green", "style=round", "label=L"})
        lamp->Attr.Agrega(QString(a).section('=', 0, 0), QString(a).section('=', 1));
    p.Elems.push_back(std::move(lamp));
    QVERIFY(
        p.TextoXml().contains("\r\n  <lamp x=\"10\" y=\"20\" w=\"16\" h=\"16\" output=\"20\" color=\"green\" "
                              "style=\"round\" label=\"L\"/>\r\n</panel>\r\n"));
}

void TestPanelDef::lectorDeEtiquetas_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("tags");

    QTest::newRow("quoted > does not end the tag") << "<text text=\"a>b\"/>" << QStringList{"text text=a>b"};
    QTest::newRow("upper-case names, single quotes")
        << "<LAMP X=\"1\" COLOR='Red'/>" << QStringList{"lamp x=1;color=Red"};
    // Inside one kind of quote the other kind is an ordinary character, and so is ">".
    QTest::newRow("single quote hides > and \"") << "<a v='x>\"y'>" << QStringList{"a v=x>\"y"};
    QTest::newRow("unquoted values and a lone word")
        << "<button latch=yes label=OK disabled/>" << QStringList{"button latch=yes;label=OK;disabled="};
    QTest::newRow("blanks around = and tabs or line breaks between")
        << "<lamp\tx = \"1\"\r\n  y=\t2>" << QStringList{"lamp x=1;y=2"};
    QTest::newRow("value keeps =") << "<a v=\"p=q\"/>" << QStringList{"a v=p=q"};
    // A quote inside an unquoted value is plain text, so b is x"y. The value of v has no closing
    // quote and takes what is left of the tag.
    QTest::newRow("missing closing quote runs to the end")
        << "<a b=x\"y v=\"z>" << QStringList{"a b=x\"y;v=z"};
    QTest::newRow("= with nothing after") << "<a v= >" << QStringList{"a v="};
    QTest::newRow("attribute without a name is dropped") << "<a =\"1\" b=2>" << QStringList{"a b=2"};
    QTest::newRow("duplicates are kept in order") << "<a v=1 V=2>" << QStringList{"a v=1;v=2"};
    // References are decoded in one pass: "&amp;lt;" gives "&lt;" and is not decoded again to "<".
    // The unknown "&foo;" stays as written.
    QTest::newRow("&amp;lt; reads as &lt;") << "<a v=\"&amp;lt;\" w=\"&lt;&gt;&quot;&apos;&#10;&amp;&foo;\"/>"
                                            << QStringList{"a v=&lt;;w=<>\"'\n&&foo;"};
    QTest::newRow("closing and self-closing tags")
        << "<panel><x/></panel>" << QStringList{"panel ", "x ", "/panel "};
    // "< >" is dropped, while "<  />" is still reported as a closing tag with an empty name.
    QTest::newRow("empty tag gives nothing") << "a < > b <  /> c" << QStringList{"/ "};
    QTest::newRow("comments and declarations give no tags")
        << "<?xml version=\"1.0\"?><!DOCTYPE x><!-- <lamp/> --><lamp/>" << QStringList{"lamp "};
    // Unlike an unclosed tag, an unclosed comment is no error: reading ends there and the tags
    // before it are kept.
    QTest::newRow("unclosed comment stops reading")
        << "<a/><!-- <b/> and never closed <c/>" << QStringList{"a "};
    QTest::newRow("unclosed declaration stops reading") << "<a/><?xml" << QStringList{"a "};
    QTest::newRow("text between tags is ignored") << "hello <a/> world" << QStringList{"a "};
    QTest::newRow("no tags at all") << "just text" << QStringList{};
}

void TestPanelDef::lectorDeEtiquetas() {
    QFETCH(QString, texto);
    QFETCH(QStringList, tags);
    QCOMPARE(Etiquetas(texto), tags);
}

// The second text does contain a ">", but inside quotes, so it does not close the tag. In both
// cases the panel must stay as Marca left it.
void TestPanelDef::etiquetaSinCierreEsError() {
    for (const QString& texto : {QStringLiteral("<panel><lamp x=1"), QStringLiteral("<panel a=\">\"")}) {
        TPanelDef p;
        Marca(p);
        try {
            p.DeTextoXml(texto);
            QFAIL("no error");
        } catch (const EPanel& e) {
            QCOMPARE(e.Mensaje(), QStringLiteral("a tag is not closed (\">\" missing)"));
        }
        CompruebaMarca(p);
    }
}

// None of these opens a panel: a lone closing tag, empty text, a part without a panel, and a panel
// inside a comment.
void TestPanelDef::textosQueNoSonPanel() {
    for (const QString& texto : {QStringLiteral("</panel>"), QString(), QStringLiteral("<lamp/>"),
                                 QStringLiteral("<!-- <panel> -->")}) {
        TPanelDef p;
        Marca(p);
        // The text is read twice because the macro checks the type but does not hand over the
        // exception. Without it, a second call that threw nothing would go unnoticed.
        QVERIFY_THROWS_EXCEPTION(EPanel, p.DeTextoXml(texto));
        try {
            p.DeTextoXml(texto);
        } catch (const EPanel& e) {
            QCOMPARE(e.Mensaje(), QStringLiteral("it is not a panel (no <panel> tag)"));
        }
        CompruebaMarca(p);
    }
}

void TestPanelDef::panelSinAtributosUsaLosValoresPorDefecto() {
    TPanelDef p;
    // An opening tag is enough; the closing one may be missing.
    p.DeTextoXml("<panel>");
    // Loading drops the attributes a new panel starts with, so the values below come from the
    // readers' own defaults.
    QVERIFY(p.Attr.Vacia());
    QVERIFY(p.Elems.empty());
    QCOMPARE(p.Ancho(), 560);
    QCOMPARE(p.Alto(), 300);
    QCOMPARE(p.Fondo(), QColor(0x434C55));
    QVERIFY(p.Tornillos());
    QCOMPARE(p.Nombre(), QString());
    // With no name the file name stands in.
    p.Fichero = "/x/My panel.v2.panel";
    // Just the last extension is cut off, so the ".v2" stays in the name.
    QCOMPARE(p.Nombre(), QStringLiteral("My panel.v2"));

    // A width of 10 is raised to the minimum of 40, but "abc" is no number and gives the default
    // of 300, not the minimum.
    p.DeTextoXml("<panel screws=\"No\" width=\"10\" height=\"abc\" color=\"red\">");
    QVERIFY(!p.Tornillos());
    QCOMPARE(p.Ancho(), 40);
    QCOMPARE(p.Alto(), 300);
    QCOMPARE(p.Fondo(), QColor(0xFF4040));
}

// The last panel tag supplies the attributes, so the first one's width is gone too. Parts are
// collected wherever they stand, in text order, and a closing tag adds none.
void TestPanelDef::dosPanelesYPartesFueraDeLaRaiz() {
    TPanelDef p;
    p.DeTextoXml("<lamp x=1/><panel name=\"A\" width=\"100\"><button/></panel>"
                 "<panel name=\"B\"></panel><text/><lamp></lamp>");
    QCOMPARE(p.Attr.Entradas(), QStringList{"name=B"});
    QStringList tipos;
    for (const auto& e : p.Elems)
        tipos.append(e->Tipo);
    QCOMPARE(tipos, QStringList({"lamp", "button", "text", "lamp"}));
    QCOMPARE(p.Elems[0]->X(), 1);
}

// A kind the program does not know still survives a load and save. Its name and attribute names
// become lower case, and the lone word bar gains an empty value.
void TestPanelDef::tipoDesconocidoSeConservaAlGuardar() {
    TPanelDef p;
    p.DeTextoXml("<panel name=\"P\"><Widget Foo=\"1\" bar/></panel>");
    QCOMPARE(p.Elems.size(), size_t(1));
    QCOMPARE(p.Elems[0]->Tipo, QStringLiteral("widget"));
    QVERIFY(p.TextoXml().contains("  <widget foo=\"1\" bar=\"\"/>\r\n"));
}

void TestPanelDef::escapadoDeValores() {
    // The apostrophe is left alone because values are written in double quotes.
    QCOMPARE(EscapaXml("a&b<c>d\"e'f"), QStringLiteral("a&amp;b&lt;c&gt;d&quot;e'f"));
    QCOMPARE(EscapaXml("&lt;"), QStringLiteral("&amp;lt;"));
    QCOMPARE(DesescapaXml("no entities"), QStringLiteral("no entities"));

    // Whatever a value holds comes back unchanged through the text.
    TPanelDef p;
    auto t = std::make_unique<TPanelElem>("text");
    // Mixes real markup characters with text that already looks like a reference; if "&lt;" were
    // not escaped again, it would come back as "<".
    const QString raro = QStringLiteral("a&b <x> \"q\" it's &lt; = é");
    t->Pon("text", raro);
    p.Elems.push_back(std::move(t));
    p.Attr.Pon("name", "Tom's panel");
    const QString xml = p.TextoXml();
    QVERIFY(xml.contains("text=\"a&amp;b &lt;x&gt; &quot;q&quot; it's &amp;lt; = é\""));
    QVERIFY(xml.contains("name=\"Tom's panel\""));
    TPanelDef q;
    q.DeTextoXml(xml);
    QCOMPARE(q.Elems[0]->S("text"), raro);
    QCOMPARE(q.Nombre(), QStringLiteral("Tom's panel"));
}

void TestPanelDef::saltoDeLineaEnValorVuelveIgual() {
    QTemporaryDir tmp;
    TPanelDef p;
    auto t = std::make_unique<TPanelElem>("text");
    t->Pon("text", "one\ntwo\rthree");
    p.Elems.push_back(std::move(t));
    const QString ruta = tmp.filePath("salto.panel");
    p.Guarda(ruta);
    // Line breaks inside a value are written as references, so the file's own lines stay whole
    // and the value reads back as it was.
    const QByteArray bytes = LeeBytes(ruta);
    QVERIFY(bytes.contains("text=\"one&#10;two&#13;three\"/>\r\n"));
    // Equal counts mean that each line feed belongs to a CRLF. A raw one from inside the value
    // would raise the first count alone.
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    TPanelDef q;
    q.Carga(ruta);
    QCOMPARE(q.Elems[0]->S("text"), QStringLiteral("one\ntwo\rthree"));
}

void TestPanelDef::listaDeAtributos() {
    // Entries keep their order, their case and their duplicates. Lookups ignore case and stop at
    // the first match, and the name ends at the first "=".
    TListaAttr a({"Label=first", "x=1", "label=second", "eq=a=b", "word"});
    QCOMPARE(a.Valor("LABEL"), QStringLiteral("first"));
    QCOMPARE(a.Indice("label"), 0);
    QCOMPARE(a.Valor("eq"), QStringLiteral("a=b"));
    QCOMPARE(a.Nombre(3), QStringLiteral("eq"));
    QCOMPARE(a.Nombre(4), QStringLiteral("word"));
    QCOMPARE(a.Valor(4), QString());
    QVERIFY(a.Tiene("WORD"));
    QCOMPARE(a.Valor("missing"), QString());
    // A lookup needs the whole name: a piece of it, or a name together with its value, finds
    // nothing.
    QCOMPARE(a.Indice("x=1"), -1);
    QCOMPARE(a.Indice("lab"), -1);
    QCOMPARE(a.Indice("eq=a"), -1);
    QCOMPARE(a.Indice("wor"), -1);
    QCOMPARE(a.Indice("Word"), 4);

    // Updates touch the first entry only, in place; a new name goes to the end.
    a.Pon("label", "new");
    // The name is rewritten along with the value: "Label=first" becomes "label=new".
    QCOMPARE(a.Entrada(0), QStringLiteral("label=new"));
    QCOMPARE(a.Entrada(2), QStringLiteral("label=second"));
    a.Pon("y", "v=w");
    QCOMPARE(a.Entrada(a.Count() - 1), QStringLiteral("y=v=w"));
    QCOMPARE(a.Valor("y"), QStringLiteral("v=w"));
    // Setting by index changes the value and leaves the name as it is.
    a.PonValor(3, "z");
    QCOMPARE(a.Entrada(3), QStringLiteral("eq=z"));
    QVERIFY(a.Quita("LABEL"));
    // With the first entry gone, the second one, hidden until now, is what a lookup finds.
    QCOMPARE(a.Valor("label"), QStringLiteral("second"));
    QVERIFY(!a.Quita("nothing"));

    TPanelElem e("lamp");
    e.PonI("output", -7);
    e.PonI("output", 20);
    // The second PonI replaced the first value; the list did not grow.
    QCOMPARE(e.Attr.Entradas(), QStringList{"output=20"});
}

void TestPanelDef::lecturasConTipo_data() {
    QTest::addColumn<QString>("valor"); // "<none>": the attribute is missing
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("b"); // 0, 1, or 2 for "the default"

    QTest::newRow("missing") << "<none>"
                             << "def" << -5 << 2;
    QTest::newRow("empty") << ""
                           << "def" << -5 << 2;
    QTest::newRow("blank") << "  "
                           << "  " << -5 << 2;
    QTest::newRow("number with blanks") << " 12 "
                                        << " 12 " << 12 << 0;
    QTest::newRow("negative") << "-3"
                              << "-3" << -3 << 0;
    QTest::newRow("not a number") << "12a"
                                  << "12a" << -5 << 0;
    // A number too large for 32 bits gives the default; it is not cut down to the largest value.
    QTest::newRow("too big") << "99999999999"
                             << "99999999999" << -5 << 0;
    QTest::newRow("1") << "1"
                       << "1" << 1 << 1;
    // B does not mean "not zero": among numbers 1 is true, and 2 is false.
    QTest::newRow("2") << "2"
                       << "2" << 2 << 0;
    QTest::newRow("Sí") << "Sí"
                        << "Sí" << -5 << 1;
    QTest::newRow("si") << "si"
                        << "si" << -5 << 1;
    QTest::newRow("ON") << " ON "
                        << " ON " << -5 << 1;
    QTest::newRow("Yes") << "Yes"
                         << "Yes" << -5 << 1;
    QTest::newRow("true") << "TRUE"
                          << "TRUE" << -5 << 1;
    QTest::newRow("off") << "off"
                         << "off" << -5 << 0;
    QTest::newRow("no") << "no"
                        << "no" << -5 << 0;
}

void TestPanelDef::lecturasConTipo() {
    QFETCH(QString, valor);
    QFETCH(QString, s);
    QFETCH(int, i);
    QFETCH(int, b);
    TPanelElem e("button");
    if (valor != "<none>") e.Pon("v", valor);
    // Written as "v" and read as "V", so each row also checks that case does not matter.
    QCOMPARE(e.S("V", "def"), s);
    QCOMPARE(e.I("v", -5), i);
    if (b == 2) {
        // A missing or blank value must return whichever default is passed, so both are tried.
        QCOMPARE(e.B("v", true), true);
        QCOMPARE(e.B("v", false), false);
    } else {
        // The default passed is the opposite of the expected answer, so a reader that merely
        // returned its default would fail.
        QCOMPARE(e.B("v", b == 0), b == 1);
    }
}

// A size below 4, even a negative one, is raised to 4. Text that is no number gives the default
// size, 40 wide here.
void TestPanelDef::geometriaYMinimos() {
    TPanelElem e("lamp");
    QCOMPARE(e.X(), 0);
    QCOMPARE(e.Y(), 0);
    QCOMPARE(e.W(), 40);
    QCOMPARE(e.H(), 30);
    e.Pon("w", "2");
    e.Pon("h", "-9");
    QCOMPARE(e.W(), 4);
    QCOMPARE(e.H(), 4);
    e.Pon("w", "wide");
    QCOMPARE(e.W(), 40);

    e.Pon("x", "10");
    e.Pon("y", "-5");
    e.Pon("w", "20");
    e.Pon("h", "8");
    const QRect r = e.Rect();
    QCOMPARE(r, QRect(10, -5, 20, 8));
    // The far edges are exclusive: from x 10 with width 20 the last column is 29, and from y -5
    // with height 8 the last row is 2.
    QVERIFY(r.contains(10, -5));
    QVERIFY(r.contains(29, 2));
    QVERIFY(!r.contains(30, 0));
    QVERIFY(!r.contains(10, 3));

    // A part at the end of the integer range keeps a valid rectangle.
    e.Pon("x", "2147483647");
    // Left plus width would overflow here. The left edge must stay, and the right edge may be cut
    // back as far as an empty rectangle but must not wrap to a negative number.
    QVERIFY(e.Rect().left() == 2147483647 && e.Rect().right() >= e.Rect().left() - 1);
}

void TestPanelDef::rectoComoSusCuatroLecturas_data() {
    // Attribute entries as the file gives them: the rectangle read in one pass must be what the
    // four readers give one by one.
    QTest::addColumn<QStringList>("entradas");
    QTest::newRow("plain") << QStringList{"x=10", "y=-5", "w=20", "h=8"};
    QTest::newRow("any order, other names") << QStringList{"label=X", "h=8", "xy=3", "w=20", "y=7", "x=1"};
    QTest::newRow("upper case, spaces") << QStringList{"X= 12 ", "Y=3", "W=50", "H=2"};
    QTest::newRow("first of twins counts") << QStringList{"x=5", "x=9", "w=30", "W=31"};
    // Here the results are x 0 and y 0 by default, w 40 because "wide" is no number, and h raised
    // from -3 to 4.
    QTest::newRow("missing and bad") << QStringList{"x=", "w=wide", "y", "h=-3"};
    QTest::newRow("no equals sign") << QStringList{"x", "y=4", "=7", "w"};
    // The first "=" splits an entry, so "x==3" has the value "=3", which is no number, and x is 0.
    // Entries that begin with "=" have an empty name and must match nothing.
    QTest::newRow("odd equals signs") << QStringList{"==5", "=", "x==3", "y=2=3", "w=", "h=9"};
    QTest::newRow("empty") << QStringList{};
}

void TestPanelDef::rectoComoSusCuatroLecturas() {
    QFETCH(QStringList, entradas);
    TPanelElem e("lamp");
    // Entries go in unsplit, so the odd forms reach both ways of reading exactly as the table has
    // them.
    for (const QString& a : entradas)
        e.Attr.AgregaEntrada(a);
    QCOMPARE(e.Rect(), QRect(e.X(), e.Y(), e.W(), e.H()));
}

void TestPanelDef::copiaEInteractivo() {
    TPanelElem e("Button");
    QCOMPARE(e.Tipo, QStringLiteral("button"));
    e.Pon("input", "3");
    e.Pon("label", "A");
    // The copy owns its attributes: changing its input to 4 leaves the original at 3.
    const auto c = e.Copia();
    QCOMPARE(c->Tipo, e.Tipo);
    QCOMPARE(c->Attr, e.Attr);
    c->Pon("input", "4");
    QCOMPARE(e.I("input", -1), 3);

    for (const char* t : {"button", "switch", "selector", "encoder", "dualencoder", "pot"})
        QVERIFY2(TPanelElem(t).Interactivo(), t);
    // Unknown and empty kinds count as not interactive.
    for (const char* t : {"display", "lamp", "gauge", "text", "frame", "image", "knob", ""})
        QVERIFY2(!TPanelElem(t).Interactivo(), t);
}

void TestPanelDef::colores_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QColor>("color");
    // The fallback differs from the colours expected in the other rows, so a row cannot pass by
    // falling back.
    const QColor def(1, 2, 3);
    QTest::newRow("hex lower case") << "#00ff00" << QColor(0x00FF00);
    QTest::newRow("hex upper case") << "#A0B1C2" << QColor(0xA0B1C2);
    QTest::newRow("hex with blanks") << " #123456 " << QColor(0x123456);
    // A hex colour needs six digits after "#"; shorter ones are not filled up.
    QTest::newRow("five digits") << "#00FF0" << def;
    QTest::newRow("not hex") << "#GG0000" << def;
    // Six characters long, and a plain number parser could accept the sign, so the digits
    // themselves have to be checked.
    QTest::newRow("sign is not hex") << "#+12345" << def;
    QTest::newRow("no #") << "00FF00" << def;
    QTest::newRow("name with blanks, any case") << " Amber " << QColor(0xFFB000);
    QTest::newRow("gray") << "gray" << QColor(0x434C55);
    QTest::newRow("boeing") << "BOEING" << QColor(0x303840);
    QTest::newRow("off") << "off" << QColor(0x242A30);
    QTest::newRow("magenta") << "magenta" << QColor(0xE040FF);
    QTest::newRow("unknown name") << "purple" << def;
    QTest::newRow("empty") << "" << def;
}

void TestPanelDef::colores() {
    QFETCH(QString, texto);
    QFETCH(QColor, color);
    QCOMPARE(ColorDeTexto(texto, QColor(1, 2, 3)), color);
    TPanelElem e("lamp");
    e.Pon("COLOR", texto);
    QCOMPARE(e.C("color", QColor(1, 2, 3)), color);
}

void TestPanelDef::listaEnteros_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<qint32>>("lista");
    QTest::newRow("empty") << "" << QList<qint32>{};
    QTest::newRow("blanks only") << "   " << QList<qint32>{};
    QTest::newRow("plain") << "3,2,1,0" << QList<qint32>{3, 2, 1, 0};
    // A bad or empty piece becomes -1 and is not dropped, so the pieces after it keep their
    // positions.
    QTest::newRow("empty piece") << "1,,2" << QList<qint32>{1, -1, 2};
    QTest::newRow("blanks and garbage") << "5, 4,x,2" << QList<qint32>{5, 4, -1, 2};
    // Blanks are removed even inside a piece, so "1 2" joins to 12.
    QTest::newRow("blank inside a number") << "1 2,3" << QList<qint32>{12, 3};
    QTest::newRow("trailing comma") << "7," << QList<qint32>{7, -1};
    // Blank text gives an empty list, but one comma separates two empty pieces and gives two
    // entries.
    QTest::newRow("lone comma") << "," << QList<qint32>{-1, -1};
    QTest::newRow("negative kept") << "0,-1,2" << QList<qint32>{0, -1, 2};
}

void TestPanelDef::listaEnteros() {
    QFETCH(QString, texto);
    QFETCH(QList<qint32>, lista);
    QCOMPARE(ListaEnteros(texto), lista);
}

void TestPanelDef::cargaConMarcaDeOrdenYSaltosLf() {
    QTemporaryDir tmp;
    const QString ruta = tmp.filePath("bom.panel");
    QVERIFY(Escribe(ruta, "\xEF\xBB\xBF<panel name=\"Caf\xC3\xA9\">\n<lamp label=\"a\nb\"/>\n</panel>"));
    TPanelDef p;
    p.Carga(ruta);
    QCOMPARE(p.Nombre(), QStringLiteral("Café"));
    // A bare line feed in the file is read as CRLF, even inside a value. Breaks saved as
    // references escape this, which is why they come back unchanged.
    QCOMPARE(p.Elems[0]->S("label"), QStringLiteral("a\r\nb"));

    // Both start filled, so the header reader must overwrite them; the missing card has to end up
    // empty.
    QString nombre = "x", tarjeta = "y";
    QVERIFY(LeeCabeceraPanel(ruta, nombre, tarjeta));
    QCOMPARE(nombre, QStringLiteral("Café"));
    QCOMPARE(tarjeta, QString());
}

void TestPanelDef::cargaDeFicheroIlegible() {
    QTemporaryDir tmp;
    // Two ways to be unreadable: a file that is not there, and a folder where a file is expected.
    for (const QString& ruta : {tmp.filePath("missing.panel"), tmp.path()}) {
        TPanelDef p;
        Marca(p);
        try {
            p.Carga(ruta);
            QFAIL("no error");
        } catch (const EPanel& e) {
            // The prefix is 16 characters long, so a longer message must also carry a reason.
            QVERIFY2(e.Mensaje().startsWith("cannot be read: ") && e.Mensaje().size() > 16,
                     qPrintable(e.Mensaje()));
        }
        CompruebaMarca(p);
        QString nombre = "x", tarjeta = "y";
        // The header reader reports failure by returning false and clears both values; it does not
        // throw as Carga does.
        QVERIFY(!LeeCabeceraPanel(ruta, nombre, tarjeta));
        QVERIFY(nombre.isEmpty() && tarjeta.isEmpty());
    }
    // A readable file that is no panel keeps the panel and its file as they were.
    const QString malo = tmp.filePath("bad.panel");
    QVERIFY(Escribe(malo, "<lamp/>"));
    TPanelDef p;
    Marca(p);
    QVERIFY_THROWS_EXCEPTION(EPanel, p.Carga(malo));
    CompruebaMarca(p);
}

void TestPanelDef::guardaReemplazaEnteroYCreaCarpetas() {
    QTemporaryDir tmp;
    const QString ruta = tmp.filePath("a/b/c/big.panel");
    TPanelDef p;
    // Fifty parts make this text much longer than the empty panel saved over it below, so leftover
    // bytes would show.
    for (int i = 0; i < 50; ++i) {
        auto e = std::make_unique<TPanelElem>("lamp");
        e->PonI("x", i);
        p.Elems.push_back(std::move(e));
    }
    p.Guarda(ruta);
    QCOMPARE(LeeBytes(ruta), p.TextoXml().toUtf8());

    // Saving a shorter panel over a longer one leaves exactly the new text and no side files.
    TPanelDef q;
    q.Guarda(ruta);
    QCOMPARE(LeeBytes(ruta), q.TextoXml().toUtf8());
    // Hidden files are listed as well, so a temporary file left behind by saving would be found.
    QCOMPARE(QDir(tmp.filePath("a/b/c")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.panel"});
}

void TestPanelDef::guardaFallidoNoCambiaNada() {
    QTemporaryDir tmp;
    QVERIFY(Escribe(tmp.filePath("file"), "x"));
    TPanelDef p;
    Marca(p);
    // The folder cannot be made (a file is in the way), and the target can be a folder.
    for (const QString& ruta : {tmp.filePath("file/sub/p.panel"), tmp.path()}) {
        try {
            p.Guarda(ruta);
            QFAIL("no error");
        } catch (const EPanel& e) {
            QVERIFY2(e.Mensaje().startsWith("cannot be written: "), qPrintable(e.Mensaje()));
        }
        // The file name must still be the old one: a failed save does not adopt the target path.
        CompruebaMarca(p);
    }
    QCOMPARE(LeeBytes(tmp.filePath("file")), QByteArray("x"));
}

void TestPanelDef::elementosDeFragmento() {
    TListaElems lista;
    lista.push_back(std::make_unique<TPanelElem>("frame"));
    // Parts are appended after the frame already in the list, giving 1 + 3 = 4. The panel tag is
    // passed over, and the closing button tag adds no part.
    ElementosDeXml("<panel name=\"x\"><display digits=\"1,0\"/>  <button input='3'></button>"
                   "<Odd/>",
                   lista);
    QCOMPARE(lista.size(), size_t(4));
    QCOMPARE(lista[1]->Tipo, QStringLiteral("display"));
    QCOMPARE(lista[1]->S("digits"), QStringLiteral("1,0"));
    QCOMPARE(lista[2]->I("input", -1), 3);
    QCOMPARE(lista[3]->Tipo, QStringLiteral("odd"));

    TListaElems nada;
    QVERIFY_THROWS_EXCEPTION(EPanel, ElementosDeXml("<lamp", nada));
    QVERIFY(nada.empty());
}

void TestPanelDef::carpetas() {
    // The environment has to set QIVO_DATA_DIR before the run; without it this test fails at once.
    const QString datos = qEnvironmentVariable("QIVO_DATA_DIR");
    QVERIFY(!datos.isEmpty());
    QCOMPARE(CarpetaPanelesUsuario(),
             QDir::fromNativeSeparators(datos) + (datos.endsWith('/') ? "" : "/") + "QIVO Emulator/Panels/");
    QCOMPARE(CarpetaPanelesPrograma(), QCoreApplication::applicationDirPath() + "/QIVO_Panels/");
}

void TestPanelDef::listaYResolucionDePaneles() {
    const QString usuario = CarpetaPanelesUsuario();
    // Deletes the whole user panel folder, so QIVO_DATA_DIR must point to a place kept for tests.
    QDir(usuario).removeRecursively();
    // The leftover entry shows that ListaPaneles clears the list before filling it.
    QStringList lista{"stale=entry"};
    ListaPaneles(lista); // the user folder does not exist yet: no error
    QVERIFY(!lista.contains("stale=entry"));

    // Same name in both folders, in another case: the user copy wins.
    QVERIFY(Escribe(usuario + "Radio.panel", PanelCon("User radio", "")));
    const QString progRadio = EnPrograma("RADIO.PANEL", PanelCon("Program radio", ""));
    // A broken user copy still hides the program copy.
    QVERIFY(Escribe(usuario + "broken.panel", "not a panel"));
    const QString progBroken = EnPrograma("broken.panel", PanelCon("Program broken", ""));
    // A panel only in the program folder is listed; a file of another extension is not.
    const QString progSolo = EnPrograma("zz_paneldef_only.panel", PanelCon("", ""));
    QVERIFY(Escribe(usuario + "notes.txt", PanelCon("Notes", "")));
    // A name holding "=" is listed as written.
    QVERIFY(Escribe(usuario + "eq.panel", PanelCon("a=b", "")));

    ListaPaneles(lista);
    // An entry is the panel's name, "=", and its full path.
    QVERIFY(lista.contains("User radio=" + usuario + "Radio.panel"));
    QVERIFY(!lista.join('\n').contains("Program radio"));
    QVERIFY(!lista.join('\n').contains("broken"));
    QVERIFY(lista.contains("zz_paneldef_only=" + progSolo)); // named after its file
    QVERIFY(!lista.join('\n').contains("Notes"));
    // The name itself holds "=", so cutting this entry at the first one would give "a" and a wrong
    // path.
    QVERIFY(lista.contains("a=b=" + usuario + "eq.panel"));
    QVERIFY(lista.indexOf("User radio=" + usuario + "Radio.panel") <
            lista.indexOf("zz_paneldef_only=" + progSolo));

    QCOMPARE(RutaPanel(""), QString());
    QCOMPARE(RutaPanel(progBroken), progBroken); // an existing path is kept as it is
    // When the stored path is gone, the file name alone is looked up, and here the user folder's
    // copy is the answer even though the program folder has one.
    QCOMPARE(RutaPanel("/gone/Radio.panel"), usuario + "Radio.panel");
#ifdef Q_OS_WIN
    // The file system ignores case there: the name as asked opens the same file.
    const auto mismo = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    QVERIFY(mismo(RutaPanel("C:\\Users\\me\\ZZ_PANELDEF_ONLY.panel"), progSolo));
    QVERIFY(mismo(RutaPanel("radio.PANEL"), usuario + "Radio.panel"));
#else
    // The name is cut at backslashes here too, so a path stored on Windows still resolves. Case is
    // ignored in the search, and the result carries the name as it is on disk.
    QCOMPARE(RutaPanel("C:\\Users\\me\\ZZ_PANELDEF_ONLY.panel"), progSolo);
    QCOMPARE(RutaPanel("radio.PANEL"), usuario + "Radio.panel");
#endif
    QCOMPARE(RutaPanel("/gone/nowhere.panel"), QString());
    Q_UNUSED(progRadio);
}

void TestPanelDef::panelDeTarjeta() {
    const QString usuario = CarpetaPanelesUsuario();
    QDir(usuario).removeRecursively();
    // Panels from the previous test may still be in the program folder, but they name no card and
    // so match none.
    QCOMPARE(PanelDeTarjeta("VORDA", 5), QString());

    QVERIFY(Escribe(usuario + "a_none.panel", PanelCon("No card", "")));
    // Comes before c_vorda.panel by name and holds the right card, but its open tag makes it
    // unreadable, so it has to be passed over.
    QVERIFY(Escribe(usuario + "b_broken.panel", "<panel card=\"VORDA\"><lamp"));
    QVERIFY(Escribe(usuario + "c_vorda.panel", PanelCon("Vorda", "vorda")));
    QVERIFY(Escribe(usuario + "d_five.panel", PanelCon("Five", " 5 ")));
    QVERIFY(Escribe(usuario + "e_kasto.panel", PanelCon("Kasto", "KASTO")));

    // Card text may match the card's name in either case, or its number with blanks around it.
    // Both c_vorda and d_five fit this call, and c_vorda is the one returned.
    QCOMPARE(PanelDeTarjeta("VORDA", 5), usuario + "c_vorda.panel");
    // No panel carries this name, so the number 5 decides. In the next call it is the reverse: 12
    // fits nothing and the name does.
    QCOMPARE(PanelDeTarjeta("Type 99", 5), usuario + "d_five.panel");
    QCOMPARE(PanelDeTarjeta("Kasto", 12), usuario + "e_kasto.panel");
    QCOMPARE(PanelDeTarjeta("LUSK", 8), QString());
}

// The macro creates the QCoreApplication that applicationDirPath needs, without requiring a
// display.
QTEST_GUILESS_MAIN(TestPanelDef)
#include "tst_paneldef.moc"
