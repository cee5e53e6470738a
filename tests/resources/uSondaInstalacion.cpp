// Loaded into the installed qivoemulator by the installation check (LD_PRELOAD). Once a card
// window is open it prints the panels its list offers, presses F1 there and prints the page the
// help would open, then closes the emulator as a user would. Lines start with "SONDA ".
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {
void Escribe(const QString& texto) {
    std::printf("SONDA %s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

QWidget* Ventana(const char* nombre) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(nombre)) return w;
    return nullptr;
}

class TSonda : public QObject {
    Q_OBJECT
public:
    explicit TSonda(QObject* padre) : QObject(padre) {
        // The help goes through QDesktopServices: the page is caught here instead of a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Abre");
        connect(&FReloj, &QTimer::timeout, this, &TSonda::Mira);
        FReloj.start(200);
    }

public slots:
    void Abre(const QUrl& url) { Escribe(QStringLiteral("AYUDA ") + url.toString()); }

private:
    void Mira() {
        if (++FVueltas > 150) {
            Escribe(QStringLiteral("SIN VENTANA"));
            QCoreApplication::exit(3);
            return;
        }
        QWidget* tarjeta = Ventana("TFormTarjeta");
        if (!tarjeta) return;
        FReloj.stop();
        if (auto* combo = tarjeta->findChild<QComboBox*>(QStringLiteral("ComboPanel")))
            for (int i = 0; i < combo->count(); ++i)
                Escribe(QStringLiteral("PANEL ") + combo->itemText(i));
        QKeyEvent baja(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QKeyEvent sube(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(tarjeta, &baja);
        QCoreApplication::sendEvent(tarjeta, &sube);
        QTimer::singleShot(1000, this, [] {
            if (QWidget* principal = Ventana("TFormEmu")) principal->close();
            QCoreApplication::quit();
        });
    }

    QTimer FReloj;
    int FVueltas = 0;
};

void Arranca() {
    new TSonda(QCoreApplication::instance());
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(Arranca)

#include "uSondaInstalacion.moc"
