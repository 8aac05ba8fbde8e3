#pragma once

#include "Row.h"

#include <QDateTime>

// What a band and its elements may look at while they print.
struct ReportContext
{
    const db::Row* row = nullptr;       // the data row being printed; null before the first and after the last row
    const db::Row* masterRow = nullptr; // while a sub-detail band prints: the main row its rows belong to
    int pageNumber = 0;                 // from 1
    int pageCount = 0;                  // 0 while unknown (see Report::setNeedsPageCount)
    int rowNumber = 0;                  // main rows read so far, the current one included
    int subRowNumber = 0;               // rows of the current sub-detail read so far, from 1
    int column = 0;                     // on a page of several columns: the column the band prints in, from 0
    QDateTime printTime;                // the same for every page of one printout

    [[nodiscard]] bool isFirstPage() const { return pageNumber == 1; }
    // False while the page count is unknown.
    [[nodiscard]] bool isLastPage() const { return pageCount > 0 && pageNumber == pageCount; }

    // A column of the row being printed; in a sub-detail band, a column its row lacks is read from the main row.
    // Null when neither has it.
    [[nodiscard]] db::Value value(const QString& column) const
    {
        if (row && row->contains(column))
            return row->value(column);
        if (masterRow)
            return masterRow->value(column);
        return {};
    }
};
