#pragma once

#include <QDateTime>

namespace db {
class Row;
}

// What a band and its elements may look at while they print.
struct ReportContext
{
    const db::Row* row = nullptr; // the data row being printed; null before the first and after the last row
    int pageNumber = 0;           // from 1
    int rowNumber = 0;            // rows read so far, the current one included
    QDateTime printTime;          // the same for every page of one printout
};
