#pragma once

#include "ReportFont.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

// One drawing operation of a prepared page. Coordinates are millimetres from the paper's top-left corner.
struct PageItem
{
    enum class Kind : quint8
    {
        Text = 1,
        Line = 2,
        Rect = 3,
        Image = 4
    };

    Kind kind = Kind::Text;
    // Text: the box the text is aligned (and clipped, unless Qt::TextDontClip) in. Line: from topLeft() to
    // bottomRight(). Rect and Image: the box.
    QRectF rect;
    QString text;
    ReportFont font;
    int flags = Qt::AlignLeft | Qt::AlignTop; // Qt::AlignmentFlag and Qt::TextFlag values
    QColor color = Qt::black;                 // text, line and frame colour
    double penWidth = 0.2;                    // millimetres
    QColor fill;                              // Rect: the filling; invalid for none
    QImage image;

    static PageItem makeText(const QRectF& rect, const QString& text, const ReportFont& font, int flags);
    static PageItem makeLine(const QPointF& from, const QPointF& to, double penWidth, const QColor& color = Qt::black);
    static PageItem makeRect(const QRectF& rect, double penWidth, const QColor& color = Qt::black,
                             const QColor& fill = QColor());
    static PageItem makeImage(const QRectF& rect, const QImage& image);

    bool operator==(const PageItem&) const = default;
};
