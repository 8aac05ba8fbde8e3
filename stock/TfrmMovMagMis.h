#pragma once

#include "FinestraElencoDettagli.h"

class AzioniDataset;
class CampoTesto;

// "Movimentazione Articoli Magazzino": the stock movements of the working year with their lines, only browsed and
// searched. The customer and the supplier of the current movement and the size of the current line are read by their
// keys as the rows move.
class TfrmMovMagMis : public FinestraElencoDettagli
{
    Q_OBJECT

public:
    explicit TfrmMovMagMis(QWidget* parent = nullptr);

    Dataset* Movimenti;
    Dataset* Righe;
    Dataset* Clienti;
    Dataset* Fornitori;
    Dataset* Misura;

    [[nodiscard]] QWidget* paginaArticoli() const { return m_articoli; }
    [[nodiscard]] GrigliaDati* grigliaRighe() const { return m_grigliaRighe; }
    [[nodiscard]] AzioniDataset* azioniRighe() const { return m_azioniRighe; }
    // "N° Movimento", at the top right.
    [[nodiscard]] CampoTesto* numeroMovimento() const { return m_numero; }

private:
    void creaElenco();
    void creaDettagli();
    void creaArticoli();
    void creaNumeroMovimento();

    QWidget* m_articoli = nullptr;
    GrigliaDati* m_grigliaRighe = nullptr;
    AzioniDataset* m_azioniRighe = nullptr;
    CampoTesto* m_numero = nullptr;
};
