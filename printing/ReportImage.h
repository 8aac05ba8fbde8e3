#pragma once

#include "ReportElement.h"

#include <QImage>
#include <QString>

// A picture on a band, in a box: at its own size from the box's top-left corner (cut at the box's edges),
// centred in the box at its own size, or stretched to fill the box (keeping its proportions when told, then
// centred). A hook usually sets it before its band prints and clears it afterwards.
class ReportImage : public ReportElement
{
public:
    enum class Fit
    {
        OwnSize,
        Centred,
        Stretched
    };

    explicit ReportImage(const QRectF& geometry, Fit fit = Fit::OwnSize);

    [[nodiscard]] Fit fit() const { return m_fit; }
    void setFit(Fit fit) { m_fit = fit; }
    // Stretched pictures only.
    void setKeepAspectRatio(bool keep) { m_keepAspectRatio = keep; }
    void setFrame(bool frame) { m_frame = frame; }

    [[nodiscard]] const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    // Loads the picture file; a file that is missing or cannot be read leaves the box empty and gives false.
    bool load(const QString& path);
    void clear() { m_image = QImage(); }

    // Its size on paper in millimetres, from the resolution the picture carries (96 dots per inch when none).
    [[nodiscard]] static QSizeF ownSizeMm(const QImage& image);

    void render(const ReportContext& context, const QPointF& origin, ReportPage& page) override;

private:
    Fit m_fit;
    bool m_keepAspectRatio = false;
    bool m_frame = false;
    QImage m_image;
};
