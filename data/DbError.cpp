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

} // namespace db
