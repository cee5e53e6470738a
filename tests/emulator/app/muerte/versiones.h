#pragma once
// The two versions of every file the kill test watches, written by the emulator's own writers:
// the settings file, a panel and a cached script map. The writer process and the checking test
// both make them from here, so "old or new" means byte for byte one of the two.
#include "uAjustesEmu.h"
#include "uPanelDef.h"
#include "uQivoMapa.h"

#include <QDir>
#include <QFile>

namespace Muerte {

inline const QString CrcMapa = QStringLiteral("DEADBEEF");
inline const QString HuellaMapa = QStringLiteral("FP1");

inline bool GuardaAjustesVersion(const QString& ruta, int v) {
    std::vector<std::unique_ptr<TTarjetaEmu>> tarjetas;
    QList<const TTarjetaEmu*> lista;
    const int n = v == 0 ? 2 : 40; // the second is much longer, so a write takes a while
    for (int i = 0; i < n; ++i) {
        tarjetas.push_back(std::make_unique<TTarjetaEmu>(i % 2 ? 5 : 4, 10 + i, 1, v == 0 ? -1 : i));
        lista << tarjetas.back().get();
    }
    const QStringList servidores =
        v == 0 ? QStringList{QStringLiteral("10.0.0.1:8092")}
               : QStringList{QStringLiteral("10.0.0.2:9000"), QStringLiteral("qivo:8092")};
    return GuardaAjustes(ruta, v == 0 ? QStringLiteral("10.0.0.1") : QStringLiteral("10.0.0.2:9000"), v != 0,
                         lista, servidores);
}

inline void GuardaPanelVersion(const QString& ruta, int v) {
    TPanelDef p;
    p.Limpia();
    p.Attr.Pon(QStringLiteral("name"), v == 0 ? QStringLiteral("Old") : QStringLiteral("New"));
    const int n = v == 0 ? 3 : 400;
    for (int i = 0; i < n; ++i) {
        auto e = std::make_unique<TPanelElem>(i % 2 ? QStringLiteral("lamp") : QStringLiteral("button"));
        e->PonI(QStringLiteral("x"), 10 + i);
        e->PonI(QStringLiteral("y"), 20 + i);
        e->PonI(QStringLiteral("output"), i % 512);
        e->Pon(QStringLiteral("label"), QStringLiteral("Part %1").arg(i));
        p.Elems.push_back(std::move(e));
    }
    p.Guarda(ruta);
}

// The bytes of the map the fake server serves.
inline QByteArray TextoMapa(const QString& carpeta) {
    TQivoMapa m;
    m.SsiCrc = 0xDEADBEEF;
    m.Ssi = QStringLiteral("cockpit.ssi");
    for (int n = 1; n <= 1500; ++n) {
        TMapaVar var;
        var.Numero = n;
        var.Nombre = QStringLiteral("VAR%1").arg(n);
        var.Link = lkBrixelSw;
        var.Dev = QStringLiteral("3");
        var.ES = QString::number(n % 288);
        m.Vars << var;
    }
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("fuente.map"));
    m.Guarda(ruta);
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    const QByteArray datos = f.readAll();
    f.close();
    QFile::remove(ruta);
    return datos;
}

} // namespace Muerte
