// The monitor's meaning of every dimmer and servo command and answer, with the frames built by
// the tools' own code from the tables they send with.
#include "uCanLogVista.h"
#include "uDim.h"
#include "uTrelmont.h"

#include <QTest>

namespace {
// Device stays at 1 in every frame, so the text under test depends on direction, type and data
// alone. An empty result means the monitor has nothing to say about the frame.
QString Significado(quint8 dir, quint8 tipo, const TCanDatos& D) {
    TFrameLog f;
    f.Direccion = dir;
    f.Device = 1;
    f.Tipo = tipo;
    f.D = D;
    return SignificadoFrame(f);
}

// Every frame the servo tool sends for a module whose servo n sits at 20 n + 2 with limits
// 2 n and 1000 - 2 n, servos 1 and 16 reversed.
std::vector<TCanDatos> FramesServos() {
    std::vector<TCanDatos> r;
    // The tool hands its frames to this callback in sending order, which fixes the order of the
    // texts in ordenesServos(): three positions, three minimums, three maximums, the reverse flags
    // and three plain commands.
    const TEnviaServos envia = [&](const TCanDatos& D) { r.push_back(D); };
    TTrelmont t;
    // Frames carry half of each value, so all these values are even and come back unchanged: servo
    // 16 has a minimum of 32, sent as 16 and named as 32 again. An odd value would come out one
    // lower.
    for (int n = 1; n <= NumServos; ++n) {
        t.ld[size_t(n - 1)] = quint16(2 * n);
        t.lu[size_t(n - 1)] = quint16(1000 - 2 * n);
    }
    t.re[0] = t.re[15] = true;
    // One servo from each group, as PonPosicion() sends the whole group of the servo it moves. The
    // other servos of the group are still at 0, so servo 7 gives 142 followed by five zeros.
    for (int n : {1, 7, 13})
        t.PonPosicion(n, 20 * n + 2, envia);
    t.EnviaLimites(true, envia);
    t.EnviaLimites(false, envia);
    t.EnviaReversa(envia);
    for (quint8 orden : {OrdenServosLeer, OrdenServosPrevia, OrdenServosGrabar})
        r.push_back(DatosOrdenServos(orden));
    return r;
}
} // namespace

class TstSignificado : public QObject {
    Q_OBJECT
private slots:
    // Each command of the dimmer's table, built by the dimmer tool.
    void ordenesDimmer() {
        TDim dim;
        dim.lim = {200, 150, 100};
        dim.pot = {128, 100, 50};
        const QStringList esperado = {"Read values", "Set values A 128 B 100 C 50, limits A 200 B 150 C 100",
                                      "Save limits A 200 B 150 C 100, power A 128 B 100 C 50"};
        // Stops the test before the loop when the table and the texts differ in length, since the
        // loop uses the table's index on the list of texts.
        QCOMPARE(int(OrdenesDimCan.size()), esperado.size());
        for (size_t i = 0; i < OrdenesDimCan.size(); ++i)
            QCOMPARE(Significado(CanDirOrden, TipoDimmer, DatosOrdenDim(OrdenesDimCan[i].Orden, dim)),
                     esperado[qsizetype(i)]);
    }

    // The values answer as the dimmer tool takes it; anything else from the module means nothing.
    void respuestasDimmer() {
        // The answer carries the three limits in D0 to D2 and the three powers in D3 to D5, while
        // the text names the powers first. D7 has to hold the mark: eight bytes ending in 8 are
        // refused by the tool and get no text.
        const TCanDatos respuesta{200, 150, 100, 128, 100, 50, 0, DimMarcaRespuesta};
        TDim dim;
        QVERIFY(LeeValoresDim(respuesta, dim));
        QCOMPARE(Significado(CanDirDatos, TipoDimmer, respuesta),
                 QStringLiteral("Values A 128 B 100 C 50, limits A 200 B 150 C 100"));
        QVERIFY(!LeeValoresDim({1, 2, 3, 4, 5, 6, 7, 8}, dim));
        QCOMPARE(Significado(CanDirDatos, TipoDimmer, {1, 2, 3, 4, 5, 6, 7, 8}), QString());
        QCOMPARE(Significado(CanDirOrden, TipoDimmer, {0x62, 0, 0, 0, 0, 0, 0, 0}), QString());
        QCOMPARE(Significado(3, TipoDimmer, {DimCodigoLeer, 0, 0, 0, 0, 0, 0, 0}), QString());
    }

    void ordenesServos() {
        const QStringList esperado = {
            "Servo positions 1-6: 22 0 0 0 0 0",
            "Servo positions 7-12: 142 0 0 0 0 0",
            "Servo positions 13-16: 262 0 0 0",
            "Servo limits 1-6 min 2 4 6 8 10 12",
            "Servo limits 7-12 min 14 16 18 20 22 24",
            "Servo limits 13-16 min 26 28 30 32",
            "Servo limits 1-6 max 998 996 994 992 990 988",
            "Servo limits 7-12 max 986 984 982 980 978 976",
            "Servo limits 13-16 max 974 972 970 968",
            "Reverse 1 16",
            "Read limits",
            "Select module",
            "Save limits",
        };
        QStringList leido;
        for (const TCanDatos& D : FramesServos())
            leido << Significado(CanDirOrden, TipoServos, D);
        QCOMPARE(leido, esperado);
        QCOMPARE(Significado(CanDirOrden, TipoServos, DatosOrdenServos(OrdenServosReversa)),
                 QStringLiteral("Reverse none"));
        QCOMPARE(Significado(CanDirOrden, TipoServos, DatosOrdenServos(13)), QString());
    }

    // The module's six limit answers, read back by the servo tool to the values named.
    void respuestasServos() {
        // These are values as the module keeps them, half of what the tool shows: servo 16 has a
        // minimum of 450, shown as 900, and a maximum of 496, shown as 992.
        std::array<quint16, NumServos> bajos{}, altos{};
        for (int n = 0; n < NumServos; ++n) {
            bajos[size_t(n)] = quint16(n * 30);
            altos[size_t(n)] = quint16(511 - n);
        }
        QStringList leido;
        TTrelmont t;
        for (size_t g = 0; g < GruposServos.size(); ++g) {
            for (bool inferior : {true, false}) {
                const TGrupoServos& G = GruposServos[g];
                TCanDatos D = EmpaquetaGrupo(inferior ? G.RespuestaMin : G.RespuestaMax, int(g),
                                             inferior ? bajos : altos);
                // This group has four servos in D2 to D5, which leaves D6 and D7 free for the
                // flags: 0x01 is servo 1 and 0x80 in the second byte is servo 16.
                if (&G == &GruposServos.back() && inferior) { // the last lower limits carry the reverse flags
                    D[6] = 0x01;
                    D[7] = 0x80;
                }
                QVERIFY(t.LeeRespuesta(D));
                leido << Significado(CanDirDatos, TipoServos, D);
            }
        }
        QCOMPARE(
            leido,
            QStringList(
                {"Limits 1-6 min 0 60 120 180 240 300", "Limits 1-6 max 1022 1020 1018 1016 1014 1012",
                 "Limits 7-12 min 360 420 480 540 600 660", "Limits 7-12 max 1010 1008 1006 1004 1002 1000",
                 "Limits 13-16 min 720 780 840 900, reverse 1 16", "Limits 13-16 max 998 996 994 992"}));
        QCOMPARE(t.ld[15], quint16(900));
        QVERIFY(t.re[0] && t.re[15] && !t.re[1]);
        for (quint8 d0 : {0, 7})
            QCOMPARE(Significado(CanDirDatos, TipoServos, DatosOrdenServos(d0)), QString());
    }

    void anunciosYOtrosTipos() {
        // The code is taken from D1, not D0: the data starts with 0 here and with 1 below.
        QCOMPARE(Significado(CanDirAnuncio, TipoDimmer, {0, 7, 0, 0, 0, 0, 0, 0}),
                 QStringLiteral("Announce code 7"));
        QCOMPARE(Significado(CanDirAnuncio, TipoServos, {1, 1, 0, 0, 0, 0, 0, 0}),
                 QStringLiteral("Announce code 1"));
        QCOMPARE(Significado(CanDirAnuncio, 5, {0, 1, 0, 0, 0, 0, 0, 0}), QString());
        QCOMPARE(Significado(CanDirOrden, 14, {DimCodigoLeer, 0, 0, 0, 0, 0, 0, 0}), QString());
        QCOMPARE(Significado(CanDirDatos, 0, {}), QString()); // the discovery broadcast
    }
};

QTEST_GUILESS_MAIN(TstSignificado)
#include "tst_significado.moc"
