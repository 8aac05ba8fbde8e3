#pragma once

#include "Value.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace db {

// One fetched row: values with the column names of its statement (shared by every row of that statement).
class Row
{
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> names, std::vector<Value> values);

    [[nodiscard]] int size() const { return int(m_values.size()); }
    [[nodiscard]] bool isEmpty() const { return m_values.empty(); }
    // Column position by name, ignoring case; -1 when missing.
    [[nodiscard]] int indexOf(const QString& name) const;
    [[nodiscard]] bool contains(const QString& name) const { return indexOf(name) >= 0; }
    // A missing column gives a null value.
    [[nodiscard]] Value value(const QString& name) const;
    [[nodiscard]] const Value& value(int index) const { return m_values.at(size_t(index)); }
    [[nodiscard]] Value operator[](const QString& name) const { return value(name); }
    [[nodiscard]] const Value& operator[](int index) const { return value(index); }
    void setValue(int index, Value v) { m_values.at(size_t(index)) = std::move(v); }
    [[nodiscard]] QStringList names() const { return m_names ? *m_names : QStringList(); }
    [[nodiscard]] const std::vector<Value>& values() const { return m_values; }

private:
    std::shared_ptr<const QStringList> m_names;
    std::vector<Value> m_values;
};

} // namespace db
