#pragma once
// The panels' web server in the emulator's settings file: section [Web] of qivoemulator.ini.
// Kept apart from the main settings so the rest of the file is written as it always was.

#include <QByteArray>
#include <QList>
#include <QString>

struct TAjustesWeb {
    bool Activo = false; // off unless the user turns it on
    quint16 Puerto = 8093;
    QString Direccion; // one address to listen on; empty: every interface
    // The access code, so the QR code stays the same across restarts until "New code". The file
    // lies in the user's own data folder.
    QByteArray Codigo;
    // The browsers' session tokens as SHA-256 digests (hex), so a tablet stays trusted across
    // restarts; a digest opens nothing by itself. Written only by GuardaSesionesWeb.
    QList<QByteArray> Sesiones;
};

void CargaAjustesWeb(const QString& Fichero, TAjustesWeb& A);
// Everything but the sessions, which change on their own (GuardaSesionesWeb).
bool GuardaAjustesWeb(const QString& Fichero, const TAjustesWeb& A);
bool GuardaSesionesWeb(const QString& Fichero, const QList<QByteArray>& Sesiones);
