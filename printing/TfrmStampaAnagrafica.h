#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The print confirmation: whether the list is filtered and how many rows the printout concerns, "Procedi" or
// "Annulla". A fresh dialog for every print; every archive window that prints goes through conferma().
class TfrmStampaAnagrafica : public QDialog
{
    Q_OBJECT

public:
    TfrmStampaAnagrafica(bool filtrato, qint64 record, QWidget* parent = nullptr);

    // True when the user chose "Procedi". `titolo` empty keeps "Stampa anagrafica".
    static bool conferma(QWidget* parent, bool filtrato, qint64 record, const QString& titolo = {});

    [[nodiscard]] QLabel* lblFiltro() const { return m_filtro; }
    [[nodiscard]] QLabel* lblRecord() const { return m_record; }
    [[nodiscard]] QPushButton* btnProcedi() const { return m_procedi; }
    [[nodiscard]] QPushButton* btnAnnulla() const { return m_annulla; }

private:
    QLabel* m_filtro;
    QLabel* m_record;
    QPushButton* m_procedi;
    QPushButton* m_annulla;
};
