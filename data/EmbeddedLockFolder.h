#pragma once

#include <QString>

namespace db {

// The folder where the embedded engine keeps its lock files (FIREBIRD_LOCK). It must belong to the user and be
// closed to everyone else: a fixed name in the shared temporary folder can be made in advance by another user,
// who could then read the lock tables or break the engine. The folder is taken under $XDG_RUNTIME_DIR (private
// to the session and emptied at logout) or else under the user's cache folder ($XDG_CACHE_HOME or ~/.cache).
class EmbeddedLockFolder
{
public:
    // Points FIREBIRD_LOCK at the private folder before the engine starts, unless the environment already names
    // one. Throws DbError when no private folder can be had.
    static void prepare();

    // The private folder under the first usable base ("<runtime>/velmora-firebird" or
    // "<cache>/velmora/firebird"), created with mode 0700 when missing and closed to others when found open.
    // A base or folder that belongs to someone else, or is a symbolic link, is passed over. Empty when none serves.
    static QString choose(const QString& runtimeBase, const QString& cacheBase);
};

} // namespace db
