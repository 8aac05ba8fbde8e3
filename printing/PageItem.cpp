/*
 * Factory functions that build one PageItem per drawing kind. Each sets only the fields its kind
 * uses and leaves the rest at the struct's defaults.
 */
#include "PageItem.h"

PageItem PageItem::makeText(const QRectF& rect, const QString& text, const ReportFont& font, int flags)
{
    PageItem item;
    item.kind = Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.flags = flags;
    return item;
}

PageItem PageItem::makeLine(const QPointF& from, const QPointF& to, double penWidth, const QColor& color)
{
    PageItem item;
    item.kind = Kind::Line;
    // A line is stored as the rectangle from `from` to `to`, which the renderer reads back through
    // topLeft() and bottomRight(). The rectangle is not normalised, so its width or height may be
    // negative.
    item.rect = QRectF(from, to);
    item.penWidth = penWidth;
    item.color = color;
    return item;
}

PageItem PageItem::makeRect(const QRectF& rect, double penWidth, const QColor& color, const QColor& fill)
{
    PageItem item;
    item.kind = Kind::Rect;
    item.rect = rect;
    item.penWidth = penWidth;
    item.color = color;
    item.fill = fill;
    return item;
}

PageItem PageItem::makeImage(const QRectF& rect, const QImage& image)
{
    PageItem item;
    item.kind = Kind::Image;
    item.rect = rect;
    item.image = image;
    return item;
}
