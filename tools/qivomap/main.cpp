// qivomap: the script map checks from a terminal (see uQivomap.h).
#include "uQivoIdioma.h"
#include "uQivomap.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qivomap"));
    InstalaTraducciones(app);
    static QTextStream salida(stdout);
    static QTextStream errores(stderr);
    QStringList args = ArgumentosPrograma();
    args.removeFirst();
    // Deliberately never freed (see NuevoMapa); held here, it is still reachable at exit.
    static TQivomap* const qivomap = new TQivomap(salida, errores);
    const int r = qivomap->Ejecuta(args);
    salida.flush();
    errores.flush();
    return r;
}
