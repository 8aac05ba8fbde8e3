#pragma once

#include <QObject>

class QWidget;

// Tells when the user leaves a field for another control of its window. Not when a dialog opens or another window
// takes over, and not for a click on a control that takes no focus: a multi-document child takes the focus for that
// moment and gives it back. Lives as long as its field.
class UscitaCampo : public QObject
{
    Q_OBJECT

public:
    explicit UscitaCampo(QWidget* campo);

signals:
    // `avanti`: left by Tab or Enter towards the next control (not backwards, not with the mouse).
    void uscito(bool avanti);

protected:
    bool eventFilter(QObject* oggetto, QEvent* event) override;

private:
    QWidget* m_campo;
};
