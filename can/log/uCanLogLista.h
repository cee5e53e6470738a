#pragma once
// The monitor's list: rows exist only as a count and are drawn from a callback, so moving
// thousands of lines into a list of 100,000 costs the same as into an empty one (no row is
// laid out or stored by the view). It looks like the suite's other lists: same colours,
// selection mark and focus rectangle.

#include <QAbstractScrollArea>
#include <QString>

#include <functional>

class QPainter;

class TListaLog : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TListaLog(QWidget *parent = nullptr);

    // Text of row i (plain rows).
    std::function<QString(int)> OnDatos;
    // Draws row i inside `fila` itself, text colour already set (rows with coloured parts).
    std::function<void(QPainter &p, const QRect &fila, int i, bool seleccionada)> OnPinta;
    // Tool tip of row i; empty for none.
    std::function<QString(int)> OnConsejo;

    int Count() const { return FCuenta; }
    void setCount(int n); // keeps the selection when it is still in range
    void Refresca();      // repaint after the rows' texts changed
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
    // Row under a point of the viewport, or -1.
    int FilaEn(const QPoint &p) const;

signals:
    void Seleccion(int i);

protected:
    void paintEvent(QPaintEvent *ev) override;
    void resizeEvent(QResizeEvent *ev) override;
    void mousePressEvent(QMouseEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    bool viewportEvent(QEvent *ev) override;

private:
    void AjustaBarras();

    int FCuenta = 0;
    int FSeleccion = -1;
    int FAltoFila = 15;
    int FAnchoContenido = 0;
};
