/*
 * Proxy style for menus. Each menu item row first gets a 36-pixel column at its left, shaded from
 * a lighter window colour at the left to a darker one at the right. The wrapped style then paints
 * the item over it, and every other element passes straight through.
 */
#include "StileMenu.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOption>

StileMenu::StileMenu() = default;

void StileMenu::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    if (element == CE_MenuItem) {
        const QRect r = option->rect;
        QRect colonna(r.left(), r.top(), 36, r.height());
        QLinearGradient g(colonna.topLeft(), colonna.topRight());
        g.setColorAt(0, option->palette.color(QPalette::Window).lighter(108));
        g.setColorAt(1, option->palette.color(QPalette::Window).darker(112));
        painter->fillRect(colonna, g);
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
