#include "FinestreFiglie.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FinestreFiglie, TheRegisteredAreaTakesTheWindowAndWithoutOneItStandsAloneFreedWhenClosed)
{
    // The area the shell registers receives the window, untouched.
    QWidget* ricevuta = nullptr;
    FinestreFiglie::registra([&](QWidget* w) { ricevuta = w; });
    ASSERT_TRUE(FinestreFiglie::registrata());
    auto* figlia = new QWidget;
    FinestreFiglie::apri(figlia);
    EXPECT_EQ(ricevuta, figlia);
    EXPECT_FALSE(figlia->isVisible()) << "the area shows it its own way";
    delete figlia;

    // Without an area (the shell gone), a window of its own, freed when it closes.
    FinestreFiglie::registra({});
    EXPECT_FALSE(FinestreFiglie::registrata());
    QPointer<QWidget> sola = new QWidget;
    FinestreFiglie::apri(sola);
    EXPECT_TRUE(sola->isVisible());
    EXPECT_FALSE(sola->parentWidget());
    sola->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sola.isNull(); }));
}

} // namespace
