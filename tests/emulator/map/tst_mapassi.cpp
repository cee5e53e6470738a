/*
 * Tests how a map is tied to files on disk: the checksum and date of a file, the map path derived
 * from a script path, the listing of source files, the loading of a map that fits its script, and
 * the comparison with an earlier map. Expected checksums come from a known value or from a slow
 * reference routine, so the tested code is not measured against itself. The slots share no state;
 * those that touch the disk work in their own temporary folder. Within a slot the steps often
 * build on each other, so their order matters.
 */
#include "uQivoMapa.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A failed check here leaves only this helper: the failure is recorded and the calling slot runs
// on. Writing to the same path again replaces the contents, and the file is closed on return, so
// the data can be read at once.
void Escribe(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(Datos), Datos.size());
}

// The plain bit-by-bit CRC-32, as the reference for the table-driven one.
quint32 CrcLento(const QByteArray& d) {
    // The register starts with all bits set and is inverted at the end, so empty input gives 0, as
    // the tests expect.
    quint32 c = 0xFFFFFFFF;
    for (const char b : d) {
        // Without the cast a byte from 0x80 up could be sign-extended where char is signed: 0xFF
        // would flip all 32 bits instead of the low eight.
        c ^= uchar(b);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return c ^ 0xFFFFFFFF;
}

// Fields not passed keep the defaults of TMapaVar. comparaCon counts on Antes starting at -1 to
// show that the earlier map was not changed.
TMapaVar Var(qint32 Numero, qint32 Fich, qint32 Original, const QString& Nombre, qint32 Linea = 0) {
    TMapaVar v;
    v.Numero = Numero;
    v.Fich = Fich;
    v.Original = Original;
    v.Nombre = Nombre;
    v.Linea = Linea;
    return v;
}

} // namespace

class TestMapaSsi : public QObject {
    Q_OBJECT
private slots:
    void crc() {
        QCOMPARE(Crc32(0, "123456789", 9), 0xCBF43926u);
        QCOMPARE(Crc32(0, "", 0), 0u);
        QByteArray datos(200003, Qt::Uninitialized);
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator gen(7);
        for (char& c : datos)
            c = char(gen.bounded(256));
        const quint32 esperado = CrcLento(datos);
        QCOMPARE(Crc32(0, datos.constData(), datos.size()), esperado);
        // Running on in pieces of awkward sizes gives the same value as one pass.
        quint32 c = 0;
        // Each result is passed in as the start of the next call. 200003 is 15384 pieces of 13
        // bytes plus 11, which is why the last length needs qMin; the odd step also moves the
        // start through different alignments.
        for (qsizetype i = 0; i < datos.size(); i += 13)
            c = Crc32(c, datos.constData() + i, qMin<qsizetype>(13, datos.size() - i));
        QCOMPARE(c, esperado);
        for (int desde = 1; desde < 8; ++desde) // unaligned starts
            QCOMPARE(Crc32(0, datos.constData() + desde, 100), CrcLento(datos.mid(desde, 100)));

        QTemporaryDir dir;
        // Starting at -1, a size no file has, shows that CrcFichero really sets the value, also
        // when the answer is 0.
        qint64 bytes = -1;
        Escribe(dir.filePath("nine"), "123456789");
        QCOMPARE(CrcFichero(dir.filePath("nine"), bytes), 0xCBF43926u);
        QCOMPARE(bytes, 9);
        Escribe(dir.filePath("empty"), "");
        QCOMPARE(CrcFichero(dir.filePath("empty"), bytes), 0u);
        QCOMPARE(bytes, 0);
        // Several 64 KiB blocks and a partial one.
        Escribe(dir.filePath("big"), datos);
        // 200003 bytes are three blocks of 65536 and a rest of 3395.
        QCOMPARE(CrcFichero(dir.filePath("big"), bytes), esperado);
        QCOMPARE(bytes, datos.size());
        // A missing file, a folder and an empty path give checksum 0 and size 0, the same answer
        // as for an empty file, so a caller cannot tell these cases apart by the result.
        for (const QString& mala : {dir.filePath("missing"), dir.path(), QString()}) {
            bytes = -1;
            QCOMPARE(CrcFichero(mala, bytes), 0u);
            QCOMPARE(bytes, 0);
        }
    }

    void crcDeFicheroAbiertoPorOtro() {
        // Another program holding the file open for writing does not stop the check.
        QTemporaryDir dir;
        QFile otro(dir.filePath("busy.ssi"));
        QVERIFY(otro.open(QIODevice::ReadWrite));
        otro.write("123456789");
        // Without the flush the nine bytes could still sit in the buffer of this QFile, and a
        // second handle would read an empty file.
        otro.flush();
        QCOMPARE(CrcFichero(dir.filePath("busy.ssi")), 0xCBF43926u);
    }

    void fecha() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("f.txt");
        Escribe(ruta, "x");
        QFile f(ruta);
        // setFileTime needs an open file; ReadWrite opens it without emptying it.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The time is local, like the expected text, so the test holds in any time zone. The
        // one-digit parts check the padding with zeros.
        const QDateTime t(QDate(2024, 3, 7), QTime(5, 6, 9), Qt::LocalTime);
        QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(FechaFichero(ruta), QString("2024-03-07 05:06:09"));
        QVERIFY(FechaFichero(dir.filePath("none")).isEmpty());
    }

    void rutaDelMapa_data() {
        QTest::addColumn<QString>("ssi");
        QTest::addColumn<QString>("mapa");
        QTest::newRow("plain") << "cockpit.ssi"
                               << "cockpit.map";
        QTest::newRow("two dots") << "/d/x.tar.ssi"
                                  << "/d/x.tar.map";
        // Only a dot after the last separator, of either kind, starts an extension. Cutting at the
        // last dot of the whole path would turn this row into C:\a.map.
        QTest::newRow("no extension") << "C:\\a.b\\script"
                                      << "C:\\a.b\\script.map";
        QTest::newRow("dotted folder") << "/a.b/script"
                                       << "/a.b/script.map";
        QTest::newRow("windows") << "C:\\QIVO\\main.SSI"
                                 << "C:\\QIVO\\main.map";
    }
    void rutaDelMapa() {
        QFETCH(QString, ssi);
        QFETCH(QString, mapa);
        QCOMPARE(RutaMapaDeSsi(ssi), mapa);
    }

    void anadeFichero() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("main.txt");
        Escribe(ruta, "123456789");
        TQivoMapa m;
        // The result is the file's number counted from 1, so file 1 is Ficheros[0]. A file that
        // cannot be read is still listed and takes a number, with checksum 0 and no date.
        QCOMPARE(m.AnadeFichero(ruta), 1);
        QCOMPARE(m.AnadeFichero(dir.filePath("missing.txt")), 2);
        QCOMPARE(m.Ficheros[0].Ruta, ruta);
        QCOMPARE(m.Ficheros[0].Crc, 0xCBF43926u);
        QCOMPARE(m.Ficheros[0].Fecha, QFileInfo(ruta).lastModified().toString("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(m.Ficheros[0].Prefijo.isEmpty());
        QCOMPARE(m.Ficheros[1].Crc, 0u);
        QVERIFY(m.Ficheros[1].Fecha.isEmpty());
        // A relative path is looked for beside the map, where RutaFichero will find it.
        m.Carpeta = QDir(dir.path()).absolutePath() + "/";
        // This is the same file as number 1 under another spelling, yet it gets its own entry. The
        // checksum below shows it was found, since a missing file would give 0.
        QCOMPARE(m.AnadeFichero("main.txt"), 3);
        QCOMPARE(m.Ficheros[2].Ruta, QString("main.txt"));
        QCOMPARE(m.Ficheros[2].Crc, 0xCBF43926u);
    }

    void cargaDeSsi() {
        QTemporaryDir dir;
        const QString ssi = dir.filePath("cockpit.ssi");
        Escribe(ssi, "123456789");
        QString motivo = "stale";

        // No map beside the script: false, no reason, and the map in memory untouched.
        TQivoMapa m;
        m.Generador = "kept";
        QVERIFY(!m.CargaDeSsi(ssi, motivo));
        QVERIFY(motivo.isEmpty());
        QCOMPARE(m.Generador, QString("kept"));

        // A file that is not a map.
        Escribe(dir.filePath("cockpit.map"), "something else\r\n");
        QVERIFY(!m.CargaDeSsi(ssi, motivo));
        QCOMPARE(motivo, QString("cannot be read"));

        // The map of this very script.
        Escribe(dir.filePath("cockpit.map"),
                "QIVOMAP;1\r\n[GENERAL]\r\nssi;cockpit.ssi\r\nssi_crc;CBF43926\r\nssi_bytes;1\r\n"
                "[VARIABLES]\r\n0001;*;;;;A\r\n");
        // The map claims a size of 1 while the script has 9 bytes, and still loads: the checksum
        // alone decides.
        QVERIFY(m.CargaDeSsi(ssi, motivo));
        QVERIFY(motivo.isEmpty());
        QCOMPARE(m.Vars.size(), 1);
        QCOMPARE(m.IndiceFinal(1), 0);

        // The script compiled again after its map was written.
        Escribe(ssi, "1234567890");
        // The tenth byte changes the checksum. Unlike the case without a map, a mismatch empties
        // what m held from the load before.
        QVERIFY(!m.CargaDeSsi(ssi, motivo));
        QCOMPARE(motivo, QString("does not match cockpit.ssi (compiled again without map?)"));
        QVERIFY(m.Vars.isEmpty());
        QCOMPARE(m.SsiCrc, 0u);

        // A script that cannot be read has checksum 0 and fits only a map claiming 0.
        Escribe(dir.filePath("gone.map"), "QIVOMAP;1\r\n[GENERAL]\r\nssi_crc;00000000\r\n");
        QVERIFY(m.CargaDeSsi(dir.filePath("gone.ssi"), motivo));
    }

    void comparaCon() {
        QTemporaryDir dir;
        const QString raiz = QDir(dir.path()).absolutePath();
        TQivoMapa antes;
        antes.Carpeta = raiz + "/old/";
        // The folders old, new and src are never created, so paths are resolved as text. In both
        // maps file 1 comes out as src/main.txt and file 2 as src/lib.txt under the same root,
        // however they are written.
        antes.Ficheros.append({"../src/main.txt", "", "", 0});
        antes.Ficheros.append({raiz + "/src/lib.txt", "", "", 0});
        antes.Vars = {Var(12, 1, 1, "GEAR"), Var(20, 1, 5, "FLAPS"), Var(30, 1, 6, "Spoiler"),
                      Var(40, 2, 9, ""),     Var(50, 1, 2, "OTHER"), Var(60, 0, 60, "GLOBAL")};

        TQivoMapa m;
        m.Carpeta = raiz + "/new/";
        m.Ficheros.append({raiz + "/SRC/../src/main.txt", "", "", 0});
        m.Ficheros.append({"../src/lib.txt", "", "", 0});
        m.Vars = {Var(34, 1, 2, "gear", 7),   // found by name even though original 2 is OTHER's
                  Var(21, 1, 5, "FLAPS_NEW"), // renamed: found through its original number
                  Var(30, 1, 6, "SPOILER"),   // unchanged number: no warning
                  Var(41, 2, 9, ""),          // unnamed: original number
                  Var(70, 0, 3, "GLOBAL"),    // Var 0000 block: its own number, never a warning
                  Var(80, 2, 77, "NEW")};     // not in the previous map
        m.AnadeAviso("COMPILER", 1, 1, 1, "kept");
        m.AnadeAviso("CAMBIO", 99, 0, 0, "stale");

        // The second pass shows that repeating the comparison does not pile up warnings: old
        // CAMBIO entries go first, so there are again three plus the COMPILER one.
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            // The three changes are 12 to 34, 20 to 21 and 40 to 41. Number 30 stayed, 80 has no
            // match, and 70 gets its own number although GLOBAL was 60 before.
            QCOMPARE(m.ComparaCon(&antes), 3);
            QCOMPARE(m.Vars[0].Antes, 12);
            QCOMPARE(m.Vars[1].Antes, 20);
            QCOMPARE(m.Vars[2].Antes, 30);
            QCOMPARE(m.Vars[3].Antes, 40);
            QCOMPARE(m.Vars[4].Antes, 70);
            QCOMPARE(m.Vars[5].Antes, -1);
            QCOMPARE(m.Avisos.size(), 4);
            QCOMPARE(m.Avisos[0].Texto, QString("kept"));
            QCOMPARE(m.Avisos[1].Tipo, QString("CAMBIO"));
            QCOMPARE(m.Avisos[1].Numero, 34);
            QCOMPARE(m.Avisos[1].Fich, 1);
            QCOMPARE(m.Avisos[1].Linea, 7);
            QCOMPARE(m.Avisos[1].Texto, QString("gear V0012 -> V0034"));
            QCOMPARE(m.Avisos[2].Texto, QString("FLAPS_NEW V0020 -> V0021"));
            QCOMPARE(m.Avisos[3].Texto, QString("V0040 -> V0041"));
        }
        QCOMPARE(antes.Vars[0].Antes, -1); // the previous map is only read

        // Without a previous map only the clean-up happens.
        QCOMPARE(m.ComparaCon(nullptr), 0);
        QCOMPARE(m.Avisos.size(), 1);
        for (const TMapaVar& v : m.Vars)
            QCOMPARE(v.Antes, -1);
    }

    void comparaConOtraCarpeta() {
        // The same relative name under two different folders is two different files.
        TQivoMapa antes;
        antes.Carpeta = "/a/";
        antes.Ficheros.append({"main.txt", "", "", 0});
        antes.Vars = {Var(5, 1, 1, "X")};
        TQivoMapa m;
        m.Carpeta = "/b/";
        m.Ficheros.append({"main.txt", "", "", 0});
        m.Vars = {Var(6, 1, 1, "X")};
        // Name and original number both agree, so only the full paths, /a/main.txt and
        // /b/main.txt, keep the change from 5 to 6 from being reported.
        QCOMPARE(m.ComparaCon(&antes), 0);
        QCOMPARE(m.Vars[0].Antes, -1);
    }
};

// Runs the slots without a GUI, so no display is needed. The moc file is included after it because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestMapaSsi)
#include "tst_mapassi.moc"
