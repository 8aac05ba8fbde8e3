/*
 * Exercises TQRStringGrid, which prints a TextGrid of text rows with column widths and a grid
 * width, and TextGrid::fromTable, which builds such a grid from a QTableWidget. The fixture fixes
 * the print time, calls StampaGriglia, takes the document of the single preview it expects to
 * open, and closes that preview. The tests check how column widths are scaled to the page, how a
 * row splits into cells, where pages break, and that the heading row and title print on the first
 * page only. A last test checks the printed lines as read back from a written PDF.
 */
#include "TQRStringGrid.h"

#include "Messaggi.h"
#include "PageRenderer.h"
#include "PdfReader.h"
#include "PreviewHelpers.h"
#include "QStringPrinter.h"
#include "ReportUnits.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Landscape A4 inside 10 mm margins.
const double LarghezzaBanda = ReportUnits::mmToPx(277);

QPointF posizione(const PageItem& item)
{
    // Subtracts the 10 mm margin from the item's millimetre position, then converts to pixels.
    return {ReportUnits::mmToPx(item.rect.left() - 10), ReportUnits::mmToPx(item.rect.top() - 10)};
}

class StampaGriglia : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Messaggi::registra(true);
        stampa.impostaOraStampa(QDateTime(QDate(2024, 5, 17), QTime(10, 30)));
    }
    void TearDown() override
    {
        chiudiAnteprime();
        Messaggi::registra(false);
    }

    // Expects exactly one preview per call and returns an empty PreparedReport when none opened.
    // Closing the previews here keeps the next call's count at one.
    PreparedReport stampaGriglia(const TextGrid& griglia, const QString& titolo = "Stampa", bool orizzontale = true)
    {
        stampa.StampaGriglia(griglia, titolo, orizzontale);
        const auto aperte = anteprimeAperte();
        EXPECT_EQ(aperte.size(), 1);
        PreparedReport pagine = aperte.isEmpty() ? PreparedReport() : aperte.first()->documento();
        chiudiAnteprime();
        return pagine;
    }

    TQRStringGrid stampa;
};

TEST_F(StampaGriglia, ColumnsTakeTheirShareOfThePage)
{
    // After a 5 pixel left edge, each column is preceded by a 10 pixel gap, so two columns share
    // the band less 5 + 20.
    const double disponibile = LarghezzaBanda - 5 - 2 * 10; // two columns
    // A grid width of 0 falls back to the sum of the columns, so 100 and 300 of 400 take a quarter
    // and three quarters. A grid twice the page halves 200 and 300 to 100 and 150. With 400,
    // widths of 50 and 150 take an eighth and three eighths. Results are rounded to whole pixels.
    const struct
    {
        const char* caso;
        QList<double> larghezze;
        double larghezzaGriglia;
        double attese[2];
    } cases[] = {
        {"columns as wide as the grid fill the page",
         {100, 300},
         0,
         {std::round(disponibile / 4), std::round(disponibile * 3 / 4)}},
        {"a grid twice as wide as the page prints at half width", {200, 300}, 2 * disponibile, {100, 150}},
        {"columns filling half the grid fill half the page",
         {50, 150},
         400,
         {std::round(disponibile / 8), std::round(disponibile * 3 / 8)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        TextGrid griglia{{{"A", "B"}}, c.larghezze, c.larghezzaGriglia};
        const PreparedReport pagine = stampaGriglia(griglia);
        ASSERT_EQ(pagine.pageCount(), 1);
        const PageItem* a = pagine.pages[0].findText("A");
        const PageItem* b = pagine.pages[0].findText("B");
        ASSERT_TRUE(a && b);
        EXPECT_NEAR(posizione(*a).x(), 15, 1e-6);
        EXPECT_NEAR(ReportUnits::mmToPx(a->rect.width()), c.attese[0], 1e-6);
        EXPECT_NEAR(posizione(*b).x(), 15 + c.attese[0] + 10, 1e-6);
        EXPECT_NEAR(ReportUnits::mmToPx(b->rect.width()), c.attese[1], 1e-6);
    }
    // At full share, the last column's right edge meets the band's right edge within the pixel
    // that rounding can lose.
    const PageItem* ultima = stampaGriglia(TextGrid{{{"A", "B"}}, {100, 300}, 0}).pages[0].findText("B");
    EXPECT_NEAR(ReportUnits::mmToPx(ultima->rect.right() - 10), LarghezzaBanda, 1);
}

TEST_F(StampaGriglia, EachRowIsOneLineSplitAtTheSeparator)
{
    TextGrid griglia;
    griglia.columnWidths = {200, 100, 100, 100};
    // "VERDI||BIS" splits into two cells. That pushes 4 and 5 one column right and 6 past the last
    // column.
    griglia.rows = {{"Fornitore", "S", "M", "L"}, {"ROSSI", "1", "", "3"}, {"VERDI||BIS", "4", "5", "6"}};
    const PreparedReport pagine = stampaGriglia(griglia, "Stampa Riepilogo : Quantità");
    ASSERT_EQ(pagine.pageCount(), 1);
    const ReportPage& page = pagine.pages[0];
    EXPECT_TRUE(page.isLandscape());

    // Only the first x is used; the other columns take their x from where their headers printed.
    const double x[] = {15, 0, 0, 0};
    double colonne[4];
    colonne[0] = x[0];
    for (int c = 1; c < 4; ++c)
        colonne[c] = posizione(*page.findText(QStringList{"Fornitore", "S", "M", "L"}[c])).x();
    // Rows of 30 pixels under the 65 of the title, each text 5 pixels down.
    const struct
    {
        const char* testo;
        int riga;
        int colonna;
    } celle[] = {{"Fornitore", 0, 0}, {"S", 0, 1},     {"M", 0, 2},   {"L", 0, 3}, {"ROSSI", 1, 0}, {"1", 1, 1},
                 {"3", 1, 3},         {"VERDI", 2, 0}, {"BIS", 2, 1}, {"4", 2, 2}, {"5", 2, 3}};
    for (const auto& c : celle) {
        SCOPED_TRACE(c.testo);
        const PageItem* item = page.findText(c.testo);
        ASSERT_TRUE(item);
        EXPECT_NEAR(posizione(*item).x(), colonne[c.colonna], 1e-6);
        // For example, VERDI on row 2 sits at 65 + 60 + 5 = 130.
        EXPECT_NEAR(posizione(*item).y(), 65 + 30 * c.riga + 5, 1e-6);
    }
    // The empty cell prints nothing, and the cell pushed past the last column is lost.
    EXPECT_EQ(page.texts(), QStringList({"17/05/2024 10:30:00", "Stampa Riepilogo : Quantità", "Fornitore", "S", "M",
                                         "L", "ROSSI", "1", "3", "VERDI", "BIS", "4", "5", "1"}));
}

TEST_F(StampaGriglia, TheHeadingRowPrintsOnceAndTheTitleOnTheFirstPage)
{
    TextGrid griglia;
    griglia.columnWidths = {300, 100};
    griglia.rows << QStringList{"Fornitore", "Totale"};
    for (int i = 1; i <= 40; ++i)
        griglia.rows << QStringList{QString("FORNITORE %1").arg(i), QString::number(i)};
    // A heading row plus 40 rows.
    const PreparedReport pagine = stampaGriglia(griglia, "Stampa Riepilogo\nDato : Quantità\n");
    // Landscape, 718 pixels high inside the margins: 65 of title and 20 of footer leave 21 lines on the first
    // page (the heading and 20 rows); 23 fit on the next.
    ASSERT_EQ(pagine.pageCount(), 2);
    const ReportPage& prima = pagine.pages[0];
    const ReportPage& seconda = pagine.pages[1];
    // The title starts at y 8, and each further line is one Arial 10 line height lower.
    EXPECT_NEAR(posizione(*prima.findText("Stampa Riepilogo")).y(), 8, 1e-6);
    EXPECT_NEAR(posizione(*prima.findText("Dato : Quantità")).y(),
                8 + ReportUnits::mmToPx(ReportFont::arial(10).lineHeightMm()), 1e-6);
    EXPECT_EQ(prima.findText("Stampa Riepilogo")->font, ReportFont::arial(10));
    const PageItem* ora = prima.findText("17/05/2024 10:30:00");
    ASSERT_TRUE(ora);
    // The time sits at x 880, 4 pixels down, in Arial 8.
    EXPECT_NEAR(posizione(*ora).x(), 880, 1e-6);
    EXPECT_NEAR(posizione(*ora).y(), 4, 1e-6);
    EXPECT_EQ(ora->font, ReportFont::arial(8));
    EXPECT_NEAR(posizione(*prima.findText("Fornitore")).y(), 65 + 5, 1e-6);
    EXPECT_TRUE(prima.findText("FORNITORE 20"));
    EXPECT_FALSE(prima.findText("FORNITORE 21"));
    // Rows continue at the top of page 2, 5 pixels down, with no heading row or title.
    EXPECT_NEAR(posizione(*seconda.findText("FORNITORE 21")).y(), 5, 1e-6);
    EXPECT_FALSE(seconda.findText("Fornitore"));
    EXPECT_FALSE(seconda.findText("Stampa Riepilogo"));
    EXPECT_EQ(prima.texts().last(), "1");
    EXPECT_EQ(seconda.texts().last(), "2");

    // In portrait the time stays on the page, and the next call starts without the earlier columns and title.
    const PreparedReport verticale = stampaGriglia(TextGrid{{{"X"}}, {10}, 0}, "Altro", false);
    const ReportPage& pagina = verticale.pages[0];
    EXPECT_FALSE(pagina.isLandscape());
    // 200 mm is the right margin of a 210 mm portrait page.
    EXPECT_LE(pagina.findText("17/05/2024 10:30:00")->rect.right(), 200.01);
    // Only the new title and cell print; nothing remains from the previous grid.
    EXPECT_EQ(pagina.texts(), QStringList({"17/05/2024 10:30:00", "Altro", "X", "1"}));
}

TEST_F(StampaGriglia, ReadsBackFromPdfLineByLine)
{
    TextGrid griglia;
    griglia.columnWidths = {200, 100, 100, 100};
    griglia.rows = {{"Fornitore", "S", "M", "L"}, {"ROSSI", "1", "", "3"}, {"VERDI||BIS", "4", "5", "6"}};
    for (int i = 1; i <= 25; ++i)
        griglia.rows << QStringList{QString("FORNITORE%1").arg(i), QString::number(i), "0", "0"};
    const PreparedReport pagine = stampaGriglia(griglia, "Stampa Riepilogo taglie : Quantità\nFornitori");
    QTemporaryDir cartella;
    ASSERT_TRUE(PageRenderer::writePdf(pagine, cartella.filePath("griglia.pdf")));
    const PdfDocument pdf = PdfDocument::read(cartella.filePath("griglia.pdf"));
    ASSERT_EQ(pdf.pages.size(), 2);
    pdf.expectLines(1, {"^ +17/05/2024 10:30:00$", "^Stampa Riepilogo taglie : Quantità$", "^Fornitori$",
                        R"(^ *Fornitore +S +M +L$)", R"(^ *ROSSI +1 +3$)", R"(^ *VERDI +BIS +4 +5$)",
                        R"(^ *FORNITORE18 +18 +0 +0$)", "^ +1$"});
    pdf.expectLines(2, {R"(^ *FORNITORE19 +19 +0 +0$)", R"(^ *FORNITORE25 +25 +0 +0$)", "^ +2$"});
    // The heading row once, as the first line; the title on the first page only.
    EXPECT_EQ(pdf.pages.join("").count("Fornitore "), 1);
    EXPECT_FALSE(pdf.pages[1].contains("Stampa Riepilogo"));
    // The cell "3" stays in the last column although the one before it is empty.
    const PdfDocument::Word* rossi = pdf.word("ROSSI");
    ASSERT_TRUE(rossi);
    // FORNITORE3's row also holds a "3", so the word is picked by being on ROSSI's line, within
    // 0.5 of its top.
    const auto tre = std::find_if(pdf.words.begin(), pdf.words.end(), [&](const PdfDocument::Word& w) {
        return w.text == "3" && std::abs(w.top - rossi->top) < 0.5;
    });
    ASSERT_NE(tre, pdf.words.end());
    EXPECT_NEAR(tre->left, pdf.word("L")->left, 0.5);
}

TEST(TextGrid, TakesTheTablesHeaderCellsAndWidths)
{
    // Two rows and three columns; the cells left without an item are empty.
    QTableWidget tabella(2, 3);
    tabella.setHorizontalHeaderLabels({"Fornitore", "S", "M"});
    tabella.setColumnWidth(0, 150);
    tabella.setColumnWidth(1, 40);
    tabella.setColumnWidth(2, 60);
    tabella.setItem(0, 0, new QTableWidgetItem("ROSSI"));
    tabella.setItem(0, 2, new QTableWidgetItem("7"));
    tabella.setItem(1, 1, new QTableWidgetItem("2"));
    tabella.resize(200, 100);
    // Shows the table and processes events so the header and viewport get their sizes before the
    // grid reads them.
    tabella.show();
    QCoreApplication::processEvents();

    // The header labels become the first row, cells without an item become empty strings, and the
    // widths come from the columns.
    TextGrid griglia = TextGrid::fromTable(tabella);
    EXPECT_EQ(griglia.columnWidths, QList<double>({150, 40, 60}));
    EXPECT_EQ(griglia.rows, QList<QStringList>({{"Fornitore", "S", "M"}, {"ROSSI", "", "7"}, {"", "2", ""}}));
    EXPECT_EQ(griglia.width(), 250); // wider than the visible area

    // With the header hidden, only the two data rows remain.
    tabella.horizontalHeader()->hide();
    tabella.resize(600, 100);
    QCoreApplication::processEvents();
    griglia = TextGrid::fromTable(tabella);
    EXPECT_EQ(griglia.rows.size(), 2);
    EXPECT_GT(tabella.viewport()->width(), 250);
    EXPECT_EQ(griglia.width(), tabella.viewport()->width()); // the visible area, wider than the columns
}

} // namespace
