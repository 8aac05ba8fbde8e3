#pragma once

#include "Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A database of its own for one test, made from the program's schema scripts.
// Embedded by default; with VELMORA_TEST_MODE=server the same tests go through the Firebird server on loopback
// that the test command starts (it exports VELMORA_TEST_SERVER_DIR, a folder the server may write,
// VELMORA_TEST_SERVER_HOST, "localhost/port", and VELMORA_DB_PASSWORD, the password it gave that server).
class TestDatabase
{
public:
    enum class Content { Schema, Empty };

    explicit TestDatabase(Content content = Content::Schema);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static bool serverMode();
    // In server mode without a running server the test should be skipped: this says why, or is empty.
    static QString unavailableReason();

    [[nodiscard]] const db::ConnectionProfile& profile() const { return m_profile; }
    // The database file on this machine.
    [[nodiscard]] const QString& filePath() const { return m_filePath; }
    // The connection of the test, opened on first use.
    db::Connection& connection();
    // Attachments to the database other than the test's own connection (a printout or a window that forgot one).
    int otherAttachments();

private:
    static QString templatePath(Content content);
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_filePath;
    db::ConnectionProfile m_profile;
    db::Connection m_connection;
};

// Skips the current test when its database cannot be had (server mode without a server).
#define REQUIRE_TEST_DATABASE()                                                                                   \
    do {                                                                                                           \
        const QString reason = TestDatabase::unavailableReason();                                                  \
        if (!reason.isEmpty())                                                                                     \
            GTEST_SKIP() << reason.toStdString();                                                                  \
    } while (0)
