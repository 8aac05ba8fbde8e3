#pragma once

#include <QPointer>
#include <QWidget>

class AzioniDataset;
class QAction;
class QLabel;
class QToolBar;

// The search bar of a data window: the "Search" action of a dataset's actions and "Conta", which shows beside them
// how many rows the dataset has with the criteria in force. It follows the actions it is given (bars that follow
// the page); the count is cleared when the list is read again.
class BarraRicerca : public QWidget
{
    Q_OBJECT

public:
    explicit BarraRicerca(QWidget* parent = nullptr);
    void collega(AzioniDataset* azioni);
    [[nodiscard]] AzioniDataset* azioni() const { return m_azioni; }
    [[nodiscard]] QAction* conta() const { return m_conta; }
    [[nodiscard]] QLabel* conteggio() const { return m_conteggio; }
    void azzeraConteggio();

    // "DATI FILTRATI", shown by a window while criteria are in force.
    static QLabel* creaEtichettaFiltro(QWidget* parent);

private:
    QPointer<AzioniDataset> m_azioni;
    QList<QMetaObject::Connection> m_legami;
    QToolBar* m_barra;
    QAction* m_conta;
    QLabel* m_conteggio;
};
