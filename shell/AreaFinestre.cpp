/*
 * Paints the child-window area's background: a one-pixel-wide vertical gradient, drawn once at
 * construction, stretched over the area, and the logo pixmap, also drawn once, on top. Both are
 * sized by the main window, not by the viewport.
 */
#include "AreaFinestre.h"

#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPainter>

namespace {

QPixmap disegnaTexture()
{
    QPixmap texture(1, 600);
    QPainter p(&texture);
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0, QColor(214, 222, 232));
    g.setColorAt(1, QColor(162, 178, 198));
    p.fillRect(texture.rect(), g);
    return texture;
}

QPixmap disegnaLogo()
{
    QPixmap logo(500, 50);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(34);
    p.setFont(font);
    const QString testo = QStringLiteral("Velmora - Gestione Magazzino");
    p.setPen(QColor(255, 255, 255, 150));
    // The same text, lighter and shifted two pixels, goes first so the dark text drawn over it
    // gets a soft shadow.
    p.drawText(logo.rect().translated(2, 2), Qt::AlignCenter, testo);
    p.setPen(QColor(52, 72, 104));
    p.drawText(logo.rect(), Qt::AlignCenter, testo);
    return logo;
}

} // namespace

AreaFinestre::AreaFinestre(QWidget* parent) : QMdiArea(parent), m_texture(disegnaTexture()), m_logo(disegnaLogo()) {}

QPoint AreaFinestre::posizioneLogo(int w, int h, QSize logo, int larghezzaNavigatore, int altezzaInformazioni)
{
    // Integer division truncates towards zero, also for negative values.
    return {(w - (logo.width() + larghezzaNavigatore)) / 2, (h - (logo.height() + altezzaInformazioni + 50)) / 2};
}

void AreaFinestre::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QWidget* principale = window();
    const int w = principale->width();
    const int h = principale->height();
    p.drawPixmap(QRect(0, 0, w, h), m_texture);
    // Example: a 1024 x 768 main window with the 500 x 50 logo gives x = (1024 - 600) / 2 = 212
    // and y = (768 - 141) / 2 = 313.
    p.drawPixmap(posizioneLogo(w, h, m_logo.size(), 100, 41), m_logo);
}

void AreaFinestre::sistemaIcone()
{
    int x = 0;
    for (QMdiSubWindow* sub : subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        // An icon that would pass the right edge starts again at x = 0: with a 300-pixel viewport
        // and 160-pixel icons, the second icon goes back to the left.
        if (x + size.width() > viewport()->width())
            x = 0;
        sub->move(x, viewport()->height() - size.height());
        x += size.width();
    }
}
