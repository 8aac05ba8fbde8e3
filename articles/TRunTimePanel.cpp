/*
 * Draws a shelf as a red frame with a dark thick border and a centred caption. When switched to
 * movable, it turns left-button gestures into moves or resizes. A press records the point (in
 * panel and parent coordinates), the starting geometry and which border edges were hit. Later
 * moves either shift the panel or recompute the held sides from the starting rectangle, and the
 * release ends the gesture. Mouse tracking lets the cursor shape follow the border zones before
 * any button is pressed.
 */
#include "TRunTimePanel.h"

#include <QMouseEvent>
#include <QPainter>

TRunTimePanel::TRunTimePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlScaffale"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::red);
    setPalette(p);
    setMouseTracking(true);
    // Starts fixed. impostaMobile also clears the press flag, so switching it off mid-gesture
    // drops the gesture.
    impostaMobile(false);
}

void TRunTimePanel::impostaMobile(bool mobile)
{
    m_mobile = mobile;
    m_premuto = false;
    // A disabled widget receives no mouse input, so a fixed panel neither drags nor changes
    // cursor.
    setEnabled(mobile);
    if (!mobile)
        unsetCursor();
}

void TRunTimePanel::impostaTesto(const QString& testo)
{
    m_testo = testo;
    setToolTip(testo);
    update();
}

Qt::Edges TRunTimePanel::bordiIn(QPoint punto) const
{
    Qt::Edges bordi;
    // With Bordo 6 on a panel 100 wide, x 0..5 is the left edge and x 94..99 the right. A point in
    // a corner carries two edges.
    if (punto.x() < Bordo)
        bordi |= Qt::LeftEdge;
    if (punto.x() >= width() - Bordo)
        bordi |= Qt::RightEdge;
    if (punto.y() < Bordo)
        bordi |= Qt::TopEdge;
    if (punto.y() >= height() - Bordo)
        bordi |= Qt::BottomEdge;
    return bordi;
}

void TRunTimePanel::aggiornaCursore(QPoint punto)
{
    const Qt::Edges b = bordiIn(punto);
    // Corners take the diagonal cursors, single edges the straight ones, and the inside takes the
    // move cursor.
    if ((b & (Qt::LeftEdge | Qt::TopEdge)) == (Qt::LeftEdge | Qt::TopEdge) ||
        (b & (Qt::RightEdge | Qt::BottomEdge)) == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((b & (Qt::RightEdge | Qt::TopEdge)) == (Qt::RightEdge | Qt::TopEdge) ||
             (b & (Qt::LeftEdge | Qt::BottomEdge)) == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (b & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (b & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::SizeAllCursor);
}

void TRunTimePanel::mousePressEvent(QMouseEvent* event)
{
    if (!m_mobile || event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_premuto = true;
    m_spostato = false;
    m_giu = event->position().toPoint();
    // Resize deltas are measured in the parent because the panel itself moves while its left or
    // top side is dragged, which would make panel coordinates drift.
    m_giuPadre = mapToParent(m_giu);
    m_inizio = geometry();
    m_bordi = bordiIn(m_giu);
    event->accept();
}

void TRunTimePanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_mobile) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    const QPoint qui = event->position().toPoint();
    if (!m_premuto) {
        aggiornaCursore(qui);
        return;
    }
    if (!m_bordi) {
        // Dragged: left := left + x - down x, top := top + y - down y.
        move(pos() + qui - m_giu);
        m_spostato = true;
        return;
    }
    // Resized by the border held, never below the border's own size.
    const QPoint delta = mapToParent(qui) - m_giuPadre;
    QRect r = m_inizio;
    const int minimo = 2 * Bordo;
    if (m_bordi & Qt::LeftEdge)
        r.setLeft(std::min(m_inizio.left() + delta.x(), m_inizio.right() - minimo));
    if (m_bordi & Qt::RightEdge)
        r.setRight(std::max(m_inizio.right() + delta.x(), m_inizio.left() + minimo));
    if (m_bordi & Qt::TopEdge)
        r.setTop(std::min(m_inizio.top() + delta.y(), m_inizio.bottom() - minimo));
    if (m_bordi & Qt::BottomEdge)
        r.setBottom(std::max(m_inizio.bottom() + delta.y(), m_inizio.top() + minimo));
    // Only a real change is applied and signalled, so moving further against a clamped side emits
    // nothing.
    if (r != geometry()) {
        setGeometry(r);
        emit ridimensionato();
    }
}

void TRunTimePanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_mobile || !m_premuto || event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    m_premuto = false;
    // A press with no drag emits nothing. Resizing emits ridimensionato as it goes and never
    // rilasciato.
    if (m_spostato)
        emit rilasciato();
    m_spostato = false;
}

void TRunTimePanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // The thick border the rectangle is resized by.
    QPainter p(this);
    // The pen is Bordo / 2 = 3 pixels wide. The caption is inset by Bordo so it stays off the
    // resize zone.
    p.setPen(QPen(QColor(128, 0, 0), Bordo / 2));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(Bordo, Bordo, -Bordo, -Bordo), Qt::AlignCenter | Qt::TextWordWrap, m_testo);
}
