#pragma once

#include "FinestraArchivio.h"

// "Archivio Porti": carriage terms.
class TfrmPorti : public FinestraArchivio
{
    Q_OBJECT

public:
    explicit TfrmPorti(QWidget* parent = nullptr);
    Dataset* Porti;
};
