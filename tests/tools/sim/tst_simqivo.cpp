// The stand-in QIVO server seen from an emulator's side of the link: a fake emulator on
// 127.0.0.1 sends what qivoemulator sends and checks every answer.
#include "uQivoMapa.h"
#include "uQivoMapaTexto.h"
#include "uQivoNet.h"
#include "uSimQivo.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {

struct TEmuFalso {
    QUdpSocket Socket;
    QList<QByteArray> Recibidos;
    quint16 Servidor = 0;
    explicit TEmuFalso(quint16 AServidor) : Servidor(AServidor) {
        Socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&Socket, &QUdpSocket::readyRead, [this] {
            QivoNet::LeeDatagramas(&Socket, [this](const QByteArray& d, const QString&, quint16) {
                // Pings come every 2 s whatever happens; they only get in the way here.
                if (!d.startsWith("PING")) Recibidos << d;
            });
        });
    }
    void Envia(const QByteArray& d) { Socket.writeDatagram(d, QHostAddress::LocalHost, Servidor); }
    // Waits for a message that begins with Inicio; removes and returns it (empty after 5 s).
    QByteArray Espera(const QByteArray& Inicio, int Ms = 5000) {
        QByteArray r;
        (void)QTest::qWaitFor(
            [&] {
                for (int i = 0; i < Recibidos.size(); ++i)
                    if (Recibidos[i].startsWith(Inicio)) {
                        r = Recibidos.takeAt(i);
                        return true;
                    }
                return false;
            },
            Ms);
        return r;
    }
    // Nothing beginning with Inicio arrives within a short while.
    bool Nada(const QByteArray& Inicio) { return Espera(Inicio, 300).isEmpty(); }
    // Links a card as the emulator does: identity, device line, device information, full state.
    void Enlaza(const QByteArray& Info, const QByteArray& Estado = {}) {
        Envia("VIRTUALQIVO #0000BEEF.1");
        QVERIFY(!Espera("LISTDEVICES").isEmpty());
        const QByteArray device = Info.left(Info.indexOf(':'));
        Envia("DEVICES:IDX = * - X - Device = " + device);
        QCOMPARE(Espera("LINKDEVICE"), "LINKDEVICE " + device);
        Envia("DEVICE_INFO:" + Info);
        QVERIFY(!Espera("EMULATED:" + device + ":").isEmpty());
        if (!Estado.isEmpty()) Envia(Estado);
    }
};

struct TBanco {
    QStringList Lineas;
    TSimQivo Sim{[this](const QString& l) { Lineas << l; }};
    std::unique_ptr<TEmuFalso> Emu;
    TBanco() {
        Sim.PruebaLamparas = false;
        QString error;
        if (!Sim.Abre(0, error)) qFatal("%s", qPrintable(error));
        Emu = std::make_unique<TEmuFalso>(Sim.Puerto());
    }
    bool Dicho(const QString& Parte) const {
        for (const QString& l : Lineas)
            if (l.contains(Parte)) return true;
        return false;
    }
};

// A map with every field the stand-in reads, and as many variables as asked.
QByteArray MapaDePrueba(int Vars, quint32 Crc = 0x0A1B2C3D) {
    QByteArray m = "\xEF\xBB\xBFQIVOMAP;1\r\n[GENERAL]\r\nssi;t.ssi\r\nssi_crc;" +
                   QByteArray::number(Crc, 16).toUpper() +
                   "\r\n[FICHEROS]\r\n1;;;;main.txt\r\n[VARIABLES]\r\n";
    for (int i = 0; i < Vars; ++i)
        m += QByteArray::number(i + 1) + ";1;" + QByteArray::number(i + 10) + ";;;V" + QByteArray::number(i) +
             ";BRIXEL_OUT;3;" + QByteArray::number(20 + i % 16) + ";;;\r\n";
    return m;
}

void Escribe(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Datos);
}

QByteArray Lee(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstSimQivo : public QObject {
    Q_OBJECT
private slots:
    void mapaServidoIdentico_data();
    void mapaServidoIdentico();
    void sinMapa();
    void faltanLasTarjetasDelMapa();
    void enlaceYLoopback();
    void encoderCuentaEnLosDigitos();
    void mapaCambiadoEnDisco();
    void ordenesMalas_data();
    void ordenesMalas();
    void ordenesBuenas();
    void datagramasMalos();
    void nadaQuedaTrasElSimulador();
};

void TstSimQivo::mapaServidoIdentico_data() {
    QTest::addColumn<QByteArray>("mapa");
    QTest::addColumn<int>("trozo");
    const QByteArray muestra = Lee(QStringLiteral(QIVO_MAPA_MUESTRA));
    QTest::newRow("sample map, one chunk") << muestra << 4000;
    QTest::newRow("sample map, 7-byte chunks") << muestra << 7;
    QTest::newRow("large map, 8000-byte chunks") << MapaDePrueba(3000) << 8000;
    QTest::newRow("exactly one full chunk") << MapaDePrueba(0) << int(MapaDePrueba(0).size());
}

// The map arrives byte for byte as it is on disk, chunk by chunk as the emulator fetches it, and
// its fingerprint is the CRC-32 of those bytes.
void TstSimQivo::mapaServidoIdentico() {
    QFETCH(QByteArray, mapa);
    QFETCH(int, trozo);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("x.map"));
    Escribe(ruta, mapa);
    TBanco b;
    b.Sim.TamTrozo = trozo;
    QString error;
    QVERIFY2(b.Sim.CargaMapa(ruta, error), qPrintable(error));

    b.Emu->Envia("MAPINFO");
    const TMapInfo info = LeeMapInfo(QString::fromLatin1(b.Emu->Espera("MAPINFO:")));
    QVERIFY(info.Campos >= 5);
    QVERIFY(info.Crc != QLatin1String("00000000"));
    QCOMPARE(info.Huella, MapaTexto::Hex8(Crc32(0, mapa.constData(), mapa.size())));
    QCOMPARE(info.Nombre, QStringLiteral("QIVO simulator"));

    QByteArray junto;
    qint32 cuenta = 1;
    for (qint32 i = 0; i < cuenta; ++i) {
        b.Emu->Envia("MAPGET:" + info.Crc.toLatin1() + ';' + QByteArray::number(i));
        const QByteArray d = b.Emu->Espera("MAP:");
        TCabeceraTrozo c;
        QVERIFY(LeeCabeceraTrozo(d, c));
        QCOMPARE(c.Crc, info.Crc);
        QCOMPARE(c.Indice, i);
        cuenta = c.Cuenta;
        QVERIFY(d.size() - c.InicioDatos <= trozo);
        junto += d.mid(c.InicioDatos);
    }
    QCOMPARE(cuenta, qint32((mapa.size() + trozo - 1) / trozo));
    QCOMPARE(junto, mapa);
    // Past the end, or for another CRC: no answer.
    b.Emu->Envia("MAPGET:" + info.Crc.toLatin1() + ';' + QByteArray::number(cuenta));
    b.Emu->Envia("MAPGET:12345678;0");
    QVERIFY(b.Emu->Nada("MAP:"));
}

void TstSimQivo::sinMapa() {
    TBanco b;
    b.Sim.Nombre = QStringLiteral("Bench;1");
    b.Emu->Envia("MAPINFO");
    QCOMPARE(b.Emu->Espera("MAPINFO:"), QByteArray("MAPINFO:QIVOSIM;00000000;;0;0;name=Bench,1"));
    b.Emu->Envia("MISSING");
    QCOMPARE(b.Emu->Espera("MISSING:"), QByteArray("MISSING:5,1,1,-1;4,0,1,-1"));
    // A VORDA at IDX 1 is no longer missing once linked.
    b.Emu->Enlaza("901:5:34:16:20:0:0:0:0:22:0:0:1:1:");
    b.Emu->Envia("MISSING");
    QCOMPARE(b.Emu->Espera("MISSING:"), QByteArray("MISSING:4,0,1,-1"));
    b.Emu->Envia("MAPGET:00000000;0");
    QVERIFY(b.Emu->Nada("MAP:"));
}

// The sample script uses IDX 0 with outputs a VORDA lacks (a Brovanta) and IDX 1 within a VORDA.
void TstSimQivo::faltanLasTarjetasDelMapa() {
    TBanco b;
    QString error;
    QVERIFY(b.Sim.CargaMapa(QStringLiteral(QIVO_MAPA_MUESTRA), error));
    b.Emu->Envia("MISSING");
    QCOMPARE(b.Emu->Espera("MISSING:"), QByteArray("MISSING:4,0,1,-1;5,1,1,-1"));
    // A card without an IDX of its own gets one that the script uses, and with it the labels.
    b.Emu->Enlaza("900:4:72:45:11:4:0:0:0:64:0:0:1:");
    QTRY_VERIFY(b.Dicho(QStringLiteral("Linked Brovanta 900 (IDX 0)")));
    b.Emu->Envia("ED:900:21,1;");
    QTRY_VERIFY(b.Dicho(QStringLiteral("Brovanta 900 (IDX 0): input 21 on  [mcp.txt:70 VS]")));
    b.Emu->Envia("MISSING");
    QCOMPARE(b.Emu->Espera("MISSING:"), QByteArray("MISSING:5,1,1,-1"));
}

void TstSimQivo::enlaceYLoopback() {
    TBanco b;
    // A VORDA (outputs 20..35) with input 20 already on when it links.
    b.Emu->Enlaza("12:5:34:16:20:0:0:0:0:22:0:0:1:", "ED:12:0,0;1,0;2,0;3,0;4,0;5,0;6,0;7,0;9,0;20,1;");
    QByteArray salidas = b.Emu->Espera("SD:12:");
    // Right after the link: every output as its input of the same number stands.
    QTRY_VERIFY((salidas += b.Emu->Espera("SD:12:")).contains("SD:12:20,1;21,0;"));
    QVERIFY(salidas.contains("35,0;"));
    QVERIFY(!salidas.contains(";19,") && !salidas.contains(";36,"));

    struct TCaso {
        QByteArray Entrada, Respuesta;
    };
    const TCaso casos[] = {
        {"ED:12:21,1;", "SD:12:21,1;"},
        {"ED:12:21,0;", "SD:12:21,0;"},
        {"ED:12:34,1;", "SD:12:34,1;"},
        {"ED:12:3,1;", {}},  // output 3 is outside the VORDA's outputs
        {"ED:13:21,1;", {}}, // no such card linked
    };
    for (const TCaso& c : casos) {
        b.Emu->Envia(c.Entrada);
        if (c.Respuesta.isEmpty())
            QVERIFY2(b.Emu->Nada("SD:"), c.Entrada.constData());
        else
            QCOMPARE(b.Emu->Espera("SD:"), c.Respuesta);
    }
    QTRY_VERIFY(b.Dicho(QStringLiteral("VORDA 12 (IDX 1): input 21 on")));

    // Loop-back off: inputs are only shown.
    b.Sim.Orden(QStringLiteral("loopback off"));
    b.Emu->Envia("ED:12:22,1;");
    QVERIFY(b.Emu->Nada("SD:"));

    // The emulator ends the link; inputs of that device are not answered any more.
    b.Sim.Orden(QStringLiteral("loopback on"));
    b.Emu->Envia("STOPDEVICE 12:");
    QTRY_VERIFY(b.Dicho(QStringLiteral("VORDA 12 (IDX 1): the emulator ended the link")));
    b.Emu->Envia("ED:12:23,1;");
    QVERIFY(b.Emu->Nada("SD:"));
}

void TstSimQivo::encoderCuentaEnLosDigitos() {
    TBanco b;
    b.Emu->Enlaza("12:5:34:16:20:0:0:0:0:22:0:0:1:");
    QVERIFY(!b.Emu->Espera("DDP:12:0,0;").isEmpty());
    // Two-phase steps on inputs 14 and 15: (off, off) -> (off, on) is one step up.
    b.Emu->Envia("ED:12:14,0;15,1;");
    QCOMPARE(b.Emu->Espera("DDP:"), QByteArray("DDP:12:0,1;1,10;2,10;3,10;"));
    b.Emu->Envia("ED:12:14,1;15,1;");
    QCOMPARE(b.Emu->Espera("DDP:"), QByteArray("DDP:12:0,2;1,10;2,10;3,10;"));
    b.Emu->Envia("ED:12:14,0;15,1;");
    QCOMPARE(b.Emu->Espera("DDP:"), QByteArray("DDP:12:0,1;1,10;2,10;3,10;"));
    b.Emu->Envia("ED:12:14,0;15,0;");
    b.Emu->Envia("ED:12:14,1;15,0;");
    QCOMPARE(b.Emu->Espera("DDP:"), QByteArray("DDP:12:0,0;1,10;2,10;3,10;"));
    // Below 0 the four digits wrap to 9999.
    QCOMPARE(b.Emu->Espera("DDP:"), QByteArray("DDP:12:0,9;1,9;2,9;3,9;"));
    // Three inputs in a row: the rotation 16 -> 17 is a step up.
    b.Emu->Envia("ED:12:16,1;17,0;18,0;");
    b.Emu->Espera("DDP:");
    b.Emu->Envia("ED:12:16,0;17,1;18,0;");
    QCOMPARE(b.Emu->Espera("DDP:"), QByteArray("DDP:12:0,1;1,10;2,10;3,10;"));
}

void TstSimQivo::mapaCambiadoEnDisco() {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("x.map"));
    Escribe(ruta, MapaDePrueba(3));
    TBanco b;
    QString error;
    QVERIFY(b.Sim.CargaMapa(ruta, error));
    b.Emu->Envia("VIRTUALQIVO #0000BEEF.1");
    QVERIFY(!b.Emu->Espera("LISTDEVICES").isEmpty());
    const QString antes = b.Sim.Mapa().Huella();
    // Saved the way editors do: a new file renamed over the old one.
    Escribe(ruta + QStringLiteral(".tmp"), MapaDePrueba(4));
    QFile::remove(ruta);
    QVERIFY(QFile::rename(ruta + QStringLiteral(".tmp"), ruta));
    QCOMPARE(b.Emu->Espera("MAP:NEW;"), QByteArray("MAP:NEW;"));
    QVERIFY(b.Sim.Mapa().Huella() != antes);
    b.Emu->Envia("MAPINFO");
    QVERIFY(b.Emu->Espera("MAPINFO:").contains("map=" + b.Sim.Mapa().Huella().toLatin1()));
    // And once more: the replaced file is still watched.
    Escribe(ruta, MapaDePrueba(5));
    QCOMPARE(b.Emu->Espera("MAP:NEW;"), QByteArray("MAP:NEW;"));
    // A file that is no map any more: the old one is still offered.
    const QString servida = b.Sim.Mapa().Huella();
    Escribe(ruta, "nonsense");
    QTRY_VERIFY(b.Dicho(QStringLiteral("cannot be used")));
    QCOMPARE(b.Sim.Mapa().Huella(), servida);
}

void TstSimQivo::ordenesMalas_data() {
    QTest::addColumn<QString>("orden");
    QTest::addColumn<QString>("respuesta");
    QTest::newRow("unknown") << "blink 12"
                             << "Unknown command \"blink\": type help for the list of commands";
    QTest::newRow("out, no value") << "out 12 20"
                                   << "Usage: out DEVICE OUTPUT VALUE";
    QTest::newRow("out, letters") << "out x 20 1"
                                  << "Usage: out DEVICE OUTPUT VALUE";
    QTest::newRow("out, output 512") << "out 12 512 1"
                                     << "(OUTPUT 0..511)";
    QTest::newRow("out, no such card") << "out 99 20 1"
                                       << "No linked card has device 99";
    QTest::newRow("digits, bad character") << "digits 12 0 12x"
                                           << "\"x\" cannot be shown on digits";
    QTest::newRow("missing, three fields") << "missing 5,1,1"
                                           << "Usage: missing TYPE,IDX,CARDS,DEVICE";
    QTest::newRow("missing, letters") << "missing 5,a,1,-1"
                                      << "Usage: missing TYPE,IDX,CARDS,DEVICE";
    QTest::newRow("unlink, nothing") << "unlink"
                                     << "Usage: unlink DEVICE";
    QTest::newRow("loopback, maybe") << "loopback maybe"
                                     << "Usage: loopback on|off";
}

// A mistyped command says what is wrong, sends nothing, and the stand-in goes on serving.
void TstSimQivo::ordenesMalas() {
    QFETCH(QString, orden);
    QFETCH(QString, respuesta);
    TBanco b;
    b.Emu->Enlaza("12:5:34:16:20:0:0:0:0:22:0:0:1:");
    b.Emu->Espera("SD:");
    b.Emu->Espera("DDP:");
    b.Lineas.clear();
    b.Sim.Orden(orden);
    QVERIFY2(b.Dicho(respuesta), qPrintable(b.Lineas.join(QLatin1Char('\n'))));
    QVERIFY(b.Emu->Nada("SD:"));
    QVERIFY(b.Emu->Nada("MISSING:"));
    b.Emu->Envia("ED:12:21,1;");
    QCOMPARE(b.Emu->Espera("SD:"), QByteArray("SD:12:21,1;"));
}

void TstSimQivo::ordenesBuenas() {
    TBanco b;
    b.Emu->Enlaza("12:5:34:16:20:0:0:0:0:22:0:0:1:");
    b.Emu->Espera("SD:");
    b.Emu->Espera("DDP:");
    b.Sim.Orden(QStringLiteral("out 12 25 1"));
    QCOMPARE(b.Emu->Espera("SD:"), QByteArray("SD:12:25,1;"));
    b.Sim.Orden(QStringLiteral("digits 12 4 7-b_"));
    QCOMPARE(b.Emu->Espera("DDP:"), QByteArray("DDP:12:7,7;6,11;5,10;4,15;"));
    b.Sim.Orden(QStringLiteral("missing 15,3,1,950"));
    QCOMPARE(b.Emu->Espera("MISSING:"), QByteArray("MISSING:15,3,1,950"));
    b.Emu->Envia("MISSING");
    QCOMPARE(b.Emu->Espera("MISSING:"), QByteArray("MISSING:15,3,1,950"));
    b.Sim.Orden(QStringLiteral("missing map"));
    b.Emu->Envia("MISSING");
    QCOMPARE(b.Emu->Espera("MISSING:"), QByteArray("MISSING:4,0,1,-1")); // the VORDA got IDX 1
    b.Sim.Orden(QStringLiteral("mapnew"));
    QCOMPARE(b.Emu->Espera("MAP:NEW;"), QByteArray("MAP:NEW;"));
    b.Sim.Orden(QStringLiteral("send SSE:12:1,500;"));
    QCOMPARE(b.Emu->Espera("SSE:"), QByteArray("SSE:12:1,500;"));
    b.Sim.Orden(QStringLiteral("unlink 12"));
    QCOMPARE(b.Emu->Espera("STOPDEVICE"), QByteArray("STOPDEVICE 12:"));
    b.Sim.Orden(QStringLiteral("link 12"));
    QCOMPARE(b.Emu->Espera("LINKDEVICE"), QByteArray("LINKDEVICE 12"));
    QSignalSpy salir(&b.Sim, &TSimQivo::Salir);
    b.Sim.Orden(QStringLiteral("quit"));
    QCOMPARE(salir.count(), 1);
}

// Nothing a peer sends stops the stand-in: after every kind of rubbish it still answers.
void TstSimQivo::datagramasMalos() {
    TBanco b;
    QString error;
    QVERIFY(b.Sim.CargaMapa(QStringLiteral(QIVO_MAPA_MUESTRA), error));
    const QList<QByteArray> basura = {"",
                                      QByteArray(9000, 'x'),
                                      QByteArray("\xFF\xFE\x00\x01", 4),
                                      "DEVICE_INFO:",
                                      "DEVICE_INFO:a:b:c",
                                      "DEVICE_INFO:1:2:3:4:5:6:7:8:9:10:11:12:x:",
                                      "DEVICE_INFO:7:999999999999:0:0:0:0:0:0:0:0:0:0:9:",
                                      "ED:",
                                      "ED:12",
                                      "ED:12:",
                                      "ED:-1:5,1;",
                                      "EA:7:99,4;",
                                      "SK:7:",
                                      "MAPGET:",
                                      "MAPGET:5A17C0DE;",
                                      "MAPGET:5A17C0DE;-1",
                                      "MAPGET:5A17C0DE;99999999999999",
                                      "STOPDEVICE",
                                      "STOPDEVICE x:",
                                      "EMUFORGET:",
                                      "DEVICES:",
                                      "DEVICES:IDX = * - X - Device = -4",
                                      "VIRTUALQIVO #",
                                      "PING",
                                      "MISSING:1,2,3,4",
                                      "MAP:NEW;",
                                      "EMULATED:12:1:"};
    for (const QByteArray& d : basura)
        b.Emu->Envia(d);
    // A card of a type outside the model table links and answers like any other.
    b.Emu->Enlaza("77:3:0:0:0:0:0:0:0:0:0:0:1:");
    b.Emu->Envia("ED:77:1,1;");
    b.Emu->Envia("MAPINFO");
    QVERIFY(b.Emu->Espera("MAPINFO:").startsWith("MAPINFO:QIVOSIM;5A17C0DE;"));
    QVERIFY(b.Emu->Nada("SD:77:1,"));
    QVERIFY(b.Dicho(QStringLiteral("Ignored from 127.0.0.1")));
}

// A stand-in that goes while a card's lamp test still waits leaves nothing behind in the
// event loop (a stand-in made and dropped per input, as the fuzz target does, must not grow).
void TstSimQivo::nadaQuedaTrasElSimulador() {
    QAbstractEventDispatcher* bucle = QAbstractEventDispatcher::instance();
    const qsizetype antes = bucle->children().size();
    for (int i = 0; i < 3; ++i) {
        TSimQivo sim([](const QString&) {});
        QString error;
        QVERIFY(sim.Abre(0, error));
        for (const char* d : {"VIRTUALQIVO #0000BEEF.1", "DEVICES:IDX = * - X - Device = 12",
                              "DEVICE_INFO:12:5:34:16:20:0:0:0:0:22:0:0:1:"})
            sim.Recibe(d, QStringLiteral("127.0.0.1"), 9);
        QCOMPARE(sim.Emuladores().begin()->second->Tarjetas.size(), size_t(1));
    }
    QCOMPARE(bucle->children().size(), antes);
}

QTEST_GUILESS_MAIN(TstSimQivo)
#include "tst_simqivo.moc"
