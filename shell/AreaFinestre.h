#pragma once

#include <QMdiArea>
#include <QPixmap>

// The child-window area: the texture stretched over it and the logo placed in the middle of the main window.
class AreaFinestre : public QMdiArea
{
    Q_OBJECT

public:
    explicit AreaFinestre(QWidget* parent = nullptr);

    // Logo position for a main window client of w x h (the navigator and the information panel are discounted).
    [[nodiscard]] static QPoint posizioneLogo(int w, int h, QSize logo, int larghezzaNavigatore, int altezzaInformazioni);
    [[nodiscard]] const QPixmap& logo() const { return m_logo; }
    // Moves the minimised child windows into a row along the bottom edge.
    void sistemaIcone();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_texture;
    QPixmap m_logo;
};
