#pragma once

#include "DialogoDati.h"

class AzioniDataset;
class BarraAggiornamento;
class CampoLookup;
class Dataset;
class ModuloCampi;
class PannelloDati;
class QAbstractButton;
class QTabWidget;

// "Opzioni programma": the company data and the program's defaults, the one row of VALORIDEFAULT, edited with the
// edit, save and cancel buttons only. A fresh modal instance for each command.
class TfrmOpzioni : public DialogoDati
{
    Q_OBJECT

public:
    explicit TfrmOpzioni(QWidget* parent = nullptr);

    // Chooses the logo picture; only while the row is being edited.
    void LogoButtonClick();

    Dataset* ValoriDefault;

    [[nodiscard]] QTabWidget* pagine() const { return m_pagine; }
    [[nodiscard]] BarraAggiornamento* barraAggiornamento() const { return m_aggiornamento; }
    [[nodiscard]] AzioniDataset* azioni() const { return m_azioni; }
    [[nodiscard]] QAbstractButton* pulsanteLogo() const { return m_logo; }

private:
    QWidget* creaPaginaGenerali();
    QWidget* creaPaginaClienti();
    QWidget* creaPaginaFatturazione();
    QWidget* creaPaginaMagazzino();
    // The pages' fields stand in three pairs of label and field; most span them all.
    static constexpr int Coppie = 3;
    // A drop-down over `tabella`, on row `riga` across the page, whose CODICE goes into `colonna`, read again each
    // time it opens.
    CampoLookup* lookup(ModuloCampi& m, int riga, const QString& colonna, const QString& tabella,
                        const QString& etichetta, const QString& mostrata = QStringLiteral("DESCRIZIONE"));

    PannelloDati* m_dati;
    AzioniDataset* m_azioni;
    BarraAggiornamento* m_aggiornamento;
    QTabWidget* m_pagine;
    QAbstractButton* m_logo = nullptr;
};
