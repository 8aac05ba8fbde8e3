/*
 * Looks through a page's items for text items, either collecting all of them or finding the first
 * that matches.
 */
#include "ReportPage.h"

QStringList ReportPage::texts() const
{
    QStringList out;
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text)
            out << item.text;
    return out;
}

const PageItem* ReportPage::findText(const QString& text) const
{
    // The pointer points into `items`, so adding items to the page can leave it dangling.
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}
