// The monitor's logic without a window: decoding both layouts, names, lines, filters with
// the minimum spacing, the pending lists and their cap, and the receive path while the
// settings change on another thread.
#include "uCanLog.h"
#include "uCanLogVista.h"

#include <QTest>

#include <atomic>
#include <thread>

namespace {
QByteArray Peak(quint8 dir, quint16 device, quint8 tipo, const TCanDatos& D = {}) {
    return CanFrame(dir, quint32(device) * 256 + tipo, 8, D);
}

QByteArray Canet(quint8 dir, quint16 device, quint8 tipo, const TCanDatos& D = {}) {
    QByteArray b(13, '\0');
    b[0] = char(0x88); // extended frame, 8 data bytes
    b[1] = char(0x80 | dir);
    b[2] = char(device >> 8);
    b[3] = char(device & 0xFF);
    b[4] = char(tipo);
    for (int i = 0; i < 8; ++i)
        b[5 + i] = char(D[size_t(i)]);
    return b;
}

// The time column of every pending list line.
QList<int> Tiempos(const TPendientesLog& p) {
    QList<int> r;
    for (const QString& l : p.Vista())
        r << l.left(9).trimmed().toInt();
    return r;
}
} // namespace

Q_DECLARE_METATYPE(TInterfazLog)

class TstCanLog : public QObject {
    Q_OBJECT
private slots:
    void decodifica_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<TInterfazLog>("interfaz");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<int>("dir");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("d0");
        QTest::addColumn<int>("d7");
        const TCanDatos D{10, 20, 30, 0, 0, 0, 0, 99};
        QByteArray otroTipo = Peak(0, 3, 22, D);
        otroTipo[3] = char(0x81);
        QTest::newRow("peak") << Peak(3, 0x1234, 30, D) << TInterfazLog::Peak << true << 3 << 0x1234 << 30
                              << 10 << 99;
        QTest::newRow("peak byte 3 not 0x80")
            << otroTipo << TInterfazLog::Peak << false << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("peak longer") << Peak(1, 7, 22, D) + "extra" << TInterfazLog::Peak << true << 1 << 7
                                     << 22 << 10 << 99;
        QTest::newRow("peak cut after the type")
            << Peak(2, 5, 30, D).left(28) << TInterfazLog::Peak << true << 2 << 5 << 30 << 0 << 0;
        QTest::newRow("peak too short for byte 3")
            << QByteArray(3, '\0') << TInterfazLog::Peak << false << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("canet") << Canet(2, 0xABCD, 22, D) << TInterfazLog::Canet << true << 2 << 0xABCD << 22
                               << 10 << 99;
        QTest::newRow("canet 5 bytes")
            << Canet(1, 9, 30, D).left(5) << TInterfazLog::Canet << true << 1 << 9 << 30 << 0 << 0;
        // A PEAK frame read as CANET: no acceptance test, fields from the wrong places.
        QTest::newRow("canet ignores byte 3")
            << otroTipo << TInterfazLog::Canet << true << 0 << 0x0081 << 0x20 << 0x20 << 0x20;
    }
    void decodifica() {
        QFETCH(QByteArray, datos);
        QFETCH(TInterfazLog, interfaz);
        QFETCH(bool, aceptado);
        TFrameLog f;
        QCOMPARE(DecodificaFrameLog(datos, interfaz, f), aceptado);
        if (!aceptado) return;
        QTEST(int(f.Direccion), "dir");
        QTEST(int(f.Device), "device");
        QTEST(int(f.Tipo), "tipo");
        QTEST(int(f.D[0]), "d0");
        QTEST(int(f.D[7]), "d7");
    }

    void nombres_data() {
        QTest::addColumn<int>("dir");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("broadcast") << 0 << 0 << 0 << "ALL*";
        QTest::newRow("module data") << 0 << 0 << 22 << "d->s";
        QTest::newRow("device 0 of type 0 but announcing") << 1 << 0 << 0 << "c->s";
        QTest::newRow("to a module") << 2 << 3 << 22 << "D<-S";
        QTest::newRow("code 3") << 3 << 3 << 22 << "C<-S";
    }
    void nombres() {
        QFETCH(int, dir);
        QFETCH(int, device);
        QFETCH(int, tipo);
        TFrameLog f{quint8(dir), quint16(device), quint8(tipo), {}};
        QTEST(QString(NombreDireccion(f)), "nombre");
    }

    void lineas() {
        const TFrameLog f{0, 3, 22, {10, 20, 30, 0, 0, 0, 0x61, 99}};
        QCOMPARE(LineaFichero(125, f), QStringLiteral("125,d->s,3,22:10,20,30,0,0,0,97,99"));
        const QString v = LineaVista(125, f);
        QCOMPARE(v.left(26), QStringLiteral("125      d->s 3      22   "));
        QCOMPARE(v.size(), 26 + 8 * 17);
        QCOMPARE(v.mid(26, 17), QStringLiteral(" 10 $0a 00001010 "));
        QCOMPARE(v.mid(26 + 6 * 17, 17), QStringLiteral(" 97 $61 01100001 "));
        QCOMPARE(v.mid(26 + 7 * 17), QStringLiteral(" 99 $63 01100011 "));
        // Wide values overflow their columns as printf does; 255 fills all three digits.
        const TFrameLog g{3, 65535, 255, {255, 0, 0, 0, 0, 0, 0, 0}};
        QCOMPARE(LineaVista(1234567890123, g).left(47),
                 QStringLiteral("1234567890123C<-S 65535  255  255 $ff 11111111 "));
        QCOMPARE(LineaFichero(0, TFrameLog{}), QStringLiteral("0,ALL*,0,0:0,0,0,0,0,0,0,0"));
    }

    void valorFiltro_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<bool>("valido");
        QTest::newRow("empty") << "" << qint64(-1) << true;
        QTest::newRow("blanks") << "  " << qint64(-1) << true;
        QTest::newRow("number") << "22" << qint64(22) << true;
        QTest::newRow("zero") << "0" << qint64(0) << true;
        QTest::newRow("padded") << " 7 " << qint64(7) << true;
        QTest::newRow("beyond 16 bits") << "70000" << qint64(70000) << true;
        QTest::newRow("letter") << "x" << qint64(-1) << false;
        QTest::newRow("negative") << "-1" << qint64(-1) << false;
        QTest::newRow("fraction") << "1.5" << qint64(-1) << false;
    }
    void valorFiltro() {
        QFETCH(QString, texto);
        bool valido = !QTest::currentDataTag();
        QTEST(ValorFiltro(texto, &valido), "valor");
        QTEST(valido, "valido");
    }

    void binario_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("valor");
        QTest::newRow("101") << "101" << 5;
        QTest::newRow("nine ones") << "111111111" << 255;
        QTest::newRow("1000000000") << "1000000000" << 0;
        QTest::newRow("other characters count as 0") << "1x1" << 5;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("trimmed") << " 11 " << 3;
    }
    void binario() {
        QFETCH(QString, texto);
        QTEST(int(BinarioADecimal(texto)), "valor");
    }

    void filtros() {
        TMonitorLog m;
        TAjustesLog a;
        a.Direccion = 0; // "d->s"
        m.PonAjustes(a);
        m.Recibe(Peak(0, 0, 0), 10);  // the discovery broadcast passes "d->s"
        m.Recibe(Peak(1, 3, 22), 20); // an announcement does not
        m.Recibe(Peak(0, 3, 22), 30);
        a.Direccion = -1;
        a.Device = 3;
        a.Tipo = 22;
        m.PonAjustes(a);
        m.Recibe(Peak(1, 3, 22), 40);
        m.Recibe(Peak(1, 3, 30), 50); // other type
        m.Recibe(Peak(1, 4, 22), 60); // other device
        const TPendientesLog p = m.Toma();
        QCOMPARE(p.Vista().size(), 3);
        QCOMPARE(p.Fichero(), QStringList({"10,ALL*,0,0:0,0,0,0,0,0,0,0", "20,d->s,3,22:0,0,0,0,0,0,0,0",
                                           "10,c->s,3,22:0,0,0,0,0,0,0,0"}));
        QVERIFY(m.Toma().Vista().isEmpty());
    }

    void interfazCambia() {
        TMonitorLog m;
        m.Recibe(Canet(1, 3, 22), 5); // read as PEAK: byte 3 is not 0x80
        TAjustesLog a;
        a.Interfaz = TInterfazLog::Canet;
        m.PonAjustes(a);
        m.Recibe(Canet(1, 3, 22), 10);
        QCOMPARE(m.Toma().Fichero(), QStringList({"10,c->s,3,22:0,0,0,0,0,0,0,0"}));
    }

    // "Min. ms" 100 with frames every 50 ms shows nothing; a gap of 100 shows the next
    // frame with its full gap. A dropped datagram does not move the reference.
    void minimoMilisegundos() {
        TMonitorLog m;
        TAjustesLog a;
        a.MinMs = 100;
        m.PonAjustes(a);
        for (qint64 t = 50; t <= 500; t += 50)
            m.Recibe(Peak(0, 3, 22), t);
        QVERIFY(m.Toma().Vista().isEmpty());
        m.Recibe(Peak(0, 3, 22), 600);
        m.Recibe(Peak(0, 3, 22), 650);
        QByteArray ajeno = Peak(0, 3, 22);
        ajeno[3] = 0x00;
        m.Recibe(ajeno, 800);
        m.Recibe(Peak(0, 3, 22), 760);
        QCOMPARE(Tiempos(m.Toma()), QList<int>({100, 110}));

        // Filtered-out frames do not move the reference either.
        a.Device = 3;
        m.PonAjustes(a);
        m.Recibe(Peak(0, 4, 22), 900);
        m.Recibe(Peak(0, 3, 22), 861);
        QCOMPARE(Tiempos(m.Toma()), QList<int>({101}));
    }

    void reiniciaLaReferencia() {
        TMonitorLog m;
        m.Recibe(Peak(0, 3, 22), 1000);
        m.Reinicia();
        QVERIFY(m.Ahora() < 1000);
        m.Recibe(Peak(0, 3, 22), 40);
        QCOMPARE(Tiempos(m.Toma()), QList<int>({1000, 40}));
    }

    // The overview on a paced stream: a dimmer at 100 frames a second, a servo module at 10,
    // an announcement once; every decoded frame counts, even those the trace does not show.
    void resumenContadoresYRitmos() {
        TMonitorLog m;
        TAjustesLog a;
        a.MinMs = 500; // a steady stream faster than that shows nothing in the trace
        m.PonAjustes(a);
        for (qint64 t = 0; t <= 2000; t += 10) {
            m.Recibe(Peak(0, 3, 22, {quint8(t >= 1500 ? 9 : 1), 2, 3, 4, 5, 6, 7, 0x63}), t);
            if (t % 100 == 0) m.Recibe(Peak(0, 4, 30, {1, 0, 2, 0, 0, 0, 0, 0}), t);
        }
        m.Recibe(Peak(1, 3, 22, {0, 1}), 2000);
        const TPendientesLog p = m.Toma();
        QCOMPARE(p.Vista().size(), 0);
        TResumenLog r;
        r.Anade(p.Entradas);
        r.Filtra(TAjustesLog{});
        QCOMPARE(r.size(), 3);
        // By device, type and direction.
        const TFilaResumen &dim = r.Fila(0), &anuncio = r.Fila(1), &servo = r.Fila(2);
        QCOMPARE(QList<int>({dim.Direccion, anuncio.Direccion, servo.Device}), QList<int>({0, 1, 4}));
        QCOMPARE(dim.Cuenta, 201);
        QCOMPARE(servo.Cuenta, 21);
        for (qint64 ms : {2000, 2025}) {
            const qint64 ahora = m.RelojUs(ms);
            QVERIFY2(qAbs(dim.PorSegundo(ahora) - 100) <= 2,
                     qPrintable(QString::number(dim.PorSegundo(ahora))));
            QVERIFY(qAbs(servo.PorSegundo(ahora) - 10) <= 1);
        }
        QCOMPARE(dim.PorSegundo(m.RelojUs(3100)), 0);
        // D0 changed at 1.5 s: marked for a second, the other bytes never.
        QVERIFY(dim.Cambiado(0, m.RelojUs(2000)));
        QVERIFY(!dim.Cambiado(0, m.RelojUs(2600)));
        QVERIFY(!dim.Cambiado(1, m.RelojUs(2000)));
        QCOMPARE(dim.UltimoUs, m.RelojUs(2000));
        QVERIFY(TResumenLog::Cabeza(dim, m.RelojUs(2000))
                    .startsWith(QStringLiteral("d->s 3      22          201 ")));
        QVERIFY(TResumenLog::Cola(dim, m.RelojUs(2300))
                    .startsWith(QStringLiteral("    0.3 s  Values A 4 B 5 C 6")));
        QCOMPARE(TResumenLog::Cola(anuncio, m.RelojUs(2000)).trimmed(),
                 QStringLiteral("0.0 s  Announce code 1"));
        QCOMPARE(TResumenLog::Titulo().indexOf(QStringLiteral("D0")), TResumenLog::Cabeza(dim, 0).size() + 1);

        // The filters choose the rows.
        a = TAjustesLog{};
        a.Device = 4;
        r.Filtra(a);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.Fila(0).Tipo, 30);
        a = TAjustesLog{};
        a.Direccion = 1;
        r.Filtra(a);
        QCOMPARE(r.size(), 1);
        r.clear();
        r.Filtra(TAjustesLog{});
        QCOMPARE(r.size(), 0);
    }

    // Invented identifiers cannot grow the overview without bound.
    void resumenAcotado() {
        std::vector<TEntradaLog> v(size_t(TResumenLog::MaxFilas) + 100);
        for (size_t i = 0; i < v.size(); ++i)
            v[i].F.Device = quint16(i);
        TResumenLog r;
        r.Anade(v);
        r.Anade(v);
        QCOMPARE(r.Total(), TResumenLog::MaxFilas);
        QCOMPARE(r.Descartados(), 200);
        r.Filtra(TAjustesLog{});
        QCOMPARE(r.Fila(0).Cuenta, 2);
    }

    // A window that stops taking lines leaves the newest ones and the count of the rest.
    void pendientesAcotadas() {
        TMonitorLog m;
        m.PonMaxPendientes(5);
        for (int i = 1; i <= 12; ++i)
            m.Recibe(Peak(0, quint16(i), 22), i);
        TPendientesLog p = m.Toma();
        QCOMPARE(p.Vista().size(), 5);
        QCOMPARE(p.Fichero().size(), 5);
        QCOMPARE(p.Perdidas, 7);
        QVERIFY(p.Fichero().first().startsWith(QStringLiteral("1,d->s,8,22")));
        QVERIFY(p.Fichero().last().startsWith(QStringLiteral("1,d->s,12,22")));
        m.Recibe(Peak(0, 1, 22), 20);
        m.Vacia();
        p = m.Toma();
        QVERIFY(p.Vista().isEmpty());
        QCOMPARE(p.Perdidas, 0);
    }

    // The receiving side runs while the window's thread keeps changing the settings and
    // draining the lists: every shown line matches the settings of its moment, none is lost
    // or torn. (Also built with ThreadSanitizer.)
    void recibeMientrasCambianLosFiltros() {
        TMonitorLog m;
        const auto ajustes = [](int n) {
            TAjustesLog a;
            // Direction and device always change together: a line that mixes two settings
            // would show up as a device that does not match its direction.
            a.Direccion = n % 4;
            a.Device = n % 4;
            a.Interfaz = n % 7 == 6 ? TInterfazLog::Canet : TInterfazLog::Peak;
            return a;
        };
        m.PonAjustes(ajustes(0));
        std::atomic<bool> fin{false};
        constexpr int Frames = 200000;
        std::thread receptor([&] {
            for (int i = 0; i < Frames; ++i)
                m.Recibe(Peak(quint8(i & 3), quint16(i % 5), 22, {quint8(i), 1, 2, 3, 4, 5, 6, 7}), i);
            fin = true;
        });
        qint64 lineas = 0, perdidas = 0;
        int cambios = 0;
        QString mezclada;
        bool acabado = false;
        while (!acabado) {
            acabado = fin.load();
            m.PonAjustes(ajustes(++cambios));
            const TPendientesLog p = m.Toma();
            perdidas += p.Perdidas;
            if (p.Vista().size() != p.Fichero().size())
                mezclada = QStringLiteral("lists of different length");
            for (const QString& l : p.Fichero()) {
                const QStringList c = l.split(QLatin1Char(','));
                const int dir = QStringList{"d->s", "c->s", "D<-S", "C<-S"}.indexOf(c[1]);
                if (dir < 0 || c[2].toInt() != dir) mezclada = l;
            }
            lineas += p.Vista().size();
        }
        receptor.join();
        QCOMPARE(mezclada, QString());
        QCOMPARE(perdidas, 0);
        QVERIFY(cambios > 1);
        QVERIFY(lineas > 0);
    }
};

QTEST_GUILESS_MAIN(TstCanLog)
#include "tst_canlog.moc"
