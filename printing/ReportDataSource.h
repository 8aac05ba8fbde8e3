#pragma once

#include "Row.h"

#include <QStringList>

// The rows a report prints, read once from the first to the last.
class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;
    [[nodiscard]] virtual QStringList columnNames() const = 0;
    // Moves to the next row (the first, on the first call); false after the last.
    virtual bool next() = 0;
    [[nodiscard]] virtual const db::Row& row() const = 0;
};
