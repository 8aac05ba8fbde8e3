/*
 * Prints EAN-13 bar codes through the report engine into a PDF and checks them three ways.
 * decodeEan13 must read back the expected code at the given resolution. The PDF text must show the
 * digits grouped under the bars, and the symbology's name only when asked. Every prepared item
 * must lie inside the placed box, with the digits below the top of the bars and the name above it.
 * A wrong check digit, letters or an empty code must leave the page with no items and nothing to
 * decode.
 */
#include "ReportBarcode.h"

#include "PageRenderer.h"
#include "PdfReader.h"
#include "QStringPrinter.h"
#include "Report.h"
#include "RowsDataSource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ReportBarcode, PrintsAnEan13ThatAScannerReads)
{
    const struct
    {
        const char* caso;
        const char* codice;
        QSizeF box; // mm
        bool nome;
        int dpi;
        const char* letto; // what zbarimg decodes; empty for no bar code
    } cases[] = {
        {"twelve digits: the check digit is added", "800123456789", {50, 25}, false, 150, "8001234567897"},
        {"thirteen digits, with the symbology's name", "8001234567897", {50, 25}, true, 150, "8001234567897"},
        {"the labels' box, 25.4 x 7.9 mm", "4006381333931", {25.4, 7.9}, false, 300, "4006381333931"},
        {"a wide flat box gets a narrower symbol", "4006381333931", {120, 12}, false, 150, "4006381333931"},
        {"a wrong check digit draws nothing", "8001234567890", {50, 25}, false, 150, ""},
        {"letters draw nothing", "80012345678A", {50, 25}, false, 150, ""},
        {"an empty code draws nothing", "", {50, 25}, true, 150, ""},
    };
    // In the first case the added check digit is 7: weighting the twelve digits 1,3,1,3… gives
    // 103, and (10 - 103 % 10) % 10 = 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        Report report;
        ReportBand* band = report.addBand(ReportBand::Kind::Detail, 40);
        auto* barre = band->add(std::make_unique<ReportBarcode>(QRectF(QPointF(20, 5), c.box)));
        barre->setColumn("CODICEBARRE");
        barre->setShowSymbologyName(c.nome);
        // A single row, so every case prints on one page.
        RowsDataSource righe({"CODICEBARRE"}, {{db::Value(c.codice)}});
        const PreparedReport pagine = report.prepare(&righe);
        const ReportPage& pagina = pagine.pages[0];

        const QString atteso = QString::fromLatin1(c.letto);
        QTemporaryDir cartella;
        const QString pdf = cartella.filePath("barre.pdf");
        ASSERT_TRUE(PageRenderer::writePdf(pagine, pdf));
        // A code that draws nothing must decode as an empty list, not as an empty string.
        EXPECT_EQ(decodeEan13(pdf, 1, c.dpi), atteso.isEmpty() ? QStringList() : QStringList{atteso});

        const PdfDocument letto = PdfDocument::read(pdf);
        if (atteso.isEmpty()) {
            EXPECT_TRUE(pagina.items.empty());
            continue;
        }
        // The digits under the bars, grouped as on a product: 8 001234 567897.
        const QString cifre = atteso.left(1) + R"(\s*)" + atteso.mid(1, 6) + R"(\s*)" + atteso.mid(7);
        letto.expectLines(1, c.nome ? QStringList{"EAN-13", cifre} : QStringList{cifre});
        EXPECT_EQ(letto.pages[0].contains("EAN-13"), c.nome);

        // Everything inside the box; the digits below the top of the bars, the name above it.
        double cimaBarre = 1e9;
        // The bars are the Rect items; the smallest top among them is the top of the bars.
        for (const PageItem& item : pagina.items)
            if (item.kind == PageItem::Kind::Rect)
                cimaBarre = std::min(cimaBarre, item.rect.top());
        // The prepared page adds the 10 mm margins to the element's position (20, 5).
        const QRectF box(QPointF(30, 15), c.box);
        for (const PageItem& item : pagina.items) {
            SCOPED_TRACE(item.text.toStdString());
            // Only each item's centre is tested, with 0.01 mm allowed for rounding.
            EXPECT_TRUE(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(item.rect.center()));
            if (item.kind == PageItem::Kind::Rect)
                EXPECT_LE(item.rect.bottom(), box.bottom() + 0.01);
            else if (item.text == "EAN-13")
                EXPECT_LT(item.rect.top() + item.font.ascentMm(), cimaBarre + 0.01);
            else
                EXPECT_GT(item.rect.top() + item.font.ascentMm() / 2, cimaBarre);
        }
    }
}

} // namespace
