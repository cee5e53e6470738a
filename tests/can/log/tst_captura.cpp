// Captures in the standard formats: written, read back by our own reader, by python-can and by
// tshark (each where installed; the reason is printed when one is missing), written atomically.
#include "uCanCaptura.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Frames with the edges of every field: identifier 0 and all 29 bits, times on whole seconds
// and at the last microsecond, data of every byte value.
std::vector<TFrameCaptura> Muestra() {
    std::vector<TFrameCaptura> r;
    // The identifiers repeat every six frames, so each of them appears ten times with different
    // data and times.
    const quint32 ids[] = {0x00000000, 0x1FFFFFFF, 0x02001616, 0x0013881E, 0x01001616, 0x03ABCDEF};
    qint64 t = 1700000000000000;
    for (int i = 0; i < 60; ++i) {
        // The length and the extended flag keep their defaults, which the expected texts below
        // show to be 8 bytes and 1.
        TFrameCaptura f;
        f.RelojUs = t;
        f.Id = ids[i % 6];
        // Multiples of 37 leave each remainder from 0 to 7 once when divided by 8, and `i * 8`
        // steps through the multiples of 8. The first 32 frames therefore already hold all 256
        // byte values; the cast wraps the sum.
        for (int b = 0; b < 8; ++b)
            f.D[size_t(b)] = quint8(i * 8 + b * 37);
        r.push_back(f);
        // The first step puts frame 1 at .999999 of the starting second. The next step is 1235,
        // which carries into the following second at .001234. Later steps keep growing, so no two
        // frames share a time.
        t += i == 0 ? 999999 : 1 + i * 1234;
    }
    return r;
}

// A frame as a line "IIIIIIII e n DDDD... microseconds", the form every reader below prints.
QString Texto(const TFrameCaptura& f) {
    // Only the first `Longitud` bytes are printed. A frame without data leaves its field empty,
    // which shows as two blanks in a row: "1FFFFFFF 1 0  4000000".
    QByteArray datos(reinterpret_cast<const char*>(f.D.data()), f.Longitud);
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(f.Id, 8, 16, QLatin1Char('0'))
        .arg(int(f.Extendido))
        .arg(f.Longitud)
        .arg(QString::fromLatin1(datos.toHex()))
        .arg(f.RelojUs)
        .toUpper();
}

// Comparing lists of text instead of structures makes a failed comparison show the differing frame
// in readable form.
QStringList Textos(const std::vector<TFrameCaptura>& frames) {
    QStringList r;
    for (const TFrameCaptura& f : frames)
        r << Texto(f);
    return r;
}

// A python with python-can, or empty.
QString PythonConCan() {
    // The python3 found in the path may lack the module while the system's own has it, so both are
    // tried in that order.
    for (const QString& p :
         {QStandardPaths::findExecutable(QStringLiteral("python3")), QStringLiteral("/usr/bin/python3")}) {
        if (p.isEmpty() || !QFile::exists(p)) continue;
        QProcess q;
        q.start(p, {QStringLiteral("-c"), QStringLiteral("import can")});
        // The order matters: the exit status and code mean something only once the process has
        // ended. A failed start or 30 seconds without an end gives false, and a failed import
        // gives a nonzero exit code.
        if (q.waitForFinished(30000) && q.exitStatus() == QProcess::NormalExit && q.exitCode() == 0) return p;
    }
    return {};
}

// python-can's candump reader for the log; for the pcap, python-can's SocketCAN frame decoder
// on each record (python-can has no pcap reader of its own).
const char* const GuionPython = R"(
import struct, sys, can
from can.interfaces.socketcan.socketcan import dissect_can_frame
tipo, ruta = sys.argv[1], sys.argv[2]
def linea(i, ext, n, datos, us):
    print('%08X %d %d %s %d' % (i, ext, n, datos[:n].hex().upper(), us))
if tipo == 'candump':
    for m in can.CanutilsLogReader(ruta):
        linea(m.arbitration_id, m.is_extended_id, m.dlc, bytes(m.data), round(m.timestamp * 1e6))
else:
    b = open(ruta, 'rb').read()
    orden = '<' if struct.unpack('<I', b[:4])[0] == 0xa1b2c3d4 else '>'
    assert struct.unpack(orden + 'I', b[20:24])[0] == 227
    pos = 24
    while pos < len(b):
        s, us, n, _ = struct.unpack(orden + 'IIII', b[pos:pos + 16])
        reg = b[pos + 16:pos + 16 + n]
        pos += 16 + n
        ident = struct.unpack('>I', reg[:4])[0]  # network order in the file
        can_id, dlc, flags, datos = dissect_can_frame(struct.pack('=I', ident) + reg[4:])
        linea(can_id & 0x1FFFFFFF, 1 if can_id & 0x80000000 else 0, dlc, datos, s * 1000000 + us)
)";

// Trimming also removes the CR that a program may print before its line feed. It would also remove
// a trailing tab, so for tab-separated output the last column must not be empty.
QStringList Lineas(const QByteArray& salida) {
    QStringList r = QString::fromLatin1(salida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : r)
        l = l.trimmed();
    return r;
}
} // namespace

// Each test whose name has a `_data` partner runs once for each row of it. The tests share no
// members: each builds its own frames and, where it needs files, its own temporary folder, so they
// can run alone or in any order.
class TstCaptura : public QObject {
    Q_OBJECT
private slots:
    // The part-by-part and python tests call this too, so a format added here runs in all three.
    // The format travels as an int, which needs no metatype declaration.
    void idaYVuelta_data() {
        QTest::addColumn<int>("formato");
        QTest::newRow("candump") << int(TFormatoCaptura::Candump);
        QTest::newRow("pcap") << int(TFormatoCaptura::Pcap);
    }
    void idaYVuelta() {
        QFETCH(int, formato);
        const auto frames = Muestra();
        const QByteArray datos = formato == int(TFormatoCaptura::Pcap) ? Pcap(frames) : Candump(frames);
        std::vector<TFrameCaptura> leidos;
        // The reader is not told the format: it gets the bytes alone and has to recognise candump
        // or pcap from them.
        QVERIFY(LeeCaptura(datos, leidos));
        QCOMPARE(Textos(leidos), Textos(frames));
    }

    void formaDelCandump() {
        TFrameCaptura f;
        f.RelojUs = 1700000000000042;
        f.Id = 0x02001616;
        f.D = {1, 2, 3, 4, 5, 6, 0xAB, 0xFF};
        // Compared byte by byte, because a round trip would not notice a change made to both
        // writer and reader. The fraction is padded to six digits, so 42 microseconds is .000042,
        // and the identifier to eight.
        QCOMPARE(Candump({f}), QByteArray("(1700000000.000042) orvetta 02001616#010203040506ABFF\n"));
    }

    // Records another program may write: standard identifiers, short data, remote requests,
    // CAN FD and error frames (skipped), a line of rubbish, a pcap cut short in a record.
    void lectorTolerante() {
        std::vector<TFrameCaptura> v;
        // Unusable lines are passed over without failing the read. The last line is well formed
        // but carries ten data bytes, more than the eight of a classic frame, so it is dropped as
        // well.
        QVERIFY(LeeCaptura("(1.5) can0 123#11\n(2.000001) can0 12345678#R\n(3.0) can0 123##0112\n"
                           "rubbish\n(4.000000) vcan1 1FFFFFFF#\n(5.000000) can0 7FF#0102030405060708090A\n",
                           v));
        QCOMPARE(v.size(), size_t(2));
        // The fraction counts from the left: ".5" is 500000 microseconds, not 5. Three identifier
        // digits make a standard frame, hence the 0 after the identifier.
        QCOMPARE(Texto(v[0]), QStringLiteral("00000123 0 1 11 1500000"));
        QCOMPARE(Texto(v[1]), QStringLiteral("1FFFFFFF 1 0  4000000"));

        QByteArray pcap = Pcap(Muestra());
        // Five bytes less leave the last record incomplete. The records before it must still be
        // delivered and the read still succeeds.
        pcap.chop(5);
        v.clear();
        QVERIFY(LeeCaptura(pcap, v));
        QCOMPARE(v.size(), Muestra().size() - 1);
        // Text without a single usable frame is not taken as an empty candump; it is refused.
        QVERIFY(!LeeCaptura("hello\nworld\n", v));
        QByteArray otroEnlace = Pcap({});
        // Byte 20 is the low byte of the link type in the 24-byte file header, which is written
        // with the low byte first. The file has no records, so the refusal can come from the
        // header alone.
        otroEnlace[20] = 1; // Ethernet
        QVERIFY(!LeeCaptura(otroEnlace, v));
    }

    // A time stamp that does not fit is refused with its place; the last second that fits reads.
    void numerosQueNoCaben_data() {
        // An empty `error` means that the read must succeed. `ultimo` is the last frame delivered,
        // in the form of `Texto`, or empty when there is none.
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("ultimo");
        const QByteArray bueno = "(1.000000) can0 12345678#01\n";
        QTest::newRow("candump, the report's time")
            << bueno + "\n(9300000000000.000000) can0 12345678#0102\n"
            << QStringLiteral("line 3: the time stamp's seconds do not fit")
            << QStringLiteral("12345678 1 1 01 1000000");
        // Reading stops at the bad stamp: the good line after it is not delivered.
        QTest::newRow("candump, 30 digits")
            << "(123456789012345678901234567890.5) can0 123#\n" + bueno
            << QStringLiteral("line 1: the time stamp's seconds do not fit") << QString();
        // A signed 64-bit count of microseconds ends at 9223372036854775807, so 9223372036853 is
        // the last second in which any fraction fits. The next row is refused for its seconds,
        // even with a fraction of zero.
        QTest::newRow("candump, the last second that fits")
            << bueno + "(9223372036853.999999) can0 123#AB\n"
            << QString() << QStringLiteral("00000123 0 1 AB 9223372036853999999");
        QTest::newRow("candump, one past it") << bueno + "(9223372036854.000000) can0 123#AB\n"
                                              << QStringLiteral("line 2: the time stamp's seconds do not fit")
                                              << QStringLiteral("12345678 1 1 01 1000000");
        TFrameCaptura f;
        f.RelojUs = 5000000;
        QByteArray pcap = Pcap({f, f, f});
        // The file header takes 24 bytes and each record 32, so the second record starts at 56 and
        // its fraction at 60. The time is exactly 5 seconds, so the fourth byte is already zero
        // and 40 42 0F 00 reads as 1000000.
        pcap[24 + 32 + 4] = char(0x40); // the second record's fraction: 1000000 (0x000F4240)
        pcap[24 + 32 + 5] = char(0x42);
        pcap[24 + 32 + 6] = char(0x0F);
        QTest::newRow("pcap, a fraction of a second or more")
            << pcap << QStringLiteral("record 2: the time stamp's fraction 1000000 is a second or more")
            << QStringLiteral("00000000 1 8 0000000000000000 5000000");
    }
    void numerosQueNoCaben() {
        QFETCH(QByteArray, datos);
        QFETCH(QString, error);
        QFETCH(QString, ultimo);
        std::vector<TFrameCaptura> v;
        QString e;
        QCOMPARE(LeeCaptura(datos, v, &e), error.isEmpty());
        QCOMPARE(e, error);
        // Also checked after a failure: the frames read before the bad stamp must still be there.
        QCOMPARE(v.empty() ? QString() : Texto(v.back()), ultimo);
        // From a file, the place names it.
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("c.log"));
        QFile fichero(ruta);
        QVERIFY(fichero.open(QIODevice::WriteOnly));
        fichero.write(datos);
        // Closing writes out the buffered bytes; without it the reader could find a shorter file.
        fichero.close();
        v.clear();
        QCOMPARE(LeeCapturaFichero(ruta, v, &e), error.isEmpty());
        if (error.startsWith(QLatin1String("line ")))
            QCOMPARE(e, ruta + u':' + error.mid(5));
        else if (!error.isEmpty())
            QCOMPARE(e, ruta + QLatin1String(": ") + error);
    }

    // Read a piece at a time: captures far larger than one piece, and lines far longer than
    // any frame, read as they would whole.
    void lecturaPorPartes_data() { idaYVuelta_data(); }
    void lecturaPorPartes() {
        QFETCH(int, formato);
        std::vector<TFrameCaptura> frames;
        for (int k = 0; k < 100; ++k)
            for (TFrameCaptura f : Muestra()) {
                // One sample lasts a little over 3 seconds, so shifting each copy by 100 seconds
                // keeps the 6000 times distinct and rising. A lost, repeated or swapped piece then
                // shows in the comparison.
                f.RelojUs += qint64(k) * 100000000;
                frames.push_back(f);
            }
        QByteArray datos = formato == int(TFormatoCaptura::Pcap) ? Pcap(frames) : Candump(frames);
        if (formato == int(TFormatoCaptura::Candump)) {
            // A megabyte of rubbish without a line end between two frames, and a CR LF.
            const qsizetype medio = datos.indexOf('\n', datos.size() / 2) + 1;
            // `medio` is just past a line end, so the rubbish forms a line of its own and splits
            // no frame. The expected list stays the same.
            datos.insert(medio, QByteArray(1 << 20, 'z') + "\r\n");
        }
        std::vector<TFrameCaptura> leidos;
        QVERIFY(LeeCaptura(datos, leidos));
        QCOMPARE(Textos(leidos), Textos(frames));
    }

    // A failed save leaves nothing behind; a good one replaces the old file whole.
    void guardadoAtomico() {
        QTemporaryDir dir;
        const QString imposible = dir.filePath(QStringLiteral("no/such/folder/c.log"));
        QString error;
        // The parent folders do not exist, so the file cannot be created; the save must report it
        // and give a reason.
        QVERIFY(!GuardaCaptura(imposible, TFormatoCaptura::Candump, Muestra(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(imposible));

        const QString ruta = dir.filePath(QStringLiteral("c.log"));
        QVERIFY(GuardaCaptura(ruta, TFormatoCaptura::Candump, Muestra()));
        // The second capture is much shorter than the first, so any remains of the old content
        // would show in the comparison below.
        QVERIFY(GuardaCaptura(ruta, TFormatoCaptura::Candump, {Muestra().front()}));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), Candump({Muestra().front()}));
        // A temporary file left by any of the saves would appear in this list.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("c.log")});
    }

    void python_data() { idaYVuelta_data(); }
    void python() {
        QFETCH(int, formato);
        const QString py = PythonConCan();
        if (py.isEmpty()) QSKIP("python3 with python-can (Debian's python3-can) is not installed");
        QTemporaryDir dir;
        const QString ruta = dir.filePath(formato == int(TFormatoCaptura::Pcap) ? QStringLiteral("c.pcap")
                                                                                : QStringLiteral("c.log"));
        QVERIFY(GuardaCaptura(ruta, TFormatoCaptura(formato), Muestra()));
        QProcess q;
        // After `-c` and the script, the format and the path arrive as `sys.argv[1]` and
        // `sys.argv[2]`.
        q.start(py,
                {QStringLiteral("-c"), QString::fromLatin1(GuionPython),
                 formato == int(TFormatoCaptura::Pcap) ? QStringLiteral("pcap") : QStringLiteral("candump"),
                 ruta});
        QVERIFY(q.waitForFinished(60000));
        // An exception or a failed assert in the script ends it with a nonzero code, and its error
        // output becomes the test's message.
        QVERIFY2(q.exitCode() == 0, q.readAllStandardError().constData());
        QCOMPARE(Lineas(q.readAllStandardOutput()), Textos(Muestra()));
    }

    void tshark() {
        const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
        if (tshark.isEmpty())
            QSKIP("tshark is not installed: the pcap is not checked with Wireshark's reader");
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("c.pcap"));
        QVERIFY(GuardaCaptura(ruta, TFormatoCaptura::Pcap, Muestra()));
        // Protocols that guess at CAN payloads (AUTOSAR NM takes identifier 0, for one) would
        // take the data bytes away from the plain data field: they are switched off.
        QStringList args;
        // The list is asked of the installed tshark itself, so it fits whatever that copy
        // supports.
        QProcess heuristicos;
        heuristicos.start(tshark, {QStringLiteral("-G"), QStringLiteral("heuristic-decodes")});
        QVERIFY(heuristicos.waitForFinished(120000));
        for (const QString& l : Lineas(heuristicos.readAllStandardOutput())) {
            const QStringList c = l.split(QLatin1Char('\t'));
            if (c.size() >= 2 && c[0] == QLatin1String("can"))
                args << QStringLiteral("--disable-protocol") << c[1];
        }
        QProcess q;
        // The order of the `-e` options fixes the order of the columns, which the loop below reads
        // by position.
        q.start(tshark,
                args + QStringList{QStringLiteral("-r"), ruta, QStringLiteral("-T"), QStringLiteral("fields"),
                                   QStringLiteral("-e"), QStringLiteral("can.id"), QStringLiteral("-e"),
                                   QStringLiteral("can.flags.xtd"), QStringLiteral("-e"),
                                   QStringLiteral("can.len"), QStringLiteral("-e"),
                                   QStringLiteral("data.data"), QStringLiteral("-e"),
                                   QStringLiteral("frame.time_epoch")});
        QVERIFY(q.waitForFinished(120000));
        QVERIFY2(q.exitCode() == 0, q.readAllStandardError().constData());
        QStringList esperado;
        for (const TFrameCaptura& f : Muestra())
            esperado << Texto(f);
        QStringList leido;
        for (const QString& l : Lineas(q.readAllStandardOutput())) {
            const QStringList c = l.split(QLatin1Char('\t'));
            // Checked before the columns are used, so the indices up to 4 are valid.
            QCOMPARE(c.size(), 5);
            // "1700000000.123456000": seconds and nanoseconds.
            const QStringList t = c[4].split(QLatin1Char('.'));
            // Six digits of the nine are kept: 1700000000 and "123456000" give 1700000000123456. A
            // time without a point counts as fraction zero.
            const qint64 us = t[0].toLongLong() * 1000000 + t.value(1).left(6).toLongLong();
            const bool ext = c[1] == QLatin1String("1") || c[1] == QLatin1String("True");
            // The identifier is read as a decimal number and rewritten as eight hexadecimal
            // digits, so 33560086 becomes 02001616 and matches `Texto`.
            leido << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(c[0].toUInt(), 8, 16, QLatin1Char('0'))
                         .arg(int(ext))
                         .arg(c[2])
                         .arg(c[3])
                         .arg(us)
                         .toUpper();
        }
        QCOMPARE(leido, esperado);
    }
};

// This main creates no graphical application, so the test runs without a display.
QTEST_GUILESS_MAIN(TstCaptura)
#include "tst_captura.moc"
