#pragma once

#include "FinestraElencoDettagli.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class BarraAggiornamento;
class CampoDati;
class CampoLookup;
class CampoMemo;
class CampoSN;
class CampoTesto;
class CatenaPrezzi;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

// "Archivio Articoli": the articles with their classification, position, supplier, price chain, stock values,
// notes, photo and the stock movements of the working year. In sizes mode (the shop's default) the accounting and
// stock panels edit the current size of the article; in plain mode the article itself.
class TfrmArticoli : public FinestraElencoDettagli
{
    Q_OBJECT

public:
    explicit TfrmArticoli(QWidget* parent = nullptr);
    ~TfrmArticoli() override;

    Dataset* Articoli;
    Dataset* Misure;
    Dataset* Categorie;
    Dataset* CategorieDett;
    Dataset* Magazzini;
    Dataset* Scaffali;
    Dataset* Fornitori;
    Dataset* UnitaMisura;
    Dataset* Famiglie;
    Dataset* Movimenti;

    [[nodiscard]] bool modoMisure() const { return m_modoMisure; }
    // The dataset the accounting and stock panels edit now.
    [[nodiscard]] Dataset* datasetContabile() const { return m_contabile; }
    [[nodiscard]] QCheckBox* chkCreazioneMisura() const { return m_creazioneMisura; }
    [[nodiscard]] CampoTesto* campo(const QString& colonna) const;
    [[nodiscard]] CampoLookup* lookup(const QString& colonna) const;
    [[nodiscard]] QToolButton* btnModificaManuale() const { return m_modificaManuale; }
    [[nodiscard]] QToolButton* btnCodBarre() const { return m_btnCodBarre; }
    [[nodiscard]] QToolButton* btnPrezziNascosti() const { return m_btnPrezziNascosti; }
    [[nodiscard]] QToolButton* btnMappaMagazzino() const { return m_btnMappaMagazzino; }
    [[nodiscard]] QToolButton* btnMappaScaffale() const { return m_btnMappaScaffale; }
    // The map of the warehouses holding the listed articles (`singolo`: the current one's).
    void mostraMappa(bool singolo);
    // The article's shelf picked on the map.
    void scegliScaffaleSullaMappa();
    [[nodiscard]] QToolButton* btnPivot() const { return m_btnPivot; }
    [[nodiscard]] QLineEdit* siglaCorrente() const { return m_siglaCorrente; }
    [[nodiscard]] QWidget* paginaContabilita() const { return m_paginaContabilita; }
    [[nodiscard]] QWidget* paginaVarie() const { return m_paginaVarie; }
    [[nodiscard]] QWidget* paginaMovimenti() const { return m_paginaMovimenti; }
    [[nodiscard]] GrigliaDati* grigliaMovimenti() const { return m_grigliaMovimenti; }
    [[nodiscard]] QWidget* areaInferiore() const { return m_areaInferiore; }
    // The five movable panels and their toggles, in the toolbar's order: "Note estese", "Foto", "Misure",
    // "Contabilità", "Magazzino".
    [[nodiscard]] QWidget* pannello(int indice) const { return m_pannelli.value(indice).pannello; }
    [[nodiscard]] QToolButton* interruttore(int indice) const { return m_pannelli.value(indice).interruttore; }
    [[nodiscard]] QLabel* foto() const { return m_foto; }
    [[nodiscard]] QCheckBox* chkRidimensiona() const { return m_ridimensiona; }
    [[nodiscard]] QToolButton* btnPercorsoFoto() const { return m_btnPercorso; }
    // The print entries by their caption ("Tabellare", "Dettagli", "Articoli", "Normale", "Pubblico", ...).
    [[nodiscard]] QAction* voceStampa(const QString& testo) const;

    // The sizes panel: its edits by column, its list, its update bar and buttons.
    [[nodiscard]] CampoTesto* campoMisura(const QString& colonna) const;
    [[nodiscard]] GrigliaDati* grigliaMisure() const { return m_grigliaMisure; }
    [[nodiscard]] BarraAggiornamento* barraMisure() const { return m_barraMisure; }
    [[nodiscard]] QToolButton* btnGeneraCodiceBarre() const { return m_btnGeneraCB; }
    [[nodiscard]] QToolButton* btnGeneraPrezzoCodificato() const { return m_btnGeneraPrezzo; }

    // Shift+F3: a new size; an article still being inserted is posted first. False when no size was started.
    bool nuovaMisura();
    // A new bar code for the size being edited or inserted (nothing otherwise), then the articles' own codes follow
    // their sizes.
    void generaCodiceBarreMisura();
    // The coded price of the size being edited or inserted (nothing otherwise).
    void generaPrezzoCodificato();
    // "Creazione automatica prezzi codificati": every size of every listed article gets its coded price and is posted.
    void creaPrezziCodificati();

    // Fills the accounting and stock panels from the articles (plain mode, a new article with its first size) or
    // from the sizes.
    void legaContabilita(Dataset* dataset);

protected:
    void dopoApertura() override;

private:
    struct Pannello
    {
        QWidget* pannello = nullptr;
        QToolButton* interruttore = nullptr;
        // The toggle's place in its toolbar: a toolbar shows or hides its widgets through it.
        QAction* voce = nullptr;
        QWidget* casa = nullptr;
    };

    void creaDettagli();
    void creaContabilita();
    void creaMagazzino();
    void creaVarie();
    void creaMisure();
    // The user's changes to the text of `campo` run the price chain from its column.
    void seguiCatena(CampoTesto* campo);
    void MisureNewRecord();
    [[nodiscard]] bool controllaMisura();
    // The size's bar code was typed or generated in this edit or insertion.
    [[nodiscard]] bool codiceBarreMisuraCambiato() const;
    void statoMisure();
    void aggiornaTastiMisure();
    [[nodiscard]] bool misuraInAttesaDiModifica() const;
    void creaMovimenti();
    void creaBarraStrumenti();
    void creaStampe();
    // The dataset's "Rileggi", named for the window's bars.
    static QAction* rilettura(AzioniDataset* azioni, const QString& nome, const QString& suggerimento);
    // The fields the window's code and tests reach by column.
    CampoTesto* registra(CampoTesto* campo);
    CampoLookup* registra(CampoLookup* campo);

    void ArticoliNewRecord();
    void ArticoliAfterPost(Dataset* dataset, bool inserito);
    void statoArticoli();
    void modificaManuale(bool giu);
    void aggiornaSolaLetturaMagazzino();
    void caricaFoto();
    void scegliFoto();
    void disponiPannelli();
    void stampa(bool dettagli);
    QColor coloreRiga(int riga) const;
    [[nodiscard]] db::Value opzione(const QString& colonna);

    bool m_modoMisure = true;
    Dataset* m_contabile = nullptr;
    std::unique_ptr<CatenaPrezzi> m_catena;
    QHash<QString, CampoTesto*> m_campi;
    QHash<QString, CampoLookup*> m_lookup;
    QList<CampoDati*> m_campiContabili;
    QList<CampoTesto*> m_valoriMagazzino;
    QCheckBox* m_creazioneMisura = nullptr;
    QToolButton* m_modificaManuale = nullptr;
    QToolButton* m_btnCodBarre = nullptr;
    QToolButton* m_btnPrezziNascosti = nullptr;
    QToolButton* m_btnMappaScaffale = nullptr;
    QToolButton* m_btnMappaMagazzino = nullptr;
    QToolButton* m_btnPivot = nullptr;
    QLineEdit* m_siglaCorrente = nullptr;
    QWidget* m_paginaContabilita = nullptr;
    QWidget* m_paginaVarie = nullptr;
    QWidget* m_paginaMovimenti = nullptr;
    GrigliaDati* m_grigliaMovimenti = nullptr;
    QWidget* m_areaInferiore = nullptr;
    QHBoxLayout* m_layoutInferiore = nullptr;
    QHBoxLayout* m_layoutContabilita = nullptr;
    QGridLayout* m_layoutVarie = nullptr;
    QList<Pannello> m_pannelli;
    QWidget* m_pnlContabilita = nullptr;
    QWidget* m_pnlMagazzino = nullptr;
    QWidget* m_pnlNote = nullptr;
    QWidget* m_pnlFoto = nullptr;
    QWidget* m_pnlMisure = nullptr;
    QHash<QString, CampoTesto*> m_campiMisura;
    GrigliaDati* m_grigliaMisure = nullptr;
    BarraAggiornamento* m_barraMisure = nullptr;
    QToolButton* m_btnGeneraCB = nullptr;
    QToolButton* m_btnGeneraPrezzo = nullptr;
    QLabel* m_foto = nullptr;
    QCheckBox* m_ridimensiona = nullptr;
    QToolButton* m_btnPercorso = nullptr;
    // The price field the user typed in last: the price chain reads its text as typed.
    QPointer<CampoTesto> m_ultimoDigitato;
};
