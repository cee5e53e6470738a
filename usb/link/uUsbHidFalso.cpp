/*
 * Simulates HID devices in memory, with no thread and no real delay. Plugging and unplugging edit
 * FPresentes and pass it to Actualiza, which gets new devices from CreaDispositivo. A write
 * started under most modes stays running in FEnCurso, its outcome held in FFin, until Espera or
 * Completa ends it.
 */
#include "uUsbHidFalso.h"

bool THidFalsoDispositivo::AbreEscritura() {
    return Modo != TModoFalso::SinSolapado;
}

bool THidFalsoDispositivo::EscribeDirecto(const QByteArray& reporte) {
    Escritos.append(reporte);
    return true;
}

THidEscritura THidFalsoDispositivo::Inicia(const QByteArray& reporte) {
    ++Iniciadas;
    FCancelada = false;
    switch (Modo) {
    case TModoFalso::NoArranca:
        return THidEscritura::Fallida;
    case TModoFalso::Acepta:
        Escritos.append(reporte);
        return THidEscritura::Hecha;
    case TModoFalso::Rechaza:
        FFin = THidEscritura::Fallida;
        break;
    // The report is logged at the start, so Escritos keeps it even when a cancelled Cuelga write
    // later ends as Fallida.
    default:
        Escritos.append(reporte);
        FFin = THidEscritura::Hecha;
        break;
    }
    FEnCurso = true;
    return THidEscritura::EnCurso;
}

THidEscritura THidFalsoDispositivo::Espera(int ms) {
    Esperas.append(ms);
    if (FEnCurso && (Modo == TModoFalso::Lenta || Modo == TModoFalso::Rechaza)) FEnCurso = false;
    // Cancela alone ends nothing: under Cuelga, Espera(50), Cancela, Espera(50) gives EnCurso,
    // then Fallida. CuelgaSiempre stays EnCurso until Completa.
    if (FEnCurso && FCancelada && Modo == TModoFalso::Cuelga) {
        FEnCurso = false;
        FFin = THidEscritura::Fallida;
    }
    return FEnCurso ? THidEscritura::EnCurso : FFin;
}

void THidFalsoDispositivo::Cancela() {
    ++Cancelaciones;
    FCancelada = true;
}

THidFalso::~THidFalso() {
    Vacia();
}

THidFalsoDispositivo* THidFalso::Enchufa(const THidInfo& info) {
    FPresentes.append(info);
    Actualiza(FPresentes);
    return Busca(info.Ruta);
}

void THidFalso::Desenchufa(const QString& ruta) {
    FPresentes.removeIf([&](const THidInfo& i) { return i.Ruta == ruta; });
    Actualiza(FPresentes);
}

THidFalsoDispositivo* THidFalso::Busca(const QString& ruta) const {
    for (int i = 0; i < Count(); ++i)
        if (Dispositivo(i)->Info.Ruta == ruta) return static_cast<THidFalsoDispositivo*>(Dispositivo(i));
    return nullptr;
}

void THidFalso::Enumera() {
    ++Enumeraciones;
    Actualiza(FPresentes);
}

std::unique_ptr<THidDispositivo> THidFalso::CreaDispositivo(const THidInfo& info) {
    auto dev = std::make_unique<THidFalsoDispositivo>(info);
    // Set before the device is handed over, because LecturaCambiada reads both to decide Leyendo.
    dev->Denegado = DenegarNuevos;
    dev->Rota = RotosNuevos;
    return dev;
}

void THidFalso::Repara(THidFalsoDispositivo* dev, const QString& rota) {
    dev->Rota = rota;
    // Same condition as LecturaCambiada, reapplied here because the input handler itself does not
    // change.
    dev->Leyendo = dev->TieneOnDatos() && !dev->Denegado && rota.isEmpty();
    if (OnAveria) OnAveria(dev);
}

THidInfo InfoTarjeta(int n, int largoSalida, quint16 vendor, quint16 producto) {
    THidInfo i;
    i.VendorID = vendor;
    i.ProductID = producto;
    i.Ruta = QStringLiteral("/dev/hidraw%1").arg(n);
    // 64 data bytes plus the report ID byte.
    i.LargoEntrada = 65;
    i.LargoSalida = largoSalida;
    return i;
}
