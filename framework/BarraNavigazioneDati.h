#pragma once

#include <QPointer>
#include <QToolBar>

class Dataset;

// First, previous, next and last row of a dataset.
class BarraNavigazioneDati : public QToolBar
{
    Q_OBJECT

public:
    explicit BarraNavigazioneDati(QWidget* parent = nullptr);
    // Follows another dataset (bars that follow the page).
    void collega(Dataset* dataset);

private:
    void aggiornaStato();
    QPointer<Dataset> m_dataset;
    QList<QMetaObject::Connection> m_legami;
    QAction* m_primo;
    QAction* m_precedente;
    QAction* m_successivo;
    QAction* m_ultimo;
};
