/*
 * Turns a frame or a line into one page item, in the element's box moved to the band's origin.
 */
#include "ReportShape.h"

#include "ReportPage.h"

ReportShape::ReportShape(Kind kind, const QRectF& geometry, double penWidth, const QColor& color)
    : ReportElement(geometry), m_kind(kind), m_penWidth(penWidth), m_color(color)
{
}

void ReportShape::render(const ReportContext& /*context*/, const QPointF& origin, ReportPage& page)
{
    const QRectF box = geometry().translated(origin);
    switch (m_kind) {
    case Kind::Frame:
        page.items.push_back(PageItem::makeRect(box, m_penWidth, m_color));
        break;
    case Kind::HorizontalLine:
        // Only the top edge is used, so the box's height does not affect a horizontal line.
        page.items.push_back(PageItem::makeLine(box.topLeft(), box.topRight(), m_penWidth, m_color));
        break;
    case Kind::VerticalLine:
        // Only the left edge is used, so the box's width does not affect a vertical line.
        page.items.push_back(PageItem::makeLine(box.topLeft(), box.bottomLeft(), m_penWidth, m_color));
        break;
    }
}
