#pragma once

#include "FinestraDocumentoMagazzino.h"

// "Archivio Acquisti": the purchases of the working year with their lines. Lines are entered by bar code, by the
// size selector or through the article selection window; their amounts are recomputed as the user types, and the
// database keeps the header's totals and the stock, read back after every save.
class TfrmAcquistiMis : public FinestraDocumentoMagazzino
{
    Q_OBJECT

public:
    explicit TfrmAcquistiMis(QWidget* parent = nullptr);

    Dataset* Acquisti;
    Dataset* Fornitori;

    [[nodiscard]] CampoLookup* fornitore() const { return controparte(); }

protected:
    QString ricalcola(const QString& daColonna) override;

private:
    void creaElenco();
    void creaDettagli();
    EditorRighe creaEditorRighe(ModuloCampi& v);
};
