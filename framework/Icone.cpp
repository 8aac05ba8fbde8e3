/*
 * Draws the program's icons in code rather than loading them. Each area maps to a fixed colour,
 * `immagine` paints one size of a rounded tile in that colour with the mark centred on it, and
 * `icona` puts four sizes of the drawing into one QIcon, kept per area and mark.
 */
#include "Icone.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QColor Icone::colore(Area area)
{
    switch (area) {
    case Area::Archivi:
        return QColor(37, 99, 175);
    case Area::Magazzino:
        return QColor(46, 139, 87);
    case Area::Fatturazione:
        return QColor(204, 112, 26);
    case Area::Strumenti:
        return QColor(96, 108, 118);
    case Area::Finestre:
        return QColor(120, 82, 160);
    case Area::Aiuto:
        return QColor(23, 142, 150);
    }
    // Reached only when `area` holds a value outside the listed enumerators.
    return Qt::gray;
}

QPixmap Icone::immagine(Area area, const QString& sigla, int lato)
{
    QPixmap pixmap(lato, lato);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor base = colore(area);
    // A half-pixel inset puts the one-pixel border on pixel centres, so antialiasing does not clip
    // it at the pixmap's edge.
    const QRectF tile(0.5, 0.5, lato - 1.0, lato - 1.0);
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, base.lighter(135));
    gradient.setColorAt(1, base.darker(110));
    QPainterPath path;
    path.addRoundedRect(tile, lato * 0.2, lato * 0.2);
    p.fillPath(path, gradient);
    p.setPen(QPen(base.darker(140), 1));
    p.drawPath(path);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // Longer marks get smaller type: at 32 pixels one character is 19 px, two are 14 px and three
    // or more are 10 px.
    font.setPixelSize(sigla.size() <= 1 ? int(lato * 0.62) : (sigla.size() == 2 ? int(lato * 0.46) : int(lato * 0.34)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(tile, Qt::AlignCenter, sigla);
    return pixmap;
}

QIcon Icone::icona(Area area, const QString& sigla)
{
    // The key joins the area's number and the mark, as in "2|FT"; a repeated request returns the
    // stored icon without painting again.
    static QHash<QString, QIcon> cache;
    const QString chiave = QString::number(int(area)) + u'|' + sigla;
    auto it = cache.find(chiave);
    if (it != cache.end())
        return *it;
    QIcon icon;
    for (int lato : {16, 24, 32, 48})
        icon.addPixmap(immagine(area, sigla, lato));
    cache.insert(chiave, icon);
    return icon;
}
