#pragma once

#include "FinestraDocumentoMagazzino.h"

class CampoSN;

// "Archivio Vendite": the sales of the working year with their lines. A line's discount is typed either as a
// percentage or as an amount per unit, the other one derived from it. A sale marked pending is billed later with
// the other pending sales of a period; once billed, its pending flag no longer changes.
class TfrmVenditeMis : public FinestraDocumentoMagazzino
{
    Q_OBJECT

public:
    explicit TfrmVenditeMis(QWidget* parent = nullptr);

    Dataset* Vendite;
    Dataset* Clienti;

    [[nodiscard]] CampoLookup* cliente() const { return controparte(); }
    [[nodiscard]] CampoSN* sospeso() const { return m_sospeso; }
    [[nodiscard]] CampoSN* pagato() const { return m_pagato; }
    // The sale's number in the header, where a new sale puts the focus.
    [[nodiscard]] CampoTesto* numero() const { return m_numero; }
    // The sale's date in the header, typed only while the sale is made.
    [[nodiscard]] CampoTesto* data() const { return m_data; }

protected:
    // Percentage mode (the discount from the percentage) everywhere but a key in "Sconto", which derives the
    // percentage from the amount.
    QString ricalcola(const QString& daColonna) override;
    // The mode of the last key in the line's boxes.
    QString ricalcolaPrimaDiConfermare() override;

private:
    void creaElenco();
    void creaDettagli();
    EditorRighe creaEditorRighe(ModuloCampi& v);
    // "Sospeso?" is read-only once the sale has been invoiced.
    void bloccaSospeso();
    // The percentage in its box; while the box shows what the line holds, the line's exact value.
    [[nodiscard]] std::optional<double> percentualeSconto() const;

    CampoSN* m_sospeso = nullptr;
    CampoSN* m_pagato = nullptr;
    CampoTesto* m_numero = nullptr;
    CampoTesto* m_data = nullptr;
    bool m_modoImporto = false;
};
