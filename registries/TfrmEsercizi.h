#pragma once

#include "FinestraArchivio.h"

// "Esercizi": the fiscal years with their document counters. The year is typed by the user; after every save the
// main window's year list is read again, staying on the working year.
class TfrmEsercizi : public FinestraArchivio
{
    Q_OBJECT

public:
    explicit TfrmEsercizi(QWidget* parent = nullptr);
    Dataset* Esercizi;

private:
    void rileggiAnni();
};
