/*
 * Tests how a report picture block places its image inside its box when rendered onto a page, and
 * how loading a file replaces or clears that image. A helper builds solid red pictures at a chosen
 * resolution. Each case renders onto a fresh page and checks the item kinds, their rectangles in
 * millimetres and the pixels actually shown.
 */
#include "ReportImage.h"

#include "ReportContext.h"
#include "ReportPage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage immagine(int larghezza, int altezza, int puntiPerMetro = 3780) // 3780: 96 dots per inch
{
    QImage image(larghezza, altezza, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The stored resolution decides the own-size case. At 11811 dots per metre, 118 pixels come
    // out as 118 / 11.811 ≈ 9.991 mm wide.
    image.setDotsPerMeterX(puntiPerMetro);
    image.setDotsPerMeterY(puntiPerMetro);
    return image;
}

// Compares edge by edge within 0.01 mm, so rounding from the pixel-to-millimetre conversions does
// not fail a case.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 0.01);
    EXPECT_NEAR(actual.top(), expected.top(), 0.01);
    EXPECT_NEAR(actual.width(), expected.width(), 0.01);
    EXPECT_NEAR(actual.height(), expected.height(), 0.01);
}

TEST(ReportImage, SitsInItsBoxAtItsOwnSizeCentredOrStretched)
{
    // A box of 20 x 20 mm at (10, 10) on a band whose corner is at (5, 5).
    const double mm = 25.4 / 96; // a pixel at 96 dots per inch
    // The box at (10, 10) on a band at (5, 5) lands at (15, 15). A 200 x 100 picture at 96 dpi is
    // about 52.9 mm wide, so it is cut to 20 mm, or 20 / 0.2646 ≈ 76 pixels. Keeping proportions,
    // 40 x 20 becomes 20 x 10 mm, centred down to y 20.
    const struct
    {
        const char* caso;
        QImage image;
        ReportImage::Fit fit;
        bool proporzioni;
        QRectF atteso;
        QSize pixelMostrati;
    } cases[] = {
        {"own size, from the corner", immagine(40, 20), ReportImage::Fit::OwnSize, false,
         QRectF(15, 15, 40 * mm, 20 * mm), QSize(40, 20)},
        {"own size from the picture's resolution", immagine(118, 59, 11811), ReportImage::Fit::OwnSize, false,
         QRectF(15, 15, 9.991, 4.995), QSize(118, 59)},
        {"own size, cut at the box", immagine(200, 100), ReportImage::Fit::OwnSize, false, QRectF(15, 15, 20, 20),
         QSize(76, 76)},
        {"centred at its own size", immagine(40, 20), ReportImage::Fit::Centred, false,
         QRectF(25 - 20 * mm, 25 - 10 * mm, 40 * mm, 20 * mm), QSize(40, 20)},
        {"stretched to the box", immagine(40, 20), ReportImage::Fit::Stretched, false, QRectF(15, 15, 20, 20),
         QSize(40, 20)},
        {"stretched keeping its proportions", immagine(40, 20), ReportImage::Fit::Stretched, true,
         QRectF(15, 20, 20, 10), QSize(40, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        // A new block for each case, so no fit or proportion setting carries over between cases.
        ReportImage foto(QRectF(10, 10, 20, 20), c.fit);
        foto.setKeepAspectRatio(c.proporzioni);
        foto.setImage(c.image);
        ReportPage pagina;
        foto.render(ReportContext(), QPointF(5, 5), pagina);
        // No frame was asked for, so the picture is the only item drawn.
        ASSERT_EQ(pagina.items.size(), 1u);
        EXPECT_EQ(pagina.items[0].kind, PageItem::Kind::Image);
        expectRect(pagina.items[0].rect, c.atteso);
        EXPECT_EQ(pagina.items[0].image.size(), c.pixelMostrati);
    }
}

TEST(ReportImage, AFileThatIsMissingOrUnreadableLeavesTheBoxEmpty)
{
    QTemporaryDir cartella;
    const QString buona = cartella.filePath("logo.png");
    ASSERT_TRUE(immagine(8, 4).save(buona));
    QFile rotta(cartella.filePath("rotta.png"));
    ASSERT_TRUE(rotta.open(QIODevice::WriteOnly));
    // The file has a .png name but holds bytes that cannot be decoded, unlike a file that is
    // simply missing.
    rotta.write("\x89PNG non proprio");
    rotta.close();

    ReportImage foto(QRectF(0, 0, 20, 20), ReportImage::Fit::Stretched);
    foto.setFrame(true);
    const struct
    {
        QString file;
        bool caricata;
    } cases[] = {{buona, true}, {cartella.filePath("manca.png"), false}, {rotta.fileName(), false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // A picture is set before each load so a failed load is seen to clear it: only the frame
        // item is left.
        foto.setImage(immagine(2, 2)); // what the previous block showed
        EXPECT_EQ(foto.load(c.file), c.caricata);
        ReportPage pagina;
        foto.render(ReportContext(), QPointF(), pagina);
        // The frame is drawn either way.
        ASSERT_EQ(pagina.items.size(), c.caricata ? 2u : 1u);
        // The frame comes after the picture, so it is drawn on top of it.
        EXPECT_EQ(pagina.items.back().kind, PageItem::Kind::Rect);
        if (c.caricata) {
            EXPECT_EQ(pagina.items[0].image.size(), QSize(8, 4));
        }
    }
}

} // namespace
