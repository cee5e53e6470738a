// qivomap: the script map checks from a terminal (see uQivomap.h).
#include "uQivoConsola.h"
#include "uQivoIdioma.h"
#include "uQivomap.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qivomap"));
    InstalaTraducciones(app);
    // Gathered and written at the end, so that a Windows console gets the text as Unicode.
    static QString textoSalida, textoErrores;
    static QTextStream salida(&textoSalida);
    static QTextStream errores(&textoErrores);
    QStringList args = ArgumentosPrograma();
    args.removeFirst();
    // Deliberately never freed (see NuevoMapa); held here, it is still reachable at exit.
    static TQivomap* const qivomap = new TQivomap(salida, errores);
    const int r = qivomap->Ejecuta(args);
    salida.flush();
    errores.flush();
    EscribeConsola(stdout, textoSalida);
    EscribeConsola(stderr, textoErrores);
    return r;
}
