#pragma once

#include "FinestraArchivio.h"

// "Archivio Causali Trasporto": reasons of transport printed on documents.
class TfrmCausali : public FinestraArchivio
{
    Q_OBJECT

public:
    explicit TfrmCausali(QWidget* parent = nullptr);
    Dataset* Causali;
};
