#pragma once

#include "PreparedReport.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// Paints prepared pages on any QPainter: the preview, a printer, a PDF file, an image.
class PageRenderer
{
public:
    // Draws the page scaled into `target` (device pixels); fonts follow the scale.
    static void paint(QPainter& painter, const ReportPage& page, const QRectF& target);
    // The page on white at `dpi` dots per inch.
    [[nodiscard]] static QImage toImage(const ReportPage& page, double dpi);
    // Every page in order, each with its own paper size and orientation; the job takes the report's title.
    static bool print(const PreparedReport& report, QPrinter& printer);
    static bool writePdf(const PreparedReport& report, const QString& path);

private:
    static bool paintPages(const PreparedReport& report, QPagedPaintDevice& device);
};
