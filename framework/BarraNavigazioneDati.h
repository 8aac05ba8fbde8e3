#pragma once

#include <QPointer>
#include <QToolBar>

class Dataset;

// First, previous, next and last row of a dataset; with `salti`, also a jump back and a jump forward by a few rows
// (between previous and next: first, jump back, previous, next, jump forward, last).
class BarraNavigazioneDati : public QToolBar
{
    Q_OBJECT

public:
    explicit BarraNavigazioneDati(QWidget* parent = nullptr, bool salti = false);
    // Rows a jump moves by (10 unless set).
    void impostaSalto(int righe) { m_salto = righe; }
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
    QAction* m_saltoIndietro = nullptr;
    QAction* m_saltoAvanti = nullptr;
    int m_salto = 10;
};
