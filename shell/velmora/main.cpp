#include "Avvio.h"
#include "Connection.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Avvio::preparaApplicazione(app);
    const int rc = Avvio::esegui(QCoreApplication::applicationDirPath());
    db::Connection::shutdownClient();
    return rc;
}
