#pragma once

#include "FinestraArchivio.h"

// "Archivio Spese/Sconti": extra charges and discounts of invoices, as a percentage or a fixed value.
class TfrmSpeseSconti : public FinestraArchivio
{
    Q_OBJECT

public:
    explicit TfrmSpeseSconti(QWidget* parent = nullptr);
    Dataset* SpeseSconti;
};
