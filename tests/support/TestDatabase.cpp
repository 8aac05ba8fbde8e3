/*
 * Gives each test a database file of its own, copied from a template that is made once per content
 * kind and per test program. The Empty template is only created. The Schema template is also
 * opened, upgraded by the schema runner and closed. In embedded mode the files live in temporary
 * folders. In server mode they go in the folder the server may write, are handed to the server's
 * user and are removed by the destructor, or at exit for the templates. The test's connection
 * opens on first use and closes in the destructor.
 */
#include "TestDatabase.h"

#include "Impostazioni.h"
#include "SchemaRunner.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Empty when the variable is unset; unavailableReason() relies on that to skip tests in server
// mode.
QString serverFolder()
{
    return QString::fromLocal8Bit(qgetenv("VELMORA_TEST_SERVER_DIR"));
}

// The server runs as its own user: files it opens must belong to it.
void giveToServer(const QString& path)
{
    // Only a process running as root can change the owner. Any other user returns here, so it
    // skips the permission change below as well.
    if (geteuid() != 0)
        return;
    // When no such user exists, the owner stays as it is, but the permissions below are still set.
    if (const passwd* pw = getpwnam("firebird"))
        if (chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
            ADD_FAILURE() << "chown failed for " << path.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

db::ConnectionProfile profileFor(const QString& file)
{
    db::ConnectionProfile profile;
    profile.databasePath = file;
    // Embedded mode sets only the path and leaves mode, host and password at the profile's
    // defaults.
    if (TestDatabase::serverMode()) {
        profile.mode = db::ConnectionProfile::Mode::Server;
        // The test command's own server listens on a port of its own.
        const QString host = qEnvironmentVariable("VELMORA_TEST_SERVER_HOST");
        profile.host = host.isEmpty() ? QStringLiteral("localhost") : host;
        // The variable's name comes from Impostazioni. An unset or empty variable falls back to
        // the default password.
        const QByteArray env = qgetenv(Impostazioni::variabilePassword().toLatin1().constData());
        profile.password = env.isEmpty() ? Impostazioni::passwordPredefinita() : QString::fromUtf8(env);
    }
    return profile;
}

QString newFileIn(const QString& folder)
{
    // A fresh UUID in its Id128 form (32 hex digits, no braces or dashes), so files made in the
    // same folder never share a name.
    return QDir(folder).filePath(QStringLiteral("test-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
}

} // namespace

bool TestDatabase::serverMode()
{
    return qgetenv("VELMORA_TEST_MODE") == "server";
}

QString TestDatabase::unavailableReason()
{
    if (serverMode() && serverFolder().isEmpty())
        return QStringLiteral("no Firebird server started for the tests (VELMORA_TEST_SERVER_DIR unset)");
    return {};
}

QString TestDatabase::templatePath(Content content)
{
    // One template per content and per test program, copied for every test: creating and upgrading a
    // database costs far more than copying a file.
    static std::unique_ptr<QTemporaryDir> folder;
    // Slot 0 holds the Schema template and slot 1 the Empty one. An empty slot means that template
    // is not made yet; later calls return the cached path and touch no file.
    static QString paths[2];
    const int index = content == Content::Schema ? 0 : 1;
    if (!paths[index].isEmpty())
        return paths[index];
    QString base;
    if (serverMode()) {
        base = serverFolder();
    } else {
        // One temporary folder, kept by the static, holds both embedded templates for the whole
        // run.
        if (!folder)
            folder = std::make_unique<QTemporaryDir>();
        base = folder->path();
    }
    const QString path = newFileIn(base);
    db::Connection::createDatabase(profileFor(path));
    if (content == Content::Schema) {
        db::Connection connection;
        connection.open(profileFor(path));
        db::SchemaRunner().upgrade(connection);
        connection.close();
    }
    // A registration is made for each server template created, and each one removes both paths.
    // Embedded templates go away with their temporary folder instead.
    if (serverMode())
        std::atexit([] {
            QFile::remove(paths[0]);
            QFile::remove(paths[1]);
        });
    paths[index] = path;
    return path;
}

TestDatabase::TestDatabase(Content content)
{
    const QString source = templatePath(content);
    if (serverMode()) {
        m_filePath = newFileIn(serverFolder());
    } else {
        m_folder = std::make_unique<QTemporaryDir>();
        m_filePath = newFileIn(m_folder->path());
    }
    // A failed copy throws, so the test never runs on a missing or partial file.
    if (!QFile::copy(source, m_filePath))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(m_filePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    if (serverMode())
        giveToServer(m_filePath);
    m_profile = profileFor(m_filePath);
}

TestDatabase::~TestDatabase()
{
    // The connection is closed before the file is removed. Embedded files are removed with
    // m_folder's temporary folder.
    m_connection.close();
    if (serverMode())
        QFile::remove(m_filePath);
}

db::Connection& TestDatabase::connection()
{
    // Opened lazily and opened again if it was closed, so callers never see a closed connection.
    if (!m_connection.isOpen())
        m_connection.open(m_profile);
    return m_connection;
}

int TestDatabase::otherAttachments()
{
    // Goes through connection(), so it opens the test's connection if needed. It counts user
    // attachments (system flag 0) other than this one, so the result is 0 when only the test is
    // attached.
    db::Transaction tx(connection(), {.readOnly = true});
    return tx
        .selectOne(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                  "WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
        ->value(0)
        .toInt();
}
