#pragma once

#include "FinestraDati.h"

// The data-window machinery (transactions, opening, key help, close check, Enter between fields) for a window that
// must be a dialog: the dialog holds one of these as its whole content and declares its datasets on it.
class PannelloDati : public FinestraDati
{
    Q_OBJECT

public:
    PannelloDati(const QString& titolo, const QString& aiuto, QWidget* parent = nullptr);

    using FinestraDati::aggiungiDataset;
    using FinestraDati::aggiungiGrigliaSalvata;
    using FinestraDati::assicuraFuoco;
    using FinestraDati::dichiaraTasto;
    using FinestraDati::impostaFuocoIniziale;
    using FinestraDati::impostaInvioTraCampi;
};
