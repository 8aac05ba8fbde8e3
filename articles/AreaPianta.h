#pragma once

#include "PiantaMagazzino.h"

#include <QWidget>

// The widget a warehouse's plan is painted on: the picture stretched over it and, when asked, the shelves. It says
// when its size changes (the shelves follow the picture at any size) and where the mouse went down on it.
class AreaPianta : public QWidget
{
    Q_OBJECT

public:
    AreaPianta(PiantaMagazzino::Pixel pixel, bool conScaffali, QWidget* parent = nullptr);

    [[nodiscard]] PiantaMagazzino& pianta() { return m_pianta; }
    [[nodiscard]] const PiantaMagazzino& pianta() const { return m_pianta; }
    [[nodiscard]] PiantaMagazzino::Pixel pixel() const { return m_pixel; }
    // The plan as shown now, in a 24-bit picture of the area's size.
    [[nodiscard]] QImage immagine() const { return m_pianta.immagine(size(), m_pixel, m_conScaffali); }

signals:
    void dimensioniCambiate();
    void premuto(QPoint punto);
    void doppioClic(QPoint punto);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    PiantaMagazzino m_pianta;
    PiantaMagazzino::Pixel m_pixel;
    bool m_conScaffali;
};
