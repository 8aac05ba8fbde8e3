#pragma once

#include "FinestraArchivio.h"

// "Archivio Unità di Misura": units of measure with their numeric factor.
class TfrmUnitaMisura : public FinestraArchivio
{
    Q_OBJECT

public:
    explicit TfrmUnitaMisura(QWidget* parent = nullptr);
    Dataset* UnitaMisura;
};
