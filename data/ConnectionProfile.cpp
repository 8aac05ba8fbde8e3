/*
 * Builds the connection string, substituting localhost for an empty server host, and the
 * password-free description shown to users.
 */
#include "ConnectionProfile.h"

namespace db {

QString ConnectionProfile::connectionString() const
{
    if (mode == Mode::Server)
        return (host.isEmpty() ? QStringLiteral("localhost") : host) + u':' + databasePath;
    return databasePath;
}

QString ConnectionProfile::description() const
{
    return mode == Mode::Server ? connectionString() : databasePath;
}

} // namespace db
