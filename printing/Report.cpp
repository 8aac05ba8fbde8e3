#include "Report.h"

#include "ReportContext.h"
#include "ReportDataSource.h"
#include "ReportError.h"

namespace {

using Kind = ReportBand::Kind;

// Lays out one printout: keeps the page being filled and the height used on it.
class Layout
{
public:
    Layout(const Report& report, PreparedReport& out) : m_report(report), m_out(out) {}

    ReportContext context;

    void openPage()
    {
        ReportPage page;
        page.size = m_report.pageSize();
        m_out.pages.push_back(std::move(page));
        context.pageNumber = int(m_out.pages.size());
        m_y = m_report.margins().top();
        m_bodyOnPage = false;
        for (const auto& band : m_report.bands()) {
            const bool first = context.pageNumber == 1;
            if ((band->kind() == Kind::PageHeader && (!first || band->printsOnFirstPage())) ||
                (band->kind() == Kind::Title && first))
                place(*band);
        }
        for (const auto& band : m_report.bands())
            if (band->kind() == Kind::ColumnHeader)
                place(*band);
    }

    void closePage(bool last)
    {
        double y = footerTop();
        for (const auto& band : m_report.bands()) {
            if (band->kind() != Kind::PageFooter || !band->isEnabled())
                continue;
            if (!last || band->printsOnLastPage()) {
                if (band->prepareToPrint(context))
                    render(*band, y);
            }
            y += band->height();
        }
    }

    // A band of the body (detail, summary): moves to a new page first when it does not fit, unless it is the
    // first of its page and could never fit.
    bool printBody(ReportBand& band)
    {
        if (!band.prepareToPrint(context))
            return false;
        if (m_bodyOnPage && m_y + band.height() > footerTop() + 1e-6) {
            closePage(false);
            openPage();
        }
        render(band, m_y);
        m_y += band.height();
        m_bodyOnPage = true;
        return true;
    }

private:
    void place(ReportBand& band)
    {
        if (!band.prepareToPrint(context))
            return;
        render(band, m_y);
        m_y += band.height();
    }

    void render(ReportBand& band, double y)
    {
        const QPointF origin(m_report.margins().left(), y);
        for (const auto& element : band.elements())
            if (element->isVisible())
                element->render(context, origin, m_out.pages.back());
    }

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
    double m_y = 0;
    bool m_bodyOnPage = false;
};

} // namespace

Report::Report() : m_paper(210, 297), m_margins(10, 10, 10, 10) {}

QSizeF Report::pageSize() const
{
    return m_orientation == QPageLayout::Landscape ? m_paper.transposed() : m_paper;
}

double Report::bandWidth() const
{
    return pageSize().width() - m_margins.left() - m_margins.right();
}

ReportBand* Report::addBand(ReportBand::Kind kind, double height)
{
    m_bands.push_back(std::make_unique<ReportBand>(kind, height));
    return m_bands.back().get();
}

PreparedReport Report::prepare(ReportDataSource* data)
{
    const QStringList available = data ? data->columnNames() : QStringList();
    for (const auto& band : m_bands)
        for (const auto& element : band->elements())
            for (const QString& column : element->requiredColumns())
                if (!available.contains(column, Qt::CaseInsensitive))
                    throw ReportError(QStringLiteral("The data has no column %1").arg(column));

    PreparedReport out;
    out.title = m_title;
    Layout layout(*this, out);
    layout.context.printTime = m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime();
    for (const auto& band : m_bands)
        for (const auto& element : band->elements())
            element->reset();

    layout.openPage();
    while (data && data->next()) {
        const db::Row& row = data->row();
        layout.context.row = &row;
        ++layout.context.rowNumber;
        bool printed = false;
        for (const auto& band : m_bands)
            if (band->kind() == Kind::Detail)
                printed = layout.printBody(*band) || printed;
        if (printed)
            for (const auto& band : m_bands)
                for (const auto& element : band->elements())
                    element->accumulate(row);
    }
    layout.context.row = nullptr;
    for (const auto& band : m_bands)
        if (band->kind() == Kind::Summary)
            layout.printBody(*band);
    layout.closePage(true);
    return out;
}
