#include "uQivoMapa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void Escribe(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(Datos), Datos.size());
}

QByteArray Lee(const QString& Ruta) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A map of one data line in a section, read from memory.
TQivoMapa Con(const QByteArray& Seccion, const QByteArray& Linea) {
    TQivoMapa m;
    m.CargaTexto("QIVOMAP;1\n" + Seccion + "\n" + Linea + "\n");
    return m;
}

} // namespace

class TestMapa : public QObject {
    Q_OBJECT
private slots:
    void firma_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<bool>("valida");
        QTest::newRow("only the signature") << QByteArray("QIVOMAP;1\r\n") << true;
        QTest::newRow("no line end") << QByteArray("QIVOMAP;1") << true;
        QTest::newRow("version 7") << QByteArray("QIVOMAP;7\r\n[GENERAL]\r\nssi;a.ssi\r\n") << true;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFQIVOMAP;1\r\n") << true;
        QTest::newRow("lower case") << QByteArray("qivomap;1\r\n") << false;
        QTest::newRow("leading blank") << QByteArray(" QIVOMAP;1\r\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("blank first line") << QByteArray("\r\nQIVOMAP;1\r\n") << false;
        QTest::newRow("cut signature") << QByteArray("QIVOMAP") << false;
    }
    void firma() {
        QFETCH(QByteArray, datos);
        QFETCH(bool, valida);
        QTemporaryDir dir;
        const QString ruta = dir.filePath("s.map");
        Escribe(ruta, datos + (valida ? "" : "\r\n[VARIABLES]\r\n0001;*;;;;X\r\n"));
        TQivoMapa m;
        m.Generador = "old";
        QCOMPARE(m.Carga(ruta), valida);
        QVERIFY(m.Vars.isEmpty());
        QVERIFY(m.Generador.isEmpty());
        QCOMPARE(m.Numeracion, QString("clasica"));
        // The folder is kept even when the file turns out not to be a map.
        QCOMPARE(m.Carpeta, QDir(dir.path()).absolutePath() + "/");
    }

    void ficheroQueFalta() {
        QTemporaryDir dir;
        TQivoMapa m;
        m.Carpeta = "x";
        QVERIFY(!m.Carga(dir.filePath("none.map")));
        QVERIFY(m.Carpeta.isEmpty());
        QVERIFY(!m.Carga(dir.path())); // a folder is not a map
    }

    void finesDeLinea_data() {
        QTest::addColumn<QByteArray>("fin");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void finesDeLinea() {
        QFETCH(QByteArray, fin);
        const QList<QByteArray> lineas = {"QIVOMAP;1",   "[GENERAL]",   "ssi;x.ssi", "",      "[VARIABLES]",
                                          "0001;*;;;;A", "0002;*;;;;B", "[AVISOS]",  "W;;;;t"};
        TQivoMapa m;
        QVERIFY(m.CargaTexto(lineas.join(fin)));
        QCOMPARE(m.Ssi, QString("x.ssi"));
        QCOMPARE(m.Vars.size(), 2);
        QCOMPARE(m.Vars[1].Nombre, QString("B"));
        QCOMPARE(m.Avisos.size(), 1);
        QCOMPARE(m.Avisos[0].Texto, QString("t"));
    }

    void clasificacionDeLineas() {
        TQivoMapa m;
        QVERIFY(m.CargaTexto("QIVOMAP;1\n"
                             "0009;*;;;;BEFORE_ANY_HEADER\n"
                             "[variables]\n"
                             "   // indented comment\n"
                             "0001;*;;;;A\n"
                             " [AVISOS]\n" // not a header: a data line of [VARIABLES]
                             "\t \n"
                             "[NOPE]\n"
                             "0002;*;;;;IGNORED\n"
                             "[Variables]  \t\n"
                             "0003;*;;;;C\n"));
        QCOMPARE(m.Vars.size(), 2);
        QCOMPARE(m.Vars[0].Nombre, QString("A"));
        QCOMPARE(m.Vars[1].Nombre, QString("C"));
        QVERIFY(m.Avisos.isEmpty());
    }

    void general() {
        TQivoMapa m;
        QVERIFY(m.CargaTexto("\xEF\xBB\xBFQIVOMAP;1\r\n[GENERAL]\r\n"
                             " generador ;  QIVO Compiler 5; beta \r\n"
                             "fecha;2024-01-02 03:04:05\r\n"
                             "ssi;cockpit.ssi\r\n"
                             "ssi_crc;cbf43926\r\n"
                             "ssi_bytes;123456789012\r\n"
                             "origen;Señal ñ\r\n"
                             "Numeracion;ignored: keys have exact case\r\n"
                             "variables;77\r\n"
                             "unknown;x\r\n"));
        QCOMPARE(m.Generador, QString("QIVO Compiler 5; beta"));
        QCOMPARE(m.Fecha, QString("2024-01-02 03:04:05"));
        QCOMPARE(m.Ssi, QString("cockpit.ssi"));
        QCOMPARE(m.SsiCrc, 0xCBF43926u);
        QCOMPARE(m.SsiBytes, Q_INT64_C(123456789012));
        QCOMPARE(m.Origen, QString::fromUtf8("Señal ñ"));
        QCOMPARE(m.Numeracion, QString("clasica"));

        QVERIFY(m.CargaTexto("QIVOMAP;1\n[GENERAL]\nssi_crc;0x12\nssi_bytes;12k\nnumeracion;nueva\n"));
        QCOMPARE(m.SsiCrc, 0u);
        QCOMPARE(m.SsiBytes, 0);
        QCOMPARE(m.Numeracion, QString("nueva"));
    }

    void variables() {
        // The example line of the file format, every column given.
        TQivoMapa m = Con("[VARIABLES]", "0012;1;40;;0003;GEAR;BRIXEL_OUT;0;12;;;");
        QCOMPARE(m.Vars.size(), 1);
        const TMapaVar& v = m.Vars[0];
        QCOMPARE(v.Numero, 12);
        QCOMPARE(v.Fich, 1);
        QCOMPARE(v.Linea, 40);
        QCOMPARE(v.Hasta, 0);
        QCOMPARE(v.Original, 3);
        QCOMPARE(v.Nombre, QString("GEAR"));
        QCOMPARE(v.Link, 5);
        QCOMPARE(v.Dev, QString("0"));
        QCOMPARE(v.ES, QString("12"));
        QVERIFY(!v.Estatica);
        QCOMPARE(v.Antes, -1);
        QVERIFY(v.Tipo.isEmpty());

        // Missing columns take their defaults; the original number defaults to the final one.
        m = Con("[VARIABLES]", "0005;*;;;;X");
        QCOMPARE(m.Vars.size(), 1);
        QCOMPARE(m.Vars[0].Fich, 0);
        QCOMPARE(m.Vars[0].Linea, 0);
        QCOMPARE(m.Vars[0].Hasta, 0);
        QCOMPARE(m.Vars[0].Original, 5);
        QCOMPARE(m.Vars[0].Nombre, QString("X"));
        QCOMPARE(m.Vars[0].Link, 0);
        QCOMPARE(m.Vars[0].Antes, -1);

        m = Con("[VARIABLES]", " 7 ; 2 ; 3 ; 9 ; 1 ; N ;KIRP; 4 ; O12 ; S ; 0006 ;int;x;y");
        QCOMPARE(m.Vars.size(), 1);
        QCOMPARE(m.Vars[0].Numero, 7);
        QCOMPARE(m.Vars[0].Hasta, 9);
        QCOMPARE(m.Vars[0].Link, 3);
        QCOMPARE(m.Vars[0].ES, QString("O12"));
        QVERIFY(m.Vars[0].Estatica);
        QCOMPARE(m.Vars[0].Antes, 6);
        QCOMPARE(m.Vars[0].Tipo, QString("int;x;y")); // the last column takes the rest

        for (const char* mala : {"ABCD;1;;;;X", "-001;1;;;;X", ";1;;;;X", "99999999999;1;;;;X"})
            QVERIFY2(Con("[VARIABLES]", mala).Vars.isEmpty(), mala);
        QVERIFY(!Con("[VARIABLES]", "0001;1;;;;X;;;;s").Vars[0].Estatica);
    }

    void codigosDeLink_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("codigo");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("keyword 3") << "KIRP" << 3;
        QTest::newRow("lower case keyword") << "kirp" << 0;
        QTest::newRow("unknown word") << "BRIXEL" << 0;
        QTest::newRow("first") << "FSUIPC_OUT" << 1;
        QTest::newRow("last") << "VJOY" << 23;
        QTest::newRow("decimal 27") << "27" << 27;
        QTest::newRow("decimal 40") << "40" << 40;
        QTest::newRow("negative") << "-2" << -2;
        QTest::newRow("decimal of a keyword code") << "5" << 5;
    }
    void codigosDeLink() {
        QFETCH(QString, campo);
        QFETCH(int, codigo);
        TQivoMapa m = Con("[VARIABLES]", ("0001;1;;;;X;" + campo + ";0;1").toUtf8());
        QCOMPARE(m.Vars.size(), 1);
        QCOMPARE(m.Vars[0].Link, codigo);
        QCOMPARE(CodigoLink(campo), codigo);
    }

    void textosDeLink() {
        QCOMPARE(TextoLink(0), QString());
        QCOMPARE(TextoLink(3), QString("KIRP"));
        QCOMPARE(TextoLink(22), QString("BRIXEL_CONFIG"));
        QCOMPARE(TextoLink(24), QString("24"));
        QCOMPARE(TextoLink(40), QString("40"));
        QCOMPARE(TextoLink(-1), QString("-1"));
        for (int c = -3; c <= 31; ++c)
            QCOMPARE(CodigoLink(TextoLink(c)), c);
    }

    void ficherosYVar0000() {
        TQivoMapa m;
        QVERIFY(m.CargaTexto("QIVOMAP;1\n[FICHEROS]\n"
                             "7; P ;2024-01-01 10:00:00; 0a1b2c3d ; sub\\main.txt \n"
                             "x\n"
                             "3;;;zz;C:\\a;b.txt\n"
                             "[VAR0000]\n"
                             "10;*;3\n"
                             "11;2;x\n"
                             "12\n"));
        QCOMPARE(m.Ficheros.size(), 3); // numbered by order, whatever the id column says
        QCOMPARE(m.Ficheros[0].Prefijo, QString("P"));
        QCOMPARE(m.Ficheros[0].Fecha, QString("2024-01-01 10:00:00"));
        QCOMPARE(m.Ficheros[0].Crc, 0x0A1B2C3Du);
        QCOMPARE(m.Ficheros[0].Ruta, QString("sub\\main.txt"));
        QVERIFY(m.Ficheros[1].Ruta.isEmpty());
        QCOMPARE(m.Ficheros[2].Crc, 0u);
        QCOMPARE(m.Ficheros[2].Ruta, QString("C:\\a;b.txt"));
        QCOMPARE(m.Var0000.size(), 3);
        QCOMPARE(m.Var0000[0].Linea, 10);
        QCOMPARE(m.Var0000[0].Fich, 0);
        QCOMPARE(m.Var0000[0].LineaOrig, 3);
        QCOMPARE(m.Var0000[1].Fich, 2);
        QCOMPARE(m.Var0000[1].LineaOrig, 0);
        QCOMPARE(m.Var0000[2].Linea, 12);
    }

    void avisos() {
        TQivoMapa m;
        QVERIFY(m.CargaTexto("QIVOMAP;1\n[AVISOS]\n"
                             "CAMBIO ;0012;1;40; GEAR V0003 -> V0012; see note  \n"
                             "X;;*;\n"
                             "Y;abc;z;q;\n"));
        QCOMPARE(m.Avisos.size(), 3);
        QCOMPARE(m.Avisos[0].Tipo, QString("CAMBIO"));
        QCOMPARE(m.Avisos[0].Numero, 12);
        QCOMPARE(m.Avisos[0].Fich, 1);
        QCOMPARE(m.Avisos[0].Linea, 40);
        QCOMPARE(m.Avisos[0].Texto, QString(" GEAR V0003 -> V0012; see note  "));
        QCOMPARE(m.Avisos[1].Numero, -1);
        QCOMPARE(m.Avisos[1].Fich, 0);
        QVERIFY(m.Avisos[1].Texto.isEmpty());
        QCOMPARE(m.Avisos[2].Numero, -1);
        QCOMPARE(m.Avisos[2].Fich, 0);
        QCOMPARE(m.Avisos[2].Linea, 0);
        QVERIFY(m.Avisos[2].Texto.isEmpty());
    }

    void disposicionEscrita() {
        QTemporaryDir dir;
        TQivoMapa m;
        m.Generador = "gen";
        m.Ssi = "C:\\QIVO\\Scripts\\cockpit.ssi";
        m.SsiCrc = 0xAB;
        m.SsiBytes = 5000000000;
        m.Ficheros.append({dir.filePath("main.txt"), "", "", 0});
        m.Ficheros.append({"C:\\Other\\lib.txt", "pre", "2024-05-06 07:08:09", 0xDEADBEEF});
        m.Vars.append({12, 1, 40, 0, 3, "GEAR", 5, "0", "12", false, -1, ""});
        m.Vars.append({7, 0, 0, 0, 12345, "", 0, "", "", true, 8, "a;b"});
        m.Vars.append({20000, 2, -1, 5, 0, "N", 40, "1", "x", false, 0, "T"});
        m.AnadeAviso("W", -1, 0, 0, " words; more ");
        m.AnadeAviso("V", 3, 2, 9, "");
        const QString ruta = dir.filePath("cockpit.map");
        m.Guarda(ruta);
        const QByteArray esperado =
            "\xEF\xBB\xBF"
            "QIVOMAP;1\r\n"
            "// QIVO script map, written by the compiler next to the .ssi. Do not edit.\r\n"
            "[GENERAL]\r\n"
            "generador;gen\r\n"
            "fecha;\r\n"
            "ssi;cockpit.ssi\r\n"
            "ssi_crc;000000AB\r\n"
            "ssi_bytes;5000000000\r\n"
            "origen;\r\n"
            "numeracion;clasica\r\n"
            "variables;3\r\n"
            "\r\n"
            "[FICHEROS]\r\n"
            "// id;prefijo;fecha;crc;fichero\r\n"
            "1;;;;main.txt\r\n"
            "2;pre;2024-05-06 07:08:09;DEADBEEF;C:\\Other\\lib.txt\r\n"
            "\r\n"
            "[VARIABLES]\r\n"
            "// final;fich;linea;hasta;original;nombre;link;dev;es;static;antes;tipo\r\n"
            "0012;1;40;;0003;GEAR;BRIXEL_OUT;0;12;;;\r\n"
            "0007;*;;;12345;;;;;S;0008;ab\r\n"
            "20000;2;;5;0000;N;40;1;x;;0000;T\r\n"
            "\r\n"
            "[AVISOS]\r\n"
            "// tipo;final;fich;linea;texto\r\n"
            "W;;*;; words; more \r\n"
            "V;0003;2;9;\r\n";
        QCOMPARE(Lee(ruta), esperado);
        QVERIFY(!QFile::exists(ruta + ".tmp"));
    }

    void idaYVuelta() {
        QTemporaryDir dir;
        const QString raiz = QDir(dir.path()).absolutePath();
        TQivoMapa m;
        m.Carpeta = raiz + "/src/";
        m.Generador = "QIVO Compiler 5.1";
        m.Fecha = "2025-01-31 23:59:59";
        m.Ssi = "/far/away/cockpit.ssi";
        m.SsiCrc = 0xFFFFFFFF;
        m.SsiBytes = 123456;
        m.Origen = "server; main";
        m.Numeracion = "compacta";
        m.Ficheros.append({"main.txt", "M", "2025-01-01 00:00:00", 1});
        m.Ficheros.append({"..\\shared\\lib.txt", "", "", 0});
        m.Ficheros.append({"\\\\server\\share\\x.txt", "", "", 0x80000000});
        m.Ficheros.append({"D:\\lib\\ñandú.txt", "", "", 0});
        for (int link = -1; link <= 31; ++link)
            m.Vars.append({link + 1, link % 5, link % 3 * 10, link % 2 * 4, link * 7,
                           QString("V%1").arg(link), link, QString::number(link % 4),
                           QString("O%1").arg(link), link % 2 == 0, link % 4 - 1, link % 3 ? "int" : ""});
        m.Var0000.append({1, 0, 2});
        m.Var0000.append({3, 4, 5});
        m.AnadeAviso("CAMBIO", 12, 1, 40, "GEAR V0003 -> V0012");
        m.AnadeAviso("COMPILER", -1, 0, 0, "  blanks kept; and semicolons  ");
        const QString a = dir.filePath("a.map");
        m.Guarda(a);
        TQivoMapa leido;
        QVERIFY(leido.Carga(a));
        const QString b = dir.filePath("b.map");
        leido.Guarda(b);
        QCOMPARE(Lee(b), Lee(a));

        QCOMPARE(leido.Generador, m.Generador);
        QCOMPARE(leido.Fecha, m.Fecha);
        QCOMPARE(leido.Ssi, QString("cockpit.ssi"));
        QCOMPARE(leido.SsiCrc, m.SsiCrc);
        QCOMPARE(leido.SsiBytes, m.SsiBytes);
        QCOMPARE(leido.Origen, m.Origen);
        QCOMPARE(leido.Numeracion, m.Numeracion);
        QCOMPARE(leido.Ficheros.size(), 4);
        QCOMPARE(leido.Ficheros[0].Ruta, QString("src/main.txt"));
        QCOMPARE(leido.Ficheros[1].Ruta, QString("shared/lib.txt"));
        QCOMPARE(leido.Ficheros[2].Ruta, QString("\\\\server\\share\\x.txt"));
        QCOMPARE(leido.Ficheros[3].Ruta, QString::fromUtf8("D:\\lib\\ñandú.txt"));
        QCOMPARE(leido.Ficheros[0].Prefijo, QString("M"));
        QCOMPARE(leido.Ficheros[0].Crc, 1u);
        QCOMPARE(leido.Ficheros[2].Crc, 0x80000000u);
        QCOMPARE(leido.Vars.size(), m.Vars.size());
        for (int i = 0; i < m.Vars.size(); ++i) {
            const TMapaVar& x = m.Vars[i];
            const TMapaVar& y = leido.Vars[i];
            QCOMPARE(y.Numero, x.Numero);
            QCOMPARE(y.Fich, x.Fich);
            QCOMPARE(y.Linea, qMax(0, x.Linea));
            QCOMPARE(y.Hasta, qMax(0, x.Hasta));
            QCOMPARE(y.Original, x.Original);
            QCOMPARE(y.Nombre, x.Nombre);
            QCOMPARE(y.Link, x.Link);
            QCOMPARE(y.Dev, x.Dev);
            QCOMPARE(y.ES, x.ES);
            QCOMPARE(y.Estatica, x.Estatica);
            QCOMPARE(y.Antes, qMax(-1, x.Antes));
            QCOMPARE(y.Tipo, x.Tipo);
        }
        QCOMPARE(leido.Var0000.size(), 2);
        QCOMPARE(leido.Var0000[1].Fich, 4);
        QCOMPARE(leido.Var0000[1].LineaOrig, 5);
        QCOMPARE(leido.Avisos.size(), 2);
        QCOMPARE(leido.Avisos[1].Texto, m.Avisos[1].Texto);

        // Without Var 0000 lines the whole section is left out, header and comment included.
        leido.Var0000.clear();
        leido.Guarda(b);
        QVERIFY(!Lee(b).contains("VAR0000"));
        QVERIFY(!Lee(b).contains("linea_original"));
    }

    void guardaReemplazaSinPerder() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath("m.map");
        Escribe(ruta, "old contents");
        TQivoMapa m;
        m.Vars.append({1, 0, 0, 0, 1, "A", 0, "", "", false, -1, ""});
        m.Guarda(ruta);
        QVERIFY(Lee(ruta).contains("0001;*;;;0001;A"));
        QVERIFY(!QFile::exists(ruta + ".tmp"));

        // When the final replace cannot happen, whatever stood at the path is left as it was.
        const QString ocupada = dir.filePath("busy.map");
        QVERIFY(QDir(dir.path()).mkpath("busy.map/inner"));
        try {
            m.Guarda(ocupada);
            QFAIL("no error raised");
        } catch (const EMapa& e) {
            QCOMPARE(e.Mensaje(), "Cannot write " + ocupada);
        }
        QVERIFY(QFileInfo(ocupada + "/inner").isDir());
        QVERIFY(!QFile::exists(ocupada + ".tmp"));

        // A temporary file that cannot be created is an error too, and the old map survives.
        const QString sinCarpeta = dir.filePath("missing/m.map");
        QVERIFY_THROWS_EXCEPTION(EMapa, m.Guarda(sinCarpeta));
    }

    void indice() {
        TQivoMapa m;
        QVERIFY(m.CargaTexto("QIVOMAP;1\n[VARIABLES]\n0005;*;;;;FIRST\n0006;*;;;;B\n0005;*;;;;LATER\n"
                             "10000;*;;;;BIG\n9999;*;;;;TOP\n"));
        QCOMPARE(m.IndiceFinal(5), 2);
        QCOMPARE(m.IndiceFinal(6), 1);
        QCOMPARE(m.IndiceFinal(9999), 4);
        QCOMPARE(m.IndiceFinal(10000), -1);
        QCOMPARE(m.IndiceFinal(-1), -1);
        QCOMPARE(m.IndiceFinal(7), -1);

        // Without an index the first variable of a number is found, out-of-range numbers included.
        TQivoMapa n;
        n.Vars = m.Vars;
        QCOMPARE(n.IndiceFinal(5), 0);
        QCOMPARE(n.IndiceFinal(10000), 3);
        n.IndexaNumeros();
        QCOMPARE(n.IndiceFinal(5), 2);
        QCOMPARE(n.IndiceFinal(10000), -1);

        // A list shortened behind the index's back never yields a position past its end.
        m.Vars.resize(2);
        QCOMPARE(m.IndiceFinal(9999), -1);
        QVERIFY(m.OrigenVar(9999).isEmpty());

        m.Limpia();
        QCOMPARE(m.IndiceFinal(6), -1);
    }

    void lugares() {
        TQivoMapa m;
        m.Ficheros.append({"C:\\Scripts\\main.txt", "", "", 0});
        m.Ficheros.append({"sub/b.txt", "", "", 0});
        m.Ficheros.append({"plain.txt", "", "", 0});
        QCOMPARE(m.NombreFichero(1), QString("main.txt"));
        QCOMPARE(m.NombreFichero(2), QString("b.txt"));
        QCOMPARE(m.NombreFichero(3), QString("plain.txt"));
        QCOMPARE(m.NombreFichero(0), QString("*"));
        QCOMPARE(m.NombreFichero(4), QString("*"));
        QCOMPARE(m.NombreFichero(-1), QString("*"));
        QCOMPARE(m.Donde(1, 12), QString("main.txt:12"));
        QCOMPARE(m.Donde(1, 0), QString("main.txt"));
        QCOMPARE(m.Donde(0, 0), QString("*"));
        QCOMPARE(m.Donde(9, 3), QString("*:3"));

        m.Vars.append({1, 0, 5, 0, 1, "ANY", 0, "", "", false, -1, ""});
        m.Vars.append({2, 2, 0, 0, 2, "", 0, "", "", false, -1, ""});
        m.Vars.append({3, 1, 7, 0, 3, "GEAR", 0, "", "", false, -1, ""});
        m.Vars.append({4, 3, 2, 0, 4, "  ", 0, "", "", false, -1, ""});
        QCOMPARE(m.OrigenVar(1), QString("Var 0000 (all scripts)"));
        QCOMPARE(m.OrigenVar(2), QString("b.txt"));
        QCOMPARE(m.OrigenVar(3), QString("main.txt:7 GEAR"));
        QCOMPARE(m.OrigenVar(4), QString("plain.txt:2"));
        QVERIFY(m.OrigenVar(5).isEmpty());
    }

    void rutas_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("completa");
        QTest::newRow("drive") << "/maps/"
                               << "C:\\Scripts\\main.txt"
                               << "C:\\Scripts\\main.txt";
        QTest::newRow("drive with dots") << "/maps/"
                                         << "C:\\a\\.\\b\\..\\c.txt"
                                         << "C:\\a\\c.txt";
        QTest::newRow("drive above root") << ""
                                          << "c:\\..\\x.txt"
                                          << "c:\\x.txt";
        QTest::newRow("share") << "/maps/"
                               << "\\\\srv\\share\\..\\..\\x.txt"
                               << "\\\\srv\\share\\x.txt";
        QTest::newRow("leading backslash") << "/maps/"
                                           << "\\top\\x.txt"
                                           << "\\top\\x.txt";
        QTest::newRow("leading slash") << "/maps/"
                                       << "/etc/../x.txt"
                                       << "/x.txt";
        QTest::newRow("relative") << "/maps/cache/"
                                  << "src\\main.txt"
                                  << "/maps/cache/src/main.txt";
        QTest::newRow("relative up") << "/maps/cache/"
                                     << "..\\..\\lib/x.txt"
                                     << "/lib/x.txt";
        QTest::newRow("relative dots") << "/maps/"
                                       << "./a/./b.txt"
                                       << "/maps/a/b.txt";
        QTest::newRow("no folder") << ""
                                   << "a\\b.txt" << QDir::currentPath() + "/a/b.txt";
    }
    void rutas() {
        QFETCH(QString, carpeta);
        QFETCH(QString, ruta);
        QFETCH(QString, completa);
        TQivoMapa m;
        m.Carpeta = carpeta;
        m.Ficheros.append({ruta, "", "", 0});
        QCOMPARE(m.RutaFichero(1), completa);
        QVERIFY(m.RutaFichero(0).isEmpty());
        QVERIFY(m.RutaFichero(2).isEmpty());
    }

    void guardaEnOtraCarpeta() {
        // Sources beside the map it was read from become absolute when it is saved elsewhere;
        // sources under the new folder become relative to it (case does not matter).
        QTemporaryDir dir;
        const QString raiz = QDir(dir.path()).absolutePath();
        QDir(raiz).mkpath("A");
        QDir(raiz).mkpath("B");
        Escribe(raiz + "/A/x.map",
                "QIVOMAP;1\r\n[FICHEROS]\r\n1;;;;a.txt\r\n2;;;;..\\B\\sub\\b.txt\r\n3;;;;" +
                    raiz.toUpper().toUtf8() + "/B/c.txt\r\n");
        TQivoMapa m;
        QVERIFY(m.Carga(raiz + "/A/x.map"));
        QCOMPARE(m.Carpeta, raiz + "/A/");
        m.Guarda(raiz + "/B/y.map");
        const QByteArray escrito = Lee(raiz + "/B/y.map");
        QVERIFY2(escrito.contains("\r\n1;;;;" + raiz.toUtf8() + "/A/a.txt\r\n"), escrito);
        QVERIFY2(escrito.contains("\r\n2;;;;sub/b.txt\r\n"), escrito);
        if (raiz.toUpper() != raiz) QVERIFY2(escrito.contains("\r\n3;;;;c.txt\r\n"), escrito);
    }

    void limpia() {
        TQivoMapa m;
        QVERIFY(
            m.CargaTexto("QIVOMAP;1\n[GENERAL]\nssi_crc;1\nssi_bytes;2\nnumeracion;n\norigen;o\n"
                         "[FICHEROS]\n1;;;;a\n[VARIABLES]\n1;1;;;;A\n[VAR0000]\n1;1;1\n[AVISOS]\nW;;;;x\n"));
        m.Carpeta = "/x/";
        m.Limpia();
        QVERIFY(m.Ficheros.isEmpty() && m.Vars.isEmpty() && m.Var0000.isEmpty() && m.Avisos.isEmpty());
        QVERIFY(m.Carpeta.isEmpty() && m.Origen.isEmpty());
        QCOMPARE(m.SsiCrc, 0u);
        QCOMPARE(m.SsiBytes, 0);
        QCOMPARE(m.Numeracion, QString("clasica"));
        QCOMPARE(m.IndiceFinal(1), -1);
    }
};

QTEST_GUILESS_MAIN(TestMapa)
#include "tst_mapa.moc"
