#pragma once

#include "FinestraElencoDettagli.h"

class AzioniDataset;
class CampoLookup;
class CampoTesto;
class GrigliaDati;
class InserimentoRapidoRighe;
class QGroupBox;

// "Archivio Acquisti": the purchases of the working year with their lines. Lines are entered by bar code, by the
// size selector or through the article selection window; their amounts are recomputed as the user types, and the
// database keeps the header's totals and the stock, read back after every save.
class TfrmAcquistiMis : public FinestraElencoDettagli
{
    Q_OBJECT

public:
    explicit TfrmAcquistiMis(QWidget* parent = nullptr);

    Dataset* Acquisti;
    Dataset* Righe;
    Dataset* Fornitori;
    Dataset* ArticoliMisure;

    [[nodiscard]] InserimentoRapidoRighe* inserimentoRapido() const { return m_rapido; }
    [[nodiscard]] AzioniDataset* azioniRighe() const { return m_azioniRighe; }
    [[nodiscard]] GrigliaDati* grigliaRighe() const { return m_grigliaRighe; }
    [[nodiscard]] QGroupBox* gruppoRighe() const { return m_gruppoRighe; }
    [[nodiscard]] CampoLookup* fornitore() const { return m_fornitore; }

    // The line's amounts from the boxes as typed. Nothing unless the line is open; a box that cannot be read stops
    // it silently, keeping what this pass assigned. Returns the caption of that box (empty when it ran through).
    QString ricalcolaRiga();

private:
    void creaElenco();
    void creaDettagli();
    void creaRighe(QWidget* pagina);
    void creaNumeroData();
    void AcquistiNewRecord();
    void RigheNewRecord();
    void dopoSalvataggio();
    bool controllaRiga();

    InserimentoRapidoRighe* m_rapido = nullptr;
    AzioniDataset* m_azioniRighe = nullptr;
    GrigliaDati* m_grigliaRighe = nullptr;
    QGroupBox* m_gruppoRighe = nullptr;
    CampoLookup* m_fornitore = nullptr;
    // The seven boxes of the recomputation, in its order of reading.
    QHash<QString, CampoTesto*> m_importi;
};
