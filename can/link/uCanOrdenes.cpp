/*
 * Describes the shared command line of the CAN tools: help for four positional arguments, a check
 * of their number, and sections on files and environment. ConfigIni chooses between tools whose
 * defaults come from qivo.ini and the bus monitor, whose defaults are fixed. No argument value is
 * applied here.
 */
#include "uCanOrdenes.h"

#include <QCoreApplication>

namespace {
// The context of these texts in the translation.
struct CanOrdenes {
    // The struct's name is the translation context, so renaming it would detach the texts from
    // their existing translations.
    Q_DECLARE_TR_FUNCTIONS(CanOrdenes)
};
} // namespace

void AnadeArgumentosCan(TOrdenes& Ordenes, bool ConfigIni) {
    if (ConfigIni) {
        // The order follows the positions CargaConfigCan reads: 0 host, 1 controller port, 2 own
        // port, 3 module code.
        Ordenes.AnadeArgumento(
            QStringLiteral("CONTROLLER"),
            CanOrdenes::tr("Address of the CAN-to-Ethernet gateway (default: CANBUS_HOST of qivo.ini)."));
        Ordenes.AnadeArgumento(QStringLiteral("PORT"),
                               CanOrdenes::tr("Its UDP port (default: CANBUS_PORT of qivo.ini)."));
        Ordenes.AnadeArgumento(
            QStringLiteral("OWN-PORT"),
            CanOrdenes::tr("UDP port this tool listens on (default: CANBUS_RPORT of qivo.ini)."));
        Ordenes.AnadeArgumento(
            QStringLiteral("MODULES"),
            CanOrdenes::tr("Module code of the modules to show, 0 for all (default: CANBUS_MODULES of "
                           "qivo.ini, else 0)."));
        Ordenes.AnadeSeccion(
            CanOrdenes::tr("Files"),
            {{QStringLiteral("qivo.ini"),
              CanOrdenes::tr("The QIVO server's settings, read beside the program, else in the configuration "
                             "folder (~/.config/qivo/ on Linux, %LOCALAPPDATA%\\qivo\\ on Windows). The "
                             "four arguments, given together, take the place of its values.")}});
    } else {
        // The defaults are part of the help text, so they have to be kept in step by hand with the
        // values the monitor uses.
        Ordenes.AnadeArgumento(QStringLiteral("CONTROLLER"),
                               CanOrdenes::tr("Address of the CAN-to-Ethernet gateway (default 10.0.0.99)."));
        Ordenes.AnadeArgumento(QStringLiteral("PORT"), CanOrdenes::tr("Its UDP port (default 8200)."));
        Ordenes.AnadeArgumento(QStringLiteral("OWN-PORT"),
                               CanOrdenes::tr("UDP port the monitor listens on (default 50000)."));
        Ordenes.AnadeArgumento(
            QStringLiteral("MODULES"),
            CanOrdenes::tr("Not used: it is there so that the command line of the other CAN tools "
                           "starts the monitor too."));
    }
    // Half a controller is no controller: the four go together or not at all.
    Ordenes.PonComprobacion([](const TOrdenes& o) {
        // An empty text means the count is accepted. CargaConfigCan ignores any count but four, so
        // without this check three arguments would be dropped without a word.
        const qsizetype n = o.Posicionales().size();
        return n == 0 || n == 4 ? QString()
                                : CanOrdenes::tr("the four arguments CONTROLLER PORT OWN-PORT MODULES go "
                                                 "together; %1 given")
                                      .arg(n);
    });
    // QIVO_CONFIG_DIR is listed only for tools that read qivo.ini, QIVO_WINDOW for both kinds.
    QList<std::pair<QString, QString>> entorno;
    if (ConfigIni)
        entorno.append(
            {QStringLiteral("QIVO_CONFIG_DIR"),
             CanOrdenes::tr("The configuration folder to look for qivo.ini in, instead of the usual one.")});
    entorno.append(
        {QStringLiteral("QIVO_WINDOW"),
         CanOrdenes::tr("The QIVO server's window as left,top,right,bottom: the window is placed over it.")});
    Ordenes.AnadeSeccion(CanOrdenes::tr("Environment"), entorno);
}
