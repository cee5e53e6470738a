// The emulator in Spanish: captions of its windows, nothing clipped in the fixed-size ones,
// and not one byte different on the wire or in the settings file.
#include "uAjustesEmu.h"
#include "uDialogoAnadir.h"
#include "uEmuTarjeta.h"
#include "uEmulador.h"
#include "uQivoUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {
// Searches the whole child tree by object name and type. A miss ends the run through qFatal, so
// callers can use the result without a null check.
template <class T> T* Control(QWidget* w, const char* nombre) {
    T* c = w->findChild<T*>(QLatin1String(nombre));
    if (!c) qFatal("no control %s", nombre);
    return c;
}

// Pictures for a person to look at, when asked for.
void Captura(QWidget* w, const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("QIVO_CAPTURAS");
    // With the variable unset or empty nothing is rendered or written. The folder has to exist
    // already, because QPixmap::save does not create it.
    if (!carpeta.isEmpty()) w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

// What one run leaves behind: every datagram, the settings file and the log.
struct TRastro {
    QStringList Enviados;
    QByteArray Ajustes;
    QStringList Log;
};
} // namespace

class TestEspanol : public QObject {
    Q_OBJECT

    // Connects, links a card, adds one, receives values and closes: everything the emulator
    // says to the server and writes, in the language installed now.
    TRastro Sesion() {
        // Both runs must start without stored cards; otherwise the second would load what the
        // first saved on closing and the two traces would differ.
        QFile::remove(FicheroAjustes());
        TRastro r;
        // The session reads its time from this variable, captured by reference, so both runs see
        // identical times whatever the speed of the machine.
        quint32 tick = 1000;
        auto v = std::make_unique<TFormEmu>([&](TSesionEmu& s) {
            s.PonEnvio([&](const QByteArray& d, const QString&, quint16, QString*) {
                // Latin-1 maps each byte to one character, so equal strings later mean equal
                // bytes.
                r.Enviados << QString::fromLatin1(d);
                return true;
            });
            s.PonResolucion([](const QString& h) { return h; });
            s.PonReloj([&] { return tick; });
        });
        // Answers the click on BtnAnadir below without a user, handing the offered p back
        // unchanged as the fourth value. It has to be in place before that click.
        v->OnDialogoAnadir = [](qint32 p, TNuevaTarjeta& n) {
            n = {5, 3, 1, p};
            return true;
        };
        // Empties the card window hooks, so the run exercises the session and the main window
        // alone.
        v->VentanasTarjeta = {};
        v->Inicia({QStringLiteral("10.0.0.2"), QStringLiteral("8092")});
        // The replies carry the same address and port that Inicia was given. They are fed in by
        // hand, in order: the map information, then the link for the card just added, then its
        // values.
        v->Sesion().RecibeDatagrama("MAPINFO:QIVO 9.1;CABINA", "10.0.0.2", 8092);
        QTest::mouseClick(Control<TPanel>(v.get(), "BtnAnadir"), Qt::LeftButton);
        v->Sesion().RecibeDatagrama("LINKDEVICE 900", "10.0.0.2", 8092);
        v->Sesion().RecibeDatagrama("EMULATED:900:3:RELOAD", "10.0.0.2", 8092);
        // Twenty steps of 250 take the clock from 1000 to 6000 without real waiting; the first
        // Paso already sees 1250. This gives work that depends on elapsed time the chance to run.
        for (int i = 0; i < 20; ++i) {
            tick += 250;
            v->Sesion().Paso();
        }
        // The log is copied while the window is still open, but the settings are read after
        // close(), which writes them. If the file cannot be opened, Ajustes stays empty and the
        // caller's check on it fails.
        r.Log = v->LineasLog();
        v->close();
        QFile f(FicheroAjustes());
        if (f.open(QIODevice::ReadOnly)) r.Ajustes = f.readAll();
        return r;
    }

private slots:
    void initTestCase() {
        InstalaAspecto(*qApp, QStringLiteral("qivoemulator"));
        // Notices go to an empty handler, so none can hold up the run waiting for an answer.
        PonAvisoEmu([](QWidget*, const QString&) {});
    }
    // Qt Test calls this before each test function, so every test starts in Spanish even after one
    // that switched to English.
    void init() { QVERIFY(InstalaTraducciones(*qApp, QStringLiteral("es"))); }
    void cleanupTestCase() { InstalaTraducciones(*qApp, QStringLiteral("en")); }

    void ventanaPrincipal() {
        QFile::remove(FicheroAjustes());
        TFormEmu v;
        v.Inicia({});
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.windowTitle(), QStringLiteral("Emulador QIVO"));
        QCOMPARE(Control<TPanel>(&v, "BtnConectar")->Caption(), QStringLiteral("Conectar"));
        QCOMPARE(Control<TPanel>(&v, "BtnReload")->Caption(), QStringLiteral("Recargar QIVO"));
        QCOMPARE(Control<QCheckBox>(&v, "ChkInicio")->text(),
                 QStringLiteral("Conectar y abrir tarjetas al inicio"));
        QVERIFY(Control<QLabel>(&v, "Subtitulo")->text().startsWith(QStringLiteral("Sin conexión.")));
        QCOMPARE(TextosRecortados(&v, {QStringLiteral("Subtitulo")}), QStringList());
        // The widest caption the reload button gets.
        Control<TPanel>(&v, "BtnReload")
            ->setCaption(QCoreApplication::translate("TSesionEmu", "Reload QIVO (%1)").arg(12));
        QCOMPARE(TextosRecortados(&v, {QStringLiteral("Subtitulo")}), QStringList());
        // The caption is set directly, so no connection is needed. translate() returns the English
        // source text when the context or text has no entry, so both must match the ones in the
        // translation file.
        Control<TPanel>(&v, "BtnConectar")
            ->setCaption(QCoreApplication::translate("TSesionEmu", "Disconnect"));
        QCOMPARE(TextosRecortados(&v, {QStringLiteral("Subtitulo")}), QStringList());
        Captura(&v, QStringLiteral("emulador_es"));
    }

    void dialogoAnadir() {
        TDialogoAnadir d(900);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Añadir tarjeta"));
        QCOMPARE(d.BtnCancelar->text(), QStringLiteral("Cancelar"));
        QCOMPARE(TextosRecortados(&d), QStringList());
        Captura(&d, QStringLiteral("anadir_es"));
    }

    void ventanaTarjeta() {
        TTarjetaEmu t(5, 900, 1, 3);
        // Values are set before the window is built, so the direct view has an output and an extra
        // entry to work with when its texts are measured.
        t.Salidas[20] = 1;
        t.Otras.insert(QStringLiteral("SSR:1"), QStringLiteral("512"));
        auto* f = new TFormTarjeta(&t, nullptr);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCOMPARE(Control<QComboBox>(f, "ComboPanel")->itemText(0),
                 QStringLiteral("Vista directa (entradas, salidas, dígitos)"));
        QVERIFY(Control<QLabel>(f, "Subtitulo")->text().contains(QStringLiteral("Sin enlace con QIVO")));
        QCOMPARE(TextosRecortados(f, {QStringLiteral("Subtitulo"), QStringLiteral("Info")}), QStringList());
        Captura(f, QStringLiteral("tarjeta_cruda_es"));
        // The first delivered panel, when there is one.
        auto* combo = Control<QComboBox>(f, "ComboPanel");
        // Entry 0 is the direct view and panels follow from index 1; a count of 1 means there is
        // no panel, and this part is skipped.
        if (combo->count() > 1) {
            combo->setCurrentIndex(1);
            QVERIFY(combo->currentText().startsWith(QStringLiteral("Panel: ")));
            QCOMPARE(Control<QLabel>(f, "Info")->text(),
                     QStringLiteral("Pulsa botones e interruptores; la rueda del ratón gira los mandos "
                                    "(Mayús: mando interior)."));
            Captura(f, QStringLiteral("tarjeta_panel_es"));
        }
        // The window has no parent to delete it and was given a pointer to t, so it goes before t
        // leaves scope.
        delete f;
    }

    // The log speaks Spanish; the server and the settings file hear exactly what they hear in
    // English.
    void cableYFicheroIguales() {
        // The Spanish run comes first because init() has just installed that language.
        const TRastro es = Sesion();
        QVERIFY(InstalaTraducciones(*qApp, QStringLiteral("en")));
        const TRastro en = Sesion();
        // Without this check two empty lists would compare equal and prove nothing; the settings
        // get the same guard below.
        QVERIFY(!en.Enviados.isEmpty());
        QVERIFY(en.Enviados.first().startsWith(QStringLiteral("VIRTUALQIVO #")));
        QVERIFY(en.Enviados.contains(QStringLiteral("RELOAD"))); // the new card's automatic reload
        // Compares content, order and number of datagrams.
        QCOMPARE(es.Enviados, en.Enviados);
        QVERIFY(!en.Ajustes.isEmpty());
        QCOMPARE(es.Ajustes, en.Ajustes);
        QVERIFY(en.Log.join(QLatin1Char('\n')).contains(QStringLiteral("Connecting to QIVO 10.0.0.2:8092")));
        QVERIFY(es.Log.join(QLatin1Char('\n')).contains(QStringLiteral("Conectando con QIVO 10.0.0.2:8092")));
    }
};

QTEST_MAIN(TestEspanol)
#include "tst_espanol.moc"
