/*
 * Tests the emulator's main window together with its session, settings file and log. The windows
 * get a session whose sends are recorded in FEnviados and whose clock and name look-ups are
 * replaced, while the server's side is played by passing datagrams to RecibeDatagrama. Results are
 * read from the widgets, the log lines, the recorded sends and the saved settings. A window loads
 * its cards while it is built, so a test that needs settings writes the file first. The file and
 * the recorded lists are cleared before each test.
 */
#include "uAjustesEmu.h"
#include "uDialogoAnadir.h"
#include "uEmuListas.h"
#include "uEmulador.h"
#include "uQivoMapa.h"
#include "uQivoResolutor.h"
#include "uQivoUI.h"
#include "uRedPaneles.h"
#include "uWebAjustes.h"
#include "uWebServidor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QTimer>
#include <QPainter>
#include <QListView>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One datagram the session wanted to send, with the address and port it was meant for.
struct TEnviado {
    QString Texto, Ip;
    quint16 Puerto;
};

// Call it before the window is made, since the cards are read in the constructor. The file is
// closed, and so flushed, when f goes out of scope.
void EscribeAjustes(const QByteArray& datos) {
    QFile f(FicheroAjustes());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

} // namespace

class TestEmulador : public QObject {
    Q_OBJECT
    QList<TEnviado> FEnviados;
    QStringList FAvisos;
    // The session reads this through a lambda at each call of its clock. It stays at 1000 in these
    // tests, so no time passes for the session.
    quint32 FTick = 1000;

    // A window whose session sends into FEnviados, resolves every host to itself and runs
    // on a clock the test moves.
    std::unique_ptr<TFormEmu> Ventana() {
        // The function receives the window's session and sets it up. Its lambdas keep `this`, so
        // the test object has to outlive the window. Returning true tells the session that the
        // send worked.
        return std::make_unique<TFormEmu>([this](TSesionEmu& s) {
            s.PonEnvio([this](const QByteArray& d, const QString& ip, quint16 p, QString*) {
                FEnviados.append({QString::fromLatin1(d), ip, p});
                return true;
            });
            s.PonResolucion([](const QString& h) { return h; });
            s.PonReloj([this] { return FTick; });
        });
    }
    // A window whose name look-ups answer `dir` after `ms` (counted in *busquedas), with the
    // session's sends captured as in Ventana().
    std::unique_ptr<TFormEmu> VentanaConBusqueda(int ms, const QString& dir, int* busquedas) {
        // The parameters are captured by copy because the look-up runs long after this call has
        // returned. Only the pointer busquedas is copied, so the counter must outlive the window;
        // the tests declare it first for that reason.
        return std::make_unique<TFormEmu>([=, this](TSesionEmu& s) {
            s.PonEnvio([this](const QByteArray& d, const QString& ip, quint16 p, QString*) {
                FEnviados.append({QString::fromLatin1(d), ip, p});
                return true;
            });
            s.PonReloj([this] { return FTick; });
            s.Resolutor()->Busqueda = [=](const QString&, QObject* contexto,
                                          std::function<void(const QList<QHostAddress>&)> fin) {
                // Counted when the look-up starts, not when it answers, so a look-up that is
                // dropped later still counts.
                ++*busquedas;
                // Qt drops the call if contexto is destroyed before the time is up, so a late
                // answer can't reach an object that is gone. An empty dir answers with an empty
                // list, which stands for a name that was not found.
                QTimer::singleShot(ms, contexto, [fin, dir] {
                    fin(dir.isEmpty() ? QList<QHostAddress>() : QList{QHostAddress(dir)});
                });
            };
        });
    }
    static QString Estado(QWidget* v) { return Control<QLabel>(v, "Subtitulo")->text(); }
    QStringList Textos() const {
        QStringList l;
        for (const auto& e : FEnviados)
            l << e.Texto;
        return l;
    }
    template <class T> static T* Control(QWidget* w, const char* nombre) {
        // Looks by type and object name through the whole widget tree. A missing control ends the
        // program in qFatal, so callers use the pointer without a null check.
        T* c = w->findChild<T*>(QLatin1String(nombre));
        if (!c) qFatal("no control %s", nombre);
        return c;
    }

private slots:
    void initTestCase() {
        InstalaAspecto(*qApp, QStringLiteral("qivoemulator"));
        PonAvisoEmu([this](QWidget*, const QString& t) { FAvisos << t; });
    }
    void init() {
        // Windows save their cards and server here; a file left by one test would be loaded by the
        // window of the next.
        QFile::remove(FicheroAjustes());
        FEnviados.clear();
        FAvisos.clear();
    }

    void primerArranque() {
        auto v = Ventana();
        // Without parameters and without a saved ConnectAtStart the window stays disconnected, and
        // nothing is sent.
        v->Inicia({});
        QCOMPARE(v->windowTitle(), QStringLiteral("QIVO Emulator"));
        QCOMPARE(v->size(), QSize(470, 400));
        QCOMPARE(Control<QComboBox>(v.get(), "ComboQivo")->currentText(), QStringLiteral("127.0.0.1:8092"));
        QCOMPARE(v->Sesion().NumTarjetas(), 0);
        QVERIFY(!Control<TPanel>(v.get(), "BtnQuitar")->isEnabled());
        QVERIFY(!Control<TPanel>(v.get(), "BtnFaltan")->isEnabled());
        QCOMPARE(Control<TPanel>(v.get(), "BtnConectar")->Caption(), QStringLiteral("Connect"));
        QCOMPARE(Control<TPanel>(v.get(), "Lampara")->Caption(), QStringLiteral("OFF"));
        QVERIFY(!v->Sesion().Conectado());
        QVERIFY(FEnviados.isEmpty());
        // Disconnected: the buttons that need the server are drawn disabled.
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        const QImage img = v->grab().toImage();
        img.save(QDir(qEnvironmentVariable("LOCALAPPDATA")).filePath("inicio.png"));
        // The window is 470 wide, so x is 362, two pixels inside BtnReload, which starts 110 from
        // the right edge. The third point expects another colour, which shows that the disabled
        // look is not simply painted across the whole bar.
        QCOMPARE(img.pixelColor(470 - 108, 78 + 8), QColor(0x1C, 0x23, 0x2B));
        QCOMPARE(img.pixelColor(12, 78 + 8), QColor(0x1C, 0x23, 0x2B));
        QCOMPARE(img.pixelColor(130, 78 + 8), QColor(0x24, 0x30, 0x42));
    }

    // Panels on the network: the window keeps its height as the section opens and closes, and
    // --web (on for this run only) keeps the code it made, so the next run shows the same QR code.
    void redEnLaVentana() {
        // Listening on port 0 makes the system pick a free port. It is closed again at once so the
        // panel server can take that number.
        QTcpServer libre;
        QVERIFY(libre.listen(QHostAddress::LocalHost, 0));
        const quint16 puerto = libre.serverPort();
        libre.close();
        // No code is written here, so the one compared below was made by the first window.
        EscribeAjustes("[Web]\nAddress=127.0.0.1\n");
        QByteArray codigo;
        {
            // The first window lives in its own block: it is gone before the second one is built,
            // which can then know the code only from the file.
            auto v = Ventana();
            v->Inicia({});
            v->show();
            QVERIFY(QTest::qWaitForWindowExposed(v.get()));
            const int alto = v->height();
            QWidget* detalle = Control<QWidget>(v.get(), "DetalleWeb");
            v->RedPaneles()->Pon(true, puerto, false); // --web
            QVERIFY(v->RedPaneles()->Activo());
            QTRY_VERIFY(detalle->isVisible());
            QCOMPARE(v->height(), alto);
            // Everything still inside the window: the QR code whole, the footer, two rows of cards.
            QWidget* pie = Control<QWidget>(v.get(), "Pie");
            // Showing the section moves the widgets when events are processed, so this waits for
            // the new layout before the checks after it read positions.
            QTRY_VERIFY(Control<QWidget>(v.get(), "RedPaneles")->geometry().bottom() < pie->geometry().top());
            QVERIFY(pie->geometry().bottom() < alto);
            // The detail's position is counted from the top of the section, so it is compared with
            // the section's height and not with its place in the window.
            QVERIFY(detalle->geometry().bottom() < Control<QWidget>(v.get(), "RedPaneles")->height());
            // Two card rows of 24 pixels each.
            QVERIFY(Control<QWidget>(v.get(), "Lista")->height() >= 48);
            v->grab().save(QDir(qEnvironmentVariable("LOCALAPPDATA")).filePath("red.png"));
            codigo = v->RedPaneles()->Servidor()->Acceso().Codigo();
            // The code is already in the file while the window is still open, but the switch is
            // not: Pon(true, ..., false) turns the panels on without saving them as on.
            TAjustesWeb a;
            CargaAjustesWeb(FicheroAjustes(), a);
            QCOMPARE(a.Codigo, codigo);
            QVERIFY(!a.Activo);
            Control<QCheckBox>(v.get(), "ChkWeb")->setChecked(false);
            QTRY_VERIFY(!detalle->isVisible());
            QCOMPARE(v->height(), alto);
            Control<QCheckBox>(v.get(), "ChkWeb")->setChecked(true);
            QTRY_VERIFY(detalle->isVisible());
            QCOMPARE(v->height(), alto);
            v->RedPaneles()->Para();
        }
        auto v = Ventana();
        v->Inicia({});
        QCOMPARE(v->RedPaneles()->Servidor()->Acceso().Codigo(), codigo);
        v->RedPaneles()->Para();
    }

    void ajustesAlArrancarYAlCerrar() {
        // Card2 repeats device 12 and is dropped, while Card3 with device 13 stays, so 3 entries
        // give 2 cards. In the list of inputs that are on, 300 is dropped and "3 9" remains.
        EscribeAjustes("[General]\nQivo=10.0.0.2:8092\nConnectAtStart=1\n[Cards]\nCount=3\n"
                       "Card1=5,12,1,-1\nCard1On=3 9 "
                       "300\nCard2=7,12,1,-1\nCard3=7,13,1,4\n[Qivo]\nQivo1=10.0.0.2:8092\n");
        auto v = Ventana();
        // Checked before Inicia: the constructor has already loaded the cards, while connecting
        // waits for Inicia.
        QCOMPARE(v->Sesion().NumTarjetas(), 2);
        QCOMPARE(v->Sesion().Tarjeta(0)->EntradasOn(), QStringLiteral("3 9"));
        QVERIFY(Control<QCheckBox>(v.get(), "ChkInicio")->isChecked());
        QVERIFY(Control<TPanel>(v.get(), "BtnQuitar")->isEnabled());
        v->Inicia({}); // ticked: connects to the saved server
        QVERIFY(v->Sesion().Conectado());
        // value(0) gives an empty TEnviado when nothing was sent, so the test fails on the compare
        // instead of reading past the end of the list.
        QCOMPARE(FEnviados.value(0).Ip, QStringLiteral("10.0.0.2"));
        QVERIFY(FEnviados.value(0).Texto.startsWith("VIRTUALQIVO #"));

        // The server links card 12; closing stops it, saves and disconnects.
        v->Sesion().RecibeDatagrama("LINKDEVICE 12", "10.0.0.2", 8092);
        QVERIFY(v->Sesion().Tarjeta(0)->Enlazada);
        // Leaves only what closing sends.
        FEnviados.clear();
        v->close();
        // Card 13 was never linked, so it gets no STOPDEVICE.
        QCOMPARE(Textos(), QStringList{"STOPDEVICE 12:"});
        QVERIFY(!v->Sesion().Conectado());
        TAjustesEmu a;
        CargaAjustes(FicheroAjustes(), a);
        QCOMPARE(a.Tarjetas.size(), size_t(2));
        QCOMPARE(a.Qivo, QStringLiteral("10.0.0.2:8092"));
    }

    void parametrosDeArranque() {
        auto v = Ventana();
        v->Inicia({"192.168.1.20", "9000", "/missing"});
        QCOMPARE(Control<QComboBox>(v.get(), "ComboQivo")->currentText(),
                 QStringLiteral("192.168.1.20:9000"));
        QVERIFY(v->Sesion().Conectado());
        QCOMPARE(Control<TPanel>(v.get(), "Lampara")->Caption(), QStringLiteral("WAIT"));
        // Being connected only means that sending has begun. The lamp says WAIT and the request
        // for missing cards is held back until a datagram comes from the server.
        QVERIFY(!Textos().contains("MISSING"));
        for (const auto& e : FEnviados) {
            QCOMPARE(e.Ip, QStringLiteral("192.168.1.20"));
            QCOMPARE(e.Puerto, quint16(9000));
        }
        // Once the server answers, the missing cards are asked for.
        v->Sesion().RecibeDatagrama("PING", "192.168.1.20", 9000);
        QVERIFY(Textos().contains("MISSING"));
        QCOMPARE(Control<TPanel>(v.get(), "Lampara")->Caption(), QStringLiteral("ON"));
        QVERIFY(v->LineasLog().join('\n').contains("QIVO answers"));
        // The connect saved the server box.
        TAjustesEmu a;
        CargaAjustes(FicheroAjustes(), a);
        QCOMPARE(a.Qivo, QStringLiteral("192.168.1.20:9000"));
    }

    // A server given by name whose look-up takes 5 s: the window goes on painting and says
    // what it waits for, then connects to the address that came back.
    void conectaPorNombreSinDetenerse() {
        int busquedas = 0;
        auto v = VentanaConBusqueda(5000, QStringLiteral("10.0.0.7"), &busquedas);
        v->Inicia({});
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        int pintadas = 0, tics = 0;
        // Counts paint events and returns false, so the label still handles them. It has no
        // signals or slots of its own and so needs no Q_OBJECT.
        struct TContador : QObject {
            int* N;
            explicit TContador(int* n) : N(n) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++*N;
                return false;
            }
        } contador(&pintadas);
        QWidget* estado = Control<QWidget>(v.get(), "Subtitulo");
        estado->installEventFilter(&contador);
        QTimer reloj;
        // Asks for a repaint every 50 ms. Both counts grow only while the event loop runs, so they
        // show whether the look-up held the window up.
        QObject::connect(&reloj, &QTimer::timeout, estado, [&] {
            ++tics;
            estado->update();
        });
        reloj.start(50);

        Control<QComboBox>(v.get(), "ComboQivo")->setEditText(QStringLiteral("qivo.prueba:9000"));
        QTest::mouseClick(Control<TPanel>(v.get(), "BtnConectar"), Qt::LeftButton);
        // Read straight after the click and long before the 5000 ms are over: the click has
        // returned with the look-up still under way, and nothing has been sent yet.
        QVERIFY(!v->Sesion().Conectado());
        QCOMPARE(Estado(v.get()), QStringLiteral("Looking up qivo.prueba..."));
        QCOMPARE(Control<TPanel>(v.get(), "Lampara")->Caption(), QStringLiteral("WAIT"));
        QVERIFY(FEnviados.isEmpty());
        v->grab().save(QDir(qEnvironmentVariable("LOCALAPPDATA")).filePath("buscando.png"));
        // Pressing Connect again waits for the same answer.
        QTest::mouseClick(Control<TPanel>(v.get(), "BtnConectar"), Qt::LeftButton);
        // The usual limit of QTRY_VERIFY is 5 s, as long as the look-up itself, so a longer one is
        // given.
        QTRY_VERIFY_WITH_TIMEOUT(v->Sesion().Conectado(), 20000);
        // About 100 ticks fit in 5000 ms. The limits of 20 and 10 leave room for a slow machine,
        // yet a window blocked during the look-up would not reach them.
        QCOMPARE_GE(tics, 20);
        QCOMPARE_GE(pintadas, 10);
        // The second press joined the look-up already running and did not start another.
        QCOMPARE(busquedas, 1);
        // The session holds the address that was found, while the log and the status line go on
        // showing the name as typed.
        QCOMPARE(v->Sesion().IpQivo(), QStringLiteral("10.0.0.7"));
        QVERIFY(v->LineasLog().last().endsWith("Connecting to QIVO qivo.prueba:9000 (10.0.0.7)"));
        QCOMPARE(FEnviados.value(0).Ip, QStringLiteral("10.0.0.7"));
        QCOMPARE(FEnviados.value(0).Puerto, quint16(9000));
        QVERIFY(Estado(v.get()).startsWith("Waiting for QIVO at qivo.prueba:9000"));
        // Connecting again asks the name server again: the server may have moved.
        QTest::mouseClick(Control<TPanel>(v.get(), "BtnConectar"), Qt::LeftButton);
        // While connected the same button disconnects, so it takes two clicks to connect again.
        // The address found before is not reused: the count goes to 2.
        QVERIFY(!v->Sesion().Conectado());
        QTest::mouseClick(Control<TPanel>(v.get(), "BtnConectar"), Qt::LeftButton);
        QCOMPARE(busquedas, 2);
    }

    // The answer for a host the server box no longer holds, or one that came after
    // Disconnect, connects nothing; a name without an address is logged as before; and
    // /missing on the command line waits for the look-up and then for the server.
    void busquedaDejadaOFallida() {
        int busquedas = 0;
        auto v = VentanaConBusqueda(200, QStringLiteral("10.0.0.7"), &busquedas);
        v->Inicia({});
        auto* combo = Control<QComboBox>(v.get(), "ComboQivo");
        combo->setEditText(QStringLiteral("viejo.prueba"));
        // Starts a look-up of 200 ms. No events are processed before the text changes, so its
        // answer is still to come.
        v->Conecta();
        QVERIFY(v->Sesion().Buscando());
        combo->setEditText(QStringLiteral("otro.prueba"));
        // Editing the server box gives up the look-up at once, without waiting for the answer.
        QVERIFY(!v->Sesion().Buscando());
        QCOMPARE(Estado(v.get()), QStringLiteral("Not connected. Choose the QIVO and press Connect."));
        v->Conecta();
        QCOMPARE(Estado(v.get()), QStringLiteral("Looking up otro.prueba..."));
        // During a look-up the button does not act as Disconnect, so this click leaves the look-up
        // running. Desconecta is called directly to end it.
        QTest::mouseClick(Control<TPanel>(v.get(), "BtnConectar"), Qt::LeftButton); // still "Connect"
        v->Desconecta();
        // Three times the 200 ms of a look-up, so the answers of both dropped look-ups would have
        // come by now.
        QTest::qWait(600);
        QVERIFY(!v->Sesion().Conectado());
        QVERIFY(FEnviados.isEmpty());
        QCOMPARE(Estado(v.get()), QStringLiteral("Not connected. Choose the QIVO and press Connect."));

        int fallidas = 0;
        // The empty address makes the look-up answer with no addresses at all.
        auto w = VentanaConBusqueda(100, QString(), &fallidas);
        w->Inicia({});
        Control<QComboBox>(w.get(), "ComboQivo")->setEditText(QStringLiteral("nadie.prueba:9000"));
        w->Conecta();
        QTRY_VERIFY(w->LineasLog().join('\n').contains("*** \"nadie.prueba\" not found"));
        // A failed look-up has to end the waiting state too, or the window would go on saying that
        // it is looking up the name.
        QVERIFY(!w->Sesion().Buscando());
        QCOMPARE(Estado(w.get()), QStringLiteral("Not connected. Choose the QIVO and press Connect."));

        // The next check searches the recorded texts for MISSING, so it starts from an empty list.
        FEnviados.clear();
        auto x = VentanaConBusqueda(100, QStringLiteral("10.0.0.8"), &busquedas);
        x->Inicia({"qivo.prueba", "9000", "/missing"});
        QCOMPARE(Estado(x.get()), QStringLiteral("Looking up qivo.prueba..."));
        QTRY_VERIFY(x->Sesion().Conectado());
        // Two waits follow one another: the look-up connects the session, but only the server's
        // PING lets MISSING go out.
        QVERIFY(!Textos().contains("MISSING"));
        x->Sesion().RecibeDatagrama("PING", "10.0.0.8", 9000);
        QVERIFY(Textos().contains("MISSING"));

        // The window goes (the program is ended) while a look-up runs: its answer finds nobody.
        auto y = VentanaConBusqueda(100, QStringLiteral("10.0.0.9"), &busquedas);
        Control<QComboBox>(y.get(), "ComboQivo")->setEditText(QStringLiteral("tarde.prueba"));
        y->Conecta();
        QVERIFY(y->Sesion().Buscando());
        // Destroys the window within the 100 ms of the look-up. The wait then runs past the moment
        // of the answer; there is nothing to compare, and the test passes if no call reaches the
        // destroyed window.
        y.reset();
        QTest::qWait(300);
    }

    void entregaDeOtraInstancia() {
        auto v = Ventana();
        v->Inicia({});
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        v->showMinimized();
        // Parameters handed over by a second start act on the running window: it is restored from
        // minimized and connects to the server they name.
        v->RecibeEntrega({"127.0.0.1", "8100"});
        QVERIFY(!v->isMinimized());
        QVERIFY(v->Sesion().Conectado());
        QCOMPARE(v->Sesion().PuertoQivo(), quint16(8100));
        // Without parameters: already connected, nothing changes.
        FEnviados.clear();
        // The list was emptied just before, so a single datagram from a needless reconnection
        // would show up here.
        v->RecibeEntrega({});
        QVERIFY(FEnviados.isEmpty());
    }

    void logLimitadoA300() {
        auto v = Ventana();
        for (int i = 1; i <= 350; ++i)
            v->AnadeLog(QStringLiteral("line %1").arg(i));
        QCOMPARE(v->LineasLog().size(), 300);
        QVERIFY(v->LineasLog().first().endsWith("  line 51"));
        // AnadeLog puts the time and two blanks before the text. The pattern is anchored at both
        // ends, so nothing else may be added.
        QVERIFY(
            QRegularExpression("^\\d\\d:\\d\\d:\\d\\d  line 350$").match(v->LineasLog().last()).hasMatch());
    }

    void anadirYQuitar() {
        auto v = Ventana();
        v->Inicia({});
        QList<qint32> propuestos;
        // Takes the place of the modal dialog, which would block the test. It records the proposed
        // device number, fills in r and returns true as if the user had confirmed.
        v->OnDialogoAnadir = [&](qint32 p, TNuevaTarjeta& r) {
            propuestos << p;
            r = {5, 3, 1, p};
            return true;
        };
        QList<TTarjetaEmu*> abiertas;
        // Records the card whose window would be shown.
        v->VentanasTarjeta.Muestra = [&](TTarjetaEmu* t, QWidget*) { abiertas << t; };
        auto* btnAnadir = Control<TPanel>(v.get(), "BtnAnadir");
        QTest::mouseClick(btnAnadir, Qt::LeftButton);
        QTest::mouseClick(btnAnadir, Qt::LeftButton);
        // The proposal skips numbers in use: 900 is free the first time, and once that card exists
        // the next one offered is 901.
        QCOMPARE(propuestos, (QList<qint32>{900, 901}));
        QCOMPARE(v->Sesion().NumTarjetas(), 2);
        // The card just added becomes the selected row, and its window is opened too.
        QCOMPARE(v->FilaSeleccionada(), 1);
        QCOMPARE(abiertas.size(), 2);
        QVERIFY(Control<TPanel>(v.get(), "BtnQuitar")->isEnabled());

        // A device number in use: said in a box, nothing added.
        v->OnDialogoAnadir = [](qint32, TNuevaTarjeta& r) {
            // Ignores the proposal and answers with 900, which the first card already has.
            r = {5, 3, 1, 900};
            return true;
        };
        QTest::mouseClick(btnAnadir, Qt::LeftButton);
        QCOMPARE(FAvisos, QStringList{"There is already a card with device number 900"});
        QCOMPARE(v->Sesion().NumTarjetas(), 2);

        QList<TTarjetaEmu*> cerradas;
        v->VentanasTarjeta.Cierra = [&](TTarjetaEmu* t) { cerradas << t; };
        v->SeleccionaFila(0);
        // Kept before the removal because row 0 then belongs to the other card. Afterwards the
        // pointer is only compared, never followed.
        TTarjetaEmu* primera = v->Sesion().Tarjeta(0);
        QTest::mouseClick(Control<TPanel>(v.get(), "BtnQuitar"), Qt::LeftButton);
        QCOMPARE(cerradas, QList<TTarjetaEmu*>{primera});
        QCOMPARE(v->Sesion().NumTarjetas(), 1);
        QCOMPARE(v->Sesion().Tarjeta(0)->Device, 901);
        TAjustesEmu a;
        // The window is still open, so the file was saved by the removal itself and not by
        // closing.
        CargaAjustes(FicheroAjustes(), a);
        QCOMPARE(a.Tarjetas.size(), size_t(1));
    }

    void dobleClicAbreLaVentana() {
        EscribeAjustes("[Cards]\nCount=2\nCard1=5,12,1,-1\nCard2=7,13,1,-1\n");
        auto v = Ventana();
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QList<TTarjetaEmu*> abiertas;
        v->VentanasTarjeta.Muestra = [&](TTarjetaEmu* t, QWidget* p) {
            QCOMPARE(p, v.get());
            abiertas << t;
        };
        auto* lista = Control<QAbstractItemView>(v.get(), "Lista");
        const QPoint fila2 = lista->visualRect(lista->model()->index(1, 0)).center();
        QCOMPARE(lista->visualRect(lista->model()->index(1, 0)).height(), 24);
        // A real double click starts with a plain click, so both are sent. The card must be opened
        // exactly once for the pair, with the main window passed as its parent.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila2);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila2);
        QCOMPARE(abiertas, QList<TTarjetaEmu*>{v->Sesion().Tarjeta(1)});
    }

    void primeraVistaConectadaAbreLasTarjetas() {
        EscribeAjustes("[General]\nConnectAtStart=1\n[Cards]\nCount=2\nCard1=5,12,1,-1\nCard2=7,13,1,-1\n");
        auto v = Ventana();
        QList<TTarjetaEmu*> abiertas;
        // Set before Inicia and show, so that no card window is asked for before the hook is in
        // place.
        v->VentanasTarjeta.Muestra = [&](TTarjetaEmu* t, QWidget*) { abiertas << t; };
        v->Inicia({});
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        // The card windows may open only after the event loop has run, so the count is waited for.
        QTRY_COMPARE(abiertas.size(), 2);
        QVERIFY(v->Sesion().Mostrado());
        // The starting size is also the smallest one the user can shrink the window to.
        QCOMPARE(v->minimumSize(), v->size());
    }

    void listaDeServidoresPorMapinfo() {
        auto v = Ventana();
        auto* combo = Control<QComboBox>(v.get(), "ComboQivo");
        // The window is not connected: a MAPINFO from whatever address is enough to enter the
        // list. The row shows address and port, with the name in brackets if the datagram carries
        // name=.
        v->Sesion().RecibeDatagrama("MAPINFO:x;00000000;x;x;x;name=Cockpit", "10.0.0.5", 8092);
        v->Sesion().RecibeDatagrama("MAPINFO:x;00000000", "10.0.0.6", 8093);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("10.0.0.5:8092  (Cockpit)"));
        QCOMPARE(combo->itemText(1), QStringLiteral("10.0.0.6:8093"));
        // The typed text stays.
        QCOMPARE(combo->currentText(), QStringLiteral("127.0.0.1:8092"));
        // Search sends the broadcast and logs its line.
        QTest::mouseClick(Control<TPanel>(v.get(), "BtnBuscar"), Qt::LeftButton);
        QVERIFY(Textos().contains("MAPINFO"));
        QVERIFY(v->LineasLog().last().endsWith(
            "Searching QIVO 9.1 (port 8092): the ones that answer go to the list of QIVO"));
    }

    void anclasAlCambiarDeTamano() {
        auto v = Ventana();
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        v->resize(640, 480);
        // The resize reaches the controls through events, so the first check waits for it. The
        // expected values are offsets from the new size: Connect keeps 100 from the right edge and
        // moves to x 540.
        QTRY_COMPARE(Control<TPanel>(v.get(), "BtnConectar")->geometry(), QRect(640 - 100, 6, 90, 22));
        QCOMPARE(Control<TPanel>(v.get(), "BtnBuscar")->geometry(), QRect(640 - 176, 6, 70, 22));
        // The server box takes up the extra width: 640 - 230 gives 410 pixels. The log below keeps
        // its height of 92, and the footer stays 30 high at the bottom.
        QCOMPARE(Control<QComboBox>(v.get(), "ComboQivo")->geometry(), QRect(44, 6, 640 - 230, 22));
        QCOMPARE(Control<TPanel>(v.get(), "BtnReload")->geometry(), QRect(640 - 110, 6, 100, 22));
        QCOMPARE(Control<QWidget>(v.get(), "Subtitulo")->geometry(), QRect(28, 25, 640 - 76, 16));
        QCOMPARE(Control<QWidget>(v.get(), "LblVersion")->geometry(), QRect(640 - 170, 8, 160, 16));
        QCOMPARE(Control<QWidget>(v.get(), "Log")->height(), 92);
        QCOMPARE(Control<QWidget>(v.get(), "Pie")->geometry(), QRect(0, 480 - 30, 640, 30));
    }

    // Rows drawn on an image: background, dot and the status text's colour.
    void dibujoDeFilas() {
        TTarjetaEmu t(5, 12, 1, -1);
        QImage img(300, 48, QImage::Format_RGB32);
        QPainter p(&img);
        // Both rows go on one image: the card before it is linked at y 0, and the same card,
        // linked and marked RELOAD, at y 24 as the selected row.
        DibujaTarjeta(p, QRect(0, 0, 300, 24), &t, false);
        t.Enlazada = true;
        t.Estado = "RELOAD";
        DibujaTarjeta(p, QRect(0, 24, 300, 24), &t, true);
        // The painter has to finish before the pixels are read.
        p.end();
        QCOMPARE(img.pixelColor(2, 2), QColor(0x1C, 0x25, 0x32));
        QCOMPARE(img.pixelColor(14, 12), QColor(0x58, 0x62, 0x70));
        QCOMPARE(img.pixelColor(2, 26), QColor(0x24, 0x33, 0x46));
        // The dot sits 12 pixels down its row, so in the second row it is at 24 + 12 = 36.
        QCOMPARE(img.pixelColor(14, 36), QColor(0xF2, 0xB7, 0x05));
        // Outside the card list: background only.
        QImage vacia(100, 24, QImage::Format_RGB32);
        QPainter q(&vacia);
        // A null card is allowed and paints the plain row background, with no dot at the place
        // where a card has one.
        DibujaTarjeta(q, vacia.rect(), nullptr, false);
        q.end();
        QCOMPARE(vacia.pixelColor(14, 12), QColor(0x1C, 0x25, 0x32));
    }

    // Three cards in different link states, connected and waiting for a reload: the picture.
    void captura() {
        // The saved server still carries the name shown in the list, but the parameter given to
        // Inicia decides which server is used.
        EscribeAjustes("[General]\nQivo=127.0.0.1:8092  (Cockpit)\n[Cards]\nCount=3\nCard1=5,12,1,-1\n"
                       "Card2=4,900,3,7\nCard3=17,905,1,2\n");
        auto v = Ventana();
        v->Inicia({"127.0.0.1"});
        TSesionEmu& s = v->Sesion();
        s.RecibeDatagrama("MAPINFO:x;00000000;x;x;x;name=Cockpit", "127.0.0.1", 8092);
        s.RecibeDatagrama("LINKDEVICE 12", "127.0.0.1", 8092);
        // This reply concerns device 900 with index 7, the values of Card2. The next one refuses
        // device 905 with index 2, which are those of Card3.
        s.RecibeDatagrama("EMULATED:900:7:RELOAD", "127.0.0.1", 8092);
        s.RecibeDatagrama("EMULATED:905:2:BUSY", "127.0.0.1", 8092);
        v->SeleccionaFila(1);
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        QCoreApplication::processEvents();
        const QImage img = v->grab().toImage();
        img.save(QDir(qEnvironmentVariable("LOCALAPPDATA")).filePath("emulador.png"));
        // The number is the count of cards waiting for a reload, here only card 900.
        QCOMPARE(Control<TPanel>(v.get(), "BtnReload")->Caption(), QStringLiteral("Reload QIVO (1)"));
        QCOMPARE(img.pixelColor(300, 2), QColor(0x0A, 0x0F, 0x16));            // header
        QCOMPARE(img.pixelColor(5, 44 + 2), QColor(0x0E, 0x14, 0x1D));         // server bar
        QCOMPARE(img.pixelColor(470 - 108, 78 + 8), QColor(0xF2, 0xB7, 0x05)); // reload highlight
        // The list starts at y 112 and its rows are 24 high, so the dots are at 124, 148 and 172.
        // The selected row is probed at x 2, beside its dot, to read the background.
        QCOMPARE(img.pixelColor(14, 112 + 12), QColor(0x70, 0xD0, 0x50));      // card 12 linked
        QCOMPARE(img.pixelColor(2, 112 + 24 + 12), QColor(0x24, 0x33, 0x46));  // selected row
        QCOMPARE(img.pixelColor(14, 112 + 48 + 12), QColor(0x58, 0x62, 0x70)); // refused: not linked
    }

    // The map's usage warnings reach the log only when asked for: from the log's context
    // menu, or by a double click on the line that announced the map.
    void avisosDelMapaAPeticion() {
        QTemporaryDir dir;
        TQivoMapa m;
        m.SsiCrc = 0x0A1B2C3D;
        // Both variables drive output 20 of device 0 from different files, which makes exactly one
        // usage warning.
        m.Ficheros = {{"a.txt", {}, {}, 0}, {"b.txt", {}, {}, 0}};
        for (int i = 0; i < 2; ++i) {
            TMapaVar var;
            var.Numero = 10 + i;
            // Fich counts from 1, so 1 is a.txt, the first entry of Ficheros, and 2 is b.txt.
            var.Fich = 1 + i;
            var.Nombre = QStringLiteral("LAMP%1").arg(i);
            var.Link = lkBrixelOut;
            var.Dev = "0";
            var.ES = "20";
            m.Vars << var;
        }
        // The map is written by its own writer and its bytes are then served as datagrams, so the
        // session reads the real format.
        m.Guarda(dir.filePath("m.map"));
        QFile f(dir.filePath("m.map"));
        QVERIFY(f.open(QIODevice::ReadOnly));

        auto v = Ventana();
        TSesionEmu& s = v->Sesion();
        s.PonCarpetaMapas(dir.filePath("maps"));
        auto* avisos = v->findChild<QAction*>("AccAvisosMapa");
        auto* log = Control<QListView>(v.get(), "Log");
        QVERIFY(avisos && log->actions().contains(avisos));
        QCOMPARE(log->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(avisos->text(), QStringLiteral("Map warnings"));
        // There is no map yet, so there is nothing to list.
        QVERIFY(!avisos->isEnabled());

        v->Inicia({"127.0.0.1"});
        // The announced number is the map's SsiCrc, and the MAP datagram repeats it. "0;1" means
        // part 0 of 1: the whole map comes in a single datagram.
        s.RecibeDatagrama("MAPINFO:x;0A1B2C3D;x;x;x", "127.0.0.1", 8092);
        s.RecibeDatagrama("MAP:0A1B2C3D;0;1;" + f.readAll(), "127.0.0.1", 8092);
        QVERIFY(s.MapaActual());
        QVERIFY(avisos->isEnabled());
        QVERIFY(v->LineasLog().last().endsWith("  Script map: 2 variables, 1 usage warnings"));
        // The row that announced the map, kept as the base for the counts below and as the target
        // of the double click.
        const int filaMapa = int(v->LineasLog().size()) - 1;
        v->AnadeLog("something else");

        const QString aviso =
            "  Output 20 (Device 0) shared by 2 variables: V0010 LAMP0 (a.txt), V0011 LAMP1 (b.txt)";
        avisos->trigger();
        // After the map's row come "something else", the heading and one warning: three more rows,
        // so the size is filaMapa + 4.
        QCOMPARE(v->LineasLog().size(), filaMapa + 4);
        QVERIFY(v->LineasLog()[filaMapa + 2].endsWith("  Map warnings (1):"));
        QVERIFY(v->LineasLog()[filaMapa + 3].endsWith(aviso));

        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.get()));
        auto dobleClic = [&](int fila) {
            // A row outside the visible part has a rectangle outside the viewport, and the click
            // would miss it, so it is scrolled into view before its position is asked for.
            log->scrollTo(log->model()->index(fila, 0));
            const QPoint p = log->visualRect(log->model()->index(fila, 0)).center();
            QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(log->viewport(), Qt::LeftButton, {}, p);
        };
        dobleClic(filaMapa + 1); // another line: nothing
        QCOMPARE(v->LineasLog().size(), filaMapa + 4);
        dobleClic(filaMapa);
        // The heading and the warning are added again, so each request writes the full list anew.
        QCOMPARE(v->LineasLog().size(), filaMapa + 6);
        QVERIFY(v->LineasLog().last().endsWith(aviso));
    }
};

// As in the dialog test, the moc output is included here because the Q_OBJECT class lives in this
// .cpp.
QTEST_MAIN(TestEmulador)
#include "tst_emulador.moc"
