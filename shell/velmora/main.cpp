#include "Avvio.h"
#include "Connection.h"
#include "SegnaliTerminazione.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before anything else: a termination signal during the start waits for the program to be ready for it.
    SegnaliTerminazione::trattieni();
    QApplication app(argc, argv);
    Avvio::preparaApplicazione(app);
    const int rc = Avvio::esegui(QCoreApplication::applicationDirPath());
    db::Connection::shutdownClient();
    return rc;
}
