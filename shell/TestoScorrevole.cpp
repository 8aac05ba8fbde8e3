/*
 * A fixed 201 x 18 label that ignores the mouse and scrolls its text to the left. A 40 ms timer
 * moves the offset one pixel, and paintEvent draws the text starting at the width minus the
 * offset.
 */
#include "TestoScorrevole.h"

#include <QPainter>

TestoScorrevole::TestoScorrevole(QWidget* parent) : QWidget(parent)
{
    setFixedSize(201, 18);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        const int larghezza = fontMetrics().horizontalAdvance(m_testo);
        // The offset wraps after width plus text width steps. For 100-pixel text it runs from 0 to
        // 300, so x goes from 201 down to -99, one pass in about 12 seconds.
        m_scostamento = (m_scostamento + 1) % (width() + larghezza);
        update();
    });
    m_timer.start();
}

void TestoScorrevole::impostaTesto(const QString& testo)
{
    m_testo = testo;
    m_scostamento = 0;
    update();
}

void TestoScorrevole::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int x = width() - m_scostamento;
    p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(m_testo) + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_testo);
}
