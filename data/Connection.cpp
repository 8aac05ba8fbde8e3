/*
 * Attaches to and creates Firebird databases through the engine's object interface, and keeps a
 * bounded cache of prepared queries for each attachment. open and createDatabase both build the
 * parameter block with buildDpb, dispose of the builder on success and on failure, and turn any
 * FbException into a DbError. close has each registered transaction end itself and empties the
 * statement cache before detaching. The first open also registers a shutdown callback that refuses
 * shutdowns caused by signals; shutdownClient ends the client library at program exit.
 */
#include "Connection.h"

#include "EmbeddedLockFolder.h"
#include "FirebirdClient.h"
#include "Transaction.h"

#include <QFileInfo>
#include <ibase.h>

namespace db {

namespace {

// Password and connect timeout go in only in server mode; an embedded attach passes the user name
// alone. The caller owns the returned builder and must dispose of it.
Firebird::IXpbBuilder* buildDpb(fb::Status& status, const ConnectionProfile& profile)
{
    Firebird::IXpbBuilder* dpb = fb::util()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, profile.user.toUtf8().constData());
    if (profile.mode == ConnectionProfile::Mode::Server) {
        dpb->insertString(&status, isc_dpb_password, profile.password.toUtf8().constData());
        if (profile.connectTimeout > 0)
            dpb->insertInt(&status, isc_dpb_connect_timeout, profile.connectTimeout);
    }
    dpb->insertString(&status, isc_dpb_lc_ctype, profile.charset.toUtf8().constData());
    dpb->insertInt(&status, isc_dpb_sql_dialect, profile.dialect);
    if (profile.pageBuffers > 0)
        dpb->insertInt(&status, isc_dpb_num_buffers, profile.pageBuffers);
    // forcedWrites is optional: when unset, the database keeps its own setting; when set, it is
    // written as 1 or 0.
    if (profile.forcedWrites)
        dpb->insertInt(&status, isc_dpb_force_write, *profile.forcedWrites ? 1 : 0);
    return dpb;
}

// The engine would close every attachment on SIGTERM/SIGINT, under the program's feet (an upgrade or a save half
// done, then crashes on a dead connection); the program ends itself in order on those signals instead.
int rifiutaArrestoDaSegnale(const int reason, const int /*mask*/, void* /*arg*/)
{
    // Only a signal-caused shutdown is refused; the fb_shutrsn_app_stopped reason sent by
    // shutdownClient gets 0, so that shutdown proceeds.
    return reason == fb_shutrsn_signal ? 1 : 0;
}

void registraRifiutoArresto()
{
    // A static local's initializer runs once, so the callback is registered a single time however
    // many connections are opened.
    static const bool registrato = [] {
        ISC_STATUS_ARRAY status = {};
        fb_shutdown_callback(status, rifiutaArrestoDaSegnale, fb_shut_confirmation, nullptr);
        return true;
    }();
    (void)registrato;
}

} // namespace

Connection::~Connection()
{
    close();
    // Transactions that outlive the connection have their back pointer cleared, so they no longer
    // refer to this object.
    for (Transaction* t : m_transactions)
        t->m_connection = nullptr;
}

void Connection::open(const ConnectionProfile& profile)
{
    // Reopening first closes the previous attachment and ends its transactions.
    close();
    registraRifiutoArresto();
    if (profile.mode == ConnectionProfile::Mode::Embedded)
        EmbeddedLockFolder::prepare();
    fb::Status status;
    Firebird::IXpbBuilder* dpb = nullptr;
    try {
        dpb = buildDpb(status, profile);
        const QByteArray target = QFile::encodeName(profile.connectionString());
        Firebird::IProvider* provider = fb::master()->getDispatcher();
        m_attachment = provider->attachDatabase(&status, target.constData(), dpb->getBufferLength(&status),
                                                dpb->getBuffer(&status));
        provider->release();
        dpb->dispose();
    } catch (const Firebird::FbException& e) {
        if (dpb)
            dpb->dispose();
        throw fb::toDbError(e);
    }
    // Profile and charset id are stored only after the attach succeeded; after a throw,
    // m_attachment stays null from close.
    m_profile = profile;
    m_charsetId = fb::charsetId(profile.charset);
}

void Connection::close()
{
    // Copy: a transaction unregisters itself while rolling back.
    const std::set<Transaction*> open = m_transactions;
    for (Transaction* t : open)
        t->connectionClosing();
    // The cache is emptied even when nothing is attached.
    forgetPrepared();
    if (!m_attachment)
        return;
    fb::Status status;
    try {
        m_attachment->detach(&status); // releases the interface on success
    } catch (const Firebird::FbException&) {
        // The attachment is gone either way (a broken network link detaches badly).
        m_attachment->release();
    }
    m_attachment = nullptr;
}

void Connection::createDatabase(const ConnectionProfile& profile, int pageSize)
{
    if (profile.mode == ConnectionProfile::Mode::Embedded) {
        EmbeddedLockFolder::prepare();
        // Only in embedded mode is the path a local file that can be checked here.
        if (QFileInfo::exists(profile.databasePath))
            throw DbError(QStringLiteral("Il file %1 esiste già").arg(profile.databasePath));
    }
    fb::Status status;
    Firebird::IXpbBuilder* dpb = nullptr;
    try {
        dpb = buildDpb(status, profile);
        dpb->insertInt(&status, isc_dpb_page_size, pageSize);
        dpb->insertString(&status, isc_dpb_set_db_charset, profile.charset.toUtf8().constData());
        const QByteArray target = QFile::encodeName(profile.connectionString());
        Firebird::IProvider* provider = fb::master()->getDispatcher();
        Firebird::IAttachment* attachment = provider->createDatabase(
            &status, target.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        provider->release();
        dpb->dispose();
        // Cleared so that a throw from detach does not dispose of the builder a second time.
        dpb = nullptr;
        attachment->detach(&status);
    } catch (const Firebird::FbException& e) {
        if (dpb)
            dpb->dispose();
        throw fb::toDbError(e);
    }
}

void Connection::shutdownClient()
{
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

Firebird::IStatement* Connection::takePrepared(const QByteArray& text)
{
    // A linear search over at most MaxPrepared entries; the entry is removed, so the caller owns
    // the statement until it hands it back through keepPrepared.
    for (auto it = m_prepared.begin(); it != m_prepared.end(); ++it) {
        if (it->first == text) {
            Firebird::IStatement* statement = it->second;
            m_prepared.erase(it);
            return statement;
        }
    }
    return nullptr;
}

void Connection::keepPrepared(const QByteArray& text, Firebird::IStatement* statement)
{
    // When closed, the statement is freed rather than kept, because forgetPrepared has already run
    // and nothing would free it later.
    if (!m_attachment) {
        fb::Status status;
        try {
            statement->free(&status);
        } catch (const Firebird::FbException&) {
            statement->release();
        }
        return;
    }
    // The newest goes to the front and the oldest is dropped from the back: with 64 kept, one more
    // makes 65 and the loop frees the last one, leaving 64.
    m_prepared.emplace_front(text, statement);
    while (m_prepared.size() > MaxPrepared) {
        Firebird::IStatement* oldest = m_prepared.back().second;
        m_prepared.pop_back();
        fb::Status status;
        try {
            // free releases the interface on success; on failure, release drops the reference
            // anyway.
            oldest->free(&status);
        } catch (const Firebird::FbException&) {
            oldest->release();
        }
    }
}

std::vector<std::pair<QByteArray, QString>> Connection::keptPlans() const
{
    std::vector<std::pair<QByteArray, QString>> piani;
    for (const auto& [text, statement] : m_prepared) {
        fb::Status status;
        try {
            // false asks for the plain plan, not the detailed one.
            const char* plan = statement->getPlan(&status, false);
            piani.emplace_back(text, plan ? QString::fromUtf8(plan).trimmed() : QString());
        } catch (const Firebird::FbException& e) {
            // Unlike the freeing paths, which swallow errors, a failure to read a plan is reported
            // as a DbError.
            throw fb::toDbError(e);
        }
    }
    return piani;
}

void Connection::forgetPrepared()
{
    while (!m_prepared.empty()) {
        Firebird::IStatement* statement = m_prepared.front().second;
        m_prepared.pop_front();
        fb::Status status;
        try {
            statement->free(&status);
        } catch (const Firebird::FbException&) {
            statement->release();
        }
    }
}

} // namespace db
