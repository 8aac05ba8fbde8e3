#pragma once

#include "FinestraArchivio.h"

// "Archivio Condizioni di Pagamento": payment terms.
class TfrmCondizioniPagamento : public FinestraArchivio
{
    Q_OBJECT

public:
    explicit TfrmCondizioniPagamento(QWidget* parent = nullptr);
    Dataset* CondizioniPagamento;
};
