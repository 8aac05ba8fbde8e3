/*
 * Turns a prepared page's millimetre items into QPainter calls. paint scales every coordinate into
 * a target rectangle. toImage and paintPages derive that rectangle from a resolution: the first
 * paints on a white image, the second paints each page of a paged device after setting that page's
 * paper size and orientation. print and writePdf prepare their device and hand it to paintPages.
 */
#include "PageRenderer.h"

#include "ReportUnits.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace {

// QPageSize takes the portrait dimensions, so a landscape page's size is transposed back and the
// orientation is passed separately. A 297×210 page becomes a 210×297 size in landscape. Margins
// are zero because items are placed from the paper's corner.
QPageLayout layoutFor(const ReportPage& page)
{
    const bool landscape = page.isLandscape();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

void PageRenderer::paint(QPainter& painter, const ReportPage& page, const QRectF& target)
{
    // An empty page size would make the scale divide by zero, so nothing is drawn.
    if (page.size.isEmpty())
        return;
    const double sx = target.width() / page.size.width();
    const double sy = target.height() / page.size.height();
    // The font needs the device's vertical resolution to convert its size; 96 is used when the
    // painter has no device.
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    auto map = [&](const QPointF& p) { return QPointF(target.x() + p.x() * sx, target.y() + p.y() * sy); };
    auto mapRect = [&](const QRectF& r) { return QRectF(map(r.topLeft()), map(r.bottomRight())); };
    auto penFor = [&](const PageItem& item) {
        // The pen width follows the horizontal scale but never falls below half a device pixel.
        // For example, 0.2 mm at 2 px/mm gives 0.4, which is raised to 0.5.
        QPen pen(item.color, std::max(item.penWidth * sx, 0.5));
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };

    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            painter.setFont(item.font.toQFont(sy, deviceDpi));
            painter.setPen(item.color);
            painter.drawText(mapRect(item.rect), item.flags, item.text);
            break;
        case PageItem::Kind::Line:
            painter.setPen(penFor(item));
            painter.drawLine(map(item.rect.topLeft()), map(item.rect.bottomRight()));
            break;
        case PageItem::Kind::Rect:
            // A pen width of zero or less draws no frame, only the fill if there is one.
            painter.setPen(item.penWidth > 0 ? penFor(item) : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(mapRect(item.rect));
            break;
        case PageItem::Kind::Image:
            painter.drawImage(mapRect(item.rect), item.image);
            break;
        }
    }
    painter.restore();
}

QImage PageRenderer::toImage(const ReportPage& page, double dpi)
{
    const double pxPerMm = dpi / ReportUnits::MmPerInch;
    QImage image(qRound(page.size.width() * pxPerMm), qRound(page.size.height() * pxPerMm), QImage::Format_RGB32);
    // The image stores its resolution in dots per metre: 300 dpi gives round(300 / 0.0254) =
    // 11811.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, page, QRectF(0, 0, image.width(), image.height()));
    return image;
}

bool PageRenderer::paintPages(const PreparedReport& report, QPagedPaintDevice& device)
{
    if (report.pages.empty())
        return false;
    // The first page's layout is set before begin() opens that page; each later page sets its
    // layout before newPage().
    device.setPageLayout(layoutFor(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        const ReportPage& page = report.pages[i];
        if (i > 0) {
            device.setPageLayout(layoutFor(page));
            if (!device.newPage())
                return false;
        }
        const double pxPerMmX = device.logicalDpiX() / ReportUnits::MmPerInch;
        const double pxPerMmY = device.logicalDpiY() / ReportUnits::MmPerInch;
        paint(painter, page, QRectF(0, 0, page.size.width() * pxPerMmX, page.size.height() * pxPerMmY));
    }
    return painter.end();
}

bool PageRenderer::print(const PreparedReport& report, QPrinter& printer)
{
    printer.setDocName(report.title);
    // Coordinates from the paper's corner: the prepared pages already hold their margins.
    printer.setFullPage(true);
    return paintPages(report, printer);
}

bool PageRenderer::writePdf(const PreparedReport& report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Velmora - Gestione Magazzino"));
    return paintPages(report, writer);
}
