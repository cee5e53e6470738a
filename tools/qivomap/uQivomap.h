#pragma once
// qivomap: the script map checks for the people who write cockpit scripts, from a terminal.
//
//   qivomap check MAP                 card resources claimed by variables of several files
//   qivomap diff OLD NEW              variables whose number changed, added and removed
//   qivomap verify SCRIPT             does the map beside a compiled script belong to it
//   qivomap show MAP [--var N | --file NAME]   the variables as a table
//
// Every command takes --json. Results go to standard output, complaints to standard error.
// Exit status: 0 clean, 1 warnings found, 2 usage or file error.

#include "uQivoOrdenes.h"

#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QTextStream;
class TQivoMapa;

class TQivomap {
    Q_DECLARE_TR_FUNCTIONS(TQivomap)
public:
    enum TSalida : int { Limpio = 0, ConAvisos = 1, Error = 2 };

    TQivomap(QTextStream& Salida, QTextStream& Errores);
    ~TQivomap();
    // Runs one command line (without the program name) and returns the exit status.
    int Ejecuta(const QStringList& Args);
    // Its command line: options, commands, help and version texts.
    static TOrdenes Ordenes();

private:
    int Check(const QString& RutaMapa);
    int Diff(const QString& RutaVieja, const QString& RutaNueva);
    int Verify(const QString& RutaSsi);
    int Show(const QString& RutaMapa, const std::optional<QString>& Var,
             const std::optional<QString>& Fichero);

    int ErrorUso(const QString& Texto);
    int ErrorFichero(const QString& Texto);
    // Reads a map file; on failure says why on standard error and returns false.
    bool LeeMapa(const QString& Ruta, TQivoMapa& Mapa);
    // A map that lives as long as this runner. The program never frees its runner: a big map
    // takes longer to free than to check, and the system takes the memory back at exit anyway.
    TQivoMapa& NuevoMapa();

    QTextStream& FSalida;
    QTextStream& FErrores;
    bool FJson = false;
    std::vector<std::unique_ptr<TQivoMapa>> FMapas;
};
