/*
 * A white widget on which its PiantaMagazzino draws itself at the widget's current size on every
 * paint, using the pixel setting and the shelves flag fixed at construction. Resizes, left-button
 * presses and left double clicks are reported through signals, with positions in widget
 * coordinates.
 */
#include "AreaPianta.h"

#include <QMouseEvent>
#include <QPainter>

AreaPianta::AreaPianta(PiantaMagazzino::Pixel pixel, bool conScaffali, QWidget* parent)
    : QWidget(parent), m_pixel(pixel), m_conScaffali(conScaffali)
{
    setObjectName(QStringLiteral("areaPianta"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(120, 90);
}

void AreaPianta::paintEvent(QPaintEvent*)
{
    QPainter pittore(this);
    m_pianta.disegna(pittore, size(), m_pixel, m_conScaffali);
}

void AreaPianta::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit dimensioniCambiate();
}

void AreaPianta::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first; only the left button is reported.
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit premuto(event->position().toPoint());
}

void AreaPianta::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doppioClic(event->position().toPoint());
}
