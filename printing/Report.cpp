/*
 * Lays a Report's bands out into a PreparedReport. prepare first checks that the data has every
 * column the bands need. It then calls layOut once or, when something prints the page count, twice
 * over a RowsDataSource built from the data: a counting pass without callback, a rewind, then the
 * real pass with that count. layOut walks the rows, printing group headers when their key changes,
 * the details, and each row's sub-detail rows, and feeds totals; it ends with the summary. The
 * local Layout class tracks the current page, the height used and the columns, breaking pages as
 * bands overflow.
 */
#include "Report.h"

#include "ReportContext.h"
#include "ReportDataSource.h"
#include "ReportError.h"
#include "ReportPage.h"
#include "RowsDataSource.h"

#include <algorithm>

namespace {

using Kind = ReportBand::Kind;

// Column names are compared ignoring case, and the first missing one throws.
void requireColumns(const ReportBand& band, const QStringList& available)
{
    for (const auto& element : band.elements())
        for (const QString& column : element->requiredColumns())
            if (!available.contains(column, Qt::CaseInsensitive))
                throw ReportError(QStringLiteral("The data has no column %1").arg(column));
}

// Lays out one printout: keeps the page being filled, the height used on it and the row of columns being filled.
class Layout
{
public:
    Layout(const Report& report, PreparedReport& out, const Report::PageStart& pageStart,
           const Report::PageReady& pageReady)
        : m_report(report), m_out(out), m_pageStart(pageStart), m_pageReady(pageReady)
    {
    }

    ReportContext context;

    [[nodiscard]] bool stopped() const { return m_stopped; }

    // Adds an empty page, resets the cursor to the top margin, then places in order the enabled
    // page headers that apply, the title bands on page one only, and every column header.
    void openPage()
    {
        ReportPage page;
        page.size = m_report.pageSize();
        m_out.pages.push_back(std::move(page));
        context.pageNumber = int(m_out.pages.size());
        context.column = 0;
        m_y = m_report.margins().top();
        m_bodyOnPage = false;
        m_column = 0;
        m_rowHeight = 0;
        if (m_pageStart)
            m_pageStart(context);
        for (const auto& band : m_report.bands()) {
            if (band->kind() != Kind::PageHeader || !band->isEnabled())
                continue;
            if (context.isFirstPage() && !band->printsOnFirstPage())
                continue;
            // Left out of the last page, a header keeps its room: the pages break where the counting pass saw them.
            if (context.isLastPage() && !band->printsOnLastPage())
                m_y += band->height();
            else
                place(*band);
        }
        for (const auto& band : m_report.bands())
            if (band->kind() == Kind::Title && context.isFirstPage())
                place(*band);
        for (const auto& band : m_report.bands())
            if (band->kind() == Kind::ColumnHeader)
                place(*band);
    }

    // Fixes pageCount on the last page of the counting pass and stacks the enabled footers
    // downward from footerTop. pageReady can stop the whole layout by returning false.
    void closePage(bool last)
    {
        if (last && context.pageCount == 0)
            context.pageCount = context.pageNumber;
        double y = footerTop();
        for (const auto& band : m_report.bands()) {
            if (band->kind() != Kind::PageFooter || !band->isEnabled())
                continue;
            const bool leftOut =
                (context.isFirstPage() && !band->printsOnFirstPage()) || (last && !band->printsOnLastPage());
            if (!leftOut && band->prepareToPrint(context)) {
                render(*band, m_report.margins().left(), y, m_report.bandWidth(), band->height());
                band->printed(context);
            }
            // A footer left out still takes its height, so the others stay where footerTop
            // reserved their room.
            y += band->height();
        }
        if (m_pageReady && !m_pageReady(m_out.pages.back(), context.pageNumber))
            m_stopped = true;
    }

    // A band of the body (group header, detail, sub-detail, summary): moves to a new page first when it does not
    // fit, unless it is the first of its page and could never fit. Detail and sub-detail bands fill the columns
    // of a page of several.
    bool printBody(ReportBand& band)
    {
        const bool columned =
            m_report.columnCount() > 1 && (band.kind() == Kind::Detail || band.kind() == Kind::SubDetail);
        if (!columned)
            endColumnRow();
        context.column = columned ? m_column : 0;
        if (!band.prepareToPrint(context))
            return false;
        const double height = band.printedHeight(context);
        // A page break can happen only for a band that starts a row, and only after some body band
        // is already on the page. The 1e-6 tolerance keeps rounding from moving a band that fits
        // exactly. With y 270, height 10 and footerTop 277 the page breaks, unless it holds no
        // body band yet.
        if (m_column == 0 && m_bodyOnPage && m_y + height > footerTop() + 1e-6) {
            closePage(false);
            if (m_stopped)
                return false;
            openPage();
        }
        if (columned) {
            // A column's x is the left margin plus index × (width + gap). With margin 10, width 60
            // and gap 5, column 2 starts at 140.
            const double x = m_report.margins().left() + m_column * (m_report.columnWidth() + m_report.columnGap());
            render(band, x, m_y, m_report.columnWidth(), height);
            // A row is as tall as its tallest band; m_y advances only when the row is ended.
            m_rowHeight = std::max(m_rowHeight, height);
            if (++m_column == m_report.columnCount())
                endColumnRow();
        } else {
            render(band, m_report.margins().left(), m_y, m_report.bandWidth(), height);
            m_y += height;
        }
        m_bodyOnPage = true;
        band.printed(context);
        return true;
    }

    // Closes a row of columns left part filled, so that the next band starts under it.
    void endColumnRow()
    {
        m_y += m_rowHeight;
        m_column = 0;
        m_rowHeight = 0;
    }

private:
    void place(ReportBand& band)
    {
        if (!band.prepareToPrint(context))
            return;
        const double height = band.printedHeight(context);
        render(band, m_report.margins().left(), m_y, m_report.bandWidth(), height);
        m_y += height;
        band.printed(context);
    }

    void render(ReportBand& band, double x, double y, double width, double height)
    {
        ReportPage& page = m_out.pages.back();
        const QPointF origin(x, y);
        for (const auto& element : band.elements())
            if (element->isVisible())
                element->render(context, origin, page);
        // The frame covers the whole band box with a 0.2 mm pen and is drawn after the elements.
        if (band.isFramed())
            page.items.push_back(PageItem::makeRect(QRectF(x, y, width, height), 0.2));
    }

    // Room for every enabled page footer is reserved on every page, including pages where a footer
    // is left out.
    double footerTop() const
    {
        double height = 0;
        for (const auto& band : m_report.bands())
            if (band->kind() == Kind::PageFooter && band->isEnabled())
                height += band->height();
        return m_report.pageSize().height() - m_report.margins().bottom() - height;
    }

    const Report& m_report;
    PreparedReport& m_out;
    const Report::PageStart& m_pageStart;
    const Report::PageReady& m_pageReady;
    double m_y = 0;
    bool m_bodyOnPage = false;
    int m_column = 0;
    double m_rowHeight = 0;
    bool m_stopped = false;
};

} // namespace

Report::Report() : m_paper(210, 297), m_margins(10, 10, 10, 10), m_title(defaultTitle()) {}

QSizeF Report::pageSize() const
{
    return m_orientation == QPageLayout::Landscape ? m_paper.transposed() : m_paper;
}

double Report::bandWidth() const
{
    return pageSize().width() - m_margins.left() - m_margins.right();
}

// Counts below 1 become 1, and a negative width or gap becomes 0.
void Report::setColumns(int count, double widthMm, double gapMm)
{
    m_columnCount = std::max(1, count);
    m_columnWidth = std::max(0.0, widthMm);
    m_columnGap = std::max(0.0, gapMm);
}

// A width of 0 shares the band width: band width 190, 3 columns and gap 5 give (190 − 10) / 3 = 60
// mm.
double Report::columnWidth() const
{
    if (m_columnCount == 1 && m_columnWidth <= 0)
        return bandWidth();
    if (m_columnWidth > 0)
        return m_columnWidth;
    return std::max(0.0, (bandWidth() - (m_columnCount - 1) * m_columnGap) / m_columnCount);
}

// A page header left out of the last page needs the count too, because finding the last page
// depends on it.
bool Report::needsPageCount() const
{
    if (m_needsPageCount)
        return true;
    for (const auto& band : m_bands) {
        if (band->kind() == Kind::PageHeader && !band->printsOnLastPage())
            return true;
        for (const auto& element : band->elements())
            if (element->usesPageCount())
                return true;
    }
    return false;
}

ReportBand* Report::addBand(ReportBand::Kind kind, double height)
{
    m_bands.push_back(std::make_unique<ReportBand>(kind, height));
    return m_bands.back().get();
}

PreparedReport Report::prepare(ReportDataSource* data, const PageReady& pageReady)
{
    // With no data source the list of available columns is empty, so any band that needs a column
    // throws.
    const QStringList available = data ? data->columnNames() : QStringList();
    for (const auto& band : m_bands) {
        // A sub-detail band's columns are checked against its own rows when they come.
        if (band->kind() != Kind::SubDetail)
            requireColumns(*band, available);
        if (band->kind() == Kind::GroupHeader && !band->groupColumn().isEmpty() &&
            !available.contains(band->groupColumn(), Qt::CaseInsensitive))
            throw ReportError(QStringLiteral("The data has no column %1").arg(band->groupColumn()));
    }
    if (!needsPageCount())
        return layOut(data, 0, pageReady);

    std::unique_ptr<RowsDataSource> rows;
    if (data)
        rows = std::make_unique<RowsDataSource>(*data);
    // The counting pass has no pageReady, so it cannot stop early and always yields the full page
    // count.
    const int pageCount = layOut(rows.get(), 0, {}).pageCount();
    if (rows)
        rows->rewind();
    return layOut(rows.get(), pageCount, pageReady);
}

PreparedReport Report::layOut(ReportDataSource* data, int pageCount, const PageReady& pageReady)
{
    PreparedReport out;
    out.title = m_title;
    Layout layout(*this, out, m_pageStart, pageReady);
    ReportContext& context = layout.context;
    // Both passes share one time only when m_printTime is set; otherwise each pass reads the
    // clock.
    context.printTime = m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
    context.pageCount = pageCount;
    // Elements are reset at the start of each pass, so totals from the counting pass do not carry
    // into the printed one.
    for (const auto& band : m_bands)
        for (const auto& element : band->elements())
            element->reset();

    const QStringList mainColumns = data ? data->columnNames() : QStringList();
    // Holds the last key seen for each group header band. A header with no group column prints on
    // every row.
    std::vector<std::pair<const ReportBand*, db::Value>> groupKeys;
    layout.openPage();
    while (!layout.stopped() && data && data->next()) {
        const db::Row& row = data->row();
        context.row = &row;
        ++context.rowNumber;

        for (const auto& band : m_bands) {
            if (band->kind() != Kind::GroupHeader || !band->isEnabled())
                continue;
            if (!band->groupColumn().isEmpty()) {
                const db::Value key = row.value(band->groupColumn());
                auto known = std::find_if(groupKeys.begin(), groupKeys.end(),
                                          [&](const auto& entry) { return entry.first == band.get(); });
                // On the first row no key is known for the band yet, so its header always prints.
                if (known != groupKeys.end() && known->second == key)
                    continue;
                if (known == groupKeys.end())
                    groupKeys.emplace_back(band.get(), key);
                else
                    known->second = key;
            }
            layout.printBody(*band);
        }

        bool printed = false;
        // Every detail band is printed. The row is accumulated if any of them printed, so a row
        // that all details skip adds nothing to the totals; sub-detail elements never receive the
        // master row.
        for (const auto& band : m_bands)
            if (band->kind() == Kind::Detail)
                printed = layout.printBody(*band) || printed;
        if (printed)
            for (const auto& band : m_bands)
                if (band->kind() != Kind::SubDetail)
                    for (const auto& element : band->elements())
                        element->accumulate(row);

        for (const auto& band : m_bands) {
            if (band->kind() != Kind::SubDetail || !band->isEnabled() || !band->subData())
                continue;
            const std::unique_ptr<ReportDataSource> subRows = band->subData()(row);
            if (!subRows)
                continue;
            // A sub-detail's elements may use its own columns as well as the main row's.
            requireColumns(*band, subRows->columnNames() + mainColumns);
            // The master row and the current row are swapped in for the sub rows and restored
            // afterwards, so later bands see the main row again.
            context.masterRow = &row;
            context.subRowNumber = 0;
            while (!layout.stopped() && subRows->next()) {
                context.row = &subRows->row();
                ++context.subRowNumber;
                layout.printBody(*band);
            }
            context.row = &row;
            context.masterRow = nullptr;
            context.subRowNumber = 0;
        }
    }
    // When pageReady stops the layout, the pages so far are returned without the summary or the
    // last footer.
    if (layout.stopped())
        return out;
    context.row = nullptr;
    layout.endColumnRow();
    for (const auto& band : m_bands)
        if (band->kind() == Kind::Summary)
            layout.printBody(*band);
    if (!layout.stopped())
        layout.closePage(true);
    return out;
}
