#pragma once

#include <QProxyStyle>

// The flat menu look: a gradient column 36 pixels wide behind the icons, the rest in the system colours.
class StileMenu : public QProxyStyle
{
    Q_OBJECT

public:
    // Over the application's own style, which it does not own.
    StileMenu();
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
