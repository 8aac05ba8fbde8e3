/*
 * Declares the article families window, exposing its one dataset, Famiglie.
 */
#pragma once

#include "FinestraArchivio.h"

// "Archivio Famiglie": article families.
class TfrmFamiglie : public FinestraArchivio
{
    Q_OBJECT

public:
    explicit TfrmFamiglie(QWidget* parent = nullptr);
    Dataset* Famiglie;
};
