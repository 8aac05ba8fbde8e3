#pragma once

#include "ConnectionProfile.h"

#include <QString>
#include <functional>

namespace Firebird {
class IService;
class IXpbBuilder;
} // namespace Firebird

namespace db {

namespace fb {
class Status;
}

// The database engine's service manager, reached with the same profile as the connections: it backs a database
// up to a file and restores one from such a file, on the machine that holds the database (in-process when
// embedded, on the server otherwise). Both wait for the engine to finish; failures throw DbError.
class ServiceManager
{
public:
    explicit ServiceManager(const ConnectionProfile& profile);
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    void backup(const QString& database, const QString& file);
    // `replace`: overwrite an existing database (nobody may be attached to it).
    void restore(const QString& file, const QString& database, bool replace);

private:
    // Starts the action the callback writes into the start block, then waits for its end.
    void run(const std::function<void(fb::Status&, Firebird::IXpbBuilder*)>& azione);
    void waitForEnd();
    Firebird::IService* m_service = nullptr;
};

} // namespace db
