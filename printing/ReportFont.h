#pragma once

#include <QFont>
#include <QString>

// A font as a report describes it, independent of the device it is painted on.
struct ReportFont
{
    QString family = QStringLiteral("Courier New");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static ReportFont courier(double pointSize, bool bold = false);
    static ReportFont arial(double pointSize, bool bold = false);

    // The font for a device on which one millimetre measures `pixelsPerMm` pixels and whose fonts are sized
    // at `deviceDpi` (QPaintDevice::logicalDpiY): Qt sizes points by the device's resolution, not by the scale
    // the page is drawn at, so the point size is corrected for the zoom.
    [[nodiscard]] QFont toQFont(double pixelsPerMm, int deviceDpi) const;
    // Width and line height on paper, measured at printer resolution so that they do not depend on the screen.
    [[nodiscard]] double textWidthMm(const QString& text) const;
    [[nodiscard]] double lineHeightMm() const;
    // From the top of a line to its base line.
    [[nodiscard]] double ascentMm() const;
    // The height the text takes in a box `widthMm` wide, broken at words when `wordWrap` and at its line breaks.
    [[nodiscard]] double textHeightMm(const QString& text, double widthMm, bool wordWrap) const;

    bool operator==(const ReportFont&) const = default;
};
