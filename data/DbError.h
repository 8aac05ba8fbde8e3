#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace db {

// Error codes the program reacts to; they may stand anywhere in the status vector
// (an error raised inside a trigger arrives wrapped in others).
namespace codes {
inline constexpr qint64 DuplicateValue = 335544349;   // attempt to store duplicate value in unique index
inline constexpr qint64 UniqueKey = 335544665;        // violation of PRIMARY or UNIQUE KEY constraint
inline constexpr qint64 ForeignKey = 335544466;       // violation of FOREIGN KEY constraint
inline constexpr qint64 LockConflict = 335544345;     // lock conflict on no wait transaction
inline constexpr qint64 Deadlock = 335544336;         // "deadlock": first code of every conflict on a row
inline constexpr qint64 UpdateConflict = 335544451;   // update conflicts with concurrent update
inline constexpr qint64 LockTimeout = 335544510;      // lock time-out on wait transaction
inline constexpr qint64 NetworkError = 335544721;     // unable to complete network request
inline constexpr qint64 UserException = 335544517;    // exception raised by a procedure or trigger (isc_except)
} // namespace codes

// A failure reported by the database, with every error code of the status vector and the server's text.
class DbError : public std::runtime_error
{
public:
    DbError(QList<qint64> codes, QString text, QString sqlState = {});
    explicit DbError(QString text);

    [[nodiscard]] const QList<qint64>& codes() const { return m_codes; }
    [[nodiscard]] qint64 firstCode() const { return m_codes.isEmpty() ? 0 : m_codes.first(); }
    [[nodiscard]] bool hasCode(qint64 code) const { return m_codes.contains(code); }
    // Another transaction holds what this one tried to write, or changed it after waiting (Firebird 3 reports
    // both with the same codes).
    [[nodiscard]] bool isLockConflict() const;
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] const QString& sqlState() const { return m_sqlState; }
    // What the user should read: for an exception raised by a procedure or trigger, the exception's own message
    // alone (no number, name or place where it was raised); otherwise the server's text.
    [[nodiscard]] QString userMessage() const;

private:
    QList<qint64> m_codes;
    QString m_text;
    QString m_sqlState;
};

} // namespace db
