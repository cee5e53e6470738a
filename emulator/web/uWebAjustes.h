#pragma once
// The panels' web server in the emulator's settings file: section [Web] of qivoemulator.ini.
// Kept apart from the main settings so the rest of the file is written as it always was.

#include <QByteArray>
#include <QString>

struct TAjustesWeb {
    bool Activo = false; // off unless the user turns it on
    quint16 Puerto = 8093;
    QString Direccion; // one address to listen on; empty: every interface
    // The access code, so a tablet keeps working across restarts until "New code". The file
    // lies in the user's own data folder.
    QByteArray Codigo;
};

void CargaAjustesWeb(const QString& Fichero, TAjustesWeb& A);
bool GuardaAjustesWeb(const QString& Fichero, const TAjustesWeb& A);
