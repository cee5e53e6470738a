// The two panel folders: listing the panels, resolving a remembered one, and finding the panel
// of a card.

#include "uPanelDef.h"

#include "uDatosEmu.h"
#include "uQivoCarpetas.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Name part of a stored path; the text may come from another platform, so both separators.
QString NombreDeRuta(const QString& ruta) {
    const qsizetype i = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return ruta.mid(i + 1);
}

// A file named nombre in carpeta, matched without regard to case when the exact name is not
// there (panel names are typed and stored by people, the file system may be case-sensitive).
QString BuscaEnCarpeta(const QString& carpeta, const QString& nombre) {
    if (nombre.isEmpty()) return QString();
    const QString exacta = carpeta + nombre;
    if (QFileInfo(exacta).isFile()) return exacta;
    const QDir dir(carpeta);
    if (!dir.exists()) return QString();
    const QFileInfoList lista = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : lista)
        if (f.fileName().compare(nombre, Qt::CaseInsensitive) == 0) return f.absoluteFilePath();
    return QString();
}

} // namespace

QString CarpetaPanelesPrograma() {
    // Beside the program in a build folder, under share/qivo when installed; where neither is,
    // the place beside the program (an editor dialog may still start there).
    const QString entregada = BuscaCarpetaEntregada(QStringLiteral("QIVO_Panels"));
    if (!entregada.isEmpty()) return entregada;
    return QDir(CarpetaEjecutable()).filePath(QStringLiteral("QIVO_Panels")) + u'/';
}

QString CarpetaPanelesUsuario() {
    return CarpetaDatos() + QStringLiteral("Panels/");
}

bool LeeCabeceraPanel(const QString& ruta, QString& nombre, QString& tarjeta) {
    nombre.clear();
    tarjeta.clear();
    try {
        TPanelDef p;
        p.Carga(ruta);
        nombre = p.Nombre();
        tarjeta = p.Attr.Valor(QStringLiteral("card"));
        return true;
    } catch (const EPanel&) {
        return false;
    }
}

QList<TPanelListado> PanelesDisponibles() {
    QList<TPanelListado> r;
    QSet<QString> vistos; // lower-cased file names
    for (const QString& carpeta : {CarpetaPanelesUsuario(), CarpetaPanelesPrograma()}) {
        const QDir dir(carpeta);
        if (!dir.exists()) continue;
        const QFileInfoList ficheros =
            dir.entryInfoList({QStringLiteral("*.panel")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& f : ficheros) {
            const QString clave = f.fileName().toLower();
            if (vistos.contains(clave)) continue;
            vistos.insert(clave);
            TPanelListado p;
            p.Ruta = f.absoluteFilePath();
            if (LeeCabeceraPanel(p.Ruta, p.Nombre, p.Tarjeta)) r.append(p);
        }
    }
    return r;
}

void ListaPaneles(QStringList& lista) {
    lista.clear();
    for (const TPanelListado& p : PanelesDisponibles())
        lista.append(p.Nombre + u'=' + p.Ruta);
}

QString RutaPanel(const QString& guardado) {
    if (guardado.isEmpty()) return QString();
    if (QFileInfo(guardado).isFile()) return guardado;
    const QString nombre = NombreDeRuta(guardado);
    QString r = BuscaEnCarpeta(CarpetaPanelesUsuario(), nombre);
    if (r.isEmpty()) r = BuscaEnCarpeta(CarpetaPanelesPrograma(), nombre);
    return r;
}

QString PanelDeTarjeta(const QString& modelo, qint32 tipo) {
    const QString tipoTexto = QString::number(tipo);
    for (const TPanelListado& p : PanelesDisponibles()) {
        // Only panels that name a card; an empty value is a panel meant for none.
        const QString tarjeta = p.Tarjeta.trimmed();
        if (tarjeta.isEmpty()) continue;
        if (tarjeta.compare(modelo, Qt::CaseInsensitive) == 0 || tarjeta == tipoTexto) return p.Ruta;
    }
    return QString();
}
