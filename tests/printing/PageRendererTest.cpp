/*
 * Renders report pages to images and PDFs through PageRenderer and checks the output by measuring
 * it. The helper inchiostro scans a rendered image for the horizontal extent of dark pixels. The
 * tests turn that extent into millimetres and compare it with the layout's own text width at
 * several resolutions, and with the edge of the text box when clipping is on. A written PDF is
 * read back with the pdftotext tool to check its characters and the alignment of its columns.
 */
#include "PageRenderer.h"

#include "QStringPrinter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Columns of the image holding dark pixels, within rows [top, bottom).
std::pair<int, int> inchiostro(const QImage& image, int top, int bottom)
{
    // Starting with left at the width and right at -1 means a band with no ink returns left >
    // right, which callers catch with ASSERT_LT(left, right).
    int left = image.width();
    int right = -1;
    // Rows are clamped to the image, so a range that runs past either edge reads only the rows
    // that exist.
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(PageRenderer, TextKeepsItsSizeOnPaperAtEveryResolution)
{
    const ReportFont font = ReportFont::courier(10, true);
    const QString testo = "Ferramenta Bianchi - Via Roma 1";
    ReportPage page{QSizeF(210, 297), {PageItem::makeText(QRectF(10, 10, 190, 6), testo, font, Qt::AlignHCenter)}};
    const double atteso = font.textWidthMm(testo);
    for (const double dpi : {80.0, 150.0, 300.0}) {
        SCOPED_TRACE(dpi);
        const QImage image = PageRenderer::toImage(page, dpi);
        // 25.4 mm make an inch. At 150 dpi that is about 5.906 px/mm, so the 210 mm page must be
        // qRound(1240.16) = 1240 pixels wide.
        const double pxPerMm = dpi / 25.4;
        EXPECT_EQ(image.width(), qRound(210 * pxPerMm));
        // Only the rows of the text box, 10 to 16 mm, are scanned, truncated to whole pixels.
        const auto [left, right] = inchiostro(image, int(10 * pxPerMm), int(16 * pxPerMm));
        ASSERT_LT(left, right);
        // Centred on the page, and as wide as the layout measured it (glyph edges lose a little ink).
        EXPECT_NEAR((left + right + 1) / 2.0 / pxPerMm, 105, 0.6);
        // The tolerance is 3% of the width plus two pixels; at 80 dpi two pixels are 2 / 3.15 =
        // 0.635 mm.
        EXPECT_NEAR((right + 1 - left) / pxPerMm, atteso, 0.03 * atteso + 2 / pxPerMm);
    }
}

TEST(PageRenderer, TextsStayInTheirBoxUnlessToldNotTo)
{
    const QString lungo = "WWWWWWWWWWWWWWWWWWWW";
    for (const bool taglia : {true, false}) {
        SCOPED_TRACE(taglia ? "clipped" : "not clipped");
        // With TextDontClip added, the twenty W's are allowed to spill past the 20 mm box.
        const int flags = Qt::AlignLeft | (taglia ? 0 : int(Qt::TextDontClip));
        ReportPage page{QSizeF(100, 50),
                        {PageItem::makeText(QRectF(10, 10, 20, 6), lungo, ReportFont::courier(12), flags)}};
        const QImage image = PageRenderer::toImage(page, 200);
        const double pxPerMm = 200 / 25.4;
        const auto [left, right] = inchiostro(image, 0, image.height());
        EXPECT_NEAR(left / pxPerMm, 10, 0.5);
        // Clipped, the ink must end within 0.1 mm of the box's right edge at 30 mm. Unclipped, it
        // must run past 60 mm.
        if (taglia)
            EXPECT_LE(right / pxPerMm, 30.1);
        else
            EXPECT_GT(right / pxPerMm, 60);
    }
}

TEST(PageRenderer, WritesAPdfWhoseTextReadsBack)
{
    QTemporaryDir cartella;
    const QString pdf = cartella.filePath("stampa.pdf");
    PreparedReport report;
    report.title = "Stampa Quintaro";
    ReportPage page{QSizeF(297, 210), {}};
    // Accented labels check that UTF-8 text survives into the PDF and back; each amount is
    // right-aligned in its own box.
    const char* righe[][2] = {{"Unità di misura", "12,50"}, {"Quantità è aumentata", "1234,50"}};
    for (int i = 0; i < 2; ++i) {
        page.items.push_back(PageItem::makeText(QRectF(10, 10 + 6 * i, 80, 5), QString::fromUtf8(righe[i][0]),
                                                ReportFont::courier(8), Qt::AlignLeft));
        page.items.push_back(PageItem::makeText(QRectF(100, 10 + 6 * i, 30, 5), QString::fromUtf8(righe[i][1]),
                                                ReportFont::courier(8, true), Qt::AlignRight));
    }
    report.pages = {page};
    ASSERT_TRUE(PageRenderer::writePdf(report, pdf));

    QProcess testo;
    // -layout keeps horizontal positions as spaces so columns line up, and "-" sends the text to
    // standard output.
    testo.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(testo.waitForFinished());
    const QStringList linee = QString::fromUtf8(testo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(linee.size(), 2);
    // The $ anchors require the amount to end the line, after any run of spaces.
    EXPECT_TRUE(linee[0].contains(QRegularExpression(R"(Unità di misura\s+12,50$)"))) << linee[0].toStdString();
    EXPECT_TRUE(linee[1].contains(QRegularExpression(R"(Quantità è aumentata\s+1234,50$)"))) << linee[1].toStdString();
    // Right-aligned amounts end in the same column.
    EXPECT_EQ(linee[0].size(), linee[1].size());
}

} // namespace
