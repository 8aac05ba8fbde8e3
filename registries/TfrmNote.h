#pragma once

#include "FinestraArchivio.h"

// "Archivio Note Documenti": standard notes chosen in documents.
class TfrmNote : public FinestraArchivio
{
    Q_OBJECT

public:
    explicit TfrmNote(QWidget* parent = nullptr);
    Dataset* Note;
};
