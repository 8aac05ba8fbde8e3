#pragma once

#include "PageItem.h"

#include <QSizeF>
#include <QStringList>
#include <vector>

// A prepared page: its paper size in millimetres (wider than high in landscape) and what is drawn on it.
struct ReportPage
{
    QSizeF size;
    std::vector<PageItem> items;

    [[nodiscard]] bool isLandscape() const { return size.width() > size.height(); }
    // The texts of the page in drawing order.
    [[nodiscard]] QStringList texts() const;
    // The first text item showing exactly `text`, or null.
    [[nodiscard]] const PageItem* findText(const QString& text) const;

    bool operator==(const ReportPage&) const = default;
};
