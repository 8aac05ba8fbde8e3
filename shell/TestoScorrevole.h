#pragma once

#include <QTimer>
#include <QWidget>

// A line of text that scrolls from right to left, over and over (the application title in the information panel).
class TestoScorrevole : public QWidget
{
    Q_OBJECT

public:
    explicit TestoScorrevole(QWidget* parent = nullptr);
    void impostaTesto(const QString& testo);
    [[nodiscard]] QString testo() const { return m_testo; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_testo;
    QTimer m_timer;
    int m_scostamento = 0;
};
