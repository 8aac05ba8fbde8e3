#pragma once

#include <QString>
#include <optional>

namespace db {

// How to reach the database. Every attachment of the program (the main one, a report's own) is made from
// the same profile, so they all see the same database with the same rights and character set.
struct ConnectionProfile
{
    enum class Mode { Embedded, Server };

    Mode mode = Mode::Embedded;
    QString host;         // server mode: host name or address, optionally "host/port"
    QString databasePath; // embedded: the file; server: the path or alias on the server
    QString user = QStringLiteral("SYSDBA");
    QString password;     // not needed embedded; never logged or shown
    QString charset = QStringLiteral("UTF8");
    int dialect = 3;
    // Server mode: seconds to wait for the server to answer an attachment. Without a limit the client library
    // waits about three minutes on a server that accepts the connection and never replies.
    int connectTimeout = defaultConnectTimeout;

    // For a bulk writer of a database nobody else uses yet: pages of cache for this attachment (0: the engine's
    // default) and, when set, the database's forced writes turned on or off (the database keeps the setting).
    int pageBuffers = 0;
    std::optional<bool> forcedWrites;

    static constexpr int defaultConnectTimeout = 10;

    // The string handed to the client library: the file path, or "host:path".
    [[nodiscard]] QString connectionString() const;
    // Text safe to show to the user: never contains the password.
    [[nodiscard]] QString description() const;
};

} // namespace db
