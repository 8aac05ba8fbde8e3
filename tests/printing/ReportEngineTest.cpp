/*
 * Tests the report engine's paging and arithmetic with in-memory rows. A fixture builds a report
 * with page header, title, column header, detail, summary and page footer bands. Cases check how
 * many rows land on each page, that the headings repeat and that nothing but the footer crosses
 * into it. Further tests cover totals over printed rows only, and ReportError for malformed
 * expressions and missing columns. They also cover group headers that print on a change of value
 * and page headers and footers left out of the first or last page.
 */
#include "Report.h"
#include "ReportError.h"
#include "ReportText.h"
#include "RowsDataSource.h"

#include <gtest/gtest.h>

namespace {

using Kind = ReportBand::Kind;

// Each text sits 1 mm below its band's top with height 0. The positions checked below include that
// 1 mm, as in 297 - 10 - 10 + 1.
ReportText* addText(ReportBand* band, double x, double width = 40)
{
    return band->add(std::make_unique<ReportText>(QRectF(x, 1, width, 0), ReportFont::courier(8)));
}

// One column N holding 1 to count. The fixture binds it as "n", so the test relies on column names
// matching regardless of case.
RowsDataSource numbers(int count)
{
    QList<QList<db::Value>> rows;
    for (int i = 1; i <= count; ++i)
        rows << QList<db::Value>{db::Value(i)};
    return RowsDataSource({"N"}, rows);
}

// A4 portrait, 10 mm margins. First page body: 297 - 10 - 10 (header) - 20 (title) - 8 (column header) - 10
// (footer) - 10 = 229 mm; later pages have no title: 249 mm. Detail 10 mm, summary 15 mm.
class PagedReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addText(report.addBand(Kind::PageHeader, 10), 0)->setText("Intestazione");
        addText(report.addBand(Kind::Title, 20), 0)->setText("Titolo");
        addText(report.addBand(Kind::ColumnHeader, 8), 0)->setText("Numero");
        addText(report.addBand(Kind::Detail, 10), 0)->setColumn("n");
        summary = addText(report.addBand(Kind::Summary, 15), 0);
        // COUNT counts the detail rows printed, so the summary shows the number of rows.
        summary->setExpression("COUNT");
        // The page number sits at x 90 with width 10 and is the last item added to each page.
        addText(report.addBand(Kind::PageFooter, 10), 90, 10)->setSystem(ReportText::Source::PageNumber);
    }

    Report report;
    ReportText* summary = nullptr;
};

struct PagingCase
{
    int rows;
    std::vector<int> rowsPerPage;
    int summaryPage; // from 1
};

TEST_F(PagedReport, BandsNeverCrossTheFooterAndHeadingsRepeatOnEveryPage)
{
    // Tracing 50 rows: 22 rows take 220 of the 229 mm on page one. Later pages have 249 mm, so 24
    // rows (240 mm) fit and a 25th would need 250. Page three holds the last 4 rows plus the 15 mm
    // summary.
    const PagingCase cases[] = {
        {0, {0}, 1},          // an empty report still prints its headings
        {21, {21}, 1},        // 210 + 15 <= 229
        {22, {22, 0}, 2},     // 220 fits, the summary does not
        {50, {22, 24, 4}, 3}, // 22 + 24 + 4
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.rows);
        RowsDataSource data = numbers(c.rows);
        const PreparedReport out = report.prepare(&data);
        ASSERT_EQ(out.pageCount(), int(c.rowsPerPage.size()));
        int printed = 0;
        for (int p = 0; p < out.pageCount(); ++p) {
            SCOPED_TRACE(p + 1);
            const ReportPage& page = out.pages[size_t(p)];
            EXPECT_EQ(page.size, QSizeF(210, 297));
            QStringList expected{"Intestazione"};
            if (p == 0)
                expected << "Titolo";
            expected << "Numero";
            for (int r = 0; r < c.rowsPerPage[size_t(p)]; ++r)
                expected << QString::number(++printed);
            // The summary appears once, on the page given by summaryPage.
            if (p + 1 == c.summaryPage)
                expected << QString::number(c.rows);
            expected << QString::number(p + 1);
            EXPECT_EQ(page.texts(), expected);
            // Everything but the footer's page number starts above the footer.
            for (size_t i = 0; i + 1 < page.items.size(); ++i)
                EXPECT_LT(page.items[i].rect.top(), 277.0) << page.items[i].text.toStdString();
        }
        // The last page's final item is the footer's page number, which equals the page count.
        const PageItem& footer = out.pages.back().items.back();
        EXPECT_EQ(footer.text, QString::number(out.pageCount()));
        // 297 minus the 10 mm margin, minus the 10 mm footer, plus the 1 mm offset gives 278.
        EXPECT_DOUBLE_EQ(footer.rect.top(), 297 - 10 - 10 + 1);
    }
}

TEST_F(PagedReport, LandscapeSwapsThePaperAndTheBandWidth)
{
    report.setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(report.pageSize(), QSizeF(297, 210));
    // 297 mm of landscape width minus two 10 mm margins.
    EXPECT_DOUBLE_EQ(report.bandWidth(), 277);
    RowsDataSource data = numbers(20);
    const PreparedReport out = report.prepare(&data);
    // Body on the first page: 210 - 10 - 10 - 20 - 8 - 10 - 10 = 142 mm, 14 rows.
    ASSERT_EQ(out.pageCount(), 2);
    EXPECT_TRUE(out.pages[0].isLandscape());
    // findText matches whole texts, so "14" does not match "1" or "140"; rows 1 to 14 fill 140 of
    // the 142 mm.
    EXPECT_TRUE(out.pages[0].findText("14"));
    EXPECT_FALSE(out.pages[0].findText("15"));
}

TEST(ReportTotals, RunOverThePrintedRowsOnlyAndStayExact)
{
    // Row two is skipped by the detail band and row four is all null. Totals therefore run over
    // rows one, three, four and five: PEZZI 2 + 5 + 0 = 7, PESO 0.25 + 0.5 + 0 = 0.75, and TESTO
    // "12,5" + "0.25" + "7" = 19,75, with comma or dot read as the decimal mark.
    QList<QList<db::Value>> rows{
        {"N", db::Value(db::Decimal{1000, 4}), 2, 0.25, "12,5"},
        {"S", db::Value(db::Decimal{990000, 4}), 40, 8.0, "1"}, // skipped by the detail band
        {"N", db::Value(db::Decimal{1000, 4}), 5, 0.5, "0.25"},
        {"N", db::Value(), db::Value(), db::Value(), db::Value()},
        {"N", db::Value(db::Decimal{1000, 4}), 0, 0.0, "7"},
    };
    const QStringList columns{"SALTA", "IMPORTO", "PEZZI", "PESO", "TESTO"};
    const struct
    {
        const char* expression;
        const char* printed;
    } cases[] = {
        {"COUNT", "4"},      {"count(importo)", "3"}, {" Sum ( Importo ) ", "0,3"},
        {"SUM(PEZZI)", "7"}, {"SUM(PESO)", "0,75"},   {"SUM(TESTO)", "19,75"},
        {"COUNT(*)", "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Report report;
        ReportBand* detail = report.addBand(Kind::Detail, 5);
        // Returning false skips the row, and a skipped row is left out of every total.
        detail->setBeforePrint(
            [](ReportBand&, const ReportContext& context) { return context.row->value("SALTA").toString() != "S"; });
        addText(detail, 0)->setColumn("IMPORTO");
        addText(report.addBand(Kind::Summary, 5), 0)->setExpression(c.expression);
        RowsDataSource data(columns, rows);
        const PreparedReport out = report.prepare(&data);
        // The summary is the last text on the last page.
        EXPECT_EQ(out.pages.back().texts().last(), QString::fromUtf8(c.printed));
    }
}

TEST(ReportErrors, UnreadableExpressionsAndMissingColumnsAreRefused)
{
    // Malformed expressions are refused by setExpression itself, before any data is seen.
    for (const char* expression : {"AVG(IMPORTO)", "SUM", "SUM(*)", "COUNT(", "IMPORTO", "", "SUM(A) + 1"}) {
        SCOPED_TRACE(expression);
        ReportText text(QRectF(0, 0, 10, 0), ReportFont::courier(8));
        EXPECT_THROW(text.setExpression(expression), ReportError);
    }

    const struct
    {
        const char* column;
        const char* expression;
    } missing[] = {{"ALTRO", nullptr}, {nullptr, "SUM(ALTRO)"}, {nullptr, "COUNT(ALTRO)"}};
    for (const auto& m : missing) {
        Report report;
        ReportText* text = addText(report.addBand(Kind::Detail, 5), 0);
        if (m.column)
            text->setColumn(m.column);
        else
            text->setExpression(m.expression);
        RowsDataSource data({"IMPORTO"}, {{db::Value(1)}});
        // A missing column, bound directly or inside SUM or COUNT, is detected only when prepare
        // meets the data.
        EXPECT_THROW((void)report.prepare(&data), ReportError) << (m.column ? m.column : m.expression);
    }

    Report report;
    addText(report.addBand(Kind::Detail, 5), 0)->setColumn("TESTO");
    addText(report.addBand(Kind::Summary, 5), 0)->setExpression("SUM(TESTO)");
    // "dodici" is not a number, so SUM(TESTO) must throw instead of skipping it.
    RowsDataSource data({"TESTO"}, {{db::Value("12,5")}, {db::Value("dodici")}});
    EXPECT_THROW((void)report.prepare(&data), ReportError);
}

TEST(ReportBands, GroupHeadersPrintWhenTheirColumnChangesSpacersBeforeEveryRow)
{
    Report report;
    ReportBand* gruppo = report.addBand(Kind::GroupHeader, 6);
    gruppo->setGroupColumn("categoria");
    addText(gruppo, 0)->setColumn("CATEGORIA");
    // This header has no group column, so it prints before every row, after the grouped header.
    addText(report.addBand(Kind::GroupHeader, 3), 0)->setText("-");
    addText(report.addBand(Kind::Detail, 5), 0)->setColumn("ARTICOLO");
    RowsDataSource data({"CATEGORIA", "ARTICOLO"},
                        {{"VITI", "V1"}, {"VITI", "V2"}, {"COLORI", "C1"}, {db::Value(), "N1"}, {"VITI", "V3"}});
    const PreparedReport out = report.prepare(&data);
    EXPECT_EQ(out.pages[0].texts(),
              QStringList({"VITI", "-", "V1", "-", "V2", "COLORI", "-", "C1", "-", "N1", "VITI", "-", "V3"}));
    const PageItem* gruppoColori = out.pages[0].findText("COLORI");
    // C1 lies one group header (6 mm) and one spacer (3 mm) below COLORI.
    EXPECT_DOUBLE_EQ(out.pages[0].findText("C1")->rect.top() - gruppoColori->rect.top(), 6 + 3);

    // The same report is reused with a group column the data lacks, which must make prepare throw.
    ReportBand* sconosciuto = report.addBand(Kind::GroupHeader, 3);
    sconosciuto->setGroupColumn("REPARTO");
    RowsDataSource again({"CATEGORIA", "ARTICOLO"}, {{"VITI", "V1"}});
    EXPECT_THROW((void)report.prepare(&again), ReportError);
}

TEST(ReportBands, PageHeadersAndFootersOnTheFirstAndLastPageAsAsked)
{
    // Three pages of body rows of 100 mm (two a page); H marks the header, F the footer.
    const struct
    {
        bool testaPrima, testaUltima, piedePrima, piedeUltima;
        QStringList attese[3];
    } cases[] = {
        {true, true, true, true, {{"H", "1", "2", "F"}, {"H", "3", "4", "F"}, {"H", "5", "F"}}},
        {false, true, true, false, {{"1", "2", "F"}, {"H", "3", "4", "F"}, {"H", "5"}}},
        {true, false, false, true, {{"H", "1", "2"}, {"H", "3", "4", "F"}, {"5", "F"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.testaPrima << c.testaUltima << c.piedePrima << c.piedeUltima);
        Report report;
        ReportBand* testa = report.addBand(Kind::PageHeader, 20);
        testa->setPrintsOnFirstPage(c.testaPrima);
        testa->setPrintsOnLastPage(c.testaUltima);
        addText(testa, 0)->setText("H");
        addText(report.addBand(Kind::Detail, 100), 0)->setColumn("N");
        ReportBand* piede = report.addBand(Kind::PageFooter, 20);
        piede->setPrintsOnFirstPage(c.piedePrima);
        piede->setPrintsOnLastPage(c.piedeUltima);
        addText(piede, 0)->setText("F");
        RowsDataSource data = numbers(5);
        const PreparedReport out = report.prepare(&data);
        ASSERT_EQ(out.pageCount(), 3);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(out.pages[size_t(p)].texts(), c.attese[p]) << "page " << p + 1;
        // A header left out of the first page gives the body its room; left out of the last, it keeps it.
        EXPECT_DOUBLE_EQ(out.pages[0].findText("1")->rect.top(), (c.testaPrima ? 30 : 10) + 1);
        // On the last page the body keeps the header's 20 mm even when the header is left out.
        EXPECT_DOUBLE_EQ(out.pages[2].findText("5")->rect.top(), 30 + 1);
    }
}

} // namespace
