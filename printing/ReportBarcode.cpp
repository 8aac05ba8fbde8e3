/*
 * Draws EAN-13 bar codes as page items built from libzint's vector output. The code is either
 * fixed text or a column of the current row, read and trimmed per print. draw() checks its shape,
 * encodes it at two bar heights to learn how zint's drawing height depends on the bar height, then
 * picks a scale and a bar height that fit the box. It encodes once more at that height and
 * converts zint's rectangles and strings into millimetre items. render() places them at the band's
 * origin on the page.
 */
#include "ReportBarcode.h"

#include "ReportContext.h"
#include "ReportPage.h"
#include "ReportUnits.h"

#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace {

struct SymbolDeleter
{
    // Ties the symbol's lifetime to its unique_ptr, so every early return in encode() and draw()
    // frees it.
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The symbol's vectors for bars `height` modules high; null when the code is not a valid EAN-13.
Symbol encode(const QByteArray& digits, float height, bool showDigits)
{
    Symbol symbol(ZBarcode_Create());
    if (!symbol)
        return nullptr;
    symbol->symbology = BARCODE_EANX;
    symbol->height = height;
    symbol->show_hrt = showDigits ? 1 : 0;
    // Results at or above ZINT_ERROR count as failure; lower ones are warnings and still give a
    // usable symbol.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(digits.constData()), int(digits.size())) >=
        ZINT_ERROR)
        return nullptr;
    // A symbol that encodes but yields no vector list is treated as a failure as well.
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return nullptr;
    return symbol;
}

ReportFont digitFont(double emHeightMm)
{
    // Millimetres to points: em height × points per inch / mm per inch.
    return ReportFont::arial(emHeightMm * ReportUnits::PointsPerInch / ReportUnits::MmPerInch);
}

} // namespace

ReportBarcode::ReportBarcode(const QRectF& geometry) : ReportElement(geometry) {}

void ReportBarcode::setText(const QString& code)
{
    m_text = code;
    // m_text holds either the code or a column name; this flag tells code() and requiredColumns()
    // which.
    m_fromColumn = false;
}

void ReportBarcode::setColumn(const QString& column)
{
    m_text = column;
    m_fromColumn = true;
}

QString ReportBarcode::code(const ReportContext& context) const
{
    // Only trims; draw() rejects anything that is not 12 or 13 digits, so a blank column draws
    // nothing.
    return (m_fromColumn ? context.value(m_text).toString() : m_text).trimmed();
}

std::vector<PageItem> ReportBarcode::draw(const QString& code, const QRectF& box, bool showDigits, bool showName)
{
    static const QRegularExpression ean(QStringLiteral("^\\d{12,13}$"));
    if (box.isEmpty() || !ean.match(code).hasMatch())
        return {};
    const QByteArray digits = code.toLatin1();

    // The drawing's height in zint's units grows linearly with the bars' height: measure it at two heights.
    constexpr float H1 = 50;
    constexpr float H2 = 100;
    const Symbol first = encode(digits, H1, showDigits);
    const Symbol second = encode(digits, H2, showDigits);
    const Symbol lettered = showDigits ? nullptr : encode(digits, H1, true);
    if (!first || !second)
        return {};
    // Worked example: a drawing 60 units tall at 50 and 110 at 100 gives perModule 1 and fixed 10.
    const double perModule = (second->vector->height - first->vector->height) / (H2 - H1);
    const double fixed = first->vector->height - H1 * perModule; // guard bars' descent and the digits
    const double width = first->vector->width;
    // With the digits hidden, the extra encoding with digits shown still supplies a font size,
    // which the symbology name needs. Without any string, the size falls back to 10 bar-height
    // units.
    const zint_vector_string* sample = (showDigits ? first : lettered)->vector->strings;
    const double fontUnits = sample ? sample->fsize : 10 * perModule;
    // The name gets a strip above the bars 1.25 times the digit font size; it is 0 when no name is
    // shown.
    const double nameUnits = showName ? fontUnits * 1.25 : 0;

    // Fill the width; then the height left decides the bars' height, unless too little is left for readable bars.
    constexpr double MinimumBars = 15;
    // Example: a symbol 100 units wide in a 40 × 20 mm box gives scale 0.4 mm per unit and, with
    // fixed 10 and perModule 1, 40 units of bars. In a 40 × 8 mm box that would be 10, so bars
    // become 15 and scale 8 / 25 = 0.32, drawing 32 mm wide.
    double scale = box.width() / width;
    double bars = (box.height() / scale - nameUnits - fixed) / perModule;
    if (bars < MinimumBars) {
        bars = MinimumBars;
        scale = box.height() / (nameUnits + fixed + bars * perModule);
    }
    // The chosen bar height is encoded again, so the drawn size comes from this symbol and not
    // from the two measuring ones.
    const Symbol symbol = encode(digits, float(bars), showDigits);
    if (!symbol)
        return {};
    const double drawnWidth = symbol->vector->width * scale;
    const double drawnHeight = (symbol->vector->height + nameUnits) * scale;
    // Centres the drawing in the box, which matters when the minimum bar height narrowed it.
    const QPointF corner(box.left() + (box.width() - drawnWidth) / 2, box.top() + (box.height() - drawnHeight) / 2);
    // Bars and digits start below the name's strip.
    const QPointF origin = corner + QPointF(0, nameUnits * scale);

    std::vector<PageItem> items;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        items.push_back(PageItem::makeRect(
            QRectF(origin.x() + r->x * scale, origin.y() + r->y * scale, r->width * scale, r->height * scale), 0,
            Qt::black, Qt::black));

    // The digit font is zint's font size converted to millimetres at the same scale as the bars.
    const ReportFont font = digitFont(fontUnits * scale);
    const double lineHeight = font.lineHeightMm();
    for (const zint_vector_string* s = symbol->vector->strings; s; s = s->next) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
        const double x = origin.x() + s->x * scale;
        // zint's string y is taken as the baseline, so the ascent is subtracted to get the top of
        // the text box.
        const double top = origin.y() + s->y * scale - font.ascentMm();
        // The box is at least as wide as the measured text, so centring stays right even when
        // zint's width is smaller.
        const double w = std::max<double>(s->width * scale, font.textWidthMm(text));
        QRectF rect(x - w / 2, top, w, lineHeight);
        int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;
        // zint's halign 1 and 2 anchor the text's left or right edge at x; anything else centres
        // it on x.
        if (s->halign == 1) {
            rect.moveLeft(x);
            flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
        } else if (s->halign == 2) {
            rect.moveRight(x);
            flags = Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip;
        }
        items.push_back(PageItem::makeText(rect, text, font, flags));
    }
    if (showName)
        items.push_back(PageItem::makeText(QRectF(corner.x(), corner.y(), drawnWidth, lineHeight), symbologyName(),
                                           font, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip));
    return items;
}

void ReportBarcode::render(const ReportContext& context, const QPointF& origin, ReportPage& page)
{
    // An invalid code yields no items, so nothing is appended to the page.
    const std::vector<PageItem> items = draw(code(context), geometry().translated(origin), m_showDigits, m_showName);
    page.items.insert(page.items.end(), items.begin(), items.end());
}

QStringList ReportBarcode::requiredColumns() const
{
    // Only a code read from a column needs that column in the data.
    return m_fromColumn ? QStringList{m_text} : QStringList{};
}
