/*
 * Builds QFonts for report text and measures text in millimetres regardless of the screen. Every
 * measurement uses the unhinted font at its point size on a 1 × 1 image set to MeasureDpi, then
 * converts pixels to millimetres as pixels × mm per inch / MeasureDpi. toQFont() instead rescales
 * the point size for the target device, so drawn text covers the millimetres that the measurements
 * predict.
 */
#include "ReportFont.h"

#include "ReportUnits.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

namespace {

constexpr int MeasureDpi = 1200;

// A paint device of known resolution for measuring: the screen's resolution must not change a layout.
const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // QImage takes resolution in dots per metre: 1200 / 0.0254 ≈ 47244.
        const int dotsPerMeter = qRound(MeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFont baseFont(const ReportFont& f)
{
    QFont font(f.family);
    // A family with Courier in its name asks for a typewriter substitute, and any other for a sans
    // serif, so a missing font is replaced by a similar kind.
    font.setStyleHint(f.family.contains(QStringLiteral("Courier"), Qt::CaseInsensitive) ? QFont::TypeWriter
                                                                                        : QFont::SansSerif);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Unhinted outlines scale linearly, so a text measures the same on paper, in the preview and in a PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont measureFont(const ReportFont& f)
{
    QFont font = baseFont(f);
    // Keeps the size positive, so a zero or negative size still measures.
    font.setPointSizeF(std::max(0.1, f.pointSize));
    return font;
}

} // namespace

ReportFont ReportFont::courier(double pointSize, bool bold)
{
    return ReportFont{QStringLiteral("Courier New"), pointSize, bold};
}

ReportFont ReportFont::arial(double pointSize, bool bold)
{
    return ReportFont{QStringLiteral("Arial"), pointSize, bold};
}

QFont ReportFont::toQFont(double pixelsPerMm, int deviceDpi) const
{
    QFont font = baseFont(*this);
    // Example: 10 pt at 4 px/mm on a 96 dpi device gives 10 × 4 × 25.4 / 96 ≈ 10.6 pt, which the
    // device draws at the intended millimetre size. The max(1, …) keeps a zero dpi from dividing
    // by zero.
    const double size = pointSize * pixelsPerMm * ReportUnits::MmPerInch / std::max(1, deviceDpi);
    font.setPointSizeF(std::max(0.01, size));
    return font;
}

double ReportFont::textWidthMm(const QString& text) const
{
    const QFontMetricsF metrics(measureFont(*this), &measureDevice());
    return metrics.horizontalAdvance(text) * ReportUnits::MmPerInch / MeasureDpi;
}

double ReportFont::lineHeightMm() const
{
    const QFontMetricsF metrics(measureFont(*this), &measureDevice());
    return metrics.height() * ReportUnits::MmPerInch / MeasureDpi;
}

double ReportFont::ascentMm() const
{
    const QFontMetricsF metrics(measureFont(*this), &measureDevice());
    return metrics.ascent() * ReportUnits::MmPerInch / MeasureDpi;
}

double ReportFont::textHeightMm(const QString& text, double widthMm, bool wordWrap) const
{
    const QFontMetricsF metrics(measureFont(*this), &measureDevice());
    // The width goes to device pixels, and the huge height leaves the wrapping unbounded
    // vertically.
    const double width = std::max(0.0, widthMm) * MeasureDpi / ReportUnits::MmPerInch;
    const QRectF box = metrics.boundingRect(QRectF(0, 0, width, 1e7),
                                            Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0), text);
    // Never less than one line, so empty text still takes a line's height.
    return std::max(box.height(), metrics.height()) * ReportUnits::MmPerInch / MeasureDpi;
}
