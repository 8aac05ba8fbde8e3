#pragma once

#include "FinestraElencoDettagli.h"
#include "Money.h"

#include <optional>

class AzioniDataset;
class CampoLookup;
class CampoTesto;
class QPushButton;

// "Carico / Scarico Articoli": stock movements written directly, with their lines. Every movement of the working
// year shows, those of purchases, sales and invoices too; those belong to their documents and are refused here
// before anything can be typed. The reason decides the direction, and with it the price a picked size proposes.
class TfrmCaricoScarico : public FinestraElencoDettagli
{
    Q_OBJECT

public:
    explicit TfrmCaricoScarico(QWidget* parent = nullptr);

    Dataset* Movimenti;
    Dataset* Righe;
    // The records shown beside the movement and the line, each read by its key as they move.
    Dataset* Clienti;
    Dataset* Fornitori;
    Dataset* Misura;
    // The drop-down lists.
    Dataset* ElencoClienti;
    Dataset* ElencoFornitori;
    Dataset* Causali;
    Dataset* ElencoMisure;

    [[nodiscard]] QWidget* paginaArticoli() const { return m_articoli; }
    [[nodiscard]] GrigliaDati* grigliaRighe() const { return m_grigliaRighe; }
    [[nodiscard]] AzioniDataset* azioniRighe() const { return m_azioniRighe; }
    [[nodiscard]] CampoTesto* numeroMovimento() const { return m_numero; }
    [[nodiscard]] CampoLookup* selettoreClienti() const { return m_cliente; }
    [[nodiscard]] CampoLookup* selettoreFornitori() const { return m_fornitore; }
    [[nodiscard]] CampoLookup* selettoreCausali() const { return m_causale; }
    [[nodiscard]] CampoLookup* selettoreMisure() const { return m_misura; }
    [[nodiscard]] QPushButton* btnZoom() const { return m_btnZoom; }
    [[nodiscard]] QPushButton* btnNuovo() const { return m_btnNuovo; }

private:
    void creaElenco();
    void creaDettagli();
    void creaArticoli();
    void creaNumeroMovimento();

    // The movement's state: the drop-downs in front of the names, the focus on "Data", the pages held.
    void statoMovimento(Dataset::Stato stato);
    void statoRiga(Dataset::Stato stato);
    void aggiornaPagine();
    void aggiornaSelettoreMisure();

    void causaleScelta();
    void clienteScelto();
    void fornitoreScelto();
    // A new line takes the movement's reason and direction.
    void nuovaRiga();
    // The size picked for the open line: its price by the line's direction, its VAT, codes and descriptions.
    void copiaMisura(const db::Row& misura);
    void zoom();
    void nuovoArticolo();
    // The amounts of the open line from quantity, price and VAT; an unreadable one stops where it stands.
    void ricalcolaTesti();
    void ricalcolaValori();
    void ricalcola(std::optional<Money> quantita, std::optional<Money> prezzo, std::optional<double> iva);
    [[nodiscard]] bool rigaAperta() const;

    // Checks before the movement or a line changes.
    [[nodiscard]] bool movimentoModificabile();
    [[nodiscard]] bool controllaMovimento();
    [[nodiscard]] bool controllaRiga();

    QWidget* m_articoli = nullptr;
    GrigliaDati* m_grigliaRighe = nullptr;
    AzioniDataset* m_azioniRighe = nullptr;
    CampoTesto* m_numero = nullptr;
    CampoTesto* m_data = nullptr;
    CampoLookup* m_cliente = nullptr;
    CampoLookup* m_fornitore = nullptr;
    CampoLookup* m_causale = nullptr;
    CampoLookup* m_misura = nullptr;
    CampoTesto* m_desCliente = nullptr;
    CampoTesto* m_desFornitore = nullptr;
    CampoTesto* m_desArticolo = nullptr;
    CampoTesto* m_desMisura = nullptr;
    CampoTesto* m_quantita = nullptr;
    CampoTesto* m_prezzo = nullptr;
    CampoTesto* m_iva = nullptr;
    QPushButton* m_btnZoom = nullptr;
    QPushButton* m_btnNuovo = nullptr;
    // After "&Zoom" the article boxes stand in front of the selector until the line is closed.
    bool m_selettoreDietro = false;
};
