/*
 * Holds a picture for a band element and turns it into page items when the band is rendered. A
 * picture comes from load() or setImage(), and render() places it in the element's box moved by
 * the band's origin. How the picture is placed depends on the fit: at its own paper size from
 * ownSizeMm(), centred, or stretched. Any part that falls outside the box is cut away by copying
 * only the visible pixels. The frame is added after the picture, so it is drawn over it.
 */
#include "ReportImage.h"

#include "ReportPage.h"
#include "ReportUnits.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

ReportImage::ReportImage(const QRectF& geometry, Fit fit) : ReportElement(geometry), m_fit(fit) {}

bool ReportImage::load(const QString& path)
{
    // The old picture is dropped first, so a failed load leaves the box empty rather than showing
    // the previous picture.
    m_image = QImage();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a rotated photo prints upright.
    reader.setAutoTransform(true);
    m_image = reader.read();
    return !m_image.isNull();
}

QSizeF ReportImage::ownSizeMm(const QImage& image)
{
    // With a stored resolution, 300 pixels at 11811 dots per metre give 300 * 1000 / 11811 = 25.4
    // mm; without one, the 96 dpi report pixel is used.
    auto mm = [](int pixels, int dotsPerMeter) {
        return dotsPerMeter > 0 ? pixels * 1000.0 / dotsPerMeter : ReportUnits::pxToMm(pixels);
    };
    return {mm(image.width(), image.dotsPerMeterX()), mm(image.height(), image.dotsPerMeterY())};
}

void ReportImage::render(const ReportContext& /*context*/, const QPointF& origin, ReportPage& page)
{
    // Element geometry is relative to its band; the origin places it on the page.
    const QRectF box = geometry().translated(origin);
    if (!m_image.isNull() && !box.isEmpty()) {
        QRectF target;
        switch (m_fit) {
        case Fit::Stretched:
            target = box;
            if (m_keepAspectRatio) {
                // A 400 x 200 pixel picture in a 100 x 100 mm box scales to 100 x 50 mm and is
                // then centred, leaving 25 mm above and below.
                const QSizeF size = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
                target = QRectF(QPointF(), size);
                target.moveCenter(box.center());
            }
            break;
        case Fit::Centred:
            target = QRectF(QPointF(), ownSizeMm(m_image));
            target.moveCenter(box.center());
            break;
        case Fit::OwnSize:
            target = QRectF(box.topLeft(), ownSizeMm(m_image));
            break;
        }
        // A picture larger than its box shows only the part inside it.
        const QRectF shown = target.intersected(box);
        // When nothing is cut away, the whole picture goes on the page as it is.
        if (shown == target) {
            page.items.push_back(PageItem::makeImage(target, m_image));
        } else if (!shown.isEmpty()) {
            // Pixels per millimetre of the placed picture: 200 pixels at its own size of about
            // 52.9 mm give about 3.78 px/mm in each direction.
            const double sx = m_image.width() / target.width();
            const double sy = m_image.height() / target.height();
            // The visible rectangle is mapped back into picture pixels, widened to whole pixels
            // and kept inside the picture. A 40 mm wide visible part at 3.78 px/mm copies about
            // 151 pixels.
            const QRect part = QRectF((shown.left() - target.left()) * sx, (shown.top() - target.top()) * sy,
                                      shown.width() * sx, shown.height() * sy)
                                   .toAlignedRect()
                                   .intersected(m_image.rect());
            page.items.push_back(PageItem::makeImage(shown, m_image.copy(part)));
        }
    }
    // The frame follows the box, not the picture, and is drawn even when there is no picture.
    if (m_frame)
        page.items.push_back(PageItem::makeRect(box, 0.2));
}
