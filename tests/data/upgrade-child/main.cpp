// Upgrades one database with the program's built-in scripts, as the program does at connect, and tells every step
// of the upgrade on standard output, one line each: "<stage> <done> <total> <script>". With "--step" it then waits
// for a line on standard input before going on, so the data tests can kill it at an exact point of the upgrade.
// Ends with "applied <scripts> restored <0|1>" (exit 0), or "error <reason>" (exit 2).
//
//   velmora-upgrade-child embedded <file> [--step]
//   velmora-upgrade-child server <host> <path> [--step]      (password from VELMORA_DB_PASSWORD)

#include "Connection.h"
#include "DbError.h"
#include "SchemaRunner.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char* stageName(db::SchemaRunner::Progress::Stage stage)
{
    using Stage = db::SchemaRunner::Progress::Stage;
    switch (stage) {
    case Stage::Starting:
        return "starting";
    case Stage::Restored:
        return "restored";
    case Stage::CopySaved:
        return "copy-saved";
    case Stage::StatementApplied:
        return "statement";
    case Stage::ScriptRecorded:
        return "script-recorded";
    case Stage::Completed:
        return "completed";
    }
    return "?";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool step = args.removeAll(QStringLiteral("--step")) > 0;
    db::ConnectionProfile profile;
    if (args.size() == 2 && args[0] == QStringLiteral("embedded")) {
        profile.databasePath = args[1];
    } else if (args.size() == 3 && args[0] == QStringLiteral("server")) {
        profile.mode = db::ConnectionProfile::Mode::Server;
        profile.host = args[1];
        profile.databasePath = args[2];
        profile.password = qEnvironmentVariable("VELMORA_DB_PASSWORD");
    } else {
        std::fprintf(stderr, "usage: velmora-upgrade-child embedded <file> | server <host> <path> [--step]\n");
        return 1;
    }

    int rc = 0;
    {
        db::Connection connection;
        db::SchemaRunner runner;
        runner.setObserver([&](const db::SchemaRunner::Progress& p) {
            std::printf("%s %d %d %s\n", stageName(p.stage), p.done, p.total, qPrintable(p.script));
            std::fflush(stdout);
            if (step) {
                std::string line;
                std::getline(std::cin, line);
            }
        });
        try {
            connection.open(profile);
            const int applied = runner.upgrade(connection);
            std::printf("applied %d restored %d\n", applied, runner.restoredInterruptedUpgrade() ? 1 : 0);
        } catch (const db::DbError& e) {
            std::printf("error %s\n", qPrintable(QString(e.text()).replace(u'\n', u' ')));
            rc = 2;
        }
    }
    db::Connection::shutdownClient();
    return rc;
}
