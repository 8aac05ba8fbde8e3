#include "Avvio.h"

#include "FormatoNumeri.h"
#include "Messaggi.h"
#include "SegnaliTerminazione.h"
#include "TfrmAbout.h"
#include "TfrmMaster.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

void Avvio::preparaApplicazione(QApplication& app)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Only the name: a display name would be appended by the window system to every caption.
    QApplication::setApplicationName(TfrmMaster::titoloApplicazione());

    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    impostaSeparatoreDecimale(u',');
    static QTranslator traduzioni;
    if (traduzioni.isEmpty() &&
        traduzioni.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&traduzioni);
}

int Avvio::esegui(const QString& cartellaProgramma)
{
    SegnaliTerminazione segnali;

    // The splash stays above the main window until its own timer frees it, which may happen while the start
    // still waits on a message box: it is only reached through a guarded pointer.
    QPointer<TfrmAbout> splash = new TfrmAbout;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TfrmMaster frmMaster(cartellaProgramma);
    QObject::connect(&segnali, &SegnaliTerminazione::terminazioneRichiesta, &frmMaster, [] {
        // Every event loop ends, the nested ones of message boxes included; nothing new is asked.
        Messaggi::impostaTerminazione(true);
        QCoreApplication::exit(0);
    });
    // Hidden windows (year selection, help, the tools) must not keep the program alive.
    QObject::connect(&frmMaster, &TfrmMaster::chiusa, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    frmMaster.show();
    if (splash)
        splash->raise();

    // A signal during the start (while the connection message waited) ends the run before the loop starts.
    const int rc = segnali.ricevuto() ? 0 : QApplication::exec();
    if (segnali.ricevuto()) {
        frmMaster.terminaSenzaDomande();
        Messaggi::impostaTerminazione(false);
    }
    delete splash.data();
    return rc;
}
