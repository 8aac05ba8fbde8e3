// Creates the empty database of a new installation: Archivio.GDB in the given folder (by default the folder of
// this program), dialect 3, page size 8192, character set UTF8. An existing file is never touched. The program
// fills the empty database with its tables the first time it connects.

#include "Connection.h"
#include "DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args.at(1) : QCoreApplication::applicationDirPath();
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("Archivio.GDB"));
    if (QFileInfo::exists(path)) {
        std::printf("Archivio già presente: %s\n", qPrintable(path));
        return 0;
    }
    db::ConnectionProfile profile;
    profile.databasePath = path;
    int rc = 0;
    try {
        db::Connection::createDatabase(profile, 8192);
        std::printf("Archivio creato: %s\n", qPrintable(path));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Impossibile creare l'archivio %s: %s\n", qPrintable(path), qPrintable(e.text()));
        rc = 1;
    }
    db::Connection::shutdownClient();
    return rc;
}
