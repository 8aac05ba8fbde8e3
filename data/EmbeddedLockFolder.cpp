#include "EmbeddedLockFolder.h"

#include "DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// lstat, so that a symbolic link planted in the folder's place is seen as what it is.
bool ownedDirectory(const QString& path, struct stat& info)
{
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// The base must already be the user's own and closed to others: the runtime folder is made so by the session.
bool privateBase(const QString& base)
{
    struct stat info;
    return !base.isEmpty() && ownedDirectory(base, info) && (info.st_mode & 077) == 0;
}

// Creates the folder (its parents as the user's umask makes them) or takes the existing one, and closes it.
bool makePrivate(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (!ownedDirectory(folder, info))
        return false;
    return (info.st_mode & 077) == 0 || chmod(name.constData(), 0700) == 0;
}

} // namespace

QString EmbeddedLockFolder::choose(const QString& runtimeBase, const QString& cacheBase)
{
    if (privateBase(runtimeBase)) {
        const QString folder = QDir(runtimeBase).filePath(QStringLiteral("velmora-firebird"));
        if (makePrivate(folder))
            return folder;
    }
    if (!cacheBase.isEmpty()) {
        const QString own = QDir(cacheBase).filePath(QStringLiteral("velmora"));
        const QString folder = QDir(own).filePath(QStringLiteral("firebird"));
        if (makePrivate(own) && makePrivate(folder))
            return folder;
    }
    return {};
}

void EmbeddedLockFolder::prepare()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty()) {
        QString home = qEnvironmentVariable("HOME");
        if (const passwd* user = getpwuid(geteuid()); home.isEmpty() && user && user->pw_dir)
            home = QFile::decodeName(user->pw_dir);
        if (!home.isEmpty())
            cache = QDir(home).filePath(QStringLiteral(".cache"));
    }
    const QString folder = choose(qEnvironmentVariable("XDG_RUNTIME_DIR"), cache);
    if (folder.isEmpty())
        throw DbError(QStringLiteral("Impossibile preparare una cartella privata per i blocchi dell'archivio "
                                     "(XDG_RUNTIME_DIR o la cartella .cache dell'utente)."));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

} // namespace db
