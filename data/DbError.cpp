#include "DbError.h"

namespace db {

DbError::DbError(QList<qint64> codes, QString text, QString sqlState)
    : std::runtime_error(text.toStdString()), m_codes(std::move(codes)), m_text(std::move(text)),
      m_sqlState(std::move(sqlState))
{
}

DbError::DbError(QString text) : std::runtime_error(text.toStdString()), m_text(std::move(text)) {}

bool DbError::isLockConflict() const
{
    return hasCode(codes::Deadlock) || hasCode(codes::UpdateConflict) || hasCode(codes::LockConflict) ||
           hasCode(codes::LockTimeout);
}

QString DbError::userMessage() const
{
    // The server's text holds one part per code, each after "\n-". An exception raised in PSQL is isc_except, then
    // two texts (its name and its message), then one part for each place it passed through ("At procedure ...").
    constexpr qint64 ownText = 335544382; // isc_random
    const qsizetype at = m_codes.indexOf(codes::UserException);
    if (at < 0 || at + 2 >= m_codes.size() || m_codes.at(at + 1) != ownText || m_codes.at(at + 2) != ownText)
        return m_text;
    const QStringList parts = m_text.split(QStringLiteral("\n-"));
    const qsizetype after = m_codes.size() - (at + 3);
    const qsizetype length = parts.size() - after - (at + 2);
    if (length < 1)
        return m_text;
    // A message that itself holds "\n-" spans more than one part.
    const QString message = parts.mid(at + 2, length).join(QStringLiteral("\n-")).trimmed();
    return message.isEmpty() ? m_text : message;
}

} // namespace db
