#pragma once
// Drawing primitives of the panel painters. All sizes are panel units: the caller has already
// translated and scaled the painter. Colours are opaque; the opacity is a separate argument.

#include <QColor>
#include <QList>
#include <QRect>
#include <QTransform>
#include <QPainterPath>
#include <QString>

class QPainter;

// Per channel a + (b - a) * t, t limited to 0..1, rounded to the nearest integer.
QColor Mezcla(const QColor& a, const QColor& b, double t);
QColor Aclara(const QColor& c, double t);
QColor Oscurece(const QColor& c, double t);

// Rounded rectangle; r is limited to half the width and height; r <= 0.5 gives a plain one.
QPainterPath CaminoRedondeado(double x, double y, double w, double h, double r);
// The rounded rectangle CaminoRedondeado(x, y, w, h, r) would give, grown on every side by d
// (shrunk for d < 0).
QPainterPath CaminoDesplazado(double x, double y, double w, double h, double r, double d);
// An opaque outline of width ancho around CaminoRedondeado(x, y, w, h, r), drawn as the shape
// grown by half the width; the caller then fills the shape shrunk by half the width over it.
// Two plain fills cost far less than a fill and a stroke, and on opaque colours they give the
// same pixels.
void BordeRedondeado(QPainter& g, double x, double y, double w, double h, double r, const QColor& c,
                     double ancho);
void RellenaCamino(QPainter& g, const QPainterPath& camino, const QColor& c, int alfa);
// Vertical gradient from arriba to abajo over the rectangle x, y - 0.5, w, h + 1.
void DegradaCamino(QPainter& g, const QPainterPath& camino, const QColor& arriba, double x, double y,
                   double w, double h, const QColor& abajo);
void TrazaCamino(QPainter& g, const QPainterPath& camino, const QColor& c, int alfa, double ancho);
void Circulo(QPainter& g, const QColor& c, int alfa, double cx, double cy, double r);
// Diagonal gradient from a (top left) to b (bottom right).
void CirculoDegradado(QPainter& g, const QColor& a, const QColor& b, double cx, double cy, double r);
// The same pair for circles: an opaque disc as far as the outer edge of an Aro of width ancho,
// then CirculoDegradado's gradient filled only inside that ring.
void DiscoConAro(QPainter& g, const QColor& borde, double ancho, double cx, double cy, double r);
void CirculoDegradadoDentro(QPainter& g, const QColor& a, const QColor& b, double cx, double cy, double r,
                            double ancho);
void Aro(QPainter& g, const QColor& c, int alfa, double cx, double cy, double r, double ancho);
// Straight line with round caps.
void Linea(QPainter& g, const QColor& c, int alfa, double x1, double y1, double x2, double y2, double ancho);
// Opaque line from radius r1 to r2 along an angle in degrees clockwise from 12 o'clock.
void Raya(QPainter& g, const QColor& c, double cx, double cy, double r1, double r2, double angulo,
          double ancho);
// Several such lines with one pen, handed to the painter in one call: ticks of a scale never
// meet, and one call fills them all at once where one call each fills them one by one.
void Rayas(QPainter& g, const QColor& c, double cx, double cy, double r1, double r2, const double* angulos,
           int n, double ancho);
// A knob with shadow, body, n grip lines, cap and rim.
void Mando(QPainter& g, const QColor& c, int n, double cx, double cy, double r);

// Font size that fits a label ("|" splits lines) into w x h.
double TamanoTexto(const QString& texto, double w, double h, double fraccion);
// Text in "Segoe UI" centred vertically in the rectangle; alineacion 0 left, 2 right, else
// centred. "@transfer" draws the transfer symbol instead.
void EscribeTexto(QPainter& g, const QString& texto, const QColor& c, double x, double y, double w, double h,
                  double tamano, bool negrita, int alineacion, int alfa);
// Width of a one-line text as EscribeTexto would write it.
double AnchoTexto(const QString& texto, double tamano, bool negrita);
// Two arrows, the upper pointing right, the lower pointing left (a radio's swap key).
void IconoTransferir(QPainter& g, const QColor& c, int alfa, double x, double y, double w, double h);

// Segments lit by a display digit code (a = 1 ... g = 64); 0 for blank or unknown codes.
int SegmentosDigito(int valor);

// Outlines as rectangles of whole device pixels, filled in one call for as many parts as wanted:
// the raster engine fills rectangles far faster than it steps hairlines pixel by pixel. PixelesDe sets the
// painter to draw in device pixels and returns what turns panel units into them (the painter's
// state is the caller's to save and restore); Marco adds a one-pixel frame on the edges of the
// box r (panel units) with no pixel twice, so a translucent colour stays even; MarcoDiscontinuo a
// dashed frame two pixels wide just outside r, dashes of 8 pixels and gaps of 4 from each corner.
QTransform PixelesDe(QPainter& g);
void Marco(QList<QRect>& trazos, const QTransform& t, const QRectF& r);
void MarcoDiscontinuo(QList<QRect>& trazos, const QTransform& t, const QRectF& r);
