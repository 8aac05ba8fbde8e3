#include "TfrmCaricoScarico.h"

#include "AzioniDataset.h"
#include "BarraNavigazione.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "LettureTabelle.h"
#include "Money.h"
#include "ProvaFinestre.h"
#include "SelezioneArticoli.h"
#include "TfrmWizardArticoli.h"

#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <map>

namespace {

std::map<QString, LettureTabella> differenza(const std::map<QString, LettureTabella>& prima,
                                             const std::map<QString, LettureTabella>& dopo)
{
    std::map<QString, LettureTabella> out;
    for (const auto& [tabella, l] : dopo) {
        const LettureTabella p = prima.count(tabella) ? prima.at(tabella) : LettureTabella{};
        if (l.sequenziali != p.sequenziali || l.indicizzate != p.indicizzate)
            out[tabella] = {l.sequenziali - p.sequenziali, l.indicizzate - p.indicizzate};
    }
    return out;
}

QString descrivi(const std::map<QString, LettureTabella>& letture)
{
    QStringList out;
    for (const auto& [tabella, l] : letture)
        out << QStringLiteral("%1 %2+%3").arg(tabella).arg(l.sequenziali).arg(l.indicizzate);
    return out.join(QStringLiteral(", "));
}

const QString RifiutoAcquisto = QStringLiteral("Movimento creato dall'acquisto N° 12: modificarlo o cancellarlo dagli "
                                               "Acquisti");

// Two articles of one size each with their prices, a customer, a supplier, two reasons beside the standard ones (one
// that loads and unloads, one that does neither), and purchase N° 12 whose movement the database mirrors.
class CaricoScarico : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        prepara();
        anno = QDate::currentDate().year();
        for (const char* sql : {
                 "INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (7, 'MAGLIERIA')",
                 "INSERT INTO CLIENTI (CODICE, NOMINATIVO, ATTIVO, TELEFONO1, NOTEBREVI)"
                 " VALUES (1, 'ROSSI MARIO', 'S', '055 123456', 'PAGA A 30 GIORNI')",
                 "INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (2, 'BIANCHI LUCA')",
                 "INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE, ATTIVO, TELEFONO1)"
                 " VALUES (1, 'TESSILE SRL', 'N', '02 7654321')",
                 "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA) VALUES (1, 'CAMICIA LINO', 7)",
                 "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA) VALUES (2, 'MAGLIA LANA', 7)",
                 "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, SIGLA, CODICEBARRE)"
                 " VALUES (1, 1, 'S', 'CL-S', '8001234567893')",
                 "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, SIGLA) VALUES (2, 2, 'M', 'ML-M')",
                 "UPDATE ARTICOLI_DETT SET PREZZOACQUISTONETTO = 8, PREZZOVENDITA = 20, PERC_IVA = 22",
                 "ALTER SEQUENCE GEN_ARTICOLI RESTART WITH 10",
                 "ALTER SEQUENCE GEN_ARTICOLI_DETT RESTART WITH 10",
                 "INSERT INTO CAUSALI_MAGAZZINO (DESCRIZIONE, FLAG_CARICO, FLAG_SCARICO, SIGLA)"
                 " VALUES ('CARICO E SCARICO', '+', '+', 'ENTRAMBI')",
                 "INSERT INTO CAUSALI_MAGAZZINO (DESCRIZIONE, FLAG_CARICO, FLAG_SCARICO, SIGLA)"
                 " VALUES ('SOLO NOTA', '-', '-', 'NESSUNO')",
             })
            esegui(QString::fromUtf8(sql));
        esegui("INSERT INTO ACQUISTI_MIS (ANNO, DATA, CODICE, C_FORNITORE, DES_FORNITORE)"
               " VALUES (:A, CURRENT_DATE - 1, 12, 1, 'TESSILE SRL')",
               {{"A", anno}});
        esegui("INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA,"
               " QUANTITA, PREZZO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
               " VALUES (:A, CURRENT_DATE - 1, 12, 1, 1, 'CAMICIA LINO', 'S', 10, 8, 80, 22, 17.6, 97.6)",
               {{"A", anno}});
        specchio = leggi("SELECT C_MOV_MAG FROM ACQUISTI_MIS WHERE CODICE = 12").toInt();
    }
    void TearDown() override
    {
        SelezioneArticoli::impostaSostituto({});
        if (f && m) {
            f->azioniRighe()->eseguiAnnulla();
            f->azioni()->eseguiAnnulla();
        }
        ProvaFinestre::TearDown();
    }

    void apri()
    {
        f = ProvaFinestre::apri<TfrmCaricoScarico>("Magazzino +", "Carico Scarico");
        ASSERT_TRUE(f);
    }

    // F3, the reason chosen in its drop-down by the keys, F5.
    void nuovoMovimento(const QString& causale)
    {
        tasto(Qt::Key_F3);
        ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Inserimento);
        ASSERT_TRUE(scegliInTendina(f->selettoreCausali(), causale));
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione) << testiMessaggi().join('|').toStdString();
    }
    // Page "&Articoli" by its tab, Shift+F3: the focus on the size selector.
    void nuovaRiga()
    {
        if (f->pagine()->currentWidget() != f->paginaArticoli())
            clicPagina(f->pagine(), f->paginaArticoli());
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Inserimento);
        ASSERT_TRUE(f->selettoreMisure()->hasFocus())
            << "a new line starts on the sizes, not on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    }
    // A size picked as the clerk does: the beginning of its name typed in the selector, Enter on the list under it.
    void scegliMisura(const QString& inizio)
    {
        raggiungi(f->selettoreMisure());
        scrivi(inizio);
        ASSERT_TRUE(f->selettoreMisure()->elenco()->isVisible());
        tasto(Qt::Key_Return);
    }
    static void digita(QWidget* campo, const QString& testo)
    {
        raggiungi(campo);
        if (auto* edit = qobject_cast<QLineEdit*>(campo))
            edit->selectAll();
        scrivi(testo);
    }
    Money riga(const char* colonna) const { return f->Righe->valore(QString::fromLatin1(colonna)).toMoney(); }
    Money misura(const char* colonna)
    {
        return leggi(QStringLiteral("SELECT %1 FROM ARTICOLI_DETT WHERE C_ARTICOLO = 1").arg(colonna)).toMoney();
    }
    qint64 giacenza(int articolo = 1)
    {
        return leggi("SELECT QUANTITA FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A", {{"A", articolo}}).toLongLong();
    }
    // Moves to the movement with that number.
    void vaiAMovimento(int codice) { ASSERT_TRUE(f->Movimenti->posiziona("CODICE", codice)); }

    int anno = 0;
    int specchio = 0;
    TfrmCaricoScarico* f = nullptr;
};

TEST_F(CaricoScarico, TheWindowItsListAndItsPages)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    // The navigator's item runs the same command: the window created on first use is brought forward.
    bool voceAttiva = false;
    BarraNavigazione* n = m->Outlook();
    for (int g = 0; g < n->numeroGruppi(); ++g)
        for (int i = 0; i < n->elementi(g)->count(); ++i)
            if (n->titoloGruppo(g) == QStringLiteral("Magazzino +") &&
                n->elementi(g)->item(i)->text() == QStringLiteral("Carico Scarico"))
                voceAttiva = n->elementi(g)->item(i)->flags() & Qt::ItemIsEnabled;
    EXPECT_TRUE(voceAttiva);
    m->OutlookItemClick(QStringLiteral("Magazzino +"), QStringLiteral("Carico Scarico"));
    EXPECT_EQ(m->areaFinestre()->activeSubWindow()->widget(), f);
    EXPECT_EQ(m->areaFinestre()->subWindowList().size(), 1);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Carico / Scarico Articoli"));
    EXPECT_TRUE(f->parentWidget()->isMaximized());
    EXPECT_EQ(m->pnlHelp()->text(), QStringLiteral("F2 : Modifica -- F3 : Aggiungi -- F4 : Cancella -- F5 : Conferma "
                                                   "-- F6 : Annulla -- F7 : Aggiorna -- F8 : Ricerca"));
    QStringList pagine;
    for (int i = 0; i < f->pagine()->count(); ++i)
        pagine << f->pagine()->tabText(i);
    EXPECT_EQ(pagine, (QStringList{"&Elenco", "&Dettagli", "&Articoli"}));
    EXPECT_EQ(titoli(f->griglia()), (QStringList{"Data", "N°", "Causale", "Totale", "Note"}));
    const QStringList layout = f->griglia()->layout();
    ASSERT_EQ(layout.size(), 5);
    EXPECT_EQ((QStringList{layout[1], layout[3], layout[4]}),
              (QStringList{"CODICE=WIDTH=60", "TOTALE=WIDTH=65", "NOTEBREVI=WIDTH=126"}));
    EXPECT_EQ(f->griglia()->horizontalHeader()->sectionResizeMode(2), QHeaderView::Stretch);
    EXPECT_EQ(titoli(f->grigliaRighe()),
              (QStringList{"Articolo", "Misura", "Quantità", "Prezzo", "Imponibile", "Imposta", "Totale"}));
    EXPECT_FALSE(f->btnStampa()->isVisibleTo(f));
    // The purchase's movement shows with the others of the year.
    EXPECT_EQ(colonnaElenco(f->griglia(), 1), QStringList{QString::number(specchio)});
    EXPECT_EQ(f->numeroMovimento()->text(), QString::number(specchio));

    // Browsing, the kept names are in front; editing, the drop-downs, with the focus on "Data".
    clicPagina(f->pagine(), f->paginaDettagli());
    EXPECT_TRUE(campo(f, "DES_FORNITORE")->isVisible());
    EXPECT_EQ(campo(f, "DES_FORNITORE")->text(), QStringLiteral("TESSILE SRL"));
    EXPECT_FALSE(f->selettoreFornitori()->isVisible());
    EXPECT_EQ(campo(f, "TELEFONO1", f->Fornitori)->text(), QStringLiteral("02 7654321"));
    clicPagina(f->pagine(), f->paginaElenco());
    tasto(Qt::Key_F3);
    EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
    EXPECT_EQ(QApplication::focusWidget(), campo(f, "DATA", f->Movimenti));
    EXPECT_EQ(f->Movimenti->valore("DATA").toDate(), QDate::currentDate());
    EXPECT_TRUE(f->selettoreClienti()->isVisible());
    EXPECT_TRUE(f->selettoreFornitori()->isVisible());
    EXPECT_FALSE(campo(f, "DES_CLIENTE")->isVisible());
    EXPECT_EQ(f->selettoreClienti()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // The other pages cannot be reached while the movement is edited.
    EXPECT_FALSE(f->pagine()->isTabEnabled(0));
    EXPECT_FALSE(f->pagine()->isTabEnabled(2));
    clicPagina(f->pagine(), f->paginaArticoli());
    EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
    // Closing is refused while the movement is edited.
    EXPECT_FALSE(chiudi(f));
    EXPECT_EQ(testiMessaggi().last(),
              QStringLiteral("Per chiudere la finestra è necessario completare l'operazione in corso"));
    EXPECT_EQ(f->Movimenti->stato(), Dataset::Stato::Inserimento);
    // The customers' and suppliers' drop-downs lower the flags their windows raised when they open.
    m->sessione().ClientiModificati = true;
    m->sessione().FornitoriModificati = true;
    f->selettoreClienti()->showPopup();
    EXPECT_FALSE(m->sessione().ClientiModificati);
    EXPECT_TRUE(m->sessione().FornitoriModificati);
    tasto(Qt::Key_Escape);
    f->selettoreFornitori()->showPopup();
    EXPECT_FALSE(m->sessione().FornitoriModificati);
    tasto(Qt::Key_Escape);
    tasto(Qt::Key_F6);
    EXPECT_TRUE(f->pagine()->isTabEnabled(0));
    EXPECT_TRUE(f->pagine()->isTabEnabled(2));

    // The lines have their own search (from their bar) and count; F8 stays the movements'.
    clicPagina(f->pagine(), f->paginaArticoli());
    ASSERT_TRUE(f->azioniRighe()->cerca());
    EXPECT_TRUE(f->azioniRighe()->cerca()->shortcut().isEmpty());
    f->azioniRighe()->cerca()->trigger();
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Ricerca);
    EXPECT_EQ(QApplication::focusWidget(), campo(f, "DES_ARTICOLO"));
    scrivi("cam");
    tasto(Qt::Key_Return);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
    EXPECT_EQ(colonnaElenco(f->grigliaRighe(), 0), QStringList{"CAMICIA LINO"});
    tasto(Qt::Key_F8);
    EXPECT_EQ(f->Movimenti->stato(), Dataset::Stato::Ricerca);
    tasto(Qt::Key_F6);
}

// Steps 1 to 6 through the window: the reason gives the movement its description and direction, a new line takes
// them, the size picked (by the selector or through "&Zoom") proposes its price by that direction, and the amounts
// follow.
TEST_F(CaricoScarico, TheReasonDecidesThePriceAPickedSizeProposes)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    const Money netto = misura("PREZZOACQUISTONETTO");
    const Money vendita = misura("PREZZOVENDITA");
    ASSERT_NE(netto, vendita);
    QStringList chieste;
    SelezioneArticoli::impostaSostituto([&](QStringList& richieste, const QStringList&) {
        chieste = richieste;
        const QHash<QString, QString> valori = {{"ARTICOLI.CODICE", "1"},
                                                {"CODICE", "1"},
                                                {"ARTICOLI.DESCRIZIONE", "CAMICIA LINO"},
                                                {"MISURA", "S"},
                                                {"PREZZOACQUISTONETTO", netto.toString(2, false)},
                                                {"PREZZOVENDITA", vendita.toString(2, false)}};
        for (QString& r : richieste) {
            const QString sorgente = r.section('=', 1);
            r = r.section('=', 0, 0) + '=' + valori.value(sorgente);
        }
        return true;
    });
    const struct
    {
        const char* causale;
        const char* carico;
        const char* scarico;
        bool zoom;
        std::optional<Money> prezzo; // nothing: the line's own (0 on a new line)
        const char* richiestaPrezzo;
    } casi[] = {
        {"CARICO DIRETTO", "+", "-", false, netto, nullptr},
        {"SCARICO DIRETTO", "-", "+", false, vendita, nullptr},
        {"CARICO E SCARICO", "+", "+", false, vendita, nullptr},
        {"SOLO NOTA", "-", "-", false, std::nullopt, nullptr},
        // Through the selection window the load price wins, and the VAT is not taken.
        {"CARICO E SCARICO", "+", "+", true, netto, "PREZZO=PREZZOACQUISTONETTO"},
        {"SCARICO DIRETTO", "-", "+", true, vendita, "PREZZO=PREZZOVENDITA"},
        {"SOLO NOTA", "-", "-", true, std::nullopt, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.causale) + (c.zoom ? " by zoom" : " by the selector"));
        ASSERT_NO_FATAL_FAILURE(nuovoMovimento(QString::fromLatin1(c.causale)));
        EXPECT_EQ(f->Movimenti->valore("DES_CAUSALE").toString(), QLatin1String(c.causale));
        EXPECT_EQ(f->Movimenti->valore("FLAG_CARICO").toString(), QLatin1String(c.carico));
        EXPECT_EQ(f->Movimenti->valore("FLAG_SCARICO").toString(), QLatin1String(c.scarico));
        ASSERT_NO_FATAL_FAILURE(nuovaRiga());
        EXPECT_EQ(f->Righe->valore("C_CAUSALE"), f->Movimenti->valore("C_CAUSALE"));
        EXPECT_EQ(f->Righe->valore("FLAG_CARICO").toString(), QLatin1String(c.carico));
        EXPECT_EQ(f->Righe->valore("FLAG_SCARICO").toString(), QLatin1String(c.scarico));
        EXPECT_FALSE(campo(f, "DES_ARTICOLO")->isVisible()) << "the selector lies over the article's boxes";
        if (c.zoom) {
            chieste.clear();
            clic(f->btnZoom());
            QStringList attese = {"C_ARTICOLO=ARTICOLI.CODICE", "C_MISURA=CODICE", "DES_ARTICOLO=ARTICOLI.DESCRIZIONE",
                                  "DES_MISURA=MISURA"};
            if (c.richiestaPrezzo[0])
                attese << QString::fromLatin1(c.richiestaPrezzo);
            EXPECT_EQ(chieste, attese);
            EXPECT_TRUE(campo(f, "DES_ARTICOLO")->isVisible()) << "the selector goes behind";
        } else {
            ASSERT_NO_FATAL_FAILURE(scegliMisura("CAM"));
        }
        EXPECT_EQ(f->Righe->valore("C_ARTICOLO").toInt(), 1);
        EXPECT_EQ(f->Righe->valore("C_MISURA").toInt(), 1);
        EXPECT_EQ(f->Righe->valore("DES_ARTICOLO").toString(), QStringLiteral("CAMICIA LINO"));
        EXPECT_EQ(f->Righe->valore("DES_MISURA").toString(), QStringLiteral("S"));
        const Money prezzo = c.prezzo.value_or(Money());
        EXPECT_EQ(riga("PREZZO"), prezzo);
        const double iva = c.zoom ? 0 : 22;
        EXPECT_EQ(f->Righe->valore("ALIQUOTAIVA").toDouble(), iva);
        EXPECT_EQ(riga("IMPONIBILE"), prezzo);
        EXPECT_EQ(riga("IMPOSTA"), prezzo.percent(iva));
        EXPECT_EQ(riga("TOTALE"), prezzo + prezzo.percent(iva));
        tasto(Qt::Key_F6, Qt::ShiftModifier);
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
    }
    EXPECT_TRUE(testiMessaggi().isEmpty()) << testiMessaggi().join('|').toStdString();
}

// Step 6 on the keys released in the three boxes: 4 x 12,50 at 20 %; an unreadable quantity stops it; leaving the
// price saves the line, and the movement shows the totals the database kept.
TEST_F(CaricoScarico, AmountsFollowTheKeysAndLeavingThePriceSavesTheLine)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_NO_FATAL_FAILURE(nuovoMovimento("CARICO DIRETTO"));
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    ASSERT_NO_FATAL_FAILURE(scegliMisura("CAM"));
    const Money netto = misura("PREZZOACQUISTONETTO");
    ASSERT_EQ(riga("IMPONIBILE"), netto);

    digita(campo(f, "QUANTITA"), "-");
    EXPECT_EQ(riga("IMPONIBILE"), netto) << "an unreadable quantity stops silently";
    digita(campo(f, "QUANTITA"), "4");
    EXPECT_EQ(riga("IMPONIBILE"), netto.multipliedBy(Money::fromInt(4)));
    digita(campo(f, "ALIQUOTAIVA"), "20");
    digita(campo(f, "PREZZO"), "12,50");
    EXPECT_EQ(riga("IMPONIBILE"), *Money::parse("50"));
    EXPECT_EQ(riga("IMPOSTA"), *Money::parse("10"));
    EXPECT_EQ(riga("TOTALE"), *Money::parse("60"));
    EXPECT_EQ(campo(f, "TOTALE", f->Righe)->text(), QStringLiteral("60,00"));

    const qint64 prima = giacenza();
    tasto(Qt::Key_Tab);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << testiMessaggi().join('|').toStdString();
    EXPECT_EQ(giacenza(), prima + 4);
    EXPECT_EQ(f->Movimenti->valore("TOTALE").toMoney(), *Money::parse("60"));
    EXPECT_EQ(campo(f, "TOTALE", f->Movimenti)->text(), QStringLiteral("60,00"));
    EXPECT_EQ(f->pagine()->currentWidget(), f->paginaArticoli());
}

// A saved line keeps the price it was saved with when edited again after its size's price changed (the list of
// sizes standing on it proposes nothing); a new reason leaves the saved lines' direction; the customer taken away
// takes its name.
TEST_F(CaricoScarico, PositioningCopiesNothingAndSavedLinesKeepTheirDirection)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_NO_FATAL_FAILURE(nuovoMovimento("CARICO DIRETTO"));
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    ASSERT_NO_FATAL_FAILURE(scegliMisura("CAM"));
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
    const Money salvato = riga("PREZZO");
    esegui("UPDATE ARTICOLI_DETT SET PREZZOACQUISTONETTO = 99 WHERE C_ARTICOLO = 1");

    tasto(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Modifica);
    EXPECT_TRUE(f->selettoreMisure()->isVisible());
    EXPECT_EQ(f->selettoreMisure()->currentText(),
              leggi("SELECT DESCRIZIONE_MISURA FROM ARTICOLI_DETT WHERE C_ARTICOLO = 1").toString())
        << "the selector shows the line's size";
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(leggi("SELECT PREZZO FROM MOVIMENTI_MAG_DETTAGLI WHERE C_MOVIMENTO = :M",
                    {{"M", f->Movimenti->valore("CODICE")}})
                  .toMoney(),
              salvato);

    // Another reason for the saved movement, a customer, then the customer taken away.
    const int codice = f->Movimenti->valore("CODICE").toInt();
    tasto(Qt::Key_F2);
    ASSERT_TRUE(scegliInTendina(f->selettoreCausali(), "SCARICO DIRETTO"));
    raggiungi(f->selettoreClienti());
    scrivi("ROS");
    tasto(Qt::Key_Return);
    EXPECT_EQ(f->Movimenti->valore("DES_CLIENTE").toString(), QStringLiteral("ROSSI MARIO"));
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione) << testiMessaggi().join('|').toStdString();
    EXPECT_EQ(leggi("SELECT DES_CLIENTE FROM MOVIMENTI_MAG WHERE CODICE = :C", {{"C", codice}}).toString(),
              QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(
        leggi("SELECT FLAG_CARICO || FLAG_SCARICO FROM MOVIMENTI_MAG_DETTAGLI WHERE C_MOVIMENTO = :C", {{"C", codice}})
            .toString(),
        QStringLiteral("+-"))
        << "the saved line keeps its direction";
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    EXPECT_EQ(f->Righe->valore("FLAG_SCARICO").toString(), QStringLiteral("+"));
    tasto(Qt::Key_F6, Qt::ShiftModifier);

    tasto(Qt::Key_F2);
    svuota(f->selettoreClienti());
    tasto(Qt::Key_Tab);
    EXPECT_TRUE(f->Movimenti->valore("C_CLIENTE").isNull());
    // Leaving the extended notes saves the movement.
    scriviIn(campo<CampoMemo>(f, "NOTE", f->Movimenti), "senza cliente");
    raggiungi(campo(f, "NOTEBREVI", f->Movimenti));
    ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione) << testiMessaggi().join('|').toStdString();
    EXPECT_EQ(leggi("SELECT NOTE FROM MOVIMENTI_MAG WHERE CODICE = :C", {{"C", codice}}).toString(), "senza cliente");
    EXPECT_TRUE(leggi("SELECT COALESCE(C_CLIENTE, DES_CLIENTE) FROM MOVIMENTI_MAG WHERE CODICE = :C", {{"C", codice}})
                    .isNull());
}

// The purchase's movement: every key and button that would change it or its lines is refused before anything can
// be typed, with the text the database gives naming the purchase. A line without a size and a movement without a
// reason are refused when saved, and stay open.
TEST_F(CaricoScarico, MirrorsAreRefusedAndIncompleteRowsStayOpen)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_NO_FATAL_FAILURE(vaiAMovimento(specchio));
    const struct
    {
        const char* nome;
        std::function<void()> azione;
    } casi[] = {
        {"F2", [] { tasto(Qt::Key_F2); }},
        {"F4", [] { tasto(Qt::Key_F4); }},
        {"Shift+F2", [] { tasto(Qt::Key_F2, Qt::ShiftModifier); }},
        {"Shift+F3", [] { tasto(Qt::Key_F3, Qt::ShiftModifier); }},
        {"Shift+F4", [] { tasto(Qt::Key_F4, Qt::ShiftModifier); }},
        {"edit button", [this] { f->azioni()->edita()->trigger(); }},
        {"delete button", [this] { f->azioni()->elimina()->trigger(); }},
        {"line edit button", [this] { f->azioniRighe()->edita()->trigger(); }},
        {"line insert button", [this] { f->azioniRighe()->nuovo()->trigger(); }},
        {"line delete button", [this] { f->azioniRighe()->elimina()->trigger(); }},
    };
    clicPagina(f->pagine(), f->paginaArticoli());
    ASSERT_FALSE(f->Righe->vuoto());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Messaggi::azzera();
        c.azione();
        EXPECT_EQ(testiMessaggi(), QStringList{RifiutoAcquisto});
        EXPECT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
        EXPECT_TRUE(fuocoIn(f)) << "the keys still work after the message";
    }

    // A direct movement without reason, then a line without size.
    Messaggi::azzera();
    tasto(Qt::Key_F3);
    tasto(Qt::Key_F5);
    EXPECT_EQ(testiMessaggi(), QStringList{"Selezionare una causale"});
    EXPECT_EQ(f->Movimenti->stato(), Dataset::Stato::Inserimento);
    ASSERT_TRUE(scegliInTendina(f->selettoreCausali(), "CARICO DIRETTO"));
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione);
    Messaggi::azzera();
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(testiMessaggi(), QStringList{"Selezionare un articolo e una misura"});
    EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Inserimento);
    EXPECT_FALSE(f->pagine()->isTabEnabled(0)) << "pages held while a line is open";
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM MOVIMENTI_MAG_DETTAGLI WHERE FLAG_CHI = 'MAN'").toInt(), 0);
}

// "&Nuovo" with a line open: the quick insertion in the window's transaction, the new size in the line as if
// picked; the article is committed at once (another connection sees it), and cancelling the line keeps it.
TEST_F(CaricoScarico, NewArticleFillsTheOpenLine)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    ASSERT_NO_FATAL_FAILURE(nuovoMovimento("SCARICO DIRETTO"));
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    const int n = conFinestra<TfrmWizardArticoli>(
        [&] { clic(f->btnNuovo()); },
        [&](TfrmWizardArticoli*) {
            for (const char* t : {"guanti lana", "tg. 8", "", "10,00", "15,00", "18,30"}) {
                scrivi(QString::fromUtf8(t));
                tasto(Qt::Key_Return);
            }
            QApplication::processEvents();
        });
    ASSERT_EQ(n, 1);
    riattiva();
    EXPECT_EQ(f->Righe->valore("DES_ARTICOLO").toString(), QStringLiteral("GUANTI LANA"));
    EXPECT_EQ(f->Righe->valore("DES_MISURA").toString(), QStringLiteral("TG. 8"));
    EXPECT_EQ(riga("PREZZO"), *Money::parse("15"));
    EXPECT_EQ(riga("IMPONIBILE"), *Money::parse("15"));
    const int articolo = f->Righe->valore("C_ARTICOLO").toInt();
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    db::Connection altra;
    altra.open(connessione().profile());
    db::Transaction tx(altra);
    EXPECT_EQ(tx.selectOne("SELECT COUNT(*) FROM ARTICOLI WHERE CODICE = :C", {{"C", articolo}})->value(0).toInt(), 1);
}

// The program as main() runs it: the window from its menu, keys where the focus lands, the real deletion prompt
// answered by key. A direct load raises the stock and shows its totals, an unload lowers it; Shift+F4, Shift+F5,
// OK gives a line's stock back; a new date moves nothing; F4, F5, OK takes the movement, its lines and their stock.
TEST_F(CaricoScarico, MainPathAsTheProgramRuns)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        const qint64 inizio = giacenza();
        // The purchase's movement refuses F2 in a real box, which leaves the keys working.
        ASSERT_NO_FATAL_FAILURE(vaiAMovimento(specchio));
        if (schermateRichieste())
            box().salvaImmagine(fileSchermata("carico-scarico-rifiuto.png"));
        tasto(Qt::Key_F2);
        ASSERT_EQ(box().testi(), QStringList{RifiutoAcquisto});
        EXPECT_EQ(box().visti().first().icona, QMessageBox::Warning);
        EXPECT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione);

        // A direct load for a customer, with a note.
        tasto(Qt::Key_F3);
        ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Inserimento);
        ASSERT_TRUE(scegliInTendina(f->selettoreCausali(), "CARICO DIRETTO"));
        raggiungi(f->selettoreClienti());
        scrivi("ROS");
        tasto(Qt::Key_Return);
        scriviIn(campo(f, "NOTEBREVI", f->Movimenti), "reso dal cliente");
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(campo(f, "DES_CLIENTE")->text(), QStringLiteral("ROSSI MARIO"));
        EXPECT_EQ(campo(f, "TELEFONO1", f->Clienti)->text(), QStringLiteral("055 123456"));
        const int codice = f->Movimenti->valore("CODICE").toInt();
        ASSERT_NO_FATAL_FAILURE(nuovaRiga());
        ASSERT_NO_FATAL_FAILURE(scegliMisura("CAM"));
        // Tab from the selector: "Note", "Quantità", "Prezzo unitario", then out of it.
        tasto(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), campo(f, "NOTEBREVI", f->Righe));
        tasto(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), campo(f, "QUANTITA"));
        static_cast<QLineEdit*>(QApplication::focusWidget())->selectAll();
        scrivi("5");
        tasto(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), campo(f, "PREZZO"));
        tasto(Qt::Key_Tab);
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(giacenza(), inizio + 5);
        const Money totale = misura("PREZZOACQUISTONETTO").multipliedBy(Money::fromInt(5));
        EXPECT_EQ(f->Movimenti->valore("IMPONIBILE").toMoney(), totale);
        schermata(m, "carico-scarico-articoli.png");
        clicPagina(f->pagine(), f->paginaDettagli());
        schermata(m, "carico-scarico-dettagli.png");
        clicPagina(f->pagine(), f->paginaElenco());
        schermata(m, "carico-scarico-elenco.png");
        clicPagina(f->pagine(), f->paginaArticoli());

        // The line deleted: the stock back.
        tasto(Qt::Key_F4, Qt::ShiftModifier);
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(giacenza(), inizio);
        EXPECT_TRUE(f->Righe->vuoto());

        // An unload of 2 lowers it; a new date keeps the line and the stock.
        ASSERT_NO_FATAL_FAILURE(nuovoMovimento("SCARICO DIRETTO"));
        const int scarico = f->Movimenti->valore("CODICE").toInt();
        ASSERT_NO_FATAL_FAILURE(nuovaRiga());
        ASSERT_NO_FATAL_FAILURE(scegliMisura("CAM"));
        digita(campo(f, "QUANTITA"), "2");
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(giacenza(), inizio - 2);
        clicPagina(f->pagine(), f->paginaDettagli());
        tasto(Qt::Key_F2);
        ASSERT_EQ(QApplication::focusWidget(), campo(f, "DATA", f->Movimenti));
        static_cast<QLineEdit*>(QApplication::focusWidget())->selectAll();
        scrivi(QDate::currentDate().addDays(-3).toString("dd/MM/yyyy"));
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(f->Movimenti->valore("CODICE").toInt(), scarico) << "the movement stays current";
        EXPECT_EQ(f->Movimenti->valore("DATA").toDate(), QDate::currentDate().addDays(-3));
        EXPECT_EQ(leggi("SELECT COUNT(*) FROM MOVIMENTI_MAG_DETTAGLI WHERE C_MOVIMENTO = :C", {{"C", scarico}}).toInt(),
                  1);
        EXPECT_EQ(giacenza(), inizio - 2);

        // The movement deleted with its line: the stock back.
        tasto(Qt::Key_F4);
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5);
        EXPECT_EQ(f->Movimenti->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(giacenza(), inizio);
        EXPECT_EQ(leggi("SELECT COUNT(*) FROM MOVIMENTI_MAG WHERE CODICE IN (:A, :B)", {{"A", codice}, {"B", scarico}})
                      .toInt(),
                  1);
        EXPECT_EQ(box().testi(),
                  (QStringList{RifiutoAcquisto, "Sei sicuro di voler cancellare la registrazione corrente?",
                               "Sei sicuro di voler cancellare la registrazione corrente?"}));
        // The keys still act after the boxes and a page change by the mouse.
        clicPagina(f->pagine(), f->paginaArticoli());
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Inserimento);
        tasto(Qt::Key_F6, Qt::ShiftModifier);
        ASSERT_TRUE(chiudi(f));
    });
}

// A moderately sized archive: 2,000 customers, 2,000 sizes of 200 articles, 300 movements of the year each with a
// customer and a line. Moving, opening a drop-down and typing in it read rows by key or by index, a bounded number.
class CaricoScaricoGrande : public CaricoScarico
{
protected:
    void allestisci() override
    {
        CaricoScarico::allestisci();
        esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 10; BEGIN WHILE (I < 2010) DO BEGIN"
               " INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (:I, 'CLIENTE ' || LPAD(:I, 6, '0'));"
               " I = I + 1; END END");
        esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 10; DECLARE J INTEGER; BEGIN WHILE (I < 210) DO BEGIN"
               " INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (:I, 'ARTICOLO ' || LPAD(:I, 5, '0')); J = 0;"
               " WHILE (J < 10) DO BEGIN INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA)"
               " VALUES (:I, :I * 10 + :J, 'TG ' || :J); J = J + 1; END I = I + 1; END END");
        esegui(QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE A INTEGER = %1; DECLARE I INTEGER = 1000; DECLARE C INTEGER; BEGIN"
                   " SELECT CODICE FROM CAUSALI_MAGAZZINO WHERE SIGLA = 'CARICO' INTO :C;"
                   " WHILE (I < 1300) DO BEGIN"
                   " INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, C_CLIENTE, DES_CLIENTE)"
                   " VALUES (:A, CURRENT_DATE - MOD(:I, 200), :I, :C, :I - 990, 'CLIENTE ' || LPAD(:I - 990, 6, '0'));"
                   " INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO, C_MISURA, QUANTITA)"
                   " VALUES (:A, CURRENT_DATE - MOD(:I, 200), :I, MOD(:I, 200) + 10, (MOD(:I, 200) + 10) * 10, 1);"
                   " I = I + 1; END END")
                   .arg(anno));
        esegui("SET STATISTICS INDEX PK_MOVIMENTI_MAG");
    }
};

TEST_F(CaricoScaricoGrande, MovingAndTheDropDownsReadABoundedNumberOfRows)
{
    // The reasons are a few rows, read whole; no other table is.
    const auto nessunaScansione = [](const std::map<QString, LettureTabella>& letture) {
        for (const auto& [tabella, l] : letture)
            if (l.sequenziali > 0 && tabella != QStringLiteral("CAUSALI_MAGAZZINO"))
                return false;
        return true;
    };
    avvia();
    auto prima = lettureFinora(connessione());
    ASSERT_NO_FATAL_FAILURE(apri());
    auto lette = differenza(prima, lettureFinora(connessione()));
    EXPECT_TRUE(nessunaScansione(lette)) << descrivi(lette).toStdString();
    for (const char* t : {"CLIENTI", "ARTICOLI_DETT", "MOVIMENTI_MAG_DETTAGLI"})
        EXPECT_LE(lette[QString::fromLatin1(t)].indicizzate, 5) << t << ": " << descrivi(lette).toStdString();
    EXPECT_LT(lette[QStringLiteral("MOVIMENTI_MAG")].indicizzate, 300) << "not the year read whole";

    // Each move on "&Dettagli" reads the customer by key (the record panel and the name under the drop-down).
    clicPagina(f->pagine(), f->paginaDettagli());
    for (int i = 0; i < 3; ++i) {
        prima = lettureFinora(connessione());
        f->Movimenti->successivo();
        lette = differenza(prima, lettureFinora(connessione()));
        EXPECT_TRUE(nessunaScansione(lette)) << descrivi(lette).toStdString();
        EXPECT_LE(lette[QStringLiteral("CLIENTI")].indicizzate, 2) << descrivi(lette).toStdString();
        EXPECT_EQ(campo(f, "DES_CLIENTE")->text(), f->Movimenti->valore("DES_CLIENTE").toString());
    }

    // On "&Articoli" the size of the line, by key.
    clicPagina(f->pagine(), f->paginaArticoli());
    prima = lettureFinora(connessione());
    f->Movimenti->successivo();
    lette = differenza(prima, lettureFinora(connessione()));
    EXPECT_TRUE(nessunaScansione(lette)) << descrivi(lette).toStdString();
    EXPECT_LE(lette[QStringLiteral("ARTICOLI_DETT")].indicizzate, 4) << descrivi(lette).toStdString();
    EXPECT_LE(lette[QStringLiteral("MOVIMENTI_MAG_DETTAGLI")].indicizzate, 3) << descrivi(lette).toStdString();

    // The customers' drop-down opened, then searched as typed.
    clicPagina(f->pagine(), f->paginaDettagli());
    tasto(Qt::Key_F2);
    ASSERT_EQ(f->Movimenti->stato(), Dataset::Stato::Modifica);
    prima = lettureFinora(connessione());
    f->selettoreClienti()->showPopup();
    lette = differenza(prima, lettureFinora(connessione()));
    EXPECT_TRUE(nessunaScansione(lette)) << descrivi(lette).toStdString();
    EXPECT_LT(lette[QStringLiteral("CLIENTI")].indicizzate, 500) << "a block, not the table";
    tasto(Qt::Key_Escape);
    raggiungi(f->selettoreClienti());
    f->selettoreClienti()->lineEdit()->selectAll();
    scrivi("CLIENTE 001");
    // One more key: one block more.
    prima = lettureFinora(connessione());
    scrivi("5");
    lette = differenza(prima, lettureFinora(connessione()));
    EXPECT_TRUE(nessunaScansione(lette)) << descrivi(lette).toStdString();
    EXPECT_LT(lette[QStringLiteral("CLIENTI")].indicizzate, 500) << descrivi(lette).toStdString();
    tasto(Qt::Key_Return);
    EXPECT_EQ(f->Movimenti->valore("DES_CLIENTE").toString(), QStringLiteral("CLIENTE 001500"));
    tasto(Qt::Key_F6);

    // The sizes' drop-down is read on its first opening only; typing reads again.
    clicPagina(f->pagine(), f->paginaArticoli());
    tasto(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Inserimento);
    f->selettoreMisure()->showPopup();
    EXPECT_TRUE(f->selettoreMisure()->elenco()->isVisible());
    tasto(Qt::Key_Escape);
    prima = lettureFinora(connessione());
    f->selettoreMisure()->showPopup();
    lette = differenza(prima, lettureFinora(connessione()));
    EXPECT_TRUE(f->selettoreMisure()->elenco()->isVisible());
    EXPECT_EQ(lette.count(QStringLiteral("ARTICOLI_DETT")), 0u) << descrivi(lette).toStdString();
    tasto(Qt::Key_Escape);
    raggiungi(f->selettoreMisure());
    scrivi("ARTICOLO 00150");
    tasto(Qt::Key_Return);
    EXPECT_EQ(f->Righe->valore("C_ARTICOLO").toInt(), 150);
    tasto(Qt::Key_F6, Qt::ShiftModifier);

    // A line saved: its movement read again by key for the totals, not the year's list.
    clicPagina(f->pagine(), f->paginaArticoli());
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Modifica);
    digita(campo(f, "QUANTITA"), "3");
    prima = lettureFinora(connessione());
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
    lette = differenza(prima, lettureFinora(connessione()));
    EXPECT_TRUE(nessunaScansione(lette)) << descrivi(lette).toStdString();
    EXPECT_LE(lette[QStringLiteral("MOVIMENTI_MAG")].indicizzate, 5) << descrivi(lette).toStdString();
    EXPECT_EQ(f->Movimenti->valore("TOTALE").toMoney(), riga("TOTALE"));
}

} // namespace
