#pragma once

#include <QFrame>
#include <QPoint>

// The rectangle a shelf is drawn with: a red panel with a thick border. With its switch on, the left button held
// inside it drags it (it follows the mouse from the point where the button went down) and held on its border or a
// corner resizes it; with the switch off it neither moves nor resizes, and is disabled.
class TRunTimePanel : public QFrame
{
    Q_OBJECT

public:
    explicit TRunTimePanel(QWidget* parent = nullptr);

    void impostaMobile(bool mobile);
    // The caption written in the middle (the shelf's name).
    void impostaTesto(const QString& testo);
    [[nodiscard]] const QString& testo() const { return m_testo; }
    [[nodiscard]] bool mobile() const { return m_mobile; }
    // How many pixels of the border answer a resize.
    static constexpr int Bordo = 6;

signals:
    // The button was released after a drag.
    void rilasciato();
    // The rectangle was resized by its border.
    void ridimensionato();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Which edges the point lies on: left, top, right, bottom.
    [[nodiscard]] Qt::Edges bordiIn(QPoint punto) const;
    void aggiornaCursore(QPoint punto);

    QString m_testo;
    bool m_mobile = false;
    bool m_premuto = false;
    bool m_spostato = false;
    Qt::Edges m_bordi;
    QPoint m_giu;      // where the button went down, in the panel
    QRect m_inizio;    // the geometry then
    QPoint m_giuPadre; // the same point in the parent
};
