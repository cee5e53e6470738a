#include "uWebVista.h"

#include "uPanelPintores.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>

TVistaWeb::TVistaWeb(TPanelDef* Panel, TTarjetaEmu* Tarjeta) {
    FControl.PonPanel(Panel);
    FControl.PonTarjeta(Tarjeta);
    FCache = std::make_unique<TCachePanel>(FControl.Estado());
}

void TVistaWeb::PonTam(qint32 W, qint32 H, double Dpr) {
    // The plate whole and as large as the canvas allows, centred both ways: a tablet on the wall
    // shows the panel, not a band of empty screen under it.
    const TPanelDef* panel = Panel();
    const float cw = float(W), ch = float(H);
    const float A = float(panel->Ancho()), B = float(panel->Alto());
    FV.Tam = QSize(W, H);
    FV.Dpr = Dpr;
    FV.Esc = std::clamp(std::min((ch - 16) / B, (cw - 16) / A), 0.05f, 8.0f);
    FV.Ox = (cw - A * FV.Esc) / 2;
    FV.Oy = std::max((ch - B * FV.Esc) / 2, 0.0f);
    FImagen = QImage(QSize(int(std::ceil(W * Dpr)), int(std::ceil(H * Dpr))), QImage::Format_RGB32);
    FImagen.setDevicePixelRatio(Dpr);
    FImagen.fill(clVistaFondo);
    FPendiente = QRegion(0, 0, W, H);
    Revisa();
    FPendiente = QRegion(0, 0, W, H);
}

QRectF TVistaWeb::Placa() const {
    const TPanelDef* panel = Panel();
    return QRectF(FV.Ox, FV.Oy, panel->Ancho() * FV.Esc, panel->Alto() * FV.Esc);
}

QPointF TVistaWeb::APanel(double X, double Y) const {
    return QPointF((X - FV.Ox) / FV.Esc, (Y - FV.Oy) / FV.Esc);
}

bool TVistaWeb::Revisa() {
    if (FImagen.isNull()) return false;
    const QRegion cambio = FCache->Sincroniza(FV);
    if (!cambio.isEmpty()) {
        QPainter g(&FImagen);
        g.setClipRegion(cambio);
        FCache->Dibuja(g, cambio);
        g.end();
        FCache->Recorta();
        FPendiente += cambio;
    }
    return !FPendiente.isEmpty();
}

namespace {

void PonU16(QByteArray& b, qint64 v) {
    char d[2];
    qToBigEndian(quint16(v), d);
    b.append(d, 2);
}

void PonU32(QByteArray& b, qint64 v) {
    char d[4];
    qToBigEndian(quint32(v), d);
    b.append(d, 4);
}

} // namespace

QByteArray TVistaWeb::Cambios() {
    if (FPendiente.isEmpty() || FImagen.isNull()) return QByteArray();
    const QRect lienzo = FImagen.rect();
    QList<QRect> rects;
    for (const QRect& r : FPendiente) {
        // Logical to device pixels, outwards, so no fraction of a changed pixel is left behind.
        const QRect d = QRectF(r.x() * FV.Dpr, r.y() * FV.Dpr, r.width() * FV.Dpr, r.height() * FV.Dpr)
                            .toAlignedRect()
                            .intersected(lienzo);
        if (!d.isEmpty()) rects << d;
    }
    FPendiente = QRegion();
    if (rects.size() > MaxRectangulos) {
        QRect todo;
        for (const QRect& r : rects)
            todo |= r;
        rects = {todo};
    }
    QByteArray m;
    PonU16(m, rects.size());
    for (const QRect& r : rects) {
        const QImage trozo = FImagen.copy(r).convertToFormat(QImage::Format_RGB888);
        const bool grande = qint64(r.width()) * r.height() > PixelesRapido;
        QByteArray datos;
        QBuffer b(&datos);
        b.open(QIODevice::WriteOnly);
        // Qt's PNG quality is the inverse of zlib's level: 80 is a light, quick compression.
        trozo.save(&b, "PNG", grande ? 80 : -1);
        PonU16(m, r.x());
        PonU16(m, r.y());
        PonU16(m, r.width());
        PonU16(m, r.height());
        m.append(char(0));
        PonU32(m, datos.size());
        m.append(datos);
    }
    return m;
}

QByteArray TVistaWeb::AvisoEnlace(bool QivoResponde) {
    const TTarjetaEmu* t = Tarjeta();
    const TEnlaceWeb e = !QivoResponde      ? TEnlaceWeb::SinQivo
                         : t && t->Enlazada ? TEnlaceWeb::Vivo
                                            : TEnlaceWeb::SinEnlace;
    if (FEnlaceDicho && e == FEnlace) return QByteArray();
    FEnlaceDicho = true;
    FEnlace = e;
    switch (e) {
    case TEnlaceWeb::Vivo:
        return R"({"t":"enlace","e":"vivo"})";
    case TEnlaceWeb::SinQivo:
        return R"({"t":"enlace","e":"qivo"})";
    case TEnlaceWeb::SinEnlace:
        break;
    }
    return R"({"t":"enlace","e":"tarjeta"})";
}

bool TVistaWeb::Puntero(const TMensajeWeb& M, std::vector<TEnvioPanel>& Envios, QByteArray& Motivo) {
    if (FImagen.isNull()) {
        Motivo = "pointer before the canvas size";
        return false;
    }
    // Half a CSS pixel of slack: the browser's rounding of its own coordinates.
    if (!Placa().adjusted(-0.5, -0.5, 0.5, 0.5).contains(QPointF(M.X, M.Y))) {
        Motivo = "pointer outside the panel";
        return false;
    }
    const QPointF p = APanel(M.X, M.Y);
    TEfectoPanel r;
    // Every pointer of the browser, mouse or finger, goes through the touch rules by its own id:
    // several fingers act at once, each on its own part, and a mouse click is a tap.
    switch (M.Tipo) {
    case TMensajeWeb::Baja:
        // A panel that is not live takes no new touch: the page says so over the dimmed panel,
        // and a press would reach nobody.
        if (FEnlace != TEnlaceWeb::Vivo) return true;
        // More fingers than hands have are not a person at a panel.
        if (FControl.Toques() >= MaxToques) return true;
        r = FControl.ToqueEmpieza(M.Id, p);
        break;
    case TMensajeWeb::Mueve:
        r = FControl.ToqueMueve(M.Id, p);
        break;
    case TMensajeWeb::Sube:
        r = FControl.ToqueTermina(M.Id);
        break;
    case TMensajeWeb::Cancela:
        r = FControl.ToqueCancela(M.Id);
        break;
    case TMensajeWeb::Tam:
        break;
    }
    Envios.insert(Envios.end(), r.Envios.begin(), r.Envios.end());
    return true;
}

std::vector<TEnvioPanel> TVistaWeb::Suelta() {
    return FControl.SueltaTodos().Envios;
}
