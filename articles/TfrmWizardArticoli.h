#pragma once

#include "DialogoDati.h"

class QLineEdit;
class QPushButton;

namespace db {
class Transaction;
}

// "Inserimento rapido articoli": a new article with one size, from its description, size name, bar code and three
// prices, without leaving the window that asked for it. The article is created in the caller's transaction and
// committed there at once; the caller reads the new codes and moves its lists to them.
class TfrmWizardArticoli : public DialogoDati
{
    Q_OBJECT

public:
    explicit TfrmWizardArticoli(QWidget* parent = nullptr);

    // The caller's read-write transaction, with nothing pending in it.
    void ImpostaTransazione(db::Transaction& transazione) { m_tx = &transazione; }
    // Shows the window modally; true when an article was created (the codes below are then set).
    bool mostra();
    // "&Salva": creates the article, or says "Errore nei dati inseriti" and keeps the entries.
    bool salva();

    // The codes of the article and size created; 0 until a save succeeds.
    int NuovoArticolo = 0;
    int NuovaMisura = 0;

    [[nodiscard]] QLineEdit* descrizione() const { return m_descrizione; }
    [[nodiscard]] QLineEdit* misura() const { return m_misura; }
    [[nodiscard]] QLineEdit* codiceBarre() const { return m_codiceBarre; }
    [[nodiscard]] QLineEdit* prezzoAcquistoNetto() const { return m_prezzoAcquistoNetto; }
    [[nodiscard]] QLineEdit* prezzoVendita() const { return m_prezzoVendita; }
    [[nodiscard]] QLineEdit* prezzoPubblico() const { return m_prezzoPubblico; }
    [[nodiscard]] QPushButton* btnSalva() const { return m_salva; }
    [[nodiscard]] QPushButton* btnAnnulla() const { return m_annulla; }

private:
    void errore();

    db::Transaction* m_tx = nullptr;
    QLineEdit* m_descrizione;
    QLineEdit* m_misura;
    QLineEdit* m_codiceBarre;
    QLineEdit* m_prezzoAcquistoNetto;
    QLineEdit* m_prezzoVendita;
    QLineEdit* m_prezzoPubblico;
    QPushButton* m_salva;
    QPushButton* m_annulla;
};
