#include "Connection.h"
#include "FormatoNumeri.h"
#include "TfrmAbout.h"
#include "TfrmMaster.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(TfrmMaster::titoloApplicazione());
    QApplication::setApplicationDisplayName(TfrmMaster::titoloApplicazione());

    // Italian for the whole run, the decimal comma included; system changes later are not followed.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    impostaSeparatoreDecimale(u',');
    QTranslator traduzioni;
    if (traduzioni.load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&traduzioni);

    // The splash stays above the main window until its own timer closes it.
    auto* splash = new TfrmAbout;
    splash->show();
    splash->repaint();
    app.processEvents();

    TfrmMaster frmMaster(QCoreApplication::applicationDirPath());
    frmMaster.show();
    splash->raise();

    const int rc = app.exec();
    db::Connection::shutdownClient();
    return rc;
}
