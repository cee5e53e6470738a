// Help pages, the F1 key, the "?" button, window placement and the minimum size.
#include "uQivoUI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Makes an empty stub page at ruta. The folders come first because QFile::open does not create
// missing ones. On failure QVERIFY returns from this helper alone: the calling test is marked as
// failed but carries on, so later checks may fail as well.
void Escribe(const QString& ruta) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

// A window with a header bar of the kind CreaCabecera makes and a button at its right.
struct TVentanaConCabecera {
    // Held by value, it owns the header and the button through Qt parentage, so cab and btn stay
    // valid as long as the struct does.
    QWidget form;
    TPanel* cab;
    TPanel* btn;
    // The button goes into the layout CreaCabecera gave the header, which puts it at the right.
    // The stretch takes the spare height and keeps the header at the top, where PonBotonAyuda
    // looks for one.
    TVentanaConCabecera() {
        auto* lay = new QVBoxLayout(&form);
        lay->setContentsMargins(0, 0, 0, 0);
        cab = CreaCabecera(&form, QStringLiteral("CAN DIMMER"));
        btn = CreaBoton(cab, QStringLiteral("Scan"), true, [] {});
        cab->layout()->addWidget(btn);
        lay->addWidget(cab);
        lay->addStretch(1);
        form.resize(600, 300);
    }
};
} // namespace

// Tests help without a browser or a message box: initTestCase hands over two callbacks that write
// to FAbiertas and FAvisos, and the tests read those lists. init empties them before each test
// function and data row, so indexes count from the start of the running test. FDir is shared by
// the whole run, so tests keep to subfolders of their own.
class TstAyuda : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    // Addresses in the order they were asked for. Tests index into it to tie a page to a call.
    QList<QUrl> FAbiertas;
    // Title first, text second, one pair per notice.
    QList<QPair<QString, QString>> FAvisos;

private slots:
    void initTestCase() {
        QVERIFY(FDir.isValid());
        // Takes the place of the browser. It captures this, which is valid for the whole run
        // because main keeps the test object alive until qExec returns.
        PonAbreUrl([this](const QUrl& u) {
            FAbiertas << u;
            return true;
        });
        PonAvisoInfo([this](const QString& t, const QString& x) { FAvisos << qMakePair(t, x); });
        // The pages follow the system language here, unless a test chooses one.
        qunsetenv("QIVO_LANG");
    }
    // Puts back the empty program folder and the unset language as well as the lists. Without
    // this, the Spanish or the folder chosen by one test would decide which page the next one
    // opens.
    void init() {
        FAbiertas.clear();
        FAvisos.clear();
        PonCarpetaPrograma(QString());
        PonIdiomaSistema(std::nullopt);
    }

    void urlDeFichero_data() {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("url");
        // An unescaped # would begin the fragment, and the browser would look for a path ending at
        // "Qivo ". Backslashes become slashes, and a drive path gets three slashes after "file:".
        QTest::newRow("windows blanks and #") << "C:\\Program Files\\Qivo #2\\Ayuda\\en\\index.html"
                                              << "file:///C:/Program%20Files/Qivo%20%232/Ayuda/en/index.html";
        // The percent sign has to be escaped before the blank, or together with it: "100% sure"
        // gives "100%25%20sure", while doing the blank first would turn its %20 into %2520.
        QTest::newRow("percent") << "D:\\100% sure\\a.html"
                                 << "file:///D:/100%25%20sure/a.html";
        // The path brings its own leading slash, so just two are put before it. Adding three, as
        // for a drive letter, would give four.
        QTest::newRow("unix path, one leading slash") << "/home/ana/Qivo #1/Ayuda/es/orvetta.html"
                                                      << "file:///home/ana/Qivo%20%231/Ayuda/es/orvetta.html";
        // A bare ? would start the query part and cut the file name off.
        QTest::newRow("question mark") << "/opt/why?/x.html"
                                       << "file:///opt/why%3F/x.html";
        // Letters outside ASCII stay as they are; they are not percent-encoded.
        QTest::newRow("other characters unchanged") << "/opt/Año/ß.html"
                                                    << "file:///opt/Año/ß.html";
    }
    // The way back through QUrl is checked just for paths starting with a slash. A Windows row
    // could not match, as toLocalFile gives forward slashes where ruta has backslashes.
    void urlDeFichero() {
        QFETCH(QString, ruta);
        QFETCH(QString, url);
        QCOMPARE(UrlDeFichero(ruta), url);
        // What the browser gets back is the same file.
        if (ruta.startsWith(QLatin1Char('/'))) QCOMPARE(QUrl(UrlDeFichero(ruta)).toLocalFile(), ruta);
    }

    // Rows give a browser command line, whether a program can be taken from it, and the program
    // and arguments it is split into.
    void comandoNavegador_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("args");
        // Must stay equal to the address comandoNavegador passes, since the expected arguments are
        // built from it.
        const QString u = QStringLiteral("file:///C:/A/b.html");
        // The quotes around the program are dropped and mark its end, so the blank in "Program
        // Files" does not split it. %1 is replaced as it stands, with no quotes added.
        QTest::newRow("quoted program, %1") << "\"C:\\Program Files\\Fox\\fox.exe\" --single-argument %1"
                                            << true << "C:\\Program Files\\Fox\\fox.exe"
                                            << "--single-argument " + u;
        // Outer blanks are trimmed, and an unquoted program ends at the first blank. %L is filled
        // in like %1.
        QTest::newRow("%L, blank separated") << "  web.exe -u %L  " << true << "web.exe"
                                             << "-u " + u;
        // With nowhere to put the address, it is added as the one argument, this time in quotes.
        QTest::newRow("no placeholder") << "\"web.exe\"" << true << "web.exe"
                                        << "\"" + u + "\"";
        // The quotes around %1 belong to the command and are kept. %* goes together with the blank
        // before it, so the arguments end at the closing quote.
        QTest::newRow("%* removed") << "\"b.exe\" -osint -url \"%1\" %*" << true << "b.exe"
                                    << "-osint -url \"" + u + "\"";
        // Without a closing quote the rest of the text is the program, blank included. Nothing is
        // left for arguments, so the address is added as in the row without a placeholder.
        QTest::newRow("open quote") << "\"C:\\b c.exe" << true << "C:\\b c.exe"
                                    << "\"" + u + "\"";
        QTest::newRow("empty") << "   " << false << ""
                               << "";
        // The arguments are filled in even though the result is false. A caller has to go by the
        // result, not by whether args is empty.
        QTest::newRow("empty program") << "\"\" %1" << false << "" << u;
    }
    // The outputs are compared on failing rows too, so the table also fixes what p and a hold when
    // there is no program.
    void comandoNavegador() {
        QFETCH(QString, comando);
        QFETCH(bool, hay);
        QFETCH(QString, programa);
        QFETCH(QString, args);
        QString p, a;
        QCOMPARE(ComandoNavegador(comando, QStringLiteral("file:///C:/A/b.html"), p, a), hay);
        QCOMPARE(p, programa);
        QCOMPARE(a, args);
    }

    // Spanish is the one language here with pages of its own; the other three get English, Catalan
    // among them.
    void idioma() {
        QCOMPARE(IdiomaAyuda(QLocale::Spanish), QStringLiteral("es"));
        QCOMPARE(IdiomaAyuda(QLocale::German), QStringLiteral("en"));
        QCOMPARE(IdiomaAyuda(QLocale::English), QStringLiteral("en"));
        QCOMPARE(IdiomaAyuda(QLocale::Catalan), QStringLiteral("en"));
    }

    // The search covers the starting folder and four parents. From a/b/c/d the fourth step up
    // reaches the folder holding Ayuda; from a/b/c/d/e it would take a fifth, so the result is
    // empty.
    void carpetaAyuda_data() {
        QTest::addColumn<QString>("programa"); // below the folder holding Ayuda
        QTest::addColumn<bool>("encontrada");
        QTest::newRow("same folder") << "" << true;
        QTest::newRow("one level up") << "Bin" << true;
        QTest::newRow("four levels up") << "a/b/c/d" << true;
        QTest::newRow("five levels up") << "a/b/c/d/e" << false;
    }
    // A found folder comes back absolute and with a closing slash, ready for a language and page
    // name to be added. The rows share one tree, which works because mkpath accepts folders that
    // already exist.
    void carpetaAyuda() {
        QFETCH(QString, programa);
        QFETCH(bool, encontrada);
        const QString raiz = FDir.filePath(QStringLiteral("busca"));
        QDir().mkpath(raiz + QStringLiteral("/Ayuda"));
        const QString prog = programa.isEmpty() ? raiz : raiz + QLatin1Char('/') + programa;
        QDir().mkpath(prog);
        const QString c = BuscaCarpetaAyuda(prog);
        QCOMPARE(c, encontrada ? QDir(raiz).absolutePath() + QStringLiteral("/Ayuda/") : QString());
        // Checks that the climb ends at the root instead of going round. It expects the machine to
        // have no /Ayuda folder.
        QCOMPARE(BuscaCarpetaAyuda(QStringLiteral("/")), QString()); // the root has no parent
    }

    // A page is looked for by topic in the chosen language, then as that language's index, and
    // failing both a notice is shown. There is no step from Spanish to English. The first five
    // calls run before any check, so their four addresses and one notice also prove the order.
    void muestraAyuda() {
        const QString raiz = FDir.filePath(QStringLiteral("Qivo"));
        // Page names are in lower case while the first call asks for "CANHalvex", so the topic
        // must be lowered to be found where file names are case-sensitive.
        Escribe(raiz + QStringLiteral("/Ayuda/en/canhalvex.html"));
        Escribe(raiz + QStringLiteral("/Ayuda/en/index.html"));
        Escribe(raiz + QStringLiteral("/Ayuda/es/canhalvex.html"));
        QDir().mkpath(raiz + QStringLiteral("/Bin"));
        // The program sits in Bin, beside Ayuda, so these pages are found one level up.
        PonCarpetaPrograma(raiz + QStringLiteral("/Bin"));

        PonIdiomaSistema(QLocale::German);
        MuestraAyuda(QStringLiteral("CANHalvex"));
        PonIdiomaSistema(QLocale::Spanish);
        MuestraAyuda(QStringLiteral("canhalvex"));
        // No Spanish index page: nothing to open, the box says where help was looked for.
        MuestraAyuda(QStringLiteral("orvetta"));
        PonIdiomaSistema(QLocale::English);
        MuestraAyuda(QStringLiteral("orvetta"));
        MuestraAyuda(); // this program's own topic, "test": no page, so the index

        // Entries 0 and 1 are the German and the Spanish call for canhalvex, 2 and 3 the English
        // index for orvetta and for the program's own topic. The Spanish orvetta call left no
        // address, just the notice.
        QCOMPARE(FAbiertas.size(), 4);
        QCOMPARE(FAbiertas[0].toLocalFile(), raiz + QStringLiteral("/Ayuda/en/canhalvex.html"));
        QCOMPARE(FAbiertas[1].toLocalFile(), raiz + QStringLiteral("/Ayuda/es/canhalvex.html"));
        QCOMPARE(FAbiertas[2].toLocalFile(), raiz + QStringLiteral("/Ayuda/en/index.html"));
        QCOMPARE(FAbiertas[3].toLocalFile(), raiz + QStringLiteral("/Ayuda/en/index.html"));
        QCOMPARE(FAvisos.size(), 1);
        QCOMPARE(FAvisos[0].first, QStringLiteral("QIVO"));
        QCOMPARE(FAvisos[0].second, QStringLiteral("Help not found / Ayuda no encontrada:\r\n") +
                                        QDir::toNativeSeparators(raiz + QStringLiteral("/Bin/Ayuda")));

        // The programs' language choice (QIVO_LANG here, or --lang) wins over the system's.
        qputenv("QIVO_LANG", "es");
        // System and choice are set against each other both ways: German with es must open the
        // Spanish page, then Spanish with en the English one.
        PonIdiomaSistema(QLocale::German);
        MuestraAyuda(QStringLiteral("canhalvex"));
        qputenv("QIVO_LANG", "en");
        PonIdiomaSistema(QLocale::Spanish);
        MuestraAyuda(QStringLiteral("canhalvex"));
        // Cleared before the checks, because a failing QCOMPARE leaves the function at once and
        // the variable would then override the language in later tests.
        qunsetenv("QIVO_LANG");
        // The list still holds the first four addresses, so the two new ones are at 4 and 5.
        QCOMPARE(FAbiertas.size(), 6);
        QCOMPARE(FAbiertas[4].toLocalFile(), raiz + QStringLiteral("/Ayuda/es/canhalvex.html"));
        QCOMPARE(FAbiertas[5].toLocalFile(), raiz + QStringLiteral("/Ayuda/en/canhalvex.html"));
    }

    void muestraAyudaSinCarpeta() {
        // Six folders deep, so four steps up end at x/y, still inside the temporary folder. An
        // Ayuda folder elsewhere on the machine cannot be met.
        const QString prog = FDir.filePath(QStringLiteral("x/y/z/w/v/u"));
        QDir().mkpath(prog);
        PonCarpetaPrograma(prog);
        MuestraAyuda();
        QVERIFY(FAbiertas.isEmpty());
        QCOMPARE(FAvisos.size(), 1);
        QVERIFY(FAvisos[0].second.endsWith(QDir::toNativeSeparators(prog + QStringLiteral("/Ayuda"))));
    }

    // An installed program (<prefix>/bin) finds the pages in <prefix>/share/qivo/Ayuda.
    void muestraAyudaInstalada() {
        // Neither bin nor the prefix holds an Ayuda folder, so the climb through the parents does
        // not find this page; it takes the share/qivo path.
        const QString prefijo = FDir.filePath(QStringLiteral("usr"));
        Escribe(prefijo + QStringLiteral("/share/qivo/Ayuda/es/usbhalvex.html"));
        QDir().mkpath(prefijo + QStringLiteral("/bin"));
        PonCarpetaPrograma(prefijo + QStringLiteral("/bin"));
        PonIdiomaSistema(QLocale::Spanish);
        MuestraAyuda(QStringLiteral("USBHalvex"));
        QCOMPARE(FAvisos.size(), 0);
        QCOMPARE(FAbiertas.size(), 1);
        QCOMPARE(FAbiertas[0].toLocalFile(), prefijo + QStringLiteral("/share/qivo/Ayuda/es/usbhalvex.html"));
    }

    // valor is left, top, right, bottom. The window is centred on that rectangle and then kept
    // inside area: (1920 - 760) / 2 = 580 and (1080 - 528) / 2 = 276.
    void posicionVentana_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<QPoint>("pos");
        const QRect hd(0, 0, 1920, 1080);
        QTest::newRow("centred") << "0,0,1920,1080" << QSize(760, 528) << hd << true << QPoint(580, 276);
        QTest::newRow("empty rectangle") << "10,10,5,5" << QSize(760, 528) << hd << false << QPoint();
        // Bottom equals top. A rectangle without height is refused like one whose right lies
        // before its left.
        QTest::newRow("flat rectangle") << "10,10,500,10" << QSize(760, 528) << hd << false << QPoint();
        QTest::newRow("three parts") << "0,0,1920" << QSize(760, 528) << hd << false << QPoint();
        QTest::newRow("five parts") << "0,0,1920,1080,1" << QSize(760, 528) << hd << false << QPoint();
        QTest::newRow("unset") << "" << QSize(760, 528) << hd << false << QPoint();
        // A part that is not a number does not spoil the value: x becomes 0, and the centre
        // follows as (800 - 400) / 2 = 200 and (600 - 300) / 2 = 150.
        QTest::newRow("text counts as 0")
            << "x,0,800,600" << QSize(400, 300) << hd << true << QPoint(200, 150);
        // Centring gives 1800 + (120 - 760) / 2 = 1480 and 1000 + (80 - 528) / 2 = 776. The
        // furthest the window may go is 1920 - 760 = 1160 and 1040 - 528 = 512.
        QTest::newRow("pushed back from the bottom right")
            << "1800,1000,1920,1080" << QSize(760, 528) << QRect(0, 0, 1920, 1040) << true
            << QPoint(1160, 512);
        // The window is larger than the area, so it cannot fit both ways. The left and top limits
        // must be applied last, or the title bar would end up off the screen.
        QTest::newRow("left and top win")
            << "0,0,1920,1080" << QSize(2000, 1200) << hd << true << QPoint(0, 0);
        // Right minus left is 4294967295, too large for a 32-bit int. With wider arithmetic the
        // centred position is -381, -265, which the limits bring to 0, 0.
        QTest::newRow("extreme values") << "-2147483648,-2147483648,2147483647,2147483647" << QSize(760, 528)
                                        << hd << true << QPoint(0, 0);
        // Limits count from the area's own origin: 1920 + 580 = 2500 lies between 1920 and 3080,
        // so nothing is moved.
        QTest::newRow("second monitor") << "1920,0,3840,1080" << QSize(760, 528) << QRect(1920, 0, 1920, 1040)
                                        << true << QPoint(2500, 276);
    }
    void posicionVentana() {
        QFETCH(QString, valor);
        QFETCH(QSize, tamano);
        QFETCH(QRect, area);
        QFETCH(bool, hay);
        QFETCH(QPoint, pos);
        // The callback answers with the row's area whatever rectangle it is asked about, so the
        // result does not depend on the monitors of the machine.
        const auto p = PosicionVentana(valor, tamano, [&](const QRect&) { return area; });
        QCOMPARE(p.has_value(), hay);
        if (hay) QCOMPARE(*p, pos);
    }

    // 400 x 300 centred in 600 x 500 leaves 100 on both axes. With an unreadable value the window
    // must stay where it was, at 7, 9.
    void centraVentana() {
        QWidget w;
        w.resize(400, 300);
        w.move(7, 9);
        qputenv("QIVO_WINDOW", "0,0,600,500");
        CentraVentana(&w);
        QCOMPARE(w.pos(), QPoint(100, 100));
        qputenv("QIVO_WINDOW", "bad");
        w.move(7, 9);
        CentraVentana(&w);
        QCOMPARE(w.pos(), QPoint(7, 9));
        qunsetenv("QIVO_WINDOW");
    }

    // The current size becomes the minimum the first time and a later call does not raise it.
    // Having one dimension set already counts as having a minimum: v keeps its width of 100 and a
    // height of 0.
    void tamanoMinimo() {
        QWidget w;
        w.resize(500, 320);
        FijaTamanoMinimo(&w);
        QCOMPARE(w.minimumSize(), QSize(500, 320));
        w.resize(700, 400);
        FijaTamanoMinimo(&w);
        QCOMPARE(w.minimumSize(), QSize(500, 320));
        QWidget v;
        v.setMinimumWidth(100);
        v.resize(300, 200);
        FijaTamanoMinimo(&v);
        QCOMPARE(v.minimumSize(), QSize(100, 0));
    }

    // Holding F1 gives key repeats; only the first press opens help, and no F1 message reaches
    // the window. Other keys pass.
    void teclaF1() {
        const QString raiz = FDir.filePath(QStringLiteral("f1"));
        Escribe(raiz + QStringLiteral("/Ayuda/en/index.html"));
        PonCarpetaPrograma(raiz);
        PonIdiomaSistema(QLocale::English);
        QLineEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // Sends the event straight to the edit through the application, so application event
        // filters see it first. repite sets the auto-repeat flag, which keyClick cannot do.
        auto envia = [&](QEvent::Type t, bool repite) {
            QKeyEvent k(t, Qt::Key_F1, Qt::NoModifier, QString(), repite);
            QApplication::sendEvent(&edit, &k);
        };
        envia(QEvent::KeyPress, false);
        QVERIFY(FAbiertas.isEmpty()); // queued until the key message is done
        // A held key can arrive as release and press pairs, both flagged as repeats. Such a
        // release must not count as letting go, or the press after it would open help again.
        for (int i = 0; i < 5; ++i) {
            envia(QEvent::KeyRelease, true);
            envia(QEvent::KeyPress, true);
        }
        envia(QEvent::KeyRelease, false);
        QTRY_COMPARE(FAbiertas.size(), 1);
        // Leaves time for a second opening that was queued by mistake to arrive; the first check
        // alone would pass before it.
        QTest::qWait(30);
        QCOMPARE(FAbiertas.size(), 1);
        QTest::keyClick(&edit, Qt::Key_F1); // a new press opens it again
        QTRY_COMPARE(FAbiertas.size(), 2);
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        QCOMPARE(edit.text(), QStringLiteral("ab"));
    }

    // Calling twice must leave one button. The button is found by its object name, and so is the
    // one that window activation may have added already.
    void botonAyudaEnCabeceraConFila() {
        TVentanaConCabecera v;
        v.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.form));
        PonBotonAyuda(&v.form);
        PonBotonAyuda(&v.form);
        const auto botones = v.form.findChildren<TPanel*>(QStringLiteral("QivoBotonAyuda"));
        QCOMPARE(botones.size(), 1);
        TPanel* b = botones[0];
        QCOMPARE(b->parentWidget(), v.cab);
        QCOMPARE(b->Caption(), QStringLiteral("?"));
        QCOMPARE(b->toolTip(), QStringLiteral("Help / Ayuda (F1)"));
        QTRY_VERIFY(b->isVisible());
        QCOMPARE(b->size(), QSize(26, 26));
        QVERIFY(b->x() + b->width() <= v.btn->x()); // left of the right-hand button
        // Centred in a header 48 high: (48 - 26) / 2 = 11.
        QCOMPARE(b->y(), (48 - 26) / 2);
        // Still left of it after the window grows.
        v.form.resize(800, 300);
        // The layout moves the right-hand button some time after the resize, so the test waits for
        // that before comparing. The help button then has to have followed it beyond 600.
        QTRY_VERIFY(v.btn->x() > 700);
        QVERIFY(b->x() + b->width() <= v.btn->x());
        QVERIFY(b->x() > 600);

        // No help folder is set here, so the click may open a page or show a notice. Exactly one
        // of the two must happen.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(13, 13));
        QCOMPARE(FAbiertas.size() + FAvisos.size(), 1);
    }

    // A dialog owned by the window is a QObject child of it; its help button does not stop
    // the window from getting its own.
    void botonEnVentanaYEnSuDialogo() {
        TVentanaConCabecera v;
        auto* dialogo = new QWidget(&v.form, Qt::Dialog);
        auto* lay = new QVBoxLayout(dialogo);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(CreaCabecera(dialogo, QStringLiteral("ADD CARD")));
        dialogo->resize(300, 200);
        v.form.show();
        dialogo->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialogo));
        // The dialog goes first on purpose: when the window's turn comes, a search through its
        // children already meets a button with the right name.
        PonBotonAyuda(dialogo);
        PonBotonAyuda(&v.form);
        int enForm = 0, enDialogo = 0;
        // findChildren goes down into the dialog as well, so the buttons are sorted by the window
        // they are in.
        for (QWidget* b : v.form.findChildren<QWidget*>(QStringLiteral("QivoBotonAyuda")))
            (b->window() == dialogo ? enDialogo : enForm) += 1;
        QCOMPARE(enForm, 1);
        QCOMPARE(enDialogo, 1);
    }

    // A header without a layout: its parts are placed by coordinates and held by anchors, so
    // PonBotonAyuda has to work out the free place itself.
    void botonAyudaEnCabeceraAMano() {
        QWidget form;
        form.resize(600, 300);
        auto* cab = new TPanel(&form);
        cab->setGeometry(0, 0, 600, 48);
        cab->setAlign(alTop);
        auto* titulo = new QLabel(QStringLiteral("SERVOS"), cab);
        titulo->setGeometry(10, 10, 580, 28);
        PonAnclas(titulo, akLeft | akTop | akRight);
        auto* cerrar = new TPanel(cab);
        cerrar->setGeometry(560, 10, 32, 28);
        PonAnclas(cerrar, akTop | akRight);
        auto* otro = new TPanel(cab); // anchored left and far away: not in the way
        otro->setGeometry(200, 10, 40, 28);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PonBotonAyuda(&form);
        auto* b = form.findChild<TPanel*>(QStringLiteral("QivoBotonAyuda"));
        QVERIFY(b);
        // The nearest part anchored right starts at 560. The button's 26 pixels and a gap of 8 put
        // it at 526.
        QCOMPARE(b->geometry(), QRect(560 - 34, 11, 26, 26));
        // The title gives up room so as not to run under the button: it now ends at 518, 8 before
        // it, and its width drops from 580 to 508.
        QCOMPARE(titulo->geometry(), QRect(10, 10, 560 - 42 - 10, 28));
        // The header grows by 100, the anchored button on the right goes to 660, and the help
        // button keeps its distance at 626.
        cab->resize(700, 48);
        QCOMPARE(b->x(), 660 - 34);
    }

    // A header is a panel at the very top, from 40 to 60 high with both ends included. The rows
    // lie on the limits and just outside them.
    void sinCabeceraNoHayBoton_data() {
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("arriba");
        QTest::newRow("too low") << 39 << 0;
        QTest::newRow("too high") << 61 << 0;
        QTest::newRow("not at the top") << 48 << 20;
        QTest::newRow("40 is a header") << 40 << 0;
        QTest::newRow("60 is a header") << 60 << 0;
    }
    // The form is not shown, so activation cannot add a button and the result comes from the
    // direct call alone.
    void sinCabeceraNoHayBoton() {
        QFETCH(int, alto);
        QFETCH(int, arriba);
        QWidget form;
        form.resize(400, 200);
        auto* cab = new TPanel(&form);
        cab->setGeometry(0, arriba, 400, alto);
        PonBotonAyuda(&form);
        const bool esperado = alto >= 40 && alto <= 60 && arriba == 0;
        QCOMPARE(form.findChild<TPanel*>(QStringLiteral("QivoBotonAyuda")) != nullptr, esperado);
    }

    // PonBotonAyuda is not called here: what InstalaAspecto set up in main must add the button
    // once the window becomes active.
    void botonAlActivarLaVentana() {
        TVentanaConCabecera v;
        v.form.show();
        v.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.form));
        QTRY_VERIFY(v.form.findChild<TPanel*>(QStringLiteral("QivoBotonAyuda")));
    }
};

// Written out instead of using QTEST_MAIN because InstalaAspecto has to run between the
// application and the tests. F1 and the automatic button depend on it, and the name given here is
// the source of the topic "test".
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstalaAspecto(app, QStringLiteral("Test"));
    TstAyuda t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ayuda.moc"
