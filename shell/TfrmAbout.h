#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

// The splash and "Informazioni" window: a scalloped yellow card with the program's name, on top of everything,
// that closes itself 3000 ms after it is created.
class TfrmAbout : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    // The window's global reference: empty while none exists.
    static QPointer<TfrmAbout> frmAbout;

    // The window region: the 400 x 266 rectangle minus circles of radius 10 every 20 pixels along the edges.
    [[nodiscard]] static QRegion regione(int larghezza, int altezza);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
};
