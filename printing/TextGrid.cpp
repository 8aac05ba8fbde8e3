/*
 * Copies a table widget's texts and column widths into a TextGrid and gives the width that a
 * printout scales the columns against.
 */
#include "TextGrid.h"

#include <QHeaderView>
#include <QTableWidget>
#include <numeric>

double TextGrid::width() const
{
    // A recorded overall width wins; otherwise columns of 80 and 120 give 200.
    if (totalWidth > 0)
        return totalWidth;
    return std::accumulate(columnWidths.begin(), columnWidths.end(), 0.0);
}

TextGrid TextGrid::fromTable(const QTableWidget& table)
{
    TextGrid grid;
    const int columns = table.columnCount();
    double sum = 0;
    for (int c = 0; c < columns; ++c) {
        grid.columnWidths << table.columnWidth(c);
        sum += table.columnWidth(c);
    }
    // A hidden header adds no heading row, so the rows are then the data rows only.
    if (!table.horizontalHeader()->isHidden()) {
        QStringList heading;
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem* item = table.horizontalHeaderItem(c);
            heading << (item ? item->text() : QString());
        }
        grid.rows << heading;
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem* item = table.item(r, c);
            cells << (item ? item->text() : QString());
        }
        grid.rows << cells;
    }
    // The larger of the two: columns summing to 300 in a 500-wide viewport get 60% of the printed
    // width.
    grid.totalWidth = std::max(sum, double(table.viewport()->width()));
    return grid;
}
