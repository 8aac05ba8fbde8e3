/*
 * Draws one prepared page as a white sheet with a shadow, at a scale given in pixels per
 * millimetre. After a page or scale change, the widget resizes itself to the sheet plus a border,
 * so a surrounding scroll area scrolls over the whole sheet. PageRenderer does the drawing.
 */
#include "ReportPageView.h"

#include "PageRenderer.h"
#include "ReportPage.h"

#include <QPainter>
#include <cmath>

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent) {}

void ReportPageView::setPage(const ReportPage* page)
{
    m_page = page;
    // The widget resizes itself, so the scroll range follows the new page or scale.
    resize(sizeHint());
    update();
}

void ReportPageView::setScale(double pixelsPerMm)
{
    m_scale = pixelsPerMm;
    resize(sizeHint());
    update();
}

QRectF ReportPageView::sheetRect() const
{
    if (!m_page)
        return {};
    // The sheet is rounded to whole pixels. An A4 page, 210 mm wide at 3.78 px/mm, is 794 px wide.
    return QRectF(Border, Border, std::round(m_page->size.width() * m_scale),
                  std::round(m_page->size.height() * m_scale));
}

QSize ReportPageView::sizeHint() const
{
    const QRectF sheet = sheetRect();
    // The border is added on both sides: 794 + 2 * 12 = 818 px.
    return QSize(int(sheet.width()) + 2 * Border, int(sheet.height()) + 2 * Border);
}

void ReportPageView::paintEvent(QPaintEvent* /*event*/)
{
    if (!m_page)
        return;
    QPainter painter(this);
    const QRectF sheet = sheetRect();
    // The shadow is filled first, 3 px down and to the right, and the sheet is then painted over
    // it.
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 70));
    painter.fillRect(sheet, Qt::white);
    // Clipping to the sheet keeps items that run past the paper's edge off the grey border.
    painter.setClipRect(sheet);
    PageRenderer::paint(painter, *m_page, sheet);
}
