#pragma once
// What the panel editor tests share: the editor's dialog boxes answered from queues and recorded,
// and a few panel files.
#include "uPanelEditor.h"

#include <QDir>
#include <QFile>
#include <QStringList>

struct TDialogosPrueba {
    QStringList Avisos;
    QStringList Preguntas;
    QList<TRespuestaEditor> Respuestas; // answers in order; reCancelar when none is left
    QString RutaAbrir;
    QString RutaGuardar;
    QStringList Carpetas;   // folder each file dialog started in
    QStringList Propuestos; // file name each save dialog proposed
    QStringList Filtros;
    std::function<bool(QString&)> Xml;
    QStringList Ofertas;   // texts of the recovery offers
    QList<bool> Restaurar; // answers: true "Restore"; "Discard" when none is left

    void Instala() {
        TDialogosEditor d;
        d.Aviso = [this](QWidget*, const QString& t) { Avisos << t; };
        d.Pregunta = [this](QWidget*, const QString& t) {
            Preguntas << t;
            return Respuestas.isEmpty() ? reCancelar : Respuestas.takeFirst();
        };
        d.Abre = [this](QWidget*, const QString& c, const QString& f) {
            Carpetas << c;
            Filtros << f;
            return RutaAbrir;
        };
        d.GuardaComo = [this](QWidget*, const QString& c, const QString& p, const QString& f) {
            Carpetas << c;
            Propuestos << p;
            Filtros << f;
            return RutaGuardar;
        };
        d.EditaXml = [this](QWidget*, QString& t) { return Xml ? Xml(t) : false; };
        d.Restaura = [this](QWidget*, const QString& t) {
            Ofertas << t;
            return !Restaurar.isEmpty() && Restaurar.takeFirst();
        };
        DialogosEditor = d;
    }
};

inline QString CarpetaPrueba() {
    const QString c = CarpetaPanelesUsuario();
    QDir().mkpath(c);
    return c;
}

inline QString EscribePanel(const QString& Nombre, const QByteArray& Texto) {
    const QString ruta = CarpetaPrueba() + Nombre;
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(Texto);
    return ruta;
}

// Two parts: a lamp on output 3 and a push button on input 1.
inline const QByteArray kPanelDosPartes =
    "<panel name=\"Two parts\" card=\"VORDA\" width=\"400\" height=\"200\">\r\n"
    "  <lamp x=\"10\" y=\"10\" w=\"20\" h=\"20\" output=\"3\"/>\r\n"
    "  <button x=\"100\" y=\"50\" w=\"60\" h=\"40\" input=\"1\" label=\"GO\"/>\r\n"
    "</panel>\r\n";
