/*
 * Attaches to the Firebird service manager with a connection profile and runs backup and restore
 * actions through it, waiting until each one ends. The constructor holds the service interface
 * until destruction. backup and restore each give run a callback that writes their action into a
 * start block. run starts that action and polls waitForEnd. Firebird exceptions raised while
 * attaching or running an action become DbError.
 */
#include "ServiceManager.h"

#include "EmbeddedLockFolder.h"
#include "FirebirdClient.h"

#include <QFile>
#include <ibase.h>

namespace db {

ServiceManager::ServiceManager(const ConnectionProfile& profile)
{
    if (profile.mode == ConnectionProfile::Mode::Embedded)
        EmbeddedLockFolder::prepare();
    fb::Status status;
    Firebird::IXpbBuilder* spb = nullptr;
    try {
        spb = fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&status, isc_spb_user_name, profile.user.toUtf8().constData());
        // Only a server profile sends a password and a connect timeout; a timeout of zero or less
        // is left out.
        if (profile.mode == ConnectionProfile::Mode::Server) {
            spb->insertString(&status, isc_spb_password, profile.password.toUtf8().constData());
            if (profile.connectTimeout > 0)
                spb->insertInt(&status, isc_spb_connect_timeout, profile.connectTimeout);
        }
        // Host "db1" gives "db1:service_mgr" and an empty host gives "localhost:service_mgr"; an
        // embedded profile names the service alone, with no host.
        const QByteArray name = profile.mode == ConnectionProfile::Mode::Server
                                    ? (profile.host.isEmpty() ? QStringLiteral("localhost") : profile.host).toUtf8() +
                                          ":service_mgr"
                                    : QByteArray("service_mgr");
        Firebird::IProvider* provider = fb::master()->getDispatcher();
        m_service = provider->attachServiceManager(&status, name.constData(), spb->getBufferLength(&status),
                                                   spb->getBuffer(&status));
        // The provider is only needed to attach, so it is released here while m_service keeps the
        // attachment.
        provider->release();
        spb->dispose();
    } catch (const Firebird::FbException& e) {
        if (spb)
            spb->dispose();
        throw fb::toDbError(e);
    }
}

ServiceManager::~ServiceManager()
{
    if (!m_service)
        return;
    fb::Status status;
    try {
        m_service->detach(&status); // releases the interface on success
    } catch (const Firebird::FbException&) {
        m_service->release();
    }
}

void ServiceManager::backup(const QString& database, const QString& file)
{
    run([&](fb::Status& status, Firebird::IXpbBuilder* spb) {
        spb->insertTag(&status, isc_action_svc_backup);
        spb->insertString(&status, isc_spb_dbname, QFile::encodeName(database).constData());
        spb->insertString(&status, isc_spb_bkp_file, QFile::encodeName(file).constData());
    });
}

void ServiceManager::restore(const QString& file, const QString& database, bool replace)
{
    run([&](fb::Status& status, Firebird::IXpbBuilder* spb) {
        spb->insertTag(&status, isc_action_svc_restore);
        spb->insertString(&status, isc_spb_bkp_file, QFile::encodeName(file).constData());
        spb->insertString(&status, isc_spb_dbname, QFile::encodeName(database).constData());
        // With replace off, the restore uses isc_spb_res_create, which refuses to overwrite an
        // existing database.
        spb->insertInt(&status, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    });
}

void ServiceManager::run(const std::function<void(fb::Status&, Firebird::IXpbBuilder*)>& azione)
{
    fb::Status status;
    Firebird::IXpbBuilder* spb = nullptr;
    try {
        spb = fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
        azione(status, spb);
        m_service->start(&status, spb->getBufferLength(&status), spb->getBuffer(&status));
        spb->dispose();
        // Cleared before waiting, so that an error raised by waitForEnd does not dispose the block
        // a second time.
        spb = nullptr;
        waitForEnd();
    } catch (const Firebird::FbException& e) {
        if (spb)
            spb->dispose();
        throw fb::toDbError(e);
    }
}

void ServiceManager::waitForEnd()
{
    // The replies are read by hand: the service runs until its output is exhausted, and an error it meets
    // arrives as an exception from query().
    fb::Status status;
    const unsigned char items[] = {isc_info_svc_line};
    for (;;) {
        unsigned char buffer[16384];
        m_service->query(&status, 0, nullptr, sizeof(items), items, sizeof(buffer), buffer);
        bool more = false;
        const unsigned char* p = buffer;
        const unsigned char* end = buffer + sizeof(buffer);
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_svc_line) {
                if (p + 2 > end)
                    break;
                // Each line item is its tag, then a two-byte little-endian length, then the text:
                // length bytes 0x2C 0x01 give 300.
                const int length = p[0] | (p[1] << 8);
                p += 2 + length;
                // An empty line means the service has no more output; a reply whose only line is
                // empty ends the polling.
                more = more || length > 0;
            } else if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                more = true;
            } else {
                // An item of unknown layout cannot be skipped, so the rest of the reply is
                // ignored.
                break;
            }
        }
        if (!more)
            return;
    }
}

} // namespace db
