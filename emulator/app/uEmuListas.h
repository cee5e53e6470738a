#pragma once
// The drawn pieces of the emulator's main window: card rows, the capped log, the status text
// that ends in an ellipsis, the small status lamp and the right-hand anchors of the bars.

#include "uQivoUI.h"

#include <QLabel>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class QPainter;
class TTarjetaEmu;

// One card row: background (#243346 selected, else #1C2532), status dot, title and the status
// text right-aligned in its colour. A null card draws only the background.
void DibujaTarjeta(QPainter& P, const QRect& Fila, const TTarjetaEmu* Tarjeta, bool Seleccionada);

inline constexpr int AltoFilaTarjeta = 24;
inline constexpr int AltoFilaLog = 15;
inline constexpr int MaxLineasLog = 300;

// Draws the card list's rows with DibujaTarjeta; the card of a row comes from Tarjeta.
class TDelegadoTarjetas : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDelegadoTarjetas(std::function<const TTarjetaEmu*(int)> Tarjeta, QObject* Padre = nullptr);
    void paint(QPainter* P, const QStyleOptionViewItem& Opt, const QModelIndex& Idx) const override;
    QSize sizeHint(const QStyleOptionViewItem& Opt, const QModelIndex& Idx) const override;

private:
    std::function<const TTarjetaEmu*(int)> FTarjeta;
};

// The log: shared-look rows of 15 pixels, at most 300 lines, always scrolled to the last.
class TListaLog : public TQivoListaVirtual {
    Q_OBJECT
public:
    explicit TListaLog(QWidget* Padre = nullptr);
    void Anade(const QString& Linea);
    const QStringList& Lineas() const { return FLineas; }

private:
    QStringList FLineas;
};

// A one-line label whose text ends in "..." when it does not fit; the whole text is its tip.
class TEtiquetaCorta : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void PonTexto(const QString& Texto);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The header's 10 x 10 lamp: PonLampara sets its colours; too small for a word, it shows the
// state's text colour as a dot on the state's background.
class TLamparaEmu : public TPanel {
    Q_OBJECT
public:
    explicit TLamparaEmu(QWidget* Padre = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// Keeps children of a bar at their distance from its right edge when the bar is resized, as
// they were placed for a bar of AnchoDisenado pixels. A child anchored left as well grows.
class TAnclasDerecha : public QObject {
    Q_OBJECT
public:
    TAnclasDerecha(QWidget* Barra, int AnchoDisenado);
    void Ancla(QWidget* Hijo, bool TambienIzquierda = false);

protected:
    bool eventFilter(QObject* Obj, QEvent* Ev) override;

private:
    struct TAncla {
        QWidget* Hijo;
        int Izquierda, Ancho, Derecha;
        bool Estira;
    };
    void Aplica();
    QWidget* FBarra;
    int FAncho;
    QList<TAncla> FAnclas;
};
