#pragma once

#include <QPointF>
#include <QRectF>
#include <QStringList>

struct ReportContext;
struct ReportPage;

namespace db {
class Row;
}

// Something placed on a band, in millimetres from the band's top-left corner.
class ReportElement
{
public:
    explicit ReportElement(const QRectF& geometry) : m_geometry(geometry) {}
    virtual ~ReportElement() = default;
    ReportElement(const ReportElement&) = delete;
    ReportElement& operator=(const ReportElement&) = delete;

    [[nodiscard]] const QRectF& geometry() const { return m_geometry; }
    void setGeometry(const QRectF& geometry) { m_geometry = geometry; }
    // A number the report's owner gives the element to find it again (a column number, "added for this call").
    [[nodiscard]] int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Adds the element's drawing to the page, the band's top-left corner being at `origin`.
    virtual void render(const ReportContext& context, const QPointF& origin, ReportPage& page) = 0;
    // The height it takes when printed in `context`: more than its box when it grows to fit its content.
    [[nodiscard]] virtual double printedHeight(const ReportContext& /*context*/) const { return m_geometry.height(); }
    // Whether it prints the page count, which the report then works out before laying the pages out.
    [[nodiscard]] virtual bool usesPageCount() const { return false; }
    // The data columns it reads: preparing a report whose data lacks one of them fails.
    [[nodiscard]] virtual QStringList requiredColumns() const { return {}; }
    // Running totals: reset before the first row, then told of every printed row.
    virtual void reset() {}
    virtual void accumulate(const db::Row& /*row*/) {}

private:
    QRectF m_geometry;
    int m_tag = 0;
    bool m_visible = true;
};
