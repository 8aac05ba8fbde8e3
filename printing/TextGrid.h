#pragma once

#include <QList>
#include <QStringList>

class QTableWidget;

// The content of an on-screen grid of texts, as a printout needs it.
struct TextGrid
{
    QList<QStringList> rows;    // every row, the heading row first
    QList<double> columnWidths; // on screen, in pixels
    double totalWidth = 0;      // the grid's own width on screen; 0: the sum of the column widths

    [[nodiscard]] int columnCount() const { return int(columnWidths.size()); }
    [[nodiscard]] double width() const;

    // The table's cells with its current column widths. A visible horizontal header becomes the heading row.
    // The grid's width is that of the area showing the cells, or the columns' when they are wider.
    static TextGrid fromTable(const QTableWidget& table);
};
