#pragma once

#include "ReportElement.h"

#include <QColor>

// A frame or a line on a band. A horizontal line runs along the top of its box, a vertical one along the left.
class ReportShape : public ReportElement
{
public:
    enum class Kind
    {
        Frame,
        HorizontalLine,
        VerticalLine
    };

    ReportShape(Kind kind, const QRectF& geometry, double penWidth = 0.2, const QColor& color = Qt::black);

    void render(const ReportContext& context, const QPointF& origin, ReportPage& page) override;

private:
    Kind m_kind;
    double m_penWidth;
    QColor m_color;
};
