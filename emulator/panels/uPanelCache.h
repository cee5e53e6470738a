#pragma once
// The part pictures of a panel: each part drawn once at the current scale, kept with the live
// state it read while it was drawn, and one background picture of the plate and the parts that
// read nothing live. Draws on any surface through a QPainter; no widgets.

#include "uPanelEstado.h"

#include <QHash>
#include <QImage>
#include <QMultiHash>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

// Where the panel lies on the surface it is drawn on.
struct TEncuadre {
    QSize Tam;        // the surface, logical pixels
    qreal Dpr = 1;    // device pixels per logical pixel
    float Esc = 1.0f; // logical pixels per panel unit
    float Ox = 0.0f;  // where the plate's top left corner lies, logical pixels
    float Oy = 0.0f;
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
    QRect Caja;         // device pixels of the surface covered by the picture
    QPoint Origen;      // where the part was (panel units) when drawn
    QRect CajaOrigen;   // and where its picture lay then
    QImage Imagen;      // null when empty or dropped to save memory
    QRectF Alcance;     // panel units: the room the part was last drawn in
    bool Fuera = false; // that room lay wholly outside the surface: nothing drawn
    bool Vacia = false; // it lay wholly inside and the part drew nothing in it
    quint64 Uso = 0;

    bool Estatica() const { return Lecturas.empty(); }
};

class TCachePanel {
public:
    // The state the painters read: the panel, the card and what the viewer keeps. It must outlive
    // the cache.
    explicit TCachePanel(const TEstadoPanel& estado) : FS(estado) {}

    // Memory the part pictures may take before the least recently used ones are dropped.
    qint64 Limite() const { return FLimite; }
    void PonLimite(qint64 bytes);
    qint64 Bytes() const { return FBytes; }
    // Pictures were made for the panel and frame of the last Sincroniza.
    bool Valida() const { return FValida; }
    qreal Dpr() const { return FV.Dpr; }

    // Brings every picture up to date with the panel, the card and the frame v (drawing again
    // only what changed) and gives the logical pixels that now look otherwise: the whole surface
    // when the frame or the panel changed, nothing when nothing did.
    QRegion Sincroniza(const TEncuadre& v);
    // The pictures as they stand, over zona (logical pixels): the background, then every live
    // part in drawing order. Call Sincroniza first.
    void Dibuja(QPainter& g, const QRegion& zona);
    // Drops the least recently used pixels until the pictures fit the limit.
    void Recorta();

    // The panel was rebuilt in place: a new part where a part now gone stood in the list takes
    // over that part's picture and reads, checked at the next Sincroniza.
    void Releva();
    // Where a part lay when its picture was last checked (no text attributes to read again).
    QRect RectVigente(const TPanelElem& e) const;
    // The device pixels of a part's selection frame and handle in the editor.
    QRect CajaEdicion(const QRect& r) const;

private:
    // The rectangles to repaint, on screen and in the background, gathered while the pictures
    // are checked and joined once at the end.
    struct TZonas;

    const TEstadoPanel& FS;
    // Everything that changes every picture at once.
    bool FValida = false;
    TPanelDef* FPanel = nullptr;
    QStringList FPanelAttr;
    QString FFichero;
    TEncuadre FV;
    bool FEditando = false;
    const TTarjetaEmu* FTarjeta = nullptr;

    QHash<const TPanelElem*, TPiezaVista> FPiezas;
    std::vector<const TPanelElem*> FOrden; // parts in drawing order at the last check
    QImage FFondo;                         // device pixels of the whole surface
    qint64 FBytes = 0;
    qint64 FLimite = 64LL << 20;
    quint64 FReloj = 0;

    // The steps of Sincroniza (uPanelCache.cpp).
    bool ClaveCambiada(const TEncuadre& v) const;
    void EmpiezaDeNuevo(const TEncuadre& v);
    bool RevisaPiezas(TZonas& z);
    void RehaceOrden(TZonas& z);
    bool TomaGemela(const QMultiHash<size_t, const TPanelElem*>& gemelas, const TPanelElem* e,
                    TPiezaVista& p);
    void QuitaIdas(TZonas& z);
    bool Gemela(const TPiezaVista& p) const;
    static void MueveLecturas(std::vector<TLecturaVista>& lecturas, const TPanelElem* de,
                              const TPanelElem* a);

    // Drawing the pictures (uPanelCachePiezas.cpp).
    void PintaPieza(const TPanelElem& e, TPiezaVista& p);
    // Device pixels of the surface covered by a box in panel units (not cut to the surface).
    QRect EnDispositivo(const QRectF& caja) const;
    QRect Superficie() const;
    void ColocaEnFondo();
    void RecomponeFondo(const QRegion& zona);

    static size_t HuellaGemela(const QString& tipo, const QSize& t, const QStringList& attr);
    static qint64 BytesDe(const QImage& img) { return img.isNull() ? 0 : img.sizeInBytes(); }
};
