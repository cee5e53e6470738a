#pragma once
// The monitor's list: rows exist only as a count and are drawn from a callback, so moving
// thousands of lines into a list of 100,000 costs the same as into an empty one (no row is
// laid out or stored by the view). It looks like the suite's other lists: same colours,
// selection mark and focus rectangle. What is on screen is drawn again only where it changed:
// rows that only moved are moved as pixels, and each row's words come from pictures kept by
// the row drawer.

#include "uCanLogTexto.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QString>

#include <functional>

class QPainter;

class TListaLog : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TListaLog(QWidget* parent = nullptr);

    // Text of row i (plain rows).
    std::function<QString(int)> OnDatos;
    // Pieces of row i with their colours (rows with coloured parts; before OnDatos).
    std::function<TTextoFila(int i, bool seleccionada)> OnTramos;
    // Tool tip of row i; empty for none.
    std::function<QString(int)> OnConsejo;

    int Count() const { return FCuenta; }
    void setCount(int n); // keeps the selection when it is still in range; draws every row again
    void Refresca();      // repaint after the rows' texts changed
    // Rows were added at the end and the first `quitadas` rows went away: the rows that stay
    // keep their pixels, the selection stays on its row (or goes with it), and someone reading
    // further up keeps the same rows in sight.
    void Anade(int cuenta, int quitadas);
    // The count is now `cuenta` and any row may have changed (OnTramos rows): only what differs
    // from what is drawn is drawn again.
    void Revisa(int cuenta);
    int ItemIndex() const { return FSeleccion; }
    void setItemIndex(int i);
    void HazVisible(int i); // scroll so row i shows
    int AltoFila() const { return FAltoFila; }
    void PonAltoFila(int alto);
    // Width of the widest row in pixels, for the horizontal scroll bar.
    void PonAnchoContenido(int ancho);
    // Rows that fit in the view (at least 1).
    int Visibles() const;
    int Arriba() const;
    // Width of a text in the list's font, as QFontMetrics gives it (pieces of OnTramos rows).
    int AnchoTexto(const QString& texto);
    // Row under a point of the viewport, or -1.
    int FilaEn(const QPoint& p) const;

signals:
    void Seleccion(int i);

protected:
    void paintEvent(QPaintEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    bool viewportEvent(QEvent* ev) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void AjustaBarras();
    TTextoFila TextoFila(int i, bool seleccionada) const;
    QRect RectFila(int v) const; // row v of the screen, across the viewport

    int FCuenta = 0;
    int FSeleccion = -1;
    int FAltoFila = 15;
    int FAnchoContenido = 0;
    bool FQuieto = false; // the scroll bar follows the rows; the pixels stay
    TPintorFilas FPintor;
    QHash<int, TTextoFila> FPintadas;  // OnTramos rows as drawn, by row
    QHash<int, TTextoFila> FPorPintar; // OnTramos rows Revisa found changed, for the next paint
};
