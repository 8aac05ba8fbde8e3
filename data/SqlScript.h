#pragma once

#include <QStringList>

namespace db {

// Splits an SQL script written for isql into its statements: ";" ends a statement, "SET TERM x ;" changes the
// terminator for procedure and trigger bodies, and terminators inside strings or comments do not count.
// COMMIT statements are dropped (whoever runs the script commits).
class SqlScript
{
public:
    static QStringList statements(const QString& script);
};

} // namespace db
