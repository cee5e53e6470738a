// The monitor's window against real datagrams over loopback: layout, listening, filters,
// the list and its trimming, the log file, sending a packet and the binary helper.
#include "uCanMarco.h"
#include "uOrvetta.h"
#include "uQivoResolutor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QScopeGuard>
#include <QTest>
#include <QUdpSocket>

namespace {
// The identifier packs the device above the type, so device 3 with type 22 gives 3 * 256 + 22 =
// 0x0316. The length is fixed at 8 and D defaults to zero bytes, which lets a test name only the
// bytes it cares about.
QByteArray Peak(quint8 dir, quint16 device, quint8 tipo, const TCanDatos& D = {}) {
    return CanFrame(dir, quint32(device) * 256 + tipo, 8, D);
}

// Binding to port 0 lets the system pick an unused port. The socket closes when the function
// returns, which is what frees that port for the window to bind.
quint16 PuertoLibre() {
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// The window started as from the command line with a gateway socket of our own.
struct Banco {
    // Members are destroyed in reverse order, so Form goes first, while its folder and the gateway
    // socket still exist. Keep Form last.
    QUdpSocket Pasarela;
    quint16 Servidor = PuertoLibre();
    QTemporaryDir Carpeta;
    std::unique_ptr<TForm1> Form;

    explicit Banco(QStringList args = {}) {
        // The gateway must be bound before the arguments are built, because its port number goes
        // into them as the controller's port.
        Pasarela.bind(QHostAddress::LocalHost, 0);
        if (args.isEmpty())
            args = QStringList{"127.0.0.1", QString::number(Pasarela.localPort()), QString::number(Servidor),
                               "0"};
        Form = std::make_unique<TForm1>(args);
        // Points the log at the temporary folder, so a test never writes beside the executable and
        // each Banco starts with an empty folder.
        Form->CarpetaPrograma = Carpeta.path();
    }
    void Abre() {
        Form->show();
        // A failed QVERIFY leaves only this helper: the failure is recorded, but the calling test
        // carries on.
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }
    void Envia(const QByteArray& d) { Pasarela.writeDatagram(d, QHostAddress::LocalHost, Servidor); }
    // Waits up to 300 * 10 ms = 3 s. qWait runs the event loop, which is what lets datagrams
    // arrive and the window's timer move them into the view. More than n lines also counts as
    // success, so tests that need an exact number compare the size afterwards.
    bool EsperaLineas(int n) {
        for (int i = 0; i < 300 && Form->Vista().size() < n; ++i)
            QTest::qWait(10);
        return Form->Vista().size() >= n;
    }
    QString Estado() const { return Form->LabelEstado->text(); }
    // Errors are told from plain messages by the label's text colour, so tests can check the
    // severity without depending on the wording.
    bool EstadoError() const {
        return Form->LabelEstado->palette().color(QPalette::WindowText) == ColorEstado(4);
    }
    // The direction column of every line in the view.
    QStringList Direcciones() const {
        QStringList r;
        // In a line, the time takes characters 0 to 8, the direction 9 to 13, the device 14 to 20
        // and the type 21 to 25; the data bytes start at 26. The other tests slice lines by these
        // same offsets.
        for (const QString& l : Form->Vista())
            r << l.mid(9, 5).trimmed();
        return r;
    }
    void Captura(const QString& nombre) const {
        // Pictures are written only when the variable names a folder, so an ordinary run leaves
        // none behind.
        const QString carpeta = qEnvironmentVariable("QIVO_CAPTURAS");
        if (!carpeta.isEmpty()) Form->grab().save(QDir(carpeta).filePath(nombre));
    }
};
} // namespace

// Each test builds its own Banco, so windows, sockets and folders are not shared between tests.
// What does carry over is the application object with its look and language, and the environment
// variables; a test that changes one of these must put it back.
class TstOrvetta : public QObject {
    Q_OBJECT
private slots:
    // Applied once, before any window exists, because later tests compare exact geometry and
    // colours.
    void initTestCase() { InstalaAspecto(*qApp); }

    void disposicion() {
        // Three arguments instead of the four that Banco normally passes: the window does not take
        // them and shows its default address and ports, which are checked below.
        Banco b({"only", "three", "arguments"});
        TForm1& f = *b.Form;
        // Blocks are 8 pixels apart and 8 from the sides: the first ends at 8 + 140 = 148 and the
        // next starts at 156, and the last ends at 1086 + 138 = 1224 in a width of 1232.
        // Downwards, 52 + 120 + 8 = 180 and 180 + 468 + 8 = 656, and the 44 of the button bar
        // complete the 700.
        const QList<QPair<QWidget*, QRect>> areas = {
            {f.PanelCabecera, {0, 0, 1232, 44}},    {f.PanelControlador, {8, 52, 140, 120}},
            {f.PanelServidor, {156, 52, 140, 120}}, {f.PanelInterfaz, {304, 52, 90, 120}},
            {f.PanelLog, {402, 52, 110, 120}},      {f.PanelFiltros, {520, 52, 250, 120}},
            {f.PanelEnvio, {778, 52, 300, 120}},    {f.PanelConversor, {1086, 52, 138, 120}},
            {f.PanelLista, {8, 180, 1216, 468}},    {f.PanelBotones, {0, 656, 1232, 44}},
        };
        for (const auto& [w, r] : areas)
            QCOMPARE(w->geometry(), r);
        QCOMPARE(f.Edit1->text(), QStringLiteral("10.0.0.99"));
        QCOMPARE(f.Edit2->text(), QStringLiteral("8200"));
        QCOMPARE(f.Edit3->text(), QStringLiteral("50000"));
        QCOMPARE(f.Edit4->text(), QString());
        QCOMPARE(f.EditD[7]->text(), QStringLiteral("0"));
        QVERIFY(f.RadioButton1->isChecked());
        QVERIFY(f.RadioFiltro[0]->isChecked());
        QCOMPARE(f.LampLog->Caption(), QStringLiteral("OFF"));
        QCOMPARE(f.LabelColumnas->height(), 20);
        // Every byte title stays over its own 17-character field of the lines.
        const QString titulos = f.LabelColumnas->text();
        QCOMPARE(titulos.indexOf(QStringLiteral("Type")), 21);
        // A field is a 3-character decimal, the hexadecimal and the binary with their spaces: 3 +
        // 1 + 3 + 1 + 8 + 1 = 17. The title sits one character in, so D0 is at 27 and D7 at 26 +
        // 119 + 1 = 146.
        for (int n = 0; n < 8; ++n)
            QCOMPARE(titulos.indexOf(QStringLiteral("D%1").arg(n)), 26 + 17 * n + 1);

        // Grows from its first size, never below it; the list takes the growth.
        f.Edit3->setText(QString::number(b.Servidor));
        b.Abre();
        QCOMPARE(f.minimumSize(), QSize(1232, 700));
        // The window grows by 168 by 100, and the list takes both: 1216 + 168 = 1384 and 468 + 100
        // = 568. The button bar keeps its height and moves down from 656 to 756.
        f.resize(1400, 800);
        QCOMPARE(f.PanelLista->geometry(), QRect(8, 180, 1384, 568));
        QCOMPARE(f.PanelBotones->geometry(), QRect(0, 756, 1400, 44));
        // QRect::right() is left + width - 1, hence the extra 1 here and in the next comparisons.
        // The margin itself is 12 pixels.
        QCOMPARE(f.Button1->geometry().right(), 1400 - 12 - 1);
        // "Modules" and "Save as..." sit left of "Clear list"; the status line takes the rest.
        QCOMPARE(f.BtnGuardar->geometry().right() + 1 + 8, f.Button1->geometry().left());
        QCOMPARE(f.BtnModulos->geometry().right() + 1 + 8, f.BtnGuardar->geometry().left());
        QCOMPARE(f.LabelEstado->geometry().right() + 12 + 1, f.BtnModulos->geometry().left());
        // The panel's 568 less the 20 of the column titles.
        QCOMPARE(f.ListBox1->height(), 548);
    }

    // Mixed traffic over loopback, then filters changed while it runs.
    void escuchaYFiltra() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        QCOMPARE(f.LampServidor->Caption(), QStringLiteral("ON"));
        QCOMPARE(b.Estado(), QStringLiteral("Listening on UDP port %1").arg(b.Servidor));

        // A copy of a valid frame with its fourth byte zeroed. It has to be ignored: four
        // datagrams go out below and three lines are expected.
        QByteArray ajeno = Peak(0, 3, 22);
        ajeno[3] = 0x00;
        b.Envia(Peak(0, 0, 0));
        b.Envia(ajeno);
        b.Envia(Peak(1, 3, 22, {0, 1, 0, 0, 0, 0, 0, 0}));
        b.Envia(Peak(0, 3, 22, {10, 20, 30, 0, 0, 0, 0x61, 99}));
        QVERIFY(b.EsperaLineas(3));
        // EsperaLineas returns as soon as three lines are there. The extra wait gives a wrongly
        // accepted fourth one time to show up before the exact comparison.
        QTest::qWait(60);
        QCOMPARE(b.Direcciones(), QStringList({"ALL*", "c->s", "d->s"}));
        // The last two data bytes in their three notations: 0x61 is 97 or 01100001, and 99 is 0x63
        // or 01100011.
        QVERIFY(f.Vista().last().endsWith(QStringLiteral(" 97 $61 01100001  99 $63 01100011 ")));
        QCOMPARE(f.ListBox1->Count(), 3);
        // The list asks for its rows through OnDatos instead of holding them, so it must give the
        // same text as the view. A row past the end gives an empty string, not an error.
        QCOMPARE(f.ListBox1->OnDatos(2), f.Vista().last());
        QCOMPARE(f.ListBox1Data(3), QString());
        QCOMPARE(b.Estado(), QStringLiteral("3 packets"));

        // "d->s" lets the discovery broadcast through, not the announcement.
        QTest::mouseClick(f.RadioFiltro[1], Qt::LeftButton, {}, QPoint(8, 9));
        QVERIFY(f.RadioFiltro[1]->isChecked());
        // The frame to be rejected goes first. When the fourth line turns out to be the broadcast,
        // the announcement has already been dropped and is not merely late.
        b.Envia(Peak(1, 3, 22));
        b.Envia(Peak(0, 0, 0));
        QVERIFY(b.EsperaLineas(4));
        QCOMPARE(b.Direcciones().last(), QStringLiteral("ALL*"));

        // "x" in Device turns red and lets every device through; 5 keeps only device 5.
        f.Edit4->setText(QStringLiteral("x"));
        QCOMPARE(f.Edit4->palette().color(QPalette::Text), clQivoError);
        b.Envia(Peak(0, 7, 22));
        QVERIFY(b.EsperaLineas(5));
        f.Edit4->setText(QStringLiteral("5"));
        QCOMPARE(f.Edit4->palette().color(QPalette::Text), clQivoTexto);
        // Same order as before: device 7 must be dropped before device 5 brings line six, and the
        // wait after it would reveal a late line.
        b.Envia(Peak(0, 7, 22));
        b.Envia(Peak(0, 5, 22));
        QVERIFY(b.EsperaLineas(6));
        QTest::qWait(60);
        QCOMPARE(f.Vista().size(), 6);
        // The device column is 7 characters wide and padded on the right, so comparing the whole
        // column tells 5 from 50.
        QCOMPARE(f.Vista().last().mid(14, 7), QStringLiteral("5      "));
        b.Captura(QStringLiteral("orvetta-filtros.png"));

        // CANET: a 5-byte datagram shows all data bytes 0.
        f.Edit4->clear();
        QTest::mouseClick(f.RadioButton2, Qt::LeftButton, {}, QPoint(8, 11));
        QVERIFY(f.RadioButton2->isChecked());
        // After the first byte comes the identifier 00000916: device 9 and type 0x16 = 22. No data
        // bytes follow it.
        b.Envia(QByteArray::fromHex("8800000916"));
        QVERIFY(b.EsperaLineas(7));
        QVERIFY(f.Vista().last().mid(9).startsWith(QStringLiteral("d->s 9      22     0 $00 00000000 ")));

        // OFF stops the list; the view and the count stay.
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QCOMPARE(f.LampServidor->Caption(), QStringLiteral("OFF"));
        QCOMPARE(b.Estado(), QStringLiteral("Server stopped"));
        b.Envia(QByteArray::fromHex("8800000916"));
        // There is no event to wait for when nothing should happen, so the test gives the datagram
        // 120 ms to appear and then checks that the size is still 7.
        QTest::qWait(120);
        QCOMPARE(f.Vista().size(), 7);
        QCOMPARE(f.TotalPaquetes(), 7);

        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(f.ListBox1->Count(), 0);
        QCOMPARE(f.TotalPaquetes(), 0);
        QCOMPARE(b.Estado(), QStringLiteral("List cleared"));
    }

    void puertoOcupadoOInvalido() {
        QUdpSocket ocupa;
        // This socket holds its port until the test ends, so the window's own attempt to bind the
        // same number has to fail.
        QVERIFY(ocupa.bind(QHostAddress::AnyIPv4, 0));
        Banco b({"127.0.0.1", "8200", QString::number(ocupa.localPort()), "0"});
        b.Abre();
        QCOMPARE(b.Form->LampServidor->Caption(), QStringLiteral("FAIL"));
        QCOMPARE(b.Estado(), QStringLiteral("UDP port %1 is in use (QIVO with CANBus active? Pellacor open?)")
                                 .arg(ocupa.localPort()));
        QVERIFY(b.EstadoError());
        QVERIFY(!b.Form->Receptor().Activo());

        // Zero is just below the accepted range. Pressing ON again after a failure makes a new
        // attempt with the field's current text, and the new message replaces the one about the
        // busy port.
        b.Form->Edit3->setText(QStringLiteral("0"));
        QTest::mouseClick(b.Form->Button2, Qt::LeftButton);
        QCOMPARE(b.Form->LampServidor->Caption(), QStringLiteral("FAIL"));
        QCOMPARE(b.Estado(), QStringLiteral("Server port: \"0\" is not valid (1..65535)"));
    }

    void enviaPaquete() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        // The check on focusWidget() below needs an active window, since without one no widget of
        // the application has the focus.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Edit7->setText(QStringLiteral("3"));
        f.Edit18->setText(QStringLiteral("22"));
        f.EditD[3]->setText(QStringLiteral("256"));
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("D3: \"256\" is not valid (0..255)"));
        QVERIFY(b.EstadoError());
        // A rejected value moves the focus to its field, so the user can correct it at once. The
        // object name ties index 3 of the array to the field called Edit11.
        QTRY_COMPARE(QApplication::focusWidget(), f.EditD[3]);
        QCOMPARE(f.EditD[3]->objectName(), QStringLiteral("Edit11"));

        // Surrounding spaces are accepted, so " 4 " is sent as 4, and 255 covers the upper limit
        // that 256 broke.
        f.EditD[3]->setText(QStringLiteral(" 4 "));
        f.EditD[7]->setText(QStringLiteral("255"));
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Packet sent to device 3, type 22"));
        QTRY_VERIFY(b.Pasarela.hasPendingDatagrams());
        const QNetworkDatagram d = b.Pasarela.receiveDatagram();
        QCOMPARE(d.data(), Peak(2, 3, 22, {0, 0, 0, 4, 0, 0, 0, 255}));
        // The identifier sits at bytes 24 to 27, highest byte first: 82 for direction 2, then 0003
        // for the device and 16 for type 22. Written as literal bytes, this check does not depend
        // on CanFrame, which builds both sides of the comparison above.
        QCOMPARE(d.data().mid(24, 4), QByteArray::fromHex("82000316"));
        // Sent from the listening socket, where the controller's answers arrive.
        QCOMPARE(d.senderPort(), int(b.Servidor));

        f.Edit2->setText(QStringLiteral("70000"));
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Controller port: \"70000\" is not valid (1..65535)"));

        // The controller's port still holds 70000, yet the message is about the server: whether it
        // is listening is checked before the fields.
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Server is OFF: press ON first"));
        QVERIFY(b.EstadoError());
    }

    // The controller given by name: "Send" looks it up (5 s here) while the
    // window goes on, sends when the answer comes and at once the next time; a
    // name without an address fails as before, and an answer that comes after
    // the field changed sends nothing.
    void enviaANombre() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        // The replacement lookup below holds these by reference, so changing them between clicks
        // changes how the next lookup behaves.
        int busquedas = 0, ms = 5000;
        QList<QHostAddress> respuesta{QHostAddress(QHostAddress::LocalHost)};
        f.Resolutor()->Busqueda = [&](const QString&, QObject* contexto,
                                      std::function<void(const QList<QHostAddress>&)> fin) {
            ++busquedas;
            // The timer hangs from contexto, so no answer is delivered once that object is gone.
            // The inner lambda copies respuesta, which fixes the answer when the lookup starts;
            // later changes to the list do not reach one already under way.
            QTimer::singleShot(ms, contexto, [fin, respuesta] { fin(respuesta); });
        };
        f.Edit1->setText(QStringLiteral("pasarela.prueba"));
        f.Edit7->setText(QStringLiteral("3"));
        f.Edit18->setText(QStringLiteral("22"));
        int tics = 0;
        QTimer reloj;
        // Counts event loop turns while the lookup runs. Five seconds at 50 ms would give about
        // 100 ticks; asking for 20 leaves room for a slow machine and still fails if the click
        // blocks the window.
        QObject::connect(&reloj, &QTimer::timeout, [&] { ++tics; });
        reloj.start(50);
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Looking up pasarela.prueba..."));
        QVERIFY(!b.EstadoError());
        b.Captura(QStringLiteral("orvetta-buscando.png"));
        // The usual limit of QTRY_COMPARE is 5 s, exactly what this lookup takes, so a longer one
        // is given.
        QTRY_COMPARE_WITH_TIMEOUT(b.Estado(), QStringLiteral("Packet sent to device 3, type 22"), 20000);
        QCOMPARE_GE(tics, 20);
        QTRY_VERIFY(b.Pasarela.hasPendingDatagrams());
        QCOMPARE(b.Pasarela.receiveDatagram().data(), Peak(2, 3, 22));

        f.Edit7->setText(QStringLiteral("4"));
        // The status is compared straight after the click, with no waiting, because the address is
        // already known. The counter staying at 1 shows that no second lookup was made.
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Packet sent to device 4, type 22"));
        QCOMPARE(busquedas, 1);
        QTRY_VERIFY(b.Pasarela.hasPendingDatagrams());
        QCOMPARE(b.Pasarela.receiveDatagram().data(), Peak(2, 4, 22));

        // Even with 0 ms the answer comes from the event loop and not inside the click, so the
        // result still has to be waited for.
        ms = 0;
        respuesta.clear();
        f.Edit1->setText(QStringLiteral("nadie.prueba"));
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QTRY_COMPARE(
            b.Estado(),
            QStringLiteral("Cannot send to nadie.prueba:%1 (host not found)").arg(b.Pasarela.localPort()));
        QVERIFY(b.EstadoError());

        // Long enough to edit the field before the answer comes, and half of the 600 ms waited
        // below, so the late answer has certainly had its chance to send something.
        ms = 300;
        respuesta = {QHostAddress(QHostAddress::LocalHost)};
        f.Edit1->setText(QStringLiteral("otra.prueba"));
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QCOMPARE(b.Estado(), QStringLiteral("Looking up otra.prueba..."));
        f.Edit1->setText(QStringLiteral("otra.prueba2"));
        QTest::qWait(600);
        QVERIFY(!b.Pasarela.hasPendingDatagrams());
        QCOMPARE(b.Estado(), QStringLiteral("Looking up otra.prueba..."));
    }

    void conversor() {
        Banco b;
        // Binary 101 is 4 + 0 + 1 = 5. The converter works on its own fields, so the window is not
        // even shown.
        b.Form->Edit16->setText(QStringLiteral("101"));
        QTest::mouseClick(b.Form->Button7, Qt::LeftButton);
        QCOMPARE(b.Form->Edit17->text(), QStringLiteral("5"));
    }

    // 100,001 lines leave the newest 90,000, still scrolled to the end; a reader further up
    // keeps the same lines in sight through a trim.
    void recorteDeLaVista() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        // With the timer stopped, lines enter the view only when the test calls TimerUITimer, so
        // the size of each batch is exact. Later tests do the same.
        f.TimerUI->stop();
        const auto lineas = [&](int desde, int n) {
            // The frame number is hidden in the frame itself, i / 256 as the device and i % 256 as
            // the type, so any line can be traced back to its number. Frames go straight to the
            // monitor, because datagrams could be lost at this rate.
            for (int i = desde; i < desde + n; ++i)
                f.Monitor().Recibe(Peak(0, quint16(i >> 8), quint8(i)), i);
            f.TimerUITimer();
        };
        // Neither batch passes 100,000 on its own; the last line of the second one does. What
        // remains starts at number 100001 - 90000 = 10001.
        lineas(0, 50000);
        lineas(50000, 50001);
        QCOMPARE(f.TotalPaquetes(), 100001);
        QCOMPARE(f.Vista().size(), 90000);
        QCOMPARE(f.ListBox1->Count(), 90000);
        QVERIFY(
            f.Vista().last().mid(14).startsWith(QStringLiteral("390    160"))); // 100000 = 390 * 256 + 160
        QVERIFY(f.Vista().first().mid(14).startsWith(QStringLiteral("39     17 "))); // 10001 = 39 * 256 + 17
        // Rows are 15 pixels high. The scroll bar counts rows, so at the end its value is the
        // total less the whole rows that fit.
        const int visibles = f.ListBox1->viewport()->height() / 15;
        QCOMPARE(f.ListBox1->verticalScrollBar()->value(), 90000 - visibles);
        b.Captura(QStringLiteral("orvetta-lineas.png"));

        f.ListBox1->verticalScrollBar()->setValue(50000);
        const QString arriba = f.ListBox1Data(50000);
        // 90,000 + 20,000 = 110,000 lines are cut back to 90,000, so 20,000 leave from the top.
        // The row that was at 50000 is now at 30000, and the scroll bar must follow it there. The
        // packet count ignores the trim: 100001 + 20000 = 120001.
        lineas(200000, 20000);
        QCOMPARE(f.Vista().size(), 90000);
        QCOMPARE(f.ListBox1->verticalScrollBar()->value(), 30000);
        QCOMPARE(f.ListBox1Data(30000), arriba);
        QCOMPARE(b.Estado(), QStringLiteral("120001 packets"));
    }

    // The list draws only what changed: rows that only moved keep their pixels, a tick with
    // nothing new draws nothing, and what the screen shows is what a full repaint would show.
    void listaDibujaSoloLoNuevo() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        f.TimerUI->stop();
        // Closed so that no stray datagram can add a line and spoil the paint counts.
        f.Receptor().Cierra();
        QWidget* vp = f.ListBox1->viewport();
        // Watches the list's viewport and gathers the area and number of its paint events. It
        // passes each event on, so the painting itself still takes place.
        struct Pinturas : QObject {
            QRegion Zona;
            int N = 0;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint) {
                    Zona += static_cast<QPaintEvent*>(e)->region();
                    ++N;
                }
                return QObject::eventFilter(o, e);
            }
        } pinturas;
        vp->installEventFilter(&pinturas);
        qint64 t = 0;
        // t keeps growing from one call to the next, so times never repeat, and most data bytes
        // vary with it so that a row drawn in the wrong place does not look like its neighbour.
        const auto lineas = [&](int n) {
            for (int i = 0; i < n; ++i, ++t)
                f.Monitor().Recibe(Peak(quint8(t % 4), quint16(t * 37), quint8(t),
                                        {quint8(t), quint8(t * 3), 0x61, 255, 0, 1, quint8(t * 7), 99}),
                                   t);
            f.TimerUITimer();
        };
        // Clears the record and delivers the pending repaints at once, so what is counted
        // afterwards belongs to the step just before.
        const auto pinta = [&] {
            pinturas.Zona = QRegion();
            pinturas.N = 0;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        };
        // The window's pixels against the list drawn whole.
        const auto igualQueCompleta = [&] {
            const QImage pantalla =
                f.screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage lista = pantalla.copy(QRect(vp->mapTo(&f, QPoint()), vp->size()));
            QImage completa(vp->size(), QImage::Format_RGB32);
            vp->render(&completa);
            return lista == completa;
        };
        const int alto = 15;

        lineas(100);
        pinta();
        QVERIFY(igualQueCompleta());
        lineas(3);
        pinta();
        QCOMPARE(pinturas.N, 1);
        // Three new rows at the end need 45 pixels; the limit of four rows leaves room for one
        // more at the edge. Repainting the whole list would go far beyond it.
        QVERIFY(pinturas.Zona.boundingRect().height() <= 4 * alto);
        QVERIFY(igualQueCompleta());
        lineas(0);
        pinta();
        QCOMPARE(pinturas.N, 0);

        // Someone reading further up with a row selected: new lines below draw nothing.
        f.ListBox1->setItemIndex(20);
        // With row 10 on top of a list of 103, the five new lines fall well below the visible
        // part.
        f.ListBox1->verticalScrollBar()->setValue(10);
        pinta();
        QVERIFY(igualQueCompleta());
        lineas(5);
        pinta();
        QCOMPARE(pinturas.N, 0);
        QCOMPARE(f.ListBox1->ItemIndex(), 20);
        // Back at the end, a burst larger than the list redraws it all, and right.
        f.ListBox1->verticalScrollBar()->setValue(f.ListBox1->verticalScrollBar()->maximum());
        // More new rows than fit in sight, so none of the old pixels can be reused.
        lineas(200);
        pinta();
        QVERIFY(igualQueCompleta());

        // The overview at a fixed time: a tick without frames draws nothing, a frame of one
        // module draws that module's row alone.
        const qint64 ahora = f.Monitor().RelojUs(t);
        f.RelojUs = [ahora] { return ahora; };
        f.BtnModulosClick();
        pinta();
        QVERIFY(igualQueCompleta());
        f.TimerUITimer();
        pinta();
        QCOMPARE(pinturas.N, 0);
        const TFilaResumen& primera = f.Resumen().Fila(0);
        // Same direction, device and type as row 0, so the frame updates that row instead of
        // adding one. The time t - 1 keeps it from being later than the frozen clock.
        f.Monitor().Recibe(Peak(primera.Direccion, primera.Device, primera.Tipo, {1, 2, 3, 4, 5, 6, 7, 8}),
                           t - 1);
        f.TimerUITimer();
        pinta();
        QCOMPARE(pinturas.N, 1);
        QCOMPARE(pinturas.Zona.boundingRect().top(), 0);
        QVERIFY(pinturas.Zona.boundingRect().height() <= alto);
        QVERIFY(igualQueCompleta());
        // A second later the accent goes and the rate falls: still that row alone.
        f.RelojUs = [ahora] { return ahora + 1500000; };
        f.TimerUITimer();
        pinta();
        QVERIFY(igualQueCompleta());
        vp->removeEventFilter(&pinturas);
    }

    // A window that fell behind says how many lines it never got.
    void perdidasEnElEstado() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        f.TimerUI->stop();
        // With room for 10 and no tick in between, frames 0 to 4 are pushed out by the newer ones,
        // so the first line left is device 5.
        f.Monitor().PonMaxPendientes(10);
        for (int i = 0; i < 15; ++i)
            f.Monitor().Recibe(Peak(0, quint16(i), 22), i);
        f.TimerUITimer();
        QCOMPARE(f.Vista().size(), 10);
        QVERIFY(f.Vista().first().mid(14).startsWith(QStringLiteral("5 ")));
        QCOMPARE(b.Estado(), QStringLiteral("10 packets  -  5 dropped while the window was busy"));
        // Clearing resets the dropped count along with the packets: the next status has no word
        // about losses.
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        f.Monitor().Recibe(Peak(0, 1, 22), 20);
        f.TimerUITimer();
        QCOMPARE(b.Estado(), QStringLiteral("1 packets"));
    }

    void ficheroDeRegistro() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        const QString ruta = QDir(b.Carpeta.path()).filePath(QStringLiteral("log.txt"));
        QFile viejo(ruta);
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        // Starting a log must replace the file, not append to it. This text would show up in the
        // row count at the end.
        viejo.write("old content that must go\n");
        viejo.close();

        QTest::mouseClick(f.Button4, Qt::LeftButton);
        QCOMPARE(f.LampLog->Caption(), QStringLiteral("ON"));
        QCOMPARE(b.Estado(), QStringLiteral("Logging to %1").arg(QDir::toNativeSeparators(ruta)));
        b.Envia(Peak(0, 3, 22, {10, 20, 30, 0, 0, 0, 0, 99}));
        QVERIFY(b.EsperaLineas(1));
        QCOMPARE(b.Estado(),
                 QStringLiteral("1 packets  -  logging to %1").arg(QDir::toNativeSeparators(ruta)));
        QTest::mouseClick(f.Button5, Qt::LeftButton);
        QCOMPARE(f.LampLog->Caption(), QStringLiteral("OFF"));
        QCOMPARE(b.Estado(), QStringLiteral("Log closed: %1").arg(QDir::toNativeSeparators(ruta)));
        QFile log(ruta);
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        const QList<QByteArray> filas = log.readAll().split('\n');
        // One line ended by a line feed splits into two parts, the second empty. The old content
        // would have made three.
        QCOMPARE(filas.size(), 2);
        // The time at the start of the line depends on when the datagram arrived, so only the rest
        // is compared.
        QVERIFY(filas[0].endsWith(",d->s,3,22:10,20,30,0,0,0,0,99"));
    }

    // A program folder that cannot be written sends the log to the user's data folder.
    void registroEnLaCarpetaDeDatos() {
        Banco b;
        b.Abre();
        // This folder does not exist and is not created for the log, so opening the file there
        // fails and the second choice is used.
        b.Form->CarpetaPrograma = QDir(b.Carpeta.path()).filePath(QStringLiteral("missing/bin"));
        QTest::mouseClick(b.Form->Button4, Qt::LeftButton);
        // The test run must set QIVO_DATA_DIR to a folder that can be written.
        const QString ruta =
            QDir(qEnvironmentVariable("QIVO_DATA_DIR")).filePath(QStringLiteral("Orvetta/log.txt"));
        QCOMPARE(b.Form->LampLog->Caption(), QStringLiteral("ON"));
        QCOMPARE(b.Estado(), QStringLiteral("Logging to %1").arg(QDir::toNativeSeparators(ruta)));
        QCOMPARE(b.Form->RutaLog(), ruta);
        QTest::mouseClick(b.Form->Button5, Qt::LeftButton);

        // Neither folder writable: the error names the last path tried.
        QTemporaryDir otra;
        const QString fichero = QDir(otra.path()).filePath(QStringLiteral("a-file"));
        // An ordinary file where the data folder should be: nothing can be created below it. The
        // temporary QFile closes at the end of the statement and leaves it empty.
        QFile(fichero).open(QIODevice::WriteOnly);
        const QByteArray antes = qgetenv("QIVO_DATA_DIR");
        qputenv("QIVO_DATA_DIR", fichero.toUtf8());
        QTest::mouseClick(b.Form->Button4, Qt::LeftButton);
        // Restored before the checks, because a failed check returns from the test at once and
        // would leave the wrong folder for the tests that follow.
        qputenv("QIVO_DATA_DIR", antes);
        QCOMPARE(b.Form->LampLog->Caption(), QStringLiteral("FAIL"));
        QVERIFY(b.Estado().startsWith(
            QStringLiteral("Cannot create %1 (")
                .arg(QDir::toNativeSeparators(fichero + QStringLiteral("/Orvetta/log.txt")))));
        QVERIFY(b.EstadoError());
        QVERIFY(!b.Form->Registrando());
    }

    // Lines that arrived after the last tick still reach the list and the log on close.
    void cierreRefrescaPorUltimaVez() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        // Stopped before the frame comes in, so only the refresh made on closing can bring it into
        // the view and the log.
        f.TimerUI->stop();
        f.Monitor().Recibe(Peak(0, 3, 22), 5);
        // Closing does not destroy the form, which Banco owns, so its state can still be examined.
        f.close();
        QCOMPARE(f.Vista().size(), 1);
        QVERIFY(!f.Registrando());
        QVERIFY(!f.Receptor().Activo());
        QFile log(QDir(b.Carpeta.path()).filePath(QStringLiteral("log.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text)); // a text file: CR LF on Windows
        QCOMPARE(log.readAll(), QByteArray("5,d->s,3,22:0,0,0,0,0,0,0,0\n"));
    }

    // Last, as it changes the language: the window in Spanish, listening, with nothing cut and
    // the column titles still over their columns.
    // "Save as..." writes what the view holds, in the chosen format, and says so; a failed save
    // leaves no file and says why; a cancelled dialog changes nothing.
    void guardarComo() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        f.TimerUI->stop();
        for (int i = 0; i < 300; ++i)
            f.Monitor().Recibe(Peak(quint8(i % 4), quint16(i), 22, {quint8(i), 1, 2, 3, 4, 5, 6, 7}), i);
        const QString pcap = QDir(b.Carpeta.path()).filePath(QStringLiteral("traza.pcap"));
        // Takes the place of the file dialog. The format is returned through the reference and the
        // path as the result; an empty path means cancelled, as used further down.
        f.PideFichero = [&](TFormatoCaptura& formato) {
            formato = TFormatoCaptura::Pcap;
            return pcap;
        };
        QTest::mouseClick(f.BtnGuardar, Qt::LeftButton);
        QCOMPARE(b.Estado(),
                 QStringLiteral("300 frame(s) saved to %1 (pcap)").arg(QDir::toNativeSeparators(pcap)));
        std::vector<TFrameCaptura> leidos;
        // The file is read back with the program's own reader, so each saved field has to survive
        // the whole trip.
        QVERIFY(LeeCapturaFichero(pcap, leidos));
        QCOMPARE(leidos.size(), size_t(300));
        QCOMPARE(leidos[5].Id, 0x01000516u); // direction 1, device 5, type 22
        QCOMPARE(leidos[5].D[0], 5);
        // Frames enter with their time in milliseconds and captures hold microseconds: 299 ms
        // become 299000.
        QCOMPARE(leidos[299].RelojUs - leidos[0].RelojUs, 299000);

        // The folder "none" does not exist, so the file cannot be created.
        const QString mala = QDir(b.Carpeta.path()).filePath(QStringLiteral("none/traza.log"));
        QVERIFY(!f.GuardaComo(mala, TFormatoCaptura::Candump));
        QVERIFY(b.EstadoError());
        QVERIFY(
            b.Estado().startsWith(QStringLiteral("Cannot save %1 (").arg(QDir::toNativeSeparators(mala))));
        QVERIFY(!QFile::exists(mala));

        const QString antes = b.Estado();
        f.PideFichero = [](TFormatoCaptura&) { return QString(); };
        QTest::mouseClick(f.BtnGuardar, Qt::LeftButton);
        QCOMPARE(b.Estado(), antes);
    }

    // The window closed while "Save as..." asks for the file: nothing is written, nothing breaks.
    void guardarConLaVentanaCerrada() {
        Banco b;
        b.Abre();
        b.Form->Monitor().Recibe(Peak(0, 1, 22), 1);
        const QString ruta = QDir(b.Carpeta.path()).filePath(QStringLiteral("tarde.log"));
        b.Form->PideFichero = [&](TFormatoCaptura&) {
            // The zero timer fires inside qWait, so the window is destroyed while its own
            // BtnGuardarClick is still waiting for the path, as can happen with the nested event
            // loop of a dialog. When the path comes back, the method has to notice that its window
            // is gone before using it.
            QTimer::singleShot(0, [&] { b.Form.reset(); });
            QTest::qWait(50);
            return ruta;
        };
        // Called directly and not by a mouse click, because the button no longer exists when the
        // call returns.
        b.Form->BtnGuardarClick();
        QVERIFY(!b.Form);
        QVERIFY(!QFile::exists(ruta));
    }

    // "Modules" shows one row per direction, device and type with its counts and meaning;
    // the filters apply; the trace's lines carry their meaning as a tool tip.
    void resumenDeModulos() {
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        f.TimerUI->stop();
        qint64 t = 0;
        // Twenty rounds of three frames and one more make 61 lines but only four different sets of
        // direction, device and type, hence four rows. D4 of the first frame carries i and is the
        // only byte that changes between rounds.
        for (int i = 0; i < 20; ++i) {
            f.Monitor().Recibe(Peak(2, 1, 22, {0x60, 255, 255, 255, quint8(i), 100, 50, 0}), t += 10);
            f.Monitor().Recibe(Peak(0, 2, 22, {255, 255, 255, 128, 100, 50, 0, 0x63}), t += 10);
            f.Monitor().Recibe(Peak(2, 3, 30, {3, 0, 0, 0, 0, 0, 0, 0}), t += 10);
        }
        f.Monitor().Recibe(Peak(1, 3, 30, {0, 1}), t += 10);
        f.TimerUITimer();
        QCOMPARE(f.ListBox1Consejo(0), QStringLiteral("Set values A 0 B 100 C 50, limits A 255 B 255 C 255"));
        QCOMPARE(f.ListBox1Consejo(2), QStringLiteral("Read limits"));

        const qint64 ahora = f.Monitor().RelojUs(t);
        f.RelojUs = [ahora] { return ahora; };
        QTest::mouseClick(f.BtnModulos, Qt::LeftButton);
        QVERIFY(f.EnResumen());
        QCOMPARE(f.LabelColumnas->text(), TResumenLog::Titulo());
        QCOMPARE(f.ListBox1->Count(), 4);
        QCOMPARE(f.Resumen().Fila(0).Cuenta, 20);
        QCOMPARE(f.ListBox1Consejo(0), QString());
        QVERIFY(TResumenLog::Cola(f.Resumen().Fila(1), ahora)
                    .endsWith(QStringLiteral("Values A 128 B 100 C 50, limits A 255 B 255 C 255")));
        b.Captura(QStringLiteral("orvetta-modulos.png"));

        // The first dimmer's D4 changed in the last second: drawn in the accent colour.
        QImage imagen(f.ListBox1->viewport()->size(), QImage::Format_RGB32);
        f.ListBox1->viewport()->render(&imagen);
        const QFontMetrics fm(f.ListBox1->font());
        // Left edge of D4 in pixels: a margin of 4, the fixed columns before the bytes, and the
        // text of byte 0 four times for D0 to D3.
        const int x = 4 + fm.horizontalAdvance(TResumenLog::Cabeza(f.Resumen().Fila(0), ahora) +
                                               TResumenLog::Byte(f.Resumen().Fila(0), 0).repeated(4));
        // Looks for one pixel of exactly this colour in a 15-pixel row. It holds imagen by
        // reference, so it sees the picture drawn again further down.
        const auto tieneColor = [&](int x0, int x1, int fila, const QColor& c) {
            for (int px = x0; px < x1; ++px)
                for (int py = fila * 15; py < fila * 15 + 15; ++py)
                    if (imagen.pixelColor(px, py) == c) return true;
            return false;
        };
        QVERIFY(tieneColor(x, x + 3 * fm.horizontalAdvance(QLatin1Char('0')), 0, clQivoAcento));
        // Device 2 sent the same bytes in every round, so its D4 must not stand out.
        QVERIFY(!tieneColor(x, x + 3 * fm.horizontalAdvance(QLatin1Char('0')), 1, clQivoAcento));

        // The filter applies to rows already counted: the two of type 30 remain, one for each
        // direction, and clearing the field brings the others back.
        f.Edit5->setText(QStringLiteral("30"));
        QCOMPARE(f.ListBox1->Count(), 2);
        f.Edit5->clear();
        // Six seconds later every row is dimmed and no byte stands out.
        f.RelojUs = [ahora] { return ahora + 6000000; };
        // Drawn again without a tick: the age of a row is worked out from the clock while drawing.
        f.ListBox1->viewport()->render(&imagen);
        QVERIFY(!tieneColor(x, x + 3 * fm.horizontalAdvance(QLatin1Char('0')), 0, clQivoAcento));

        QTest::mouseClick(f.BtnModulos, Qt::LeftButton);
        QVERIFY(!f.EnResumen());
        // The trace went on holding its 61 lines while the overview was shown.
        QCOMPARE(f.ListBox1->Count(), 61);
        QVERIFY(f.LabelColumnas->text().startsWith(QStringLiteral("Time ms")));
        // Clearing from the trace empties the overview too, so no old counts come back when it is
        // opened again.
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QTest::mouseClick(f.BtnModulos, Qt::LeftButton);
        QCOMPARE(f.ListBox1->Count(), 0);
    }

    void enEspanol() {
        // Set before the window is built, so that its texts come out in Spanish from the start.
        QVERIFY(InstalaTraducciones(*qApp, QStringLiteral("es")));
        // Runs on every way out, including a failed check, and after the window has been
        // destroyed, as it is declared before it.
        const auto ingles = qScopeGuard([] { InstalaTraducciones(*qApp, QStringLiteral("en")); });
        Banco b;
        b.Abre();
        TForm1& f = *b.Form;
        QCOMPARE(b.Estado(), QStringLiteral("Escuchando en el puerto UDP %1").arg(b.Servidor));
        QCOMPARE(f.Button1->Caption(), QStringLiteral("Vaciar lista"));
        QCOMPARE(f.BtnGuardar->Caption(), QStringLiteral("Guardar como..."));
        QCOMPARE(f.BtnModulos->Caption(), QStringLiteral("Módulos"));
        QCOMPARE(f.RadioFiltro[0]->text(), QStringLiteral("TODAS"));
        const QString titulos = f.LabelColumnas->text();
        QCOMPARE(titulos.indexOf(QStringLiteral("Tipo")), 21);
        for (int n = 0; n < 8; ++n)
            QCOMPARE(titulos.indexOf(QStringLiteral("D%1").arg(n)), 26 + 17 * n + 1);
        // The status line is left out, since its text changes and it gets only the width that the
        // buttons leave. Joining the result makes a failure show which texts are cut.
        QCOMPARE(TextosRecortados(&f, {QStringLiteral("LabelEstado")}).join(QStringLiteral(", ")), QString());
        b.Captura(QStringLiteral("orvetta-es.png"));
        // The overview's columns keep their places in Spanish too.
        QTest::mouseClick(f.BtnModulos, Qt::LeftButton);
        // The title is compared with the length of a row's leading part, here from an empty row,
        // plus the one character by which titles are set in.
        QCOMPARE(f.LabelColumnas->text().indexOf(QStringLiteral("D0")),
                 TResumenLog::Cabeza(TFilaResumen{}, 0).size() + 1);
        QVERIFY(f.LabelColumnas->text().endsWith(QStringLiteral("Significado")));
    }
};

// Qt Test runs the slots in the order they are declared, which keeps the Spanish test at the end.
QTEST_MAIN(TstOrvetta)
#include "tst_orvetta.moc"
