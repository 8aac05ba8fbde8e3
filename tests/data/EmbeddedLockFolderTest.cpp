/*
 * Tests EmbeddedLockFolder::choose, which is given a runtime base and a cache base and returns the
 * folder to use, or an empty string. It also tests prepare, which fills FIREBIRD_LOCK. Each case
 * builds new bases inside a temporary directory and rearranges them. It then calls choose and
 * compares the result with the expected path. A non-empty result must then exist, must not be a
 * symbolic link, must belong to the effective user and must have mode exactly 0700. The
 * environment test saves FIREBIRD_LOCK and XDG_RUNTIME_DIR and restores them, because prepare
 * changes the process environment.
 */
#include "EmbeddedLockFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace db;

namespace {

struct Stat
{
    bool exists = false;
    bool symlink = false;
    uid_t owner = 0;
    mode_t mode = 0;
};

// lstat does not follow links, so a planted link is reported as a link rather than as its target.
// A failed call yields exists false. The 07777 mask drops the file-type bits, leaving the
// permissions and the special bits for comparison with 0700.
Stat stat(const QString& path)
{
    struct stat info;
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, S_ISLNK(info.st_mode), info.st_uid, mode_t(info.st_mode & 07777)};
}

// ASSERT_EQ inside a void helper returns only from this helper on failure, and the calling test
// carries on.
void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Two bases as a session has them: the runtime folder (0700, the user's) and the cache folder.
class Bases
{
public:
    // The runtime folder is forced to 0700, because mkpath creates it with the process's default
    // permissions. The cache folder is left as created.
    Bases()
    {
        runtime = root.filePath(QStringLiteral("run"));
        cache = root.filePath(QStringLiteral("home/.cache"));
        QDir().mkpath(runtime);
        QDir().mkpath(cache);
        setMode(runtime, 0700);
    }
    // Deleting the temporary root on destruction removes every folder and link that a case made.
    QTemporaryDir root;
    QString runtime;
    QString cache;
    QString inRuntime() const { return QDir(runtime).filePath(QStringLiteral("velmora-firebird")); }
    // The cache choice is nested two levels deep, so the velmora level can be replaced by a link,
    // as in the last case.
    QString inCache() const { return QDir(cache).filePath(QStringLiteral("velmora/firebird")); }
};

TEST(EmbeddedLockFolder, IsPrivateToItsUserAndNeverTakenFromSomeoneElse)
{
    struct Case
    {
        const char* what;
        std::function<void(Bases&)> arrange;
        bool useRuntime; // pass the runtime base at all
        std::function<QString(const Bases&)> expected;
    };
    // Each case pairs an arrangement of the bases with the path that choose must return. An empty
    // expected path means that no folder is acceptable.
    const Case cases[] = {
        {"the session's runtime folder", [](Bases&) {}, true, [](const Bases& b) { return b.inRuntime(); }},
        {"no runtime folder: the user's cache", [](Bases&) {}, false, [](const Bases& b) { return b.inCache(); }},
        {"a runtime folder open to others is passed over", [](Bases& b) { setMode(b.runtime, 0755); }, true,
         [](const Bases& b) { return b.inCache(); }},
        {"an existing folder left open is closed and used",
         [](Bases& b) {
             QDir().mkpath(b.inRuntime());
             setMode(b.inRuntime(), 0777);
         },
         true, [](const Bases& b) { return b.inRuntime(); }},
        {"a symbolic link planted in its place is refused",
         [](Bases& b) {
             QDir().mkpath(b.root.filePath(QStringLiteral("elsewhere")));
             QFile::link(b.root.filePath(QStringLiteral("elsewhere")), b.inRuntime());
         },
         true, [](const Bases& b) { return b.inCache(); }},
        {"nowhere private at all",
         [](Bases& b) {
             setMode(b.runtime, 0755);
             // Replaces cache/velmora with a link into run, which is now 0755. The cache path then
             // leads into an open folder, and with the runtime base refused too, choose must
             // return empty.
             QFile::link(b.root.filePath(QStringLiteral("run")), QDir(b.cache).filePath(QStringLiteral("velmora")));
             QDir().mkpath(b.inCache());
         },
         true, [](const Bases&) { return QString(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bases bases;
        c.arrange(bases);
        // When useRuntime is false, an empty string is passed as the runtime base.
        const QString chosen = EmbeddedLockFolder::choose(c.useRuntime ? bases.runtime : QString(), bases.cache);
        EXPECT_EQ(chosen.toStdString(), c.expected(bases).toStdString());
        // An empty result names no folder, so there is nothing on disk to inspect.
        if (chosen.isEmpty())
            continue;
        const Stat s = stat(chosen);
        EXPECT_TRUE(s.exists && !s.symlink);
        EXPECT_EQ(s.owner, geteuid());
        // The mode is compared exactly, so in the 0777 case the existing folder must have been
        // changed to 0700.
        EXPECT_EQ(s.mode, mode_t(0700));
    }
}

TEST(EmbeddedLockFolder, AFolderOfAnotherUserIsNotUsed)
{
    const passwd* other = getpwnam("nobody");
    // chown to another account needs root, and the account named nobody must exist. Otherwise the
    // test is skipped.
    if (geteuid() != 0 || !other)
        GTEST_SKIP() << "giving a folder to another user needs root";
    Bases bases;
    QDir().mkpath(bases.inRuntime());
    setMode(bases.inRuntime(), 0700);
    ASSERT_EQ(chown(QFile::encodeName(bases.inRuntime()).constData(), other->pw_uid, other->pw_gid), 0);
    EXPECT_EQ(EmbeddedLockFolder::choose(bases.runtime, bases.cache).toStdString(), bases.inCache().toStdString());
    // The owner must be unchanged, showing that choose went to the cache without taking the folder
    // over.
    EXPECT_EQ(stat(bases.inRuntime()).owner, other->pw_uid) << "someone else's folder was taken over";
}

TEST(EmbeddedLockFolder, TheEngineIsPointedAtTheRuntimeFolderUnlessTheEnvironmentNamesOne)
{
    // The saved values are checked with isNull to tell an unset variable from one set to empty, so
    // each is restored to exactly its earlier state.
    const QByteArray saved = qgetenv("FIREBIRD_LOCK");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    Bases bases;
    qunsetenv("FIREBIRD_LOCK");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(bases.runtime));
    EmbeddedLockFolder::prepare();
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK").toStdString(), bases.inRuntime().toStdString());

    // Once FIREBIRD_LOCK is already set, prepare must leave it exactly as given.
    qputenv("FIREBIRD_LOCK", "/srv/blocchi");
    EmbeddedLockFolder::prepare();
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), QByteArray("/srv/blocchi"));

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    qputenv("FIREBIRD_LOCK", saved);
    if (saved.isNull())
        qunsetenv("FIREBIRD_LOCK");
}

} // namespace
