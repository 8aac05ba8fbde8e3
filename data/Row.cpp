/*
 * Looks up a row's values by column name, matching without regard to case and giving a null Value
 * for a name the statement did not return.
 */
#include "Row.h"

namespace db {

Row::Row(std::shared_ptr<const QStringList> names, std::vector<Value> values)
    : m_names(std::move(names)), m_values(std::move(values))
{
}

int Row::indexOf(const QString& name) const
{
    if (!m_names)
        return -1;
    // The first matching name wins, so of two columns whose names differ only in case, the
    // leftmost is returned.
    for (int i = 0; i < m_names->size(); ++i)
        if (m_names->at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value Row::value(const QString& name) const
{
    const int i = indexOf(name);
    return i >= 0 ? m_values[size_t(i)] : Value();
}

} // namespace db
