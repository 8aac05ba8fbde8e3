#pragma once

#include "ReportElement.h"
#include "ReportExpression.h"
#include "ReportFont.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Value;
}

// A text on a band: fixed, a column of the current row, a running total, the page number, the page count, both
// in a pattern ("%1/%2"), or the print time. A formatter, when set, turns the value into the printed text;
// otherwise ValueText::plain() does.
class ReportText : public ReportElement
{
public:
    enum class Source
    {
        Fixed,
        Column,
        Expression,
        PageNumber,
        PageCount,
        PageText,
        PrintTime
    };
    using Formatter = std::function<QString(const db::Value& value, const ReportContext& context)>;

    // A height of 0 takes the font's line height.
    ReportText(const QRectF& geometry, const ReportFont& font, Qt::Alignment alignment = Qt::AlignLeft);

    [[nodiscard]] Source source() const { return m_source; }
    void setText(const QString& text);
    void setColumn(const QString& column);
    // Throws ReportError for an expression it cannot read.
    void setExpression(const QString& expression);
    void setSystem(Source source); // PageNumber, PageCount or PrintTime
    // "%1" becomes the page number, "%2" the page count: "Pagina %1 di %2", "%1/%2".
    void setPageText(const QString& pattern);
    void setFormatter(Formatter formatter) { m_formatter = std::move(formatter); }

    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] const ReportFont& font() const { return m_font; }
    void setFont(const ReportFont& font) { m_font = font; }
    [[nodiscard]] Qt::Alignment alignment() const { return m_alignment; }
    // The box grows or shrinks to the text's width, from its left edge.
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }
    // Texts are clipped to their box unless told otherwise.
    void setClipped(bool clipped) { m_clipped = clipped; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }
    // The box grows downwards to hold the whole text, and its band with it; it never shrinks.
    void setCanGrow(bool canGrow) { m_canGrow = canGrow; }
    // A frame around the box: a framed cell.
    void setFrame(bool frame) { m_frame = frame; }

    // The lines of a text of several lines (LF or CR LF between them); a break at the very end opens no new line,
    // and an empty text has none.
    [[nodiscard]] static QStringList lines(const QString& text);

    // The text it prints in `context`.
    [[nodiscard]] QString printedText(const ReportContext& context) const;

    void render(const ReportContext& context, const QPointF& origin, ReportPage& page) override;
    [[nodiscard]] double printedHeight(const ReportContext& context) const override;
    [[nodiscard]] bool usesPageCount() const override;
    [[nodiscard]] QStringList requiredColumns() const override;
    void reset() override;
    void accumulate(const db::Row& row) override;

private:
    Source m_source = Source::Fixed;
    QString m_text; // the fixed text, the column, the expression or the page pattern as given
    std::optional<ReportExpression> m_expression;
    Formatter m_formatter;
    ReportFont m_font;
    Qt::Alignment m_alignment;
    bool m_autoSize = false;
    bool m_clipped = true;
    bool m_wordWrap = false;
    bool m_canGrow = false;
    bool m_frame = false;
};
