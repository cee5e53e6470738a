#pragma once
// Drawing the monitor's rows fast. Qt blends every pixel of every glyph again each time a row is
// drawn, and at a busy bus every row on screen is new every tick. In a fixed-pitch font every
// character sits at a multiple of the same advance, so a row is a string of words at known
// places: each word is drawn once onto the row's background into a small picture, kept, and
// copied wherever the same word lands again at the same fraction of a pixel. The pixels are the
// ones QPainter::drawText(rect, AlignLeft | AlignVCenter | TextSingleLine, text) gives; whatever
// the pictures cannot reproduce (a proportional font, scaled painting, a character whose ink
// leaves its cell) is drawn with drawText itself.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QVarLengthArray>

#include <array>

class QPainter;
class QRect;

// One piece of a row: its text in one colour, starting X pixels right of the row's text origin.
struct TTramoFila {
    QString Texto;
    QRgb Color = 0;
    int X = 0;

    bool operator==(const TTramoFila& o) const { return X == o.X && Color == o.Color && Texto == o.Texto; }
};

// What a row shows: its pieces left to right.
struct TTextoFila {
    QVarLengthArray<TTramoFila, 12> Tramos;

    bool operator==(const TTextoFila& o) const { return Tramos == o.Tramos; }
    bool operator!=(const TTextoFila& o) const { return !(*this == o); }
};

class TPintorFilas {
public:
    // Pictures kept at most; past that the store starts again. Every byte of every column of
    // the trace in decimal, hexadecimal and binary is about 6,200 words, about 12 MB of
    // pictures; a quieter bus uses a small part of that.
    static constexpr int MaxPalabras = 8192;

    // Draws the row inside `fila` (its text starts at fila's left edge) over a background of the
    // colour `fondo`, which must already be there.
    void Pinta(QPainter& p, const QRect& fila, const TTextoFila& t, QRgb fondo);
    // Draws without pictures: what Pinta must look like.
    static void PintaDirecto(QPainter& p, const QRect& fila, const TTextoFila& t);
    // Width in whole pixels that QFontMetrics(f).horizontalAdvance(texto) gives, worked out from
    // the fixed advance when every character has it; -1 when it cannot be.
    int Ancho(const QFont& f, int alto, QStringView texto);
    void Vacia();
    int Palabras() const { return int(FPalabras.size()); }
    // Whether the last Pinta could use pictures (tests).
    bool UsaPalabras() const { return FUsable; }

private:
    struct TClave {
        // No padding anywhere: the key is hashed as bytes.
        std::array<char16_t, 24> C{};
        quint16 N = 0;
        quint16 Fase = 0; // 64ths of a pixel
        QRgb Color = 0, Fondo = 0;
        bool operator==(const TClave& o) const {
            return N == o.N && Fase == o.Fase && Color == o.Color && Fondo == o.Fondo && C == o.C;
        }
    };
    static_assert(sizeof(TClave) == 60, "the key is hashed as bytes: no padding");
    friend size_t qHash(const TClave& k, size_t semilla) { return qHashBits(&k, sizeof k, semilla); }

    bool Prepara(const QFont& f, int alto);
    // Draws the word at x64 (64ths of a pixel); `libre` is where the row's earlier ink ends:
    // a picture reaching left of it would wipe that ink, so the word is drawn in place then.
    // Returns where this word's ink ends.
    int PintaPalabra(QPainter& p, QStringView palabra, qint64 x64, int arriba, QRgb color, QRgb fondo,
                     int libre);

    // Measures of the font and row height the pictures are for.
    QFont FFuente;
    int FAlto = -1;
    bool FUsable = false;
    qint64 FAvance64 = 0;          // advance of every character, in 64ths of a pixel
    std::array<bool, 256> FCabe{}; // Latin-1 characters that keep to their cell
    QHash<TClave, QImage> FPalabras;
};
