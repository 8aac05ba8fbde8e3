#pragma once

#include "FinestraDati.h"
#include "ModelloDataset.h"

#include <QHash>

class AzioniDataset;
class BarraAggiornamento;
class BarraNavigazioneDati;
class BarraRicerca;
class CampoDati;
class CampoTesto;
class Dataset;
class GrigliaDati;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class RicercaIncrementale;

// The list-and-details shape: the bar pnlMaster (navigation, update, search and print), "DATI FILTRATI" while
// criteria are in force, the pages "&Elenco" and "&Dettagli" and the window's further pages, and an optional lower
// dataset (sizes, lines) reached with Shift and the same keys.
class FinestraElencoDettagli : public FinestraDati
{
    Q_OBJECT

public:
    FinestraElencoDettagli(const QString& titolo, const QString& aiuto, QWidget* parent = nullptr);

    [[nodiscard]] Dataset* principale() const { return m_principale; }
    [[nodiscard]] AzioniDataset* azioni() const { return m_azioni; }
    [[nodiscard]] AzioniDataset* azioniInferiori() const { return m_azioniInferiori; }
    [[nodiscard]] GrigliaDati* griglia() const { return m_griglia; }
    [[nodiscard]] QTabWidget* pagine() const { return m_pagine; }
    [[nodiscard]] QWidget* paginaElenco() const { return m_elenco; }
    [[nodiscard]] QWidget* paginaDettagli() const { return m_dettagli; }
    [[nodiscard]] QWidget* pnlMaster() const { return m_pnlMaster; }
    [[nodiscard]] QLabel* lblFiltro() const { return m_lblFiltro; }
    [[nodiscard]] QToolButton* btnStampa() const { return m_btnStampa; }
    [[nodiscard]] QMenu* menuStampa() const { return m_menuStampa; }
    [[nodiscard]] QLabel* etichettaConteggio() const;
    [[nodiscard]] QAction* azioneConta() const;
    [[nodiscard]] RicercaIncrementale* ricercaIncrementale() const { return m_ricercaIncrementale; }
    [[nodiscard]] BarraAggiornamento* barraAggiornamento() const { return m_barraAggiornamento; }

protected:
    Dataset* creaPrincipale(const QString& sql, const QStringList& chiavi, const QString& generatore = {});
    GrigliaDati* creaGriglia(const QList<ColonnaGriglia>& colonne);
    QWidget* aggiungiPagina(const QString& titolo);
    // The field that takes the focus when a row is inserted.
    void impostaCampoInserimento(QWidget* campo) { m_campoInserimento = campo; }
    // "&Dettagli" comes forward only when the operation starts from the list page.
    void impostaDettagliSoloDaElenco(bool solo) { m_dettagliSoloDaElenco = solo; }
    // "DATI FILTRATI" follows the search filter of the dataset whose state changed last, not the main list's. The
    // window's own opening and closing of a dataset (one read only while its page shows) do not count.
    void impostaFiltroDaUltimoCambiato(bool segui) { m_filtroDaUltimoCambiato = segui; }
    // Leaving the field while its row is edited or inserted saves the row, through its dataset's save (with the
    // window's checks), as the save button does.
    void salvaAllUscita(CampoDati* campo);
    // A lower dataset (sizes, lines) with its own actions on Shift and the same keys; `parte`: the widgets enabled
    // only while the main dataset browses or searches and has rows. With `pagina`, its keys act only while that
    // page shows (a window with lines on one page and their details on another). `ricerca`: the lower dataset has a
    // "Search" action of its own for a bar of its own (no key: F8 stays the main dataset's).
    AzioniDataset* impostaInferiore(Dataset* inferiore, QWidget* parte, QWidget* pagina = nullptr,
                                    bool ricerca = false);
    // `dettagli` (movements of the current row, say) is read only while `pagina` shows, and read again each time
    // it comes forward: moving through the main list with the page hidden reads nothing.
    void leggiSoloInPagina(Dataset* dettagli, QWidget* pagina);
    // While `pagina` shows, the navigation, update and search bars, the count, Enter in search mode and the keys
    // act on `dataset` (actions of its own, made here); elsewhere on the main dataset.
    AzioniDataset* datasetPerPagina(QWidget* pagina, Dataset* dataset);
    // The actions acting on the dataset of the page showing.
    [[nodiscard]] AzioniDataset* azioniCorrenti() const;
    RicercaIncrementale* creaRicercaIncrementale();
    // A labelled field at the right of the top bar (the row's number, its date): read-only, searched on.
    CampoTesto* campoInBarra(const QString& etichetta, Dataset* dataset, const QString& colonna, int larghezza);
    // The print button becomes usable (it stays disabled while the window has no printouts).
    void abilitaStampa(bool abilita);

private:
    // The datasets of the window that have actions: the main one (F-keys everywhere but on pages that have a
    // dataset of their own), lower ones (Shift), and those of pages (F-keys while their page shows).
    struct Livello
    {
        Dataset* dataset;
        AzioniDataset* azioni;
        QWidget* pagina;  // null: every page
        bool inferiore;   // Shift keys
        QWidget* parte;   // lower part, enabled with the main dataset browsing
    };
    void aggiungiLivello(const Livello& livello);
    // The dataset's state changed: it becomes the one "DATI FILTRATI" may follow.
    void segnaCambiato(Dataset* dataset, Dataset::Stato stato);
    void aggiornaStato();
    void portaDettagli(bool daQualsiasiPagina);
    void seguiPagina();
    void apriDatasetPagina();
    [[nodiscard]] const Livello* livelloPagina() const;
    // The dataset in search mode: the page's first.
    [[nodiscard]] const Livello* livelloInRicerca() const;

    Dataset* m_principale = nullptr;
    Dataset* m_inferiore = nullptr;
    Dataset* m_ultimoCambiato = nullptr;
    QHash<Dataset*, Dataset::Stato> m_statiVisti;
    AzioniDataset* m_azioni = nullptr;
    AzioniDataset* m_azioniInferiori = nullptr;
    QList<Livello> m_livelli;
    GrigliaDati* m_griglia = nullptr;
    QWidget* m_pnlMaster;
    BarraNavigazioneDati* m_barraNavigazione;
    BarraAggiornamento* m_barraAggiornamento;
    BarraRicerca* m_barraRicerca;
    QToolButton* m_btnStampa;
    QMenu* m_menuStampa;
    QLabel* m_lblFiltro;
    QTabWidget* m_pagine;
    QWidget* m_elenco;
    QWidget* m_dettagli;
    QWidget* m_campoInserimento = nullptr;
    RicercaIncrementale* m_ricercaIncrementale = nullptr;
    QList<QPair<Dataset*, QWidget*>> m_datasetPagina;
    bool m_dettagliSoloDaElenco = false;
    bool m_filtroDaUltimoCambiato = false;
    bool m_stampaDisponibile = false;
};
