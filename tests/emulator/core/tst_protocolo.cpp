/*
 * Checks the text protocol between the emulator and the server: sorting incoming messages by kind,
 * reading their fields, applying received values to a card and building the outgoing texts. The
 * small readers LeeEntero and DivideCampos are tested first, then the message readers, and last
 * the texts that are sent. The readers with a bool result return false when a message cannot be
 * used, while a bad field that has a default does not reject the message. Tests that need a card
 * build their own, so nothing is shared between them.
 */
#include "uProtocoloEmu.h"

#include <QTest>

// Makes the message class known to Qt's meta-type system, so that it can be a column of
// claseMensaje_data. It has to stand at file scope, before the first use.
Q_DECLARE_METATYPE(TMensajeQivo)

class TstProtocolo : public QObject {
    Q_OBJECT
private slots:
    void leeEntero_data();
    void leeEntero();
    void divideCampos_data();
    void divideCampos();
    void claseMensaje_data();
    void claseMensaje();
    void pong_data();
    void pong();
    void linkYStopDevice_data();
    void linkYStopDevice();
    void emulado_data();
    void emulado();
    void mapInfo();
    void faltan();
    void valores();
    void textosSalientes();
    void cambiosDeEntrada();
    void cabeceraTrozo();
};

// The whole text must be a decimal number, with a sign allowed; blanks, trailing letters and
// "0x10" give the default. No row holds -99 as its text, so that result can only mean the default
// was used.
void TstProtocolo::leeEntero_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("esperado");
    QTest::newRow("simple") << "42" << 42;
    QTest::newRow("signo +") << "+5" << 5;
    QTest::newRow("negativo") << "-7" << -7;
    QTest::newRow("maximo") << "2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the direct literal would
    // have a wider type than the int column.
    QTest::newRow("minimo") << "-2147483648" << int(-2147483647 - 1);
    // One past the maximum gives the default and is not cut to the limit, unlike PrimerNumero,
    // which stops at the maximum.
    QTest::newRow("desborda") << "2147483648" << -99;
    QTest::newRow("muy largo") << "99999999999999999999" << -99;
    QTest::newRow("vacio") << "" << -99;
    QTest::newRow("solo signo") << "-" << -99;
    QTest::newRow("blanco delante") << " 5" << -99;
    QTest::newRow("letra detras") << "5x" << -99;
    QTest::newRow("hexadecimal") << "0x10" << -99;
}

void TstProtocolo::leeEntero() {
    QFETCH(QString, texto);
    QFETCH(int, esperado);
    QCOMPARE(LeeEntero(texto, -99), esperado);
}

void TstProtocolo::divideCampos_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("campos");
    QTest::newRow("comas") << "4,3,1,-1" << QStringList{"4", "3", "1", "-1"};
    // Blanks separate like commas, but blanks next to a comma add no empty field. Two commas in a
    // row do, and so does a comma at the end.
    QTest::newRow("blancos separan") << " 4 3,  1 ,-1 " << QStringList{"4", "3", "1", "-1"};
    QTest::newRow("campo vacio") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("coma final") << "a," << QStringList{"a", ""};
    QTest::newRow("comillas agrupan") << "\"x y,z\",w" << QStringList{"x y,z", "w"};
    // Inside quotes a doubled quote stands for one quote character, so the field reads a"b.
    QTest::newRow("comilla doble") << "\"a\"\"b\"" << QStringList{"a\"b"};
    QTest::newRow("comilla sin cerrar") << "\"abc" << QStringList{"abc"};
    QTest::newRow("vacio") << "" << QStringList{};
    // The length 7 is given because fromLatin1 would otherwise stop at the first NUL and the rest
    // would not reach DivideCampos.
    QTest::newRow("nul termina") << QString::fromLatin1("4,3\0\0,1", 7) << QStringList{"4", "3"};
}

void TstProtocolo::divideCampos() {
    QFETCH(QString, texto);
    QFETCH(QStringList, campos);
    QCOMPARE(DivideCampos(texto), campos);
}

void TstProtocolo::claseMensaje_data() {
    QTest::addColumn<QString>("msg");
    QTest::addColumn<TMensajeQivo>("clase");
    // This text also begins with the "MAP:" of a chunk, so the longer match has to win.
    QTest::newRow("map new") << "MAP:NEW;x" << TMensajeQivo::MapaNuevo;
    QTest::newRow("map chunk") << "MAP:0A1B2C3D;0;1;" << TMensajeQivo::MapaTrozo;
    QTest::newRow("mapinfo") << "MAPINFO:x;0;x;x;x" << TMensajeQivo::MapInfo;
    QTest::newRow("mapinfo sin dos puntos") << "MAPINFO" << TMensajeQivo::Otro;
    QTest::newRow("listdevices") << "LISTDEVICES" << TMensajeQivo::ListaDevices;
    // LISTDEVICES has to match exactly, while PING accepts any text behind it. Names are
    // case-sensitive, and a value prefix such as SD counts only with its colon.
    QTest::newRow("listdevices y mas") << "LISTDEVICES " << TMensajeQivo::Otro;
    QTest::newRow("listdevices minusculas") << "listdevices" << TMensajeQivo::Otro;
    QTest::newRow("linkdevice") << "LINKDEVICE 12" << TMensajeQivo::LinkDevice;
    QTest::newRow("emulated") << "EMULATED:12:3:" << TMensajeQivo::Emulado;
    QTest::newRow("ping") << "PING" << TMensajeQivo::Ping;
    QTest::newRow("ping con texto") << "PINGxyz" << TMensajeQivo::Ping;
    QTest::newRow("pong") << "PONG:1:" << TMensajeQivo::Pong;
    QTest::newRow("stopdevice") << "STOPDEVICE 3:" << TMensajeQivo::StopDevice;
    QTest::newRow("missing") << "MISSING:" << TMensajeQivo::Faltan;
    QTest::newRow("missing sin dos puntos") << "MISSING" << TMensajeQivo::Otro;
    QTest::newRow("sd") << "SD:12:20,1;" << TMensajeQivo::Valores;
    QTest::newRow("cst") << "CST:1:1,2;" << TMensajeQivo::Valores;
    QTest::newRow("sd minusculas") << "sd:12:20,1;" << TMensajeQivo::Otro;
    QTest::newRow("prefijo desconocido") << "SDX:12:20,1;" << TMensajeQivo::Otro;
    QTest::newRow("prefijo sin dos puntos") << "SD" << TMensajeQivo::Otro;
    QTest::newRow("vacio") << "" << TMensajeQivo::Otro;
}

void TstProtocolo::claseMensaje() {
    QFETCH(QString, msg);
    QFETCH(TMensajeQivo, clase);
    QCOMPARE(ClaseMensaje(msg), clase);
}

void TstProtocolo::pong_data() {
    QTest::addColumn<QString>("ping");
    QTest::addColumn<QString>("pong");
    // The reply keeps what follows PING, separator included, and adds a closing colon: "PING 7"
    // becomes "PONG 7:".
    QTest::newRow("solo") << "PING"
                          << "PONG:";
    QTest::newRow("dos puntos") << "PING:42"
                                << "PONG:42:";
    QTest::newRow("blanco") << "PING 7"
                            << "PONG 7:";
}

void TstProtocolo::pong() {
    QFETCH(QString, ping);
    QFETCH(QString, pong);
    QCOMPARE(TextoPong(ping), pong);
}

void TstProtocolo::linkYStopDevice_data() {
    QTest::addColumn<QString>("msg");
    QTest::addColumn<bool>("vale");
    QTest::addColumn<int>("device");
    QTest::newRow("link con blanco") << "LINKDEVICE 12" << true << 12;
    QTest::newRow("link sin blanco") << "LINKDEVICE12" << true << 12;
    QTest::newRow("link blancos alrededor") << "LINKDEVICE  12  " << true << 12;
    // The two commands end differently. LINKDEVICE reads the whole rest as the number, so a colon
    // spoils it; STOPDEVICE reads up to the first colon and ignores what follows, so ":12" leaves
    // nothing to read.
    QTest::newRow("link dos puntos final") << "LINKDEVICE 12:" << false << 0;
    QTest::newRow("link sin numero") << "LINKDEVICE" << false << 0;
    QTest::newRow("link letras") << "LINKDEVICE x" << false << 0;
    QTest::newRow("stop con dos puntos") << "STOPDEVICE 12:" << true << 12;
    QTest::newRow("stop y mas") << "STOPDEVICE 12:abc:1" << true << 12;
    QTest::newRow("stop sin blanco") << "STOPDEVICE950" << true << 950;
    QTest::newRow("stop dos puntos delante") << "STOPDEVICE :12" << false << 0;
}

void TstProtocolo::linkYStopDevice() {
    QFETCH(QString, msg);
    QFETCH(bool, vale);
    QFETCH(int, device);
    qint32 d = 0;
    const bool ok = msg.startsWith("LINK") ? LeeLinkDevice(msg, d) : LeeStopDevice(msg, d);
    QCOMPARE(ok, vale);
    // The device is compared only when the read succeeds, so its content after a failure is left
    // open.
    if (vale) QCOMPARE(d, device);
}

void TstProtocolo::emulado_data() {
    QTest::addColumn<QString>("msg");
    QTest::addColumn<bool>("vale");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("idx");
    QTest::addColumn<QString>("estado");
    QTest::newRow("reload") << "EMULATED:12:5:RELOAD" << true << 12 << 5 << "RELOAD";
    QTest::newRow("y mas") << "EMULATED:12:5:NOIDX:algo:mas" << true << 12 << 5 << "NOIDX";
    // An IDX that is negative or unreadable becomes -1, the same mark for no IDX that the card
    // uses. An unreadable device, in contrast, rejects the whole message.
    QTest::newRow("idx negativo") << "EMULATED:12:-3:BUSY" << true << 12 << -1 << "BUSY";
    QTest::newRow("idx ilegible, estado vacio") << "EMULATED:12:abc:" << true << 12 << -1 << "";
    QTest::newRow("sin estado") << "EMULATED:12:4" << true << 12 << 4 << "";
    QTest::newRow("device ilegible") << "EMULATED:x:1:OK" << false << 0 << 0 << "";
}

void TstProtocolo::emulado() {
    QFETCH(QString, msg);
    QFETCH(bool, vale);
    TEmulado e;
    QCOMPARE(LeeEmulado(msg, e), vale);
    if (!vale) return;
    // QTEST compares with the column of that name in the current row. The casts give the int type
    // that the columns were declared with.
    QTEST(int(e.Device), "device");
    QTEST(int(e.Idx), "idx");
    QTEST(e.Estado, "estado");
}

// Fields are split at ";" after the prefix: the second is the Crc, and options are read by their
// key in upper or lower case. Crc and Huella are turned to upper case, while the name keeps its
// letters and blanks.
void TstProtocolo::mapInfo() {
    TMapInfo m = LeeMapInfo(u"MAPINFO:x;0A1b2C3D;x;x;x;map=ff01;name=Cockpit");
    QCOMPARE(m.Campos, 7);
    QCOMPARE(m.Crc, QStringLiteral("0A1B2C3D"));
    QCOMPARE(m.Huella, QStringLiteral("FF01"));
    QCOMPARE(m.Nombre, QStringLiteral("Cockpit"));

    // The last option wins; "map=" before field 6 is not an option; "name=" counts anywhere.
    m = LeeMapInfo(u"MAPINFO:NAME=First;12345678;x;x;map=aa;MAP=bb;Map=cc;Name=Last Name");
    QCOMPARE(m.Huella, QStringLiteral("CC"));
    QCOMPARE(m.Nombre, QStringLiteral("Last Name"));

    m = LeeMapInfo(u"MAPINFO:name=Solo;12345678;x;x");
    QCOMPARE(m.Campos, 4);
    QCOMPARE(m.Nombre, QStringLiteral("Solo"));

    m = LeeMapInfo(u"MAPINFO:");
    // An empty rest still counts as one empty field, so Campos is 1 and not 0.
    QCOMPARE(m.Campos, 1);
    QVERIFY(m.Crc.isEmpty() && m.Huella.isEmpty() && m.Nombre.isEmpty());
}

void TstProtocolo::faltan() {
    // The fields are type, IDX, cards and device, in that order, which is not the order of the
    // card constructor.
    QList<TFaltante> f = LeeFaltan(u"MISSING:4,3,1,-1;99,5,1,7");
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].Tipo, 4);
    QCOMPARE(f[0].Idx, 3);
    QCOMPARE(f[0].Cards, 1);
    QCOMPARE(f[0].Device, -1);
    QCOMPARE(f[1].Tipo, 99);
    QCOMPARE(f[1].Device, 7);

    QVERIFY(LeeFaltan(u"MISSING:").isEmpty());

    // Short items are skipped; unreadable fields take their defaults; quotes group.
    f = LeeFaltan(u"MISSING:1,2,3;5 3 x y;\"31\",\"8\",2,905;;");
    QCOMPARE(f.size(), 2);
    QCOMPARE(f[0].Tipo, 5);
    QCOMPARE(f[0].Idx, 3);
    QCOMPARE(f[0].Cards, 1);
    QCOMPARE(f[0].Device, -1);
    QCOMPARE(f[1].Tipo, 31);
    QCOMPARE(f[1].Idx, 8);
    QCOMPARE(f[1].Cards, 2);
    QCOMPARE(f[1].Device, 905);
}

void TstProtocolo::valores() {
    TTarjetaEmu t(4, 12, 1, -1);
    auto aplica = [&](const QString& msg) {
        TCabeceraValores cab;
        QVERIFY(LeeCabeceraValores(msg, cab));
        QCOMPARE(cab.Device, 12);
        // Cleared before each call to prove that AplicaValores sets it, even when no value was
        // stored, as in the message with outputs 600 and 512.
        t.Sucia = false;
        AplicaValores(t, cab);
        QVERIFY(t.Sucia);
    };
    aplica(QStringLiteral("SD:12:20,1;21,0;"));
    QCOMPARE(t.Salidas[20], 1);
    QCOMPARE(t.Salidas[21], 0);
    QCOMPARE(t.Salidas[22], -1);

    const auto antes = t.Salidas;
    aplica(QStringLiteral("SD:12:600,1;512,1;"));
    QVERIFY(t.Salidas == antes);

    // Malformed pieces are skipped one by one; an unreadable value reads 0.
    aplica(QStringLiteral("SD:12:30;x,1;-1,1;;511,7;22,abc;23,1,2"));
    QCOMPARE(t.Salidas[511], 7);
    QCOMPARE(t.Salidas[22], 0);
    QCOMPARE(t.Salidas[23], 0);
    QCOMPARE(t.Salidas[30], -1);

    aplica(QStringLiteral("DDP:12:3,7;255,11;256,1;"));
    QCOMPARE(t.Digitos[3], 7);
    QCOMPARE(t.Digitos[255], 11);

    // Values of the other prefixes are kept as text under prefix and number, so SST 1 and CST 1 do
    // not overwrite each other, while the second SST 1 replaces the first. A comma inside a value
    // comes back as ", ".
    aplica(QStringLiteral("SSR:12:2,1500,20;"));
    aplica(QStringLiteral("SST:12:1,5;"));
    aplica(QStringLiteral("SST:12:1,6;"));
    aplica(QStringLiteral("CST:12:1,-4;"));
    QCOMPARE(t.Otras.value("SSR:2"), QStringLiteral("1500, 20"));
    QCOMPARE(t.Otras.value("SST:1"), QStringLiteral("6"));
    QCOMPARE(t.Otras.value("CST:1"), QStringLiteral("-4"));
    QCOMPARE(t.Otras.size(), 3);

    TCabeceraValores cab;
    QVERIFY(!LeeCabeceraValores(u"SD:12", cab));
    QVERIFY(!LeeCabeceraValores(u"XX:12:1,1;", cab));
    // An unreadable device does not reject the header but gives -1, so the caller has to check
    // Device before it looks for a card.
    QVERIFY(LeeCabeceraValores(u"SD:x:1,1;", cab));
    QCOMPARE(cab.Device, -1);
}

void TstProtocolo::textosSalientes() {
    // The session is padded with zeros to eight upper-case hex digits, so 0xAB has the same width
    // as the largest 32-bit value.
    QCOMPARE(TextoSesion(0xAB), QStringLiteral("000000AB"));
    QCOMPARE(TextoSesion(0xFFFFFFFFu), QStringLiteral("FFFFFFFF"));
    QCOMPARE(TextoIdentidad("0012ABCD", 3), QStringLiteral("VIRTUALQIVO #0012ABCD.3"));
    // A card without an IDX shows "*" in its place, not -1.
    QCOMPARE(TextoDevices(TTarjetaEmu(5, 12, 1, -1)),
             QStringLiteral("DEVICES:IDX = * - VORDA - Device = 12"));
    QCOMPARE(TextoStopDevice(950), QStringLiteral("STOPDEVICE 950:"));
    QCOMPARE(TextoEmuForget(950), QStringLiteral("EMUFORGET:950:"));
    QCOMPARE(TextoMapGet("0A1B2C3D", 7), QStringLiteral("MAPGET:0A1B2C3D;7"));
}

void TstProtocolo::cambiosDeEntrada() {
    TTarjetaEmu t(4, 5, 4, -1);
    t.Entradas[286] = 1;
    t.Entradas[287] = 0;
    // The value comes from the argument: input 3 of the card itself is still 0 here. A key sends
    // its number alone, without the value.
    QCOMPARE(TextoCambio(t, ceEntrada, 3, 1), QStringLiteral("ED:5:3,1;"));
    QCOMPARE(TextoCambio(t, ceAnalog, 2, 200), QStringLiteral("EA:5:2,200;"));
    QCOMPARE(TextoCambio(t, ceTecla, 17, 1), QStringLiteral("SK:5:17;"));
    // For an encoder the arguments are the first input and how many it uses, and the values are
    // read from the card, so PasoEncoder has to run before the text is built. Four cards have 288
    // inputs, so 288 does not exist and only 286 and 287 are sent.
    QCOMPARE(TextoCambio(t, ceEncoder, 286, 3), QStringLiteral("ED:5:286,1;287,0;"));
    t.Entradas[10] = 1;
    QCOMPARE(TextoCambio(t, ceEncoder, 9, 2), QStringLiteral("ED:5:9,0;10,1;"));
    // Changes that are not user input give an empty text, which means there is nothing to send.
    QCOMPARE(TextoCambio(t, ceSalida, 20, 1), QString());
    QCOMPARE(TextoCambio(t, ceNada, 0, 0), QString());
    QCOMPARE(TextoCambio(t, ceOtra, 0, 0), QString());
}

void TstProtocolo::cabeceraTrozo() {
    TCabeceraTrozo c;
    QVERIFY(LeeCabeceraTrozo("MAP:0a1b2c3d;0;1;", c));
    QCOMPARE(c.Crc, QStringLiteral("0A1B2C3D"));
    QCOMPARE(c.Indice, 0);
    QCOMPARE(c.Cuenta, 1);
    // InicioDatos is the offset just behind the third ";": 4 characters for "MAP:", 8 for the Crc
    // and 5 for ";0;1;" make 17.
    QCOMPARE(c.InicioDatos, 17);

    // The payload may hold ";" and any byte: only the first three ";" end the header.
    const QByteArray d = QByteArray("MAP:ABCD;2;3;x;y\0\xff", 18);
    QVERIFY(LeeCabeceraTrozo(d, c));
    QCOMPARE(d.mid(c.InicioDatos), QByteArray("x;y\0\xff", 5));

    // Unreadable numbers give index -1 and count 0 but the header is still accepted, so the caller
    // has to check both. Without the third ";" it is rejected.
    QVERIFY(LeeCabeceraTrozo("MAP:ABCD;a;b;", c));
    QCOMPARE(c.Indice, -1);
    QCOMPARE(c.Cuenta, 0);
    QVERIFY(!LeeCabeceraTrozo("MAP:ABCD;1;2", c));
    QVERIFY(!LeeCabeceraTrozo("MAPINFO:;;;", c));
}

// This macro defines main, as the one in the model tests does, so the two have to be built as
// separate programs.
QTEST_GUILESS_MAIN(TstProtocolo)
#include "tst_protocolo.moc"
