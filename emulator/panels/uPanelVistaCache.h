#pragma once
// The panel view's part pictures: each part drawn once at the current scale, kept with the live
// state it read while it was drawn, and one background picture of the plate and the parts that
// read nothing live.

#include "uPanelVista.h"

#include <QHash>
#include <QMultiHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

// One read of live state made by a painter, with the answer it got.
struct TLecturaVista {
  enum TQue : quint8 { Entrada, Salida, Digito, Analogico, Otra, Pasos, Pulsado, Tapa };
  TLecturaVista(TQue q, qint32 n, qint32 v, const QString& clave = QString(), const QString& texto = QString(),
                const TPanelElem* e = nullptr)
    : Que(q), N(n), Valor(v), Clave(clave), Texto(texto), Elem(e)
  {
  }
  TQue Que;
  qint32 N = 0;
  qint32 Valor = 0;
  QString Clave;  // Otra: the other value's code; Pasos: the turn count's key
  QString Texto;  // Otra: the text read
  const TPanelElem* Elem = nullptr; // Pulsado, Tapa
};

struct TPiezaVista {
  // What the picture was drawn from.
  QString Tipo;
  QStringList Attr;
  QRect Rect;                          // panel units
  size_t Huella = 0;                   // kind, size and attributes but x and y, hashed
  std::vector<TLecturaVista> Lecturas; // empty: the part reads nothing live
  bool Dibujada = false;
  bool EnFondo = false;
  QRect Caja;                          // device pixels of the control covered by the picture
  QPoint Origen;                       // where the part was (panel units) when drawn
  QRect CajaOrigen;                    // and where its picture lay then
  QImage Imagen;                       // null when empty or dropped to save memory
  QRectF Alcance;                      // panel units: the room the part was last drawn in
  bool Fuera = false;                  // that room lay wholly outside the control: nothing drawn
  bool Vacia = false;                  // it lay wholly inside and the part drew nothing in it
  quint64 Uso = 0;

  bool Estatica() const { return Lecturas.empty(); }
};

struct TCacheVista {
  // Everything that changes every picture at once.
  bool Valida = false;
  TPanelDef* Panel = nullptr;
  QStringList PanelAttr;
  QString Fichero;
  QSize Tam;
  qreal Dpr = 1;
  float Esc = 0, Ox = 0, Oy = 0;
  bool Editando = false;
  TTarjetaEmu* Tarjeta = nullptr;

  QHash<const TPanelElem*, TPiezaVista> Piezas;
  std::vector<const TPanelElem*> Orden; // parts in drawing order at the last check
  QImage Fondo;                         // device pixels of the whole control
  qint64 Bytes = 0;
  qint64 Limite = 64LL << 20;
  quint64 Reloj = 0;
};
