// qivomap: the script map checks from a terminal (see uQivomap.h).
#include "uQivomap.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qivomap"));
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int r = TQivomap(salida, errores).Ejecuta(args);
    salida.flush();
    errores.flush();
    return r;
}
