/*
 * Checks PiantaMagazzino's static conversions between a shelf's percentage edges and pixel
 * rectangles, then an instance given a shelf list through impostaScaffali: which shelf a point
 * hits and the picture painted over a loaded image. As the cases show, Pixel::Troncati truncates
 * fractions and Pixel::Arrotondati rounds halves to even.
 */
#include "PiantaMagazzino.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Pixel = PiantaMagazzino::Pixel;

// Builds a shelf from left, top, right and bottom percentages; the number fills the second field
// and the name S<number>, and the first field is always 1.
ScaffalePianta scaffale(double sinistra, double alto, double destra, double basso, int codice = 1)
{
    return {1, codice, QStringLiteral("S%1").arg(codice), sinistra, alto, destra, basso};
}

TEST(PiantaMagazzino, PercentagesBecomePixelsTruncatedInTheWindowAndRoundedHalvesToEvenOnTheMap)
{
    // Worked: across 250 pixels 3% is 7.5, truncated to 7 and rounded to even 8; the right edge at
    // 50% is 125, giving widths 118 and 117. 1% of 250 is 2.5, which rounds to even 2 too. Past
    // the border, -10% and 110% of 200 give -20 and 220, width 240, unclipped.
    const struct
    {
        const char* nome;
        ScaffalePianta s;
        QSize area;
        QRect finestra;
        QRect mappa;
    } casi[] = {
        {"a new shelf in the middle", scaffale(40, 40, 60, 60), {500, 300}, {200, 120, 100, 60}, {200, 120, 100, 60}},
        {"an edge at 7.5 pixels", scaffale(3, 3, 50, 50), {250, 250}, {7, 7, 118, 118}, {8, 8, 117, 117}},
        {"an edge at 2.5 pixels", scaffale(1, 1, 50, 50), {250, 250}, {2, 2, 123, 123}, {2, 2, 123, 123}},
        {"past the border", scaffale(-10, 90, 110, 120), {200, 100}, {-20, 90, 240, 30}, {-20, 90, 240, 30}},
        {"a typed fraction", scaffale(12.5, 0, 50, 50), {100, 100}, {12, 0, 38, 50}, {12, 0, 38, 50}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PiantaMagazzino::rettangolo(c.s, c.area, Pixel::Troncati), c.finestra);
        EXPECT_EQ(PiantaMagazzino::rettangolo(c.s, c.area, Pixel::Arrotondati), c.mappa);
    }
}

TEST(PiantaMagazzino, ADrawnRectangleGoesBackAsWholePercentHalvesToEven)
{
    const struct
    {
        QRect r;
        QSize area;
        std::array<int, 4> atteso;
    } casi[] = {
        {{100, 90, 353, 4}, {453, 400}, {22, 22, 100, 24}},  // 22.07; 22.5 → 22; 100; 23.5 → 24
        {{200, 120, 100, 60}, {500, 300}, {40, 40, 60, 60}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(PiantaMagazzino::percentuali(c.r, c.area), c.atteso);
    EXPECT_FALSE(PiantaMagazzino::percentuali({0, 0, 10, 10}, {0, 300})) << "an area of no size gives nothing";
    EXPECT_FALSE(PiantaMagazzino::percentuali({0, 0, 10, 10}, {500, 0}));
}

TEST(PiantaMagazzino, OnlyShelvesWithTheirEdgesInOrderAreShownAndTheTopOneIsHit)
{
    // A shelf whose left equals its right, or whose left or top lies past its right or bottom, is
    // not visible.
    EXPECT_FALSE(PiantaMagazzino::visibile(PiantaMagazzino::rettangolo(scaffale(50, 10, 50, 20), {100, 100},
                                                                       Pixel::Troncati)));
    EXPECT_FALSE(PiantaMagazzino::visibile(PiantaMagazzino::rettangolo(scaffale(60, 10, 50, 20), {100, 100},
                                                                       Pixel::Troncati)));
    EXPECT_FALSE(PiantaMagazzino::visibile(PiantaMagazzino::rettangolo(scaffale(10, 30, 50, 20), {100, 100},
                                                                       Pixel::Troncati)));
    PiantaMagazzino pianta;
    // The third shelf spans 45 to 45 across and has no width; at (45,45) the first two overlap and
    // the later, index 1, is returned, while (90,90) lies outside all and gives -1.
    pianta.impostaScaffali({scaffale(10, 10, 50, 50, 1), scaffale(40, 40, 80, 80, 2), scaffale(45, 45, 45, 90, 3)});
    EXPECT_EQ(pianta.scaffaleIn({20, 20}, {100, 100}, Pixel::Arrotondati), 0);
    EXPECT_EQ(pianta.scaffaleIn({45, 45}, {100, 100}, Pixel::Arrotondati), 1) << "the one painted on top";
    EXPECT_EQ(pianta.scaffaleIn({90, 90}, {100, 100}, Pixel::Arrotondati), -1);
}

TEST(PiantaMagazzino, ThePictureIsStretchedOverTheAreaAndAMissingOneLeavesItEmpty)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath("pianta.png");
    QImage verde(10, 10, QImage::Format_RGB32);
    verde.fill(Qt::green);
    ASSERT_TRUE(verde.save(file));
    PiantaMagazzino pianta;
    EXPECT_FALSE(pianta.caricaImmagine(cartella.filePath("nessuna.png")));
    EXPECT_FALSE(pianta.haImmagine());
    ASSERT_TRUE(pianta.caricaImmagine(file));
    pianta.impostaScaffali({scaffale(40, 40, 60, 60)});
    // The 10×10 green image stretched to 200×100 reaches both corners; the shelf at 40–60% covers
    // x 80–120 and y 40–60, so pixel (82,42) takes the shelf colour when the last argument is true
    // and stays green when it is false.
    const QImage quadro = pianta.immagine({200, 100}, Pixel::Arrotondati, true);
    EXPECT_EQ(quadro.size(), QSize(200, 100));
    EXPECT_EQ(quadro.depth(), 24);
    EXPECT_EQ(quadro.pixelColor(5, 5), QColor(Qt::green)) << "stretched to the corner";
    EXPECT_EQ(quadro.pixelColor(195, 95), QColor(Qt::green));
    EXPECT_EQ(quadro.pixelColor(82, 42), PiantaMagazzino::coloreScaffali());
    EXPECT_EQ(pianta.immagine({200, 100}, Pixel::Arrotondati, false).pixelColor(82, 42), QColor(Qt::green));
}

} // namespace
