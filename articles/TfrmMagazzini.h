#pragma once

#include "FinestraDati.h"

class AreaPianta;
class AzioniDataset;
class BarraAggiornamento;
class BarraNavigazioneDati;
class GrigliaDati;
class QAbstractButton;
class PaginePulsanti;
class QToolButton;
class TRunTimePanel;

// "Archivio Magazzini": the warehouses with the picture of their floor plan and, on the page "Scaffali", the shelves
// of the current warehouse, each drawn on the plan as a red rectangle the user moves and resizes with the mouse
// while the shelf is edited. Shelves are kept in percent of the plan, so they follow it at any size. F-keys act on
// the warehouses, Shift with the same keys on the shelves.
class TfrmMagazzini : public FinestraDati
{
    Q_OBJECT

public:
    enum Pagina
    {
        PaginaMagazzini,
        PaginaScaffali
    };

    explicit TfrmMagazzini(QWidget* parent = nullptr);

    Dataset* Magazzini;
    Dataset* Scaffali;

    [[nodiscard]] int pagina() const;
    // False, and the page unchanged, while the list being left has a row pending.
    bool cambiaPagina(Pagina p);
    [[nodiscard]] QAbstractButton* pulsantePagina(Pagina p) const;
    [[nodiscard]] QWidget* barraMagazzini() const { return m_barraMagazzini; }
    [[nodiscard]] AzioniDataset* azioniMagazzini() const { return m_azioniMagazzini; }
    [[nodiscard]] AzioniDataset* azioniScaffali() const { return m_azioniScaffali; }
    [[nodiscard]] QToolButton* pulsanteImmagine() const { return m_immagine; }
    [[nodiscard]] AreaPianta* areaPianta() const { return m_area; }
    [[nodiscard]] TRunTimePanel* rettangolo() const { return m_rettangolo; }
    [[nodiscard]] GrigliaDati* grigliaScaffali() const { return m_grigliaScaffali; }

    // Chooses the plan's picture; only while the warehouse is edited or inserted.
    void scegliImmagine();

private:
    QWidget* creaPaginaMagazzini();
    QWidget* creaPaginaScaffali();
    void caricaPianta();
    void mostraScaffale();
    void scriviBordi();
    void seguiStato();

    AzioniDataset* m_azioniMagazzini;
    AzioniDataset* m_azioniScaffali;
    QWidget* m_barraMagazzini;
    BarraNavigazioneDati* m_navigazione;
    BarraAggiornamento* m_aggiornamento;
    PaginePulsanti* m_pagine;
    QToolButton* m_immagine = nullptr;
    AreaPianta* m_area = nullptr;
    TRunTimePanel* m_rettangolo = nullptr;
    GrigliaDati* m_grigliaScaffali = nullptr;
    QWidget* m_campoMagazzino = nullptr;
    QWidget* m_campoScaffale = nullptr;
    bool m_scrivendo = false;
};
