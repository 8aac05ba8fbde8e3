#pragma once

#include "PageItem.h"
#include "ReportElement.h"

#include <QString>
#include <vector>

// An EAN-13 bar code drawn into its box from libzint's vectors: the bars, the digits under them and, when told,
// the name of the symbology above them. Bars and digits are scaled together so that the drawing fills the box's
// width and its height; a box too flat for that gets a narrower symbol, centred.
//
// The code is a fixed text or a column of the row being printed: 12 digits (the check digit is then worked
// out) or 13 with their own check digit. An empty code draws nothing, and so does one that is not a valid
// EAN-13 (letters, a wrong check digit), as a label without bars is better than a bar code that reads wrong.
class ReportBarcode : public ReportElement
{
public:
    explicit ReportBarcode(const QRectF& geometry);

    void setText(const QString& code);
    void setColumn(const QString& column);
    void setShowDigits(bool show) { m_showDigits = show; }
    void setShowSymbologyName(bool show) { m_showName = show; }

    [[nodiscard]] static QString symbologyName() { return QStringLiteral("EAN-13"); }
    // The code it prints in `context`, blanks trimmed.
    [[nodiscard]] QString code(const ReportContext& context) const;

    // The drawing of `code` in `box` (millimetres); empty when the code cannot be encoded.
    [[nodiscard]] static std::vector<PageItem> draw(const QString& code, const QRectF& box, bool showDigits,
                                                    bool showName);

    void render(const ReportContext& context, const QPointF& origin, ReportPage& page) override;
    [[nodiscard]] QStringList requiredColumns() const override;

private:
    QString m_text;
    bool m_fromColumn = false;
    bool m_showDigits = true;
    bool m_showName = false;
};
