#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

// A small frameless notice for the moments when the program works on the user-interface thread and cannot answer
// (connecting to the archive, upgrading it): without it the window looks frozen and invites a forced close. While
// shown it is application-modal, so clicks and close requests wait until it goes; it goes when destroyed.
class AvvisoAttesa : public QFrame
{
    Q_OBJECT

public:
    AvvisoAttesa(QWidget* finestra, const QString& testo);

    [[nodiscard]] QString testo() const;
    // Shows it centred on the window (or on the screen) and paints it before returning.
    void mostra();
    // Shows how far the work has gone (the bar appears at the first call) and lets the windows repaint.
    void avanza(int fatti, int totale);

private:
    void centra();

    QLabel* m_testo;
    QProgressBar* m_avanzamento;
};
