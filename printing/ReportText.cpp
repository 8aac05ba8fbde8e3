/*
 * Works out what a band text prints and turns it into a text item. Each setter picks one source
 * and stores the text, column, expression or pattern in m_text; only the expression source keeps a
 * parsed ReportExpression. printedText() builds the value from the context, and render() and
 * printedHeight() size the box from it in the same way. reset() and accumulate() pass the rows on
 * to the expression, so running totals build up between resets.
 */
#include "ReportText.h"

#include "ReportContext.h"
#include "ReportPage.h"
#include "Row.h"
#include "ValueText.h"

#include <algorithm>

ReportText::ReportText(const QRectF& geometry, const ReportFont& font, Qt::Alignment alignment)
    : ReportElement(geometry), m_font(font), m_alignment(alignment)
{
    // A zero or negative height means one line of the font.
    if (geometry.height() <= 0)
        setGeometry(QRectF(geometry.topLeft(), QSizeF(geometry.width(), font.lineHeightMm())));
}

void ReportText::setText(const QString& text)
{
    m_source = Source::Fixed;
    m_text = text;
    m_expression.reset();
}

void ReportText::setColumn(const QString& column)
{
    m_source = Source::Column;
    m_text = column;
    m_expression.reset();
}

void ReportText::setExpression(const QString& expression)
{
    // The expression is parsed before the source and the text change, so one that throws leaves
    // those two as they were.
    m_expression.emplace(expression);
    m_source = Source::Expression;
    m_text = expression;
}

void ReportText::setSystem(Source source)
{
    m_source = source;
    m_text.clear();
    m_expression.reset();
}

void ReportText::setPageText(const QString& pattern)
{
    m_source = Source::PageText;
    m_text = pattern;
    m_expression.reset();
}

QStringList ReportText::lines(const QString& text)
{
    QString plain = text;
    // CR LF becomes LF, so "a\r\nb\n" splits into "a" and "b". The final break is dropped first,
    // so it does not make an empty last line.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (plain.endsWith(u'\n'))
        plain.chop(1);
    // The check uses the original text, so a text that is only "\n" still gives one empty line.
    return text.isEmpty() ? QStringList() : plain.split(u'\n');
}

QString ReportText::printedText(const ReportContext& context) const
{
    db::Value value;
    switch (m_source) {
    case Source::Fixed:
        value = db::Value(m_text);
        break;
    case Source::Column:
        value = context.value(m_text);
        break;
    case Source::Expression:
        // The expression's result at this moment, after the rows accumulated since the last reset.
        value = m_expression->result();
        break;
    case Source::PageNumber:
        value = db::Value(context.pageNumber);
        break;
    case Source::PageCount:
        value = db::Value(context.pageCount);
        break;
    case Source::PageText: {
        QString text = m_text;
        // With page 3 of 10, "Pagina %1 di %2" prints "Pagina 3 di 10".
        text.replace(QStringLiteral("%1"), QString::number(context.pageNumber));
        text.replace(QStringLiteral("%2"), QString::number(context.pageCount));
        value = db::Value(text);
        break;
    }
    case Source::PrintTime:
        value = db::Value(context.printTime);
        break;
    }
    // The formatter receives the raw value for every source, print time included.
    if (m_formatter)
        return m_formatter(value, context);
    // Without a formatter, the print time always uses this fixed day/month/year pattern rather
    // than ValueText.
    if (m_source == Source::PrintTime)
        return context.printTime.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return ValueText::plain(value);
}

void ReportText::render(const ReportContext& context, const QPointF& origin, ReportPage& page)
{
    const QString text = printedText(context);
    QRectF box = geometry().translated(origin);
    // An auto-sized box takes the width of the text from its left edge, whatever width it was
    // given.
    if (m_autoSize)
        box.setWidth(m_font.textWidthMm(text));
    if (m_canGrow)
        box.setHeight(std::max(box.height(), m_font.textHeightMm(text, box.width(), m_wordWrap && !m_autoSize)));
    // The frame is added before the empty check, so an empty framed cell still prints its frame.
    if (m_frame)
        page.items.push_back(PageItem::makeRect(box, 0.2));
    if (text.isEmpty())
        return;
    int flags = int(m_alignment) | Qt::AlignTop;
    // An auto-sized box fits its text exactly, so clipping is always off for it.
    if (!m_clipped || m_autoSize)
        flags |= Qt::TextDontClip;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    page.items.push_back(PageItem::makeText(box, text, m_font, flags));
}

double ReportText::printedHeight(const ReportContext& context) const
{
    // This must match the height render() uses, because the band's height depends on it.
    if (!m_canGrow)
        return geometry().height();
    const QString text = printedText(context);
    const double width = m_autoSize ? m_font.textWidthMm(text) : geometry().width();
    return std::max(geometry().height(), m_font.textHeightMm(text, width, m_wordWrap && !m_autoSize));
}

bool ReportText::usesPageCount() const
{
    // True only when the page count is actually printed: "%1/%2" counts, "Pagina %1" does not.
    return m_source == Source::PageCount || (m_source == Source::PageText && m_text.contains(QStringLiteral("%2")));
}

QStringList ReportText::requiredColumns() const
{
    if (m_source == Source::Column)
        return {m_text};
    // An expression asks for at most one column, and only when it names one.
    if (m_source == Source::Expression && !m_expression->column().isEmpty())
        return {m_expression->column()};
    return {};
}

void ReportText::reset()
{
    // Only expression texts keep state between rows; all other sources ignore reset and
    // accumulate.
    if (m_expression)
        m_expression->reset();
}

void ReportText::accumulate(const db::Row& row)
{
    if (m_expression)
        m_expression->accumulate(row);
}
