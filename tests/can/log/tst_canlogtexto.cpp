// The monitor's row drawer: rows drawn from kept word pictures must be the very pixels that
// QPainter::drawText gives, for the trace's lines and for the overview's coloured pieces,
// wherever the row starts; what the pictures cannot do is drawn as before.
#include "uCanLog.h"
#include "uCanLogTexto.h"
#include "uQivoUI.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {
constexpr int Alto = 15;
constexpr QRgb Fondo = 0xFF0B1118; // the list's background
const QRgb Texto = clQivoTexto.rgb();

// Rows one under the other, starting `x` pixels in, each drawn either way.
QImage Dibuja(const QList<TTextoFila>& filas, int x, TPintorFilas* pintor) {
    QImage img(1300, Alto * int(filas.size()), QImage::Format_RGB32);
    img.fill(Fondo);
    QPainter p(&img);
    p.setFont(FuenteMono());
    for (int i = 0; i < filas.size(); ++i) {
        const QRect fila(x, i * Alto, img.width() - x, Alto);
        if (pintor)
            pintor->Pinta(p, fila, filas[i], Fondo);
        else
            TPintorFilas::PintaDirecto(p, fila, filas[i]);
    }
    return img;
}

TTextoFila Fila(const QString& texto, QRgb color = Texto) {
    TTextoFila t;
    t.Tramos.append({texto, color, 0});
    return t;
}

// Every data byte value in every column, every direction, times of every width.
QList<TTextoFila> FilasDeTraza() {
    QList<TTextoFila> r;
    for (int i = 0; i < 256; ++i) {
        TFrameLog f;
        f.Direccion = quint8(i % 4);
        f.Device = i % 5 == 0 ? 0 : quint16(i * 257);
        f.Tipo = i % 5 == 0 ? 0 : quint8(i);
        for (int b = 0; b < 8; ++b)
            f.D[size_t(b)] = quint8(i + b * 32);
        const qint64 ms = i % 7 == 0 ? 0 : qint64(1) << (i % 40);
        r.append(Fila(LineaVista(ms, f)));
    }
    return r;
}
} // namespace

class TstCanLogTexto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstalaAspecto(*qApp); }

    void trazaIgualQueDrawText_data() {
        QTest::addColumn<int>("x");
        // The list's text origin, one a fraction of a cell further, and scrolled sideways.
        QTest::newRow("origen") << 4;
        QTest::newRow("impar") << 11;
        QTest::newRow("desplazada") << -37;
    }
    void trazaIgualQueDrawText() {
        QFETCH(int, x);
        const QList<TTextoFila> filas = FilasDeTraza();
        TPintorFilas pintor;
        const QImage directo = Dibuja(filas, x, nullptr);
        QCOMPARE(Dibuja(filas, x, &pintor), directo);
        QVERIFY(pintor.UsaPalabras());
        QVERIFY(pintor.Palabras() > 0);
        // Drawn again from the kept pictures alone (rows whose words all fit in the store).
        const QList<TTextoFila> pocas = filas.mid(0, 40);
        TPintorFilas otro;
        const QImage primera = Dibuja(pocas, x, &otro);
        const int palabras = otro.Palabras();
        QCOMPARE(Dibuja(pocas, x, &otro), primera);
        QCOMPARE(otro.Palabras(), palabras);
    }

    // Coloured pieces at whole-pixel places, as the overview draws them; text the pictures
    // cannot hold (outside Latin-1, a word longer than a picture) is drawn directly.
    void tramosIgualQueDrawText() {
        const QFontMetrics fm(FuenteMono());
        const QStringList textos = {
            QStringLiteral("D<-S 5001   22          1234      20  "),
            QStringLiteral(" 96 "),
            QStringLiteral("255 "),
            QStringLiteral("  0 "),
            QStringLiteral("     0.1 s  Set values A 128 B 100 C 50"),
            QStringLiteral("Anuncio código 1 ñ"),
            QStringLiteral("x \u2192 y"),
            QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789 (){}[]|\\/@#%&*+=_~^`'\",.;:!?")};
        const QRgb colores[] = {Texto, clQivoAcento.rgb(), clQivoTextoDes.rgb(), 0xFFFFFFFF};
        QList<TTextoFila> filas;
        for (int r = 0; r < 8; ++r) {
            TTextoFila t;
            int x = 0;
            for (int k = 0; k < textos.size(); ++k) {
                // Odd rows part their pieces with a blank, even rows run them together.
                const QString s = textos[(k + r) % textos.size()] + (r % 2 ? QStringLiteral(" ") : QString());
                t.Tramos.append({s, colores[(k + r) % 4], x});
                x += fm.horizontalAdvance(s);
            }
            filas.append(t);
        }
        TPintorFilas pintor;
        QCOMPARE(Dibuja(filas, 4, &pintor), Dibuja(filas, 4, nullptr));
        QVERIFY(pintor.UsaPalabras());
    }

    // The overview places its pieces by these widths: they must be QFontMetrics' own.
    void anchoComoQFontMetrics() {
        const QFont f = FuenteMono();
        const QFontMetrics fm(f);
        TPintorFilas pintor;
        for (int n = 0; n < 200; ++n) {
            const QString s = QStringLiteral("0$ab<->D S").repeated(20).left(n);
            QCOMPARE(pintor.Ancho(f, Alto, s), fm.horizontalAdvance(s));
        }
        for (const TTextoFila& t : FilasDeTraza())
            QCOMPARE(pintor.Ancho(f, Alto, t.Tramos[0].Texto), fm.horizontalAdvance(t.Tramos[0].Texto));
        QCOMPARE(pintor.Ancho(f, Alto, QStringLiteral("a\u2192b")), -1);
    }

    // A painter that scales, or a font in points, gets the plain drawing.
    void sinPalabrasCuandoNoSirven() {
        const QList<TTextoFila> filas = FilasDeTraza().mid(0, 4);
        TPintorFilas pintor;
        QImage a(1300, Alto * 8, QImage::Format_RGB32), b = a;
        for (QImage* img : {&a, &b}) {
            img->fill(Fondo);
            QPainter p(img);
            p.setFont(FuenteMono());
            p.scale(1.5, 1.5);
            for (int i = 0; i < filas.size(); ++i) {
                const QRect fila(4, i * Alto, 800, Alto);
                if (img == &a)
                    pintor.Pinta(p, fila, filas[i], Fondo);
                else
                    TPintorFilas::PintaDirecto(p, fila, filas[i]);
            }
        }
        QCOMPARE(a, b);
        QCOMPARE(pintor.Palabras(), 0);

        QImage c(1300, Alto, QImage::Format_RGB32);
        c.fill(Fondo);
        QPainter p(&c);
        QFont puntos = FuenteMono();
        puntos.setPointSize(9);
        p.setFont(puntos);
        pintor.Pinta(p, QRect(4, 0, 1200, Alto), filas[0], Fondo);
        QVERIFY(!pintor.UsaPalabras());
    }
};

QTEST_MAIN(TstCanLogTexto)
#include "tst_canlogtexto.moc"
