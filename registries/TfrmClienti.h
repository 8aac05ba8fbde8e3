#pragma once

#include "FinestraElencoDettagli.h"
#include "PrintQuery.h"

#include <optional>

class AzioniDataset;
class CampoLookup;
class CampoMemo;
class CampoTesto;

// "Archivio Clienti": the customers with their details, their running amounts and their stock movements of the
// working year.
class TfrmClienti : public FinestraElencoDettagli
{
    Q_OBJECT

public:
    explicit TfrmClienti(QWidget* parent = nullptr);

    Dataset* Clienti;
    Dataset* Comuni;
    Dataset* MovimentiArt;

    [[nodiscard]] CampoLookup* cmbComune() const { return m_comune; }
    [[nodiscard]] GrigliaDati* grigliaMovimenti() const { return m_grigliaMovimenti; }
    [[nodiscard]] AzioniDataset* azioniMovimenti() const { return m_azioniMovimenti; }
    [[nodiscard]] QWidget* paginaContabilita() const { return m_contabilita; }
    [[nodiscard]] QWidget* paginaMagazzino() const { return m_magazzino; }
    [[nodiscard]] QWidget* paginaPrivacy() const { return m_privacy; }
    // The text Ctrl+C puts on the clipboard: name, address, postal code, town and province.
    [[nodiscard]] QString testoIndirizzo();

    // The entries of the print menu; the print button itself prints like "Tabellare".
    enum class VoceStampa { Tabellare, Dettagli, TessereTutte, TessereSingola, EtichetteTutte, EtichetteSingola,
                            Magazzino };
    // Asks the confirmation, then prints. False when the user cancelled or the printout could not be made.
    bool btnStampaClick(VoceStampa voce);
    // The statement a print entry runs (the list's, with the towns and the list's ordering).
    [[nodiscard]] PrintQuery queryStampa(VoceStampa voce) const;

private:
    void creaDettagli();
    void creaContabilita();
    void creaMagazzino();
    void creaPrivacy();
    void creaMenuStampa();
    // ClientiNewRecord: the default town and its postal code.
    void ClientiNewRecord();
    // ClientiAfterPost: the customers-changed flag and the privacy page.
    void ClientiAfterPost();
    void comunePrescelto();
    void paginaCambiata(int indice);
    void mostraPrivacy(bool mostra);
    // One column of the settings row; null when it cannot be read.
    db::Value valoreDefault(const QString& colonna);
    // The town with that code, read by its key.
    std::optional<db::Row> comune(const db::Value& codice);

    CampoLookup* m_comune = nullptr;
    GrigliaDati* m_grigliaMovimenti = nullptr;
    AzioniDataset* m_azioniMovimenti = nullptr;
    QWidget* m_contabilita = nullptr;
    QWidget* m_magazzino = nullptr;
    QWidget* m_privacy = nullptr;
};
