#pragma once

#include "FinestraElencoDettagli.h"
#include "PrintQuery.h"

#include <optional>

class AzioniDataset;
class CampoLookup;

// "Archivio Fornitori": the suppliers with their details, what was bought from them and the stock movements of
// their articles in the working year.
class TfrmFornitori : public FinestraElencoDettagli
{
    Q_OBJECT

public:
    explicit TfrmFornitori(QWidget* parent = nullptr);

    Dataset* Fornitori;
    Dataset* Comuni;
    Dataset* MovimentiArt;

    [[nodiscard]] CampoLookup* cmbComune() const { return m_comune; }
    [[nodiscard]] GrigliaDati* grigliaMovimenti() const { return m_grigliaMovimenti; }
    [[nodiscard]] AzioniDataset* azioniMovimenti() const { return m_azioniMovimenti; }
    [[nodiscard]] QWidget* paginaContabilita() const { return m_contabilita; }
    [[nodiscard]] QWidget* paginaMagazzino() const { return m_magazzino; }

    // The entries of the print menu; the print button itself prints like "Tabellare".
    enum class VoceStampa { Tabellare, Dettagli };
    // Asks the confirmation, then prints. False when the user cancelled or the printout could not be made.
    bool btnStampaClick(VoceStampa voce);
    // The statement the printouts run: the list's, with the town's name and the list's ordering.
    [[nodiscard]] PrintQuery queryStampa() const;

private:
    void creaDettagli();
    void creaContabilita();
    void creaMagazzino();
    void creaMenuStampa();
    // FornitoriNewRecord: the default town and its postal code.
    void FornitoriNewRecord();
    void FornitoriAfterPost();
    // A town picked while a new supplier is inserted brings its postal code; editing keeps the code as it is.
    void comunePrescelto();
    // The town with that code, read by its key.
    std::optional<db::Row> comune(const db::Value& codice);

    CampoLookup* m_comune = nullptr;
    GrigliaDati* m_grigliaMovimenti = nullptr;
    AzioniDataset* m_azioniMovimenti = nullptr;
    QWidget* m_contabilita = nullptr;
    QWidget* m_magazzino = nullptr;
};
