#pragma once

#include "FinestraDati.h"
#include "ModelloDataset.h"

#include <QHash>

class AzioniDataset;
class BarraAggiornamento;
class BarraNavigazioneDati;
class CampoMemo;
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
    [[nodiscard]] QLabel* etichettaConteggio() const { return m_conteggio; }
    [[nodiscard]] QAction* azioneConta() const { return m_conta; }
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
    // "DATI FILTRATI" follows the search filter of the dataset whose state changed last, not the main list's.
    void impostaFiltroDaUltimoCambiato(bool segui) { m_filtroDaUltimoCambiato = segui; }
    // Leaving the long notes while editing or inserting saves the row.
    void salvaAllUscita(CampoMemo* note);
    // The lower dataset with its own actions (Shift keys); `parte`: the widgets enabled only while the main
    // dataset browses or searches and has rows.
    AzioniDataset* impostaInferiore(Dataset* inferiore, QWidget* parte);
    // `dettagli` (movements of the current row, say) is read only while `pagina` shows, and read again each time
    // it comes forward: moving through the main list with the page hidden reads nothing.
    void leggiSoloInPagina(Dataset* dettagli, QWidget* pagina);
    // While `pagina` shows, the navigation and update bars act on `azioni`.
    void barrePerPagina(QWidget* pagina, AzioniDataset* azioni);
    RicercaIncrementale* creaRicercaIncrementale();
    // The print button becomes usable (it stays disabled while the window has no printouts).
    void abilitaStampa(bool abilita);

    void keyPressEvent(QKeyEvent* event) override;

private:
    void aggiornaStato();
    void portaDettagli(bool daQualsiasiPagina);
    void seguiPagina();
    void apriDatasetPagina();

    Dataset* m_principale = nullptr;
    Dataset* m_inferiore = nullptr;
    Dataset* m_ultimoCambiato = nullptr;
    AzioniDataset* m_azioni = nullptr;
    AzioniDataset* m_azioniInferiori = nullptr;
    GrigliaDati* m_griglia = nullptr;
    QWidget* m_pnlMaster;
    BarraNavigazioneDati* m_barraNavigazione;
    BarraAggiornamento* m_barraAggiornamento;
    QToolBar* m_barraRicerca;
    QAction* m_conta;
    QLabel* m_conteggio;
    QToolButton* m_btnStampa;
    QMenu* m_menuStampa;
    QLabel* m_lblFiltro;
    QTabWidget* m_pagine;
    QWidget* m_elenco;
    QWidget* m_dettagli;
    QWidget* m_parteInferiore = nullptr;
    QWidget* m_campoInserimento = nullptr;
    RicercaIncrementale* m_ricercaIncrementale = nullptr;
    QHash<QWidget*, AzioniDataset*> m_barrePagina;
    QList<QPair<Dataset*, QWidget*>> m_datasetPagina;
    bool m_dettagliSoloDaElenco = false;
    bool m_filtroDaUltimoCambiato = false;
    bool m_stampaDisponibile = false;
};
