/*
 * Answers what painters ask about a panel's live state, turning a missing card or an out-of-range
 * number into a neutral value. While Grabando is set, the readers append the question and its
 * answer to that list. Vigente later takes one such entry and asks again, so a stored picture can
 * be reused while the answers still match. The rest resolves image paths and caches loaded
 * pictures by path.
 */
#include "uPanelEstado.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

bool TEstadoPanel::Entrada(qint32 n) const {
    const bool v = Tarjeta && n >= 0 && n < MaxEntradas && Tarjeta->Entradas[static_cast<size_t>(n)] != 0;
    if (Grabando) Grabando->push_back({TLecturaVista::Entrada, n, v});
    return v;
}

bool TEstadoPanel::Salida(qint32 n) const {
    // Only a value above zero counts as on, so a negative one reads as off, unlike Entrada, where
    // any nonzero value is on.
    const bool v = Tarjeta && n >= 0 && n < MaxSalidas && Tarjeta->Salidas[static_cast<size_t>(n)] > 0;
    if (Grabando) Grabando->push_back({TLecturaVista::Salida, n, v});
    return v;
}

qint32 TEstadoPanel::Digito(qint32 n) const {
    const qint32 v = !Tarjeta || n < 0 || n >= MaxDigitos ? -1 : Tarjeta->Digitos[static_cast<size_t>(n)];
    if (Grabando) Grabando->push_back({TLecturaVista::Digito, n, v});
    return v;
}

qint32 TEstadoPanel::Analogico(qint32 canal) const {
    const qint32 v =
        !Tarjeta || canal < 1 || canal > MaxAnalog ? 0 : Tarjeta->Analog[static_cast<size_t>(canal)];
    if (Grabando) Grabando->push_back({TLecturaVista::Analogico, canal, v});
    return v;
}

bool TEstadoPanel::Otra(const QString& clave, QString& texto) const {
    texto.clear();
    if (!Tarjeta) return false;
    const auto it = Tarjeta->Otras.constFind(clave);
    const bool hay = it != Tarjeta->Otras.constEnd();
    if (hay) texto = it.value();
    if (Grabando) Grabando->push_back({TLecturaVista::Otra, 0, hay, clave, texto});
    return hay;
}

qint32 TEstadoPanel::PosicionSelector(const QList<qint32>& entradas) const {
    // The first active input wins. With none active, the first negative entry is the position that
    // has no contact of its own: {4, -1, 7} with 4 and 7 off gives 1. Without a negative entry the
    // result is 0.
    for (qint32 i = 0; i < entradas.size(); ++i)
        if (Entrada(entradas[i])) return i;
    for (qint32 i = 0; i < entradas.size(); ++i)
        if (entradas[i] < 0) return i;
    return 0;
}

qint32 TEstadoPanel::PasosDe(const TPanelElem* e, const QString& sufijo) const {
    const QString clave = Clave(e, sufijo);
    const qint32 v = Pasos.value(clave, 0);
    if (Grabando) Grabando->push_back({TLecturaVista::Pasos, 0, v, clave, QString()});
    return v;
}

bool TEstadoPanel::EsPulsado(const TPanelElem* e) const {
    const bool v = Pulsados.contains(e);
    if (Grabando) Grabando->push_back({TLecturaVista::Pulsado, 0, v, QString(), QString(), e});
    return v;
}

bool TEstadoPanel::Tapa(const TPanelElem* e) const {
    const bool v = Tapas.contains(e);
    if (Grabando) Grabando->push_back({TLecturaVista::Tapa, 0, v, QString(), QString(), e});
    return v;
}

// The card cases go through the recording readers, so a check made while Grabando is set would add
// entries to that list.
bool TEstadoPanel::Vigente(const TLecturaVista& l) const {
    switch (l.Que) {
    case TLecturaVista::Entrada:
        return Entrada(l.N) == (l.Valor != 0);
    case TLecturaVista::Salida:
        return Salida(l.N) == (l.Valor != 0);
    case TLecturaVista::Digito:
        return Digito(l.N) == l.Valor;
    case TLecturaVista::Analogico:
        return Analogico(l.N) == l.Valor;
    case TLecturaVista::Otra: {
        if (!Tarjeta) return false;
        const auto it = Tarjeta->Otras.constFind(l.Clave);
        const bool hay = it != Tarjeta->Otras.constEnd();
        // The texts are compared only when the value exists now and existed then.
        return hay == (l.Valor != 0) && (!hay || it.value() == l.Texto);
    }
    case TLecturaVista::Pasos:
        return Pasos.value(l.Clave, 0) == l.Valor;
    case TLecturaVista::Pulsado:
        return Pulsados.contains(l.Elem) == (l.Valor != 0);
    case TLecturaVista::Tapa:
        return Tapas.contains(l.Elem) == (l.Valor != 0);
    }
    return false;
}

QString TEstadoPanel::Clave(const TPanelElem* e, const QString& sufijo) {
    // The address in hex plus the suffix: a part at 0x1a2b with "o" gives "1a2bo".
    return QString::number(reinterpret_cast<quintptr>(e), 16) + sufijo;
}

bool TEstadoPanel::EnPanel(const TPanelElem* e) const {
    if (!Panel || !e) return false;
    // Compares addresses only and never reads through e, so a pointer to a deleted part can be
    // asked about.
    return std::any_of(Panel->Elems.begin(), Panel->Elems.end(),
                       [e](const std::unique_ptr<TPanelElem>& x) { return x.get() == e; });
}

QString TEstadoPanel::RutaImagen(const QString& fichero) const {
    QString ruta = fichero;
    // Panels are often made on Windows; their backslashes are separators everywhere.
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive letter is tested by hand because QDir treats "C:/x" as relative outside Windows.
    static const QRegularExpression unidad(QStringLiteral("^[A-Za-z]:"));
    const bool conUnidad = unidad.match(ruta).hasMatch() || ruta.startsWith(QLatin1String("//"));
    // A rooted path names its own place; only a plain relative name hangs off the panel's folder.
    const bool absoluta = conUnidad || QDir::isAbsolutePath(ruta);
    if (!ruta.isEmpty() && Panel && !absoluta && !Panel->Fichero.isEmpty())
        ruta = QFileInfo(Panel->Fichero).absolutePath() + QLatin1Char('/') + ruta;
    return ruta;
}

const QImage& TEstadoPanel::Imagen(const QString& ruta) const {
    auto it = FImagenes.find(ruta);
    if (it == FImagenes.end()) {
        QImage img;
        if (QFileInfo::exists(ruta)) {
            QImageReader lector(ruta);
            lector.setAutoTransform(true);
            if (!lector.read(&img)) img = QImage();
        }
        // Failures are stored too, so a missing file is not tried again until OlvidaImagenes. The
        // returned reference points into the hash; a later insertion or clearing can invalidate
        // it.
        it = FImagenes.insert(ruta, img);
    }
    return it.value();
}
