#pragma once

#include "FinestraDati.h"

class AzioniDataset;
class BarraAggiornamento;
class BarraNavigazioneDati;
class QAbstractButton;
class PaginePulsanti;

// "Archivio Categorie Articoli": categories and, on a second page, the sub-categories of the current category.
// The bars act on the page shown; the F-keys always act on the categories. The page changes only while both
// lists are browsing.
class TfrmCategorie : public FinestraDati
{
    Q_OBJECT

public:
    enum Pagina
    {
        PaginaCategorie,
        PaginaSottoCategorie
    };

    explicit TfrmCategorie(QWidget* parent = nullptr);

    Dataset* Categorie;
    Dataset* SottoCategorie;

    [[nodiscard]] int pagina() const;
    [[nodiscard]] QAbstractButton* pulsantePagina(Pagina p) const;
    [[nodiscard]] BarraAggiornamento* barraAggiornamento() const { return m_aggiornamento; }
    [[nodiscard]] BarraNavigazioneDati* barraNavigazione() const { return m_navigazione; }
    [[nodiscard]] AzioniDataset* azioniCategorie() const { return m_azioniCategorie; }
    [[nodiscard]] AzioniDataset* azioniSottoCategorie() const { return m_azioniSottoCategorie; }

private:
    QWidget* creaPaginaCategorie();
    QWidget* creaPaginaSottoCategorie();
    // False, and the page unchanged, while either list has a row pending.
    bool cambiaPagina(Pagina p);
    // The bars act on the list of the page shown.
    void seguiPagina();

    AzioniDataset* m_azioniCategorie;
    AzioniDataset* m_azioniSottoCategorie;
    BarraNavigazioneDati* m_navigazione;
    BarraAggiornamento* m_aggiornamento;
    PaginePulsanti* m_pagine;
    QWidget* m_campoCategoria[2];
    QWidget* m_campoSottoCategoria = nullptr;
};
