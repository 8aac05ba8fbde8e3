#pragma once

#include "FinestraArchivio.h"

// "Archivio Comuni": towns with province and postal code.
class TfrmComuni : public FinestraArchivio
{
    Q_OBJECT

public:
    explicit TfrmComuni(QWidget* parent = nullptr);
    Dataset* Comuni;
};
