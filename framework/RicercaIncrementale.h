#pragma once

#include <QLineEdit>
#include <QPointer>

class Dataset;

// The incremental search box: upper case only; each key moves the list to the first row whose ordering column
// begins with the typed text. It keeps Enter for itself.
class RicercaIncrementale : public QLineEdit
{
    Q_OBJECT

public:
    explicit RicercaIncrementale(Dataset* dataset, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<Dataset> m_dataset;
};
