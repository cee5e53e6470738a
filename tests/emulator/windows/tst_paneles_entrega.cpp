// The panels delivered in QIVO_Panels: every file reads, names a card model, uses only inputs,
// outputs, digits, channels and values that model has, and keeps its parts on the plate
// without interactive parts covering each other. With QIVO_TARJETA_PNG set to a folder, each
// panel and the raw views of a few typical cards are written there as pictures.
#include "uEmuTarjeta.h"
#include "uPanelCatalogo.h"
#include "uQivoUI.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Sorting by name keeps the order of the test rows and of the pictures stable between runs.
// QIVO_PANELES_ENTREGA has to be a string literal given at build time, since QStringLiteral takes
// nothing else. A folder that does not exist gives an empty list and no error here.
QStringList Ficheros() {
    QStringList r;
    const QDir d(QStringLiteral(QIVO_PANELES_ENTREGA));
    for (const QString& f : d.entryList({QStringLiteral("*.panel")}, QDir::Files, QDir::Name))
        r << d.filePath(f);
    return r;
}

// Type number of the model named by a panel's "card" value; 0 when none.
qint32 TipoDe(const QString& Card) {
    // Blanks around the value are dropped and the name is compared without regard to case, while a
    // number must match the decimal form exactly: " 5 " finds type 5, "05" does not.
    const QString c = Card.trimmed();
    for (const TModeloTarjeta& m : Modelos)
        if (c.compare(QString::fromLatin1(m.Nombre), Qt::CaseInsensitive) == 0 ||
            c == QString::number(m.Tipo))
            return m.Tipo;
    return 0;
}

// What is wrong with one part on that card; empty when nothing.
QString Fallo(const TPanelElem& e, const TTarjetaEmu& T) {
    // Checks a run of consecutive inputs starting at the attribute's number and reports the first
    // one the card lacks. An encoder at input 10 with three inputs tests 10, 11 and 12.
    auto entrada = [&](const QString& a, int seguidas = 1) -> QString {
        const qint32 n = e.I(a, -1);
        for (int k = 0; k < seguidas; ++k)
            if (!T.EntradaValida(n + k))
                return QStringLiteral("%1=%2 is no input of the card").arg(a).arg(n + k);
        return {};
    };
    // A negative or absent number means the part does without this input, so that passes; from 0
    // up it has to be an input of the card.
    auto opcional = [&](const QString& a) { return e.I(a, -1) < 0 ? QString() : entrada(a); };
    // How many consecutive inputs an encoder takes: types 1 and 2 take two, other values three. An
    // absent type counts as 2, so it takes two.
    auto pasos = [&](const QString& tipo) { return e.I(tipo, 2) == 1 || e.I(tipo, 2) == 2 ? 2 : 3; };
    const QString k = e.Tipo;
    QString f;
    if (k == QLatin1String(KDisplay)) {
        // Digits count from 0, so a card with 16 digits accepts 0 to 15. The loop does not stop at
        // a bad digit: the last one found is the one reported.
        for (qint32 d : ListaEnteros(e.S(QStringLiteral("digits"))))
            if (d >= T.NDigits) f = QStringLiteral("digit %1 beyond the card's").arg(d);
        // Each item is split at its first colon and what follows is the source of the dot. Just a
        // source that reads as a whole number is checked as an output; other text, or an item
        // without a colon, is passed over.
        for (const QString& item : e.S(QStringLiteral("dots")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString fuente = item.section(QLatin1Char(':'), 1).trimmed();
            bool ok = false;
            const int n = fuente.toInt(&ok);
            if (ok && !T.SalidaValida(n)) f = QStringLiteral("dot output %1").arg(n);
        }
    } else if (k == QLatin1String(KLamp)) {
        if (!T.SalidaValida(e.I(QStringLiteral("output"), -1))) f = QStringLiteral("lamp output");
    } else if (k == QLatin1String(KButton)) {
        // A button works either a key or an input. When "key" is present it decides and "input" is
        // not looked at. Keys count from 1, so NKeys itself is still valid and 0 is not.
        if (!e.S(QStringLiteral("key")).isEmpty()) {
            const qint32 n = e.I(QStringLiteral("key"), -1);
            if (n < 1 || n > T.NKeys) f = QStringLiteral("key %1").arg(n);
        } else {
            f = entrada(QStringLiteral("input"));
        }
        // Appended and not assigned, so a button wrong in both its input and its led reports both.
        if (!e.S(QStringLiteral("led")).isEmpty() && !T.SalidaValida(e.I(QStringLiteral("led"), -1)))
            f += QStringLiteral(" led output");
    } else if (k == QLatin1String(KSwitch)) {
        f = entrada(QStringLiteral("input")) + opcional(QStringLiteral("input2"));
    } else if (k == QLatin1String(KSelector)) {
        // A negative entry is not checked as an input, yet it still counts as a position for the
        // minimum of two below.
        for (qint32 n : ListaEnteros(e.S(QStringLiteral("inputs"))))
            if (n >= 0 && !T.EntradaValida(n)) f = QStringLiteral("selector input %1").arg(n);
        if (ListaEnteros(e.S(QStringLiteral("inputs"))).size() < 2)
            f += QStringLiteral(" selector without positions");
        f += opcional(QStringLiteral("push"));
    } else if (k == QLatin1String(KEncoder)) {
        f = entrada(QStringLiteral("input"), pasos(QStringLiteral("type"))) +
            opcional(QStringLiteral("push"));
    } else if (k == QLatin1String(KDualEncoder)) {
        f = entrada(QStringLiteral("outer"), pasos(QStringLiteral("outertype"))) +
            entrada(QStringLiteral("inner"), pasos(QStringLiteral("innertype"))) +
            opcional(QStringLiteral("push"));
    } else if (k == QLatin1String(KPot)) {
        // Channels count from 1, and a pot that names none is checked as channel 1.
        const qint32 c = e.I(QStringLiteral("channel"), 1);
        if (c < 1 || c > T.NAna) f = QStringLiteral("channel %1").arg(c);
    } else if (k == QLatin1String(KGauge)) {
        // A source is written code:number, such as SSR:2. The code picks which count of the card
        // is the limit and the number runs from 1 up to it. A missing or unreadable number becomes
        // 0 and an unknown code gives the limit -1, so both are refused by the same test.
        const QString fuente = e.S(QStringLiteral("source"));
        const QString prefijo = fuente.section(QLatin1Char(':'), 0, 0);
        const qint32 n = fuente.section(QLatin1Char(':'), 1).toInt();
        const qint32 tope = prefijo == QLatin1String("SSR")   ? T.NServos
                            : prefijo == QLatin1String("SDC") ? T.NDCMotors
                            : prefijo == QLatin1String("SST") ? T.NSteppers
                            : prefijo == QLatin1String("SR")  ? T.NRelays
                                                              : -1;
        if (tope < 0 || n < 1 || n > tope) f = QStringLiteral("gauge source ") + fuente;
    } else if (!TipoConocido(k)) {
        f = QStringLiteral("unknown kind ") + k;
    }
    return f;
}

} // namespace

class TstPanelesEntrega : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        RegistraFuentes();
        SustituyeFuentes();
    }
    void cadaPanel_data();
    void cadaPanel();
    void mirar();
};

// One row per file, named after it, so a failure points at the panel. The minimum count makes a
// wrong or empty folder fail here instead of leaving nothing to test.
void TstPanelesEntrega::cadaPanel_data() {
    QTest::addColumn<QString>("ruta");
    const QStringList fs = Ficheros();
    QVERIFY2(fs.size() >= 6, "at least six delivered panels");
    for (const QString& f : fs)
        QTest::newRow(qPrintable(QFileInfo(f).fileName())) << f;
}

void TstPanelesEntrega::cadaPanel() {
    QFETCH(QString, ruta);
    TPanelDef p;
    try {
        // Carga reports a file it cannot read by throwing EPanel; catching it puts the reader's
        // own message in the test result of that row.
        p.Carga(ruta);
    } catch (const EPanel& e) {
        QFAIL(qPrintable(e.Mensaje()));
    }
    QVERIFY(!p.Attr.Valor(QStringLiteral("name")).isEmpty());
    const qint32 tipo = TipoDe(p.Attr.Valor(QStringLiteral("card")));
    QVERIFY2(tipo > 0, "the card attribute names a model");
    // No window is opened for this card: it just supplies the limits the parts are measured
    // against and the model name compared at the end.
    const TTarjetaEmu t(tipo, 1, 1, -1);
    QVERIFY(p.Elems.size() > 5);
    const QRect plato(0, 0, p.Ancho(), p.Alto());
    // The first bad part ends the row, so later faults of the same panel show up once that one is
    // mended. Each pair of interactive parts is compared once, by starting at i + 1. Parts that
    // merely touch pass: with width 40, parts at x 0 and x 40 cover 0..39 and 40..79. Lamps,
    // displays or other parts that are not interactive may lie under or over anything.
    for (size_t i = 0; i < p.Elems.size(); ++i) {
        const TPanelElem& e = *p.Elems[i];
        const QString donde = QStringLiteral("part %1 (%2): ").arg(i).arg(e.Tipo);
        const QString f = Fallo(e, t);
        QVERIFY2(f.isEmpty(), qPrintable(donde + f));
        QVERIFY2(plato.contains(e.Rect()), qPrintable(donde + QStringLiteral("off the plate")));
        if (!e.Interactivo()) continue;
        for (size_t j = i + 1; j < p.Elems.size(); ++j)
            if (p.Elems[j]->Interactivo())
                QVERIFY2(!e.Rect().intersects(p.Elems[j]->Rect()),
                         qPrintable(donde + QStringLiteral("covers part %1").arg(j)));
    }
    // The panel is found for its card by the default lookup rule.
    QCOMPARE(p.Attr.Valor(QStringLiteral("card")).trimmed().compare(t.Nombre(), Qt::CaseInsensitive) == 0 ||
                 p.Attr.Valor(QStringLiteral("card")).trimmed() == QString::number(tipo),
             true);
}

// Makes pictures for a person to look at and skips itself unless the variable is set. It opens
// real windows and writes into the user's panel folder, replacing files of the same name.
void TstPanelesEntrega::mirar() {
    const QString carpeta = qEnvironmentVariable("QIVO_TARJETA_PNG");
    if (carpeta.isEmpty()) QSKIP("QIVO_TARJETA_PNG not set");
    QDir().mkpath(carpeta);
    // Windows are looked up by the card's address, so the cards are kept here until the end of the
    // test; moving the unique_ptr does not move the card.
    std::vector<std::unique_ptr<TTarjetaEmu>> tarjetas;
    // Opens the card's window, saves its picture and closes it again. The card must be fully
    // prepared beforehand, as nothing is changed once the window is up.
    auto graba = [&](TTarjetaEmu* t, const QString& nombre) {
        MuestraVentanaTarjeta(t, nullptr);
        TFormTarjeta* f = VentanaDeTarjeta(t);
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Lets pending layout and paint events run before the window is grabbed.
        QTest::qWait(50);
        // A panel name of "-" stands for the raw view; with a delivered panel the plate has to be
        // showing, which also proves that the file was found and read.
        QCOMPARE(f->Vista->isVisible(), t->Panel != QLatin1String("-"));
        f->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
        if (!f->Vista->isVisible()) {
            // The whole raw canvas, and the window at its smallest.
            f->Lienzo->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral("_lienzo.png"));
            f->resize(f->minimumSize());
            QTest::qWait(50);
            f->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral("_estrecha.png"));
        }
        CierraVentanaTarjeta(t);
    };
    int dev = 1;
    // The window lists the panels of its two folders: put the delivered ones in the user's.
    const QString usuario = CarpetaPanelesUsuario();
    QDir().mkpath(usuario);
    for (const QString& ruta : Ficheros()) {
        // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first or
        // the check below fails.
        QFile::remove(usuario + QFileInfo(ruta).fileName());
        QVERIFY(QFile::copy(ruta, usuario + QFileInfo(ruta).fileName()));
    }
    for (const QString& ruta : Ficheros()) {
        TPanelDef p;
        p.Carga(ruta);
        auto t = std::make_unique<TTarjetaEmu>(TipoDe(p.Attr.Valor(QStringLiteral("card"))), dev++, 1, -1);
        t->Panel = QFileInfo(ruta).fileName();
        // Some life on the plate: every other output lit, digits counting.
        for (int n = 0; n < MaxSalidas; ++n)
            t->Salidas[size_t(n)] = n % 3 == 0 ? 1 : 0;
        for (int k = 0; k < MaxDigitos; ++k)
            t->Digitos[size_t(k)] = k % 10;
        // Analog channels start at index 1. The remainder keeps values within 0..255: channel 8
        // gets 240, channel 9 gets 270 - 256 = 14.
        for (int a = 1; a <= MaxAnalog; ++a)
            t->Analog[size_t(a)] = a * 30 % 256;
        t->Otras.insert(QStringLiteral("SSR:1"), QStringLiteral("700"));
        t->Otras.insert(QStringLiteral("SSR:2"), QStringLiteral("300"));
        t->Otras.insert(QStringLiteral("SDC:1"), QStringLiteral("180"));
        graba(t.get(), QStringLiteral("panel_") + QFileInfo(ruta).baseName());
        // Opening and closing the window must leave the stored choice as it was.
        QVERIFY(t->Panel == QFileInfo(ruta).fileName());
        tarjetas.push_back(std::move(t));
    }
    // Same round for the raw view. Prepara fills the card before the window opens, so the first
    // paint already has the values, and dev goes on from the panels so that device numbers do not
    // repeat.
    auto cruda = [&](qint32 tipo, qint32 cards, const QString& nombre, auto&& Prepara) {
        auto t = std::make_unique<TTarjetaEmu>(tipo, dev++, cards, 4);
        t->Panel = QStringLiteral("-");
        t->Enlazada = true;
        t->Estado = QStringLiteral("OK");
        Prepara(*t);
        graba(t.get(), nombre);
        tarjetas.push_back(std::move(t));
    };
    cruda(4, 4, QStringLiteral("crudo_brovanta4"), [](TTarjetaEmu& t) {
        // Four cards of 72 inputs make 288, so the marks run from 0 to 287 and reach all four
        // groups.
        for (int n = 0; n < 288; n += 7)
            t.Entradas[size_t(n)] = 1;
        for (int n = 11; n < 250; n += 5)
            t.Salidas[size_t(n)] = 1;
        for (int k = 0; k < 40; ++k)
            t.Digitos[size_t(k)] = k % 16;
    });
    cruda(5, 1, QStringLiteral("crudo_vorda"), [](TTarjetaEmu& t) {
        t.Entradas[3] = 1;
        t.Salidas[20] = 1;
        t.Salidas[21] = 0;
        for (int k = 0; k < 10; ++k)
            t.Digitos[size_t(k)] = k;
    });
    cruda(13, 1, QStringLiteral("crudo_murvel"), [](TTarjetaEmu& t) { t.Salidas[2] = 1; });
    cruda(14, 1, QStringLiteral("crudo_drensolt"), [](TTarjetaEmu& t) {
        // 31 to 248 in eight steps: bars of clearly different length, all within 0..255.
        for (int a = 1; a <= 8; ++a)
            t.Analog[size_t(a)] = a * 31;
        t.Otras.insert(QStringLiteral("SSE:1"), QStringLiteral("512"));
        t.Otras.insert(QStringLiteral("SDC:2"), QStringLiteral("-40"));
    });
    // Covers values with several numbers in one text, and an entry numbered 0.
    cruda(94, 1, QStringLiteral("crudo_hovallo_otras"), [](TTarjetaEmu& t) {
        t.Otras.insert(QStringLiteral("SDC:1"), QStringLiteral("120"));
        t.Otras.insert(QStringLiteral("SCF:3"), QStringLiteral("1, 0, 4"));
        t.Otras.insert(QStringLiteral("SST:2"), QStringLiteral("4000"));
        t.Otras.insert(QStringLiteral("CST:2"), QStringLiteral("1, 200, 8000, 0"));
        t.Otras.insert(QStringLiteral("DDN:0"), QStringLiteral("7"));
    });
    // Nothing is prepared, so the picture shows the raw view of a card that has received no
    // values.
    cruda(25, 1, QStringLiteral("crudo_rudmik_vacia"), [](TTarjetaEmu&) {});
}

// The Q_OBJECT class is defined in this source file and not in a header, so its moc output has to
// be included after it.
QTEST_MAIN(TstPanelesEntrega)
#include "tst_paneles_entrega.moc"
