/*
 * Drives the purchases window through its document-test fixture. Each test opens the window over a
 * small archive, presses keys and types into boxes, then checks the line dataset, the messages and
 * the database. The fixture seeds that archive and can stand in for the article selection window,
 * so a test sets its answer and sees what it was asked. The tests cover the line amounts as typed,
 * bar-code lookup with its delayed copy of the size's data, and what the selector and the
 * selection window each bring. They also cover the header's rules, searching purchases by line
 * criteria, and a run as main() does.
 */
#include "TfrmAcquistiMis.h"

#include "AzioniDataset.h"
#include "CampoLookup.h"
#include "CampoMemo.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "InserimentoRapidoRighe.h"
#include "LettureTabelle.h"
#include "Money.h"
#include "ProvaDocumenti.h"
#include "SelezioneArticoli.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// A supplier; a sweater in two sizes with their bar codes, prices and discounts; two articles whose sizes share one
// code (the bag's comes first by description though made later); a belt without sizes; in 2004 one purchase
// without lines.
const char* const Archivio[] = {
    "INSERT INTO FORNITORI (CODICE, SIGLA, RAGIONESOCIALE) VALUES (1, 'TES', 'TESSILE SRL')",
    "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (1, 'MAGLIA LANA')",
    "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, CODICEBARRE, PREZZOACQUISTO, PERC_IVA, SCONTO1,"
    " SPESETRASPORTO) VALUES (1, 1, 'S', '8001234567893', 10, 20, 50, 3)",
    "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, CODICEBARRE, PREZZOACQUISTO, PERC_IVA)"
    " VALUES (1, 2, 'M', '8001234567909', 12, 10)",
    "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (3, 'ZAINO')",
    "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, CODICEBARRE, PREZZOACQUISTO)"
    " VALUES (3, 1, 'XL', '8009999999991', 30)",
    "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (4, 'BORSA')",
    "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, CODICEBARRE, PREZZOACQUISTO)"
    " VALUES (4, 1, 'L', '8009999999991', 40)",
    "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE) VALUES (5, 'CINTURA')",
    "ALTER SEQUENCE GEN_ARTICOLI RESTART WITH 10",
    "ALTER SEQUENCE GEN_ARTICOLI_DETT RESTART WITH 10",
    "INSERT INTO ACQUISTI_MIS (ANNO, DATA, CODICE, C_FORNITORE, DES_FORNITORE, TIPODOCUMENTO, NUMERODOCUMENTO,"
    " DATADOCUMENTO) VALUES (2004, '2004-02-10', 1, 1, 'TESSILE SRL', 'TP', '12/A', '2004-02-09')",
    "ALTER SEQUENCE GEN_ACQUISTI_MIS RESTART WITH 10",
};

// Fixture for the purchases window; `f` and `m` come from the base and hold the window and the
// main form once `apri` has run.
class Acquisti : public ProvaDocumento<TfrmAcquistiMis>
{
protected:
    // Seeds a fresh database for each test: the years and settings first, then every statement of
    // `Archivio` in order, since the details and the purchase refer to rows inserted before them.
    void allestisci() override
    {
        // Two years are prepared, and the settings make 2004 the current year, so new purchases
        // default to ANNO 2004.
        prepara({2003, 2004}, QStringLiteral("[GENERALI]\nANNO=2004\n"));
        for (const char* sql : Archivio)
            esegui(QString::fromUtf8(sql));
    }
    // Opens the window by the item named "Acquisti"; tests call it inside ASSERT_NO_FATAL_FAILURE
    // so a failed open stops the test.
    void apri() { apriDa(QStringLiteral("Acquisti")); }
    // Counts every read of the sizes table so far, sequential plus indexed; a test takes it before
    // and after typing to prove that no query ran.
    [[nodiscard]] qint64 lettureMisure()
    {
        // The totals are per table since the connection opened, so only a difference between two
        // calls says anything.
        const auto l = lettureFinora(connessione());
        const auto i = l.find(QStringLiteral("ARTICOLI_DETT"));
        // A table never read has no entry, which counts as zero reads.
        return i == l.end() ? 0 : i->second.sequenziali + i->second.indicizzate;
    }
    // The selection window answering `risposta` when the button is clicked.
    void selezioneRisponde(const QStringList& risposta)
    {
        SelezioneArticoli::impostaSostituto([this, risposta](QStringList& richieste, const QStringList& posizione) {
            // Stores what the window asked for, column=source pairs, so a test can compare them
            // after the click.
            richiesteViste = richieste;
            posizioneVista = posizione;
            // The requests are overwritten with the answer; the window reads them back as
            // column=value pairs.
            richieste = risposta;
            // An empty answer returns false, which the window takes as nothing chosen, so no field
            // is written.
            return !risposta.isEmpty();
        });
    }
    QStringList richiesteViste;
    QStringList posizioneVista;
};

// Each case types into a fresh line and checks the four computed amounts as text with four
// decimals. Case one traced: 3 x 10,00 = 30,00; 10 % gives 3,00 and 5 % of the remaining 27,00
// gives 1,35, so the discount is 4,35; 30,00 - 4,35 + 2,00 transport = 27,65 taxable; 20 % of that
// is 5,53 tax; 33,18 total.
TEST_F(Acquisti, TheLineIsRecomputedAsTypedInFixedPointHalvesToEven)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    const struct
    {
        const char* caso;
        QList<QPair<QString, QString>> digitati;
        QString totSconto, imponibile, imposta, totale;
    } casi[] = {
        {"three at 10,00 less 10 % and 5 %, 2,00 transport, VAT 20",
         {{"QUANTITA", "3"},
          {"PREZZO", "10,00"},
          {"SCONTO1", "10"},
          {"SCONTO2", "5"},
          {"SCONTO3", "0"},
          {"SPESETRASPORTO", "2,00"},
          {"ALIQUOTAIVA", "20"}},
         "4,3500",
         "27,6500",
         "5,5300",
         "33,1800"},
        {"half a piece gives half the price",
         {{"QUANTITA", "0,5"}, {"PREZZO", "10,00"}},
         "0,0000",
         "5,0000",
         "0,0000",
         "5,0000"},
        {"the discount is taken from the exact gross, not the rounded one",
         {{"QUANTITA", "0,5"}, {"PREZZO", "0,3333"}, {"SCONTO1", "10"}},
         "0,0168",
         "0,1499",
         "0,0000",
         "0,1499"},
    };
    // The cases share one window, so each ends by cancelling its line.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Every case starts from a new line, so nothing typed in one case carries into the next.
        ASSERT_NO_FATAL_FAILURE(nuovaRiga());
        // The columns are typed in listed order; each keystroke recomputes, so the checks see the
        // result after the last box.
        for (const auto& [colonna, valore] : c.digitati)
            ASSERT_NO_FATAL_FAILURE(digita(colonna, valore));
        EXPECT_EQ(riga("TOTSCONTO"), c.totSconto);
        EXPECT_EQ(riga("IMPONIBILE"), c.imponibile);
        EXPECT_EQ(riga("IMPOSTA"), c.imposta);
        EXPECT_EQ(riga("TOTALE"), c.totale);
        // Shift+F6 cancels the line, never saved, which leaves the lines browsing for the next
        // case.
        tasto(Qt::Key_F6, Qt::ShiftModifier);
    }

    // A blank transport stops the pass after the discount: the discount is new, the taxable amount the old one.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    // The first case is typed again so the old totals of 27,6500 stand before transport is
    // blanked.
    for (const auto& [colonna, valore] : casi[0].digitati)
        ASSERT_NO_FATAL_FAILURE(digita(colonna, valore));
    ASSERT_NO_FATAL_FAILURE(digita("SPESETRASPORTO", ""));
    // With SCONTO2 at 0 only the 10 % remains, 30,00 x 10 % = 3,0000, while the taxable amount
    // keeps 27,6500 because the pass stops at the blank transport.
    ASSERT_NO_FATAL_FAILURE(digita("SCONTO2", "0"));
    EXPECT_EQ(riga("TOTSCONTO"), "3,0000");
    EXPECT_EQ(riga("IMPONIBILE"), "27,6500");
    // Saving asks for the blank box instead of storing it beside totals of the value it held; the line stays open.
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    // A refused save leaves the line in insertion, so the clerk can correct it without retyping.
    EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Inserimento);
    // The first refusal comes from the missing article and size, checked before the blank
    // transport.
    EXPECT_TRUE(messaggi().contains(QStringLiteral("Selezionare un articolo e una misura"))) << "no size chosen yet";
    // Cleared so the next check sees only the message of the second attempt.
    Messaggi::azzera();
    ASSERT_NO_FATAL_FAILURE(digita("QUANTITA", "3"));
    // Article and size are set on the dataset directly, so the only remaining gap is the blank
    // transport.
    f->Righe->impostaValore("C_ARTICOLO", 1);
    f->Righe->impostaValore("C_MISURA", 1);
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Inserimento);
    // The blank box is named by its label, and again nothing is stored.
    EXPECT_EQ(messaggi(), QStringLiteral("Indicare un valore nel campo \"Sp.Trasp.\""));
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    // Nothing was saved by any case above, so the purchase still has no lines.
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ACQUISTI_MIS_DETT").toInt(), 0);

    // Nothing is recomputed while the lines browse.
    EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
    // An empty result means no recomputation happened, because the lines are no longer being
    // edited.
    EXPECT_TRUE(f->ricalcolaRiga().isEmpty());
}

// Five codes: 12 and 14 characters, which are never looked up, one unknown 13-character code, and
// two known ones. The last is shared by two sizes, and the expected article 4 is the one first by
// description.
TEST_F(Acquisti, ABarCodeIsLookedUpAtThirteenCharactersOnly)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    // The quick-insertion panel holding the bar-code box, the size selector, the timer and the
    // zoom button.
    InserimentoRapidoRighe* r = f->inserimentoRapido();
    // The quantity box of the lines, where focus must stay after a found code.
    QWidget* quantita = campo(f, "QUANTITA", f->Righe);
    const struct
    {
        const char* codice;
        // Whether typing the code is expected to have queried the sizes table.
        bool letto;   // a query ran
        // Zero also selects the branch that expects a beep for codes that were looked up.
        int articolo; // 0: no size found, a beep
        int misura;
        const char* desMisura;
    } casi[] = {
        {"800123456789", false, 0, 0, ""}, {"80012345678930", false, 0, 0, ""}, // pasted whole: typed, its first 13
                                                                                // characters would be looked up
        {"8001234567916", true, 0, 0, ""}, {"8001234567909", true, 1, 2, "M"},  {"8009999999991", true, 4, 1, "L"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        ASSERT_NO_FATAL_FAILURE(nuovaRiga());
        // Beeps and reads are taken before typing so each case checks only its own increase.
        const int segnali = InserimentoRapidoRighe::segnaliAcustici();
        const qint64 letture = lettureMisure();
        // The 14-character code is put in whole, as a paste would do; typed key by key, its first
        // 13 characters would trigger a lookup.
        if (qstrlen(c.codice) == 14)
            r->eCodBarre->insert(QString::fromLatin1(c.codice));
        else
            scrivi(QString::fromLatin1(c.codice));
        // Only codes not looked up are checked before Enter; for the others the lookup has already
        // run on typing.
        if (!c.letto) {
            EXPECT_EQ(lettureMisure(), letture) << "not looked up";
        }
        // The scanner's Enter.
        tasto(Qt::Key_Return);
        if (c.articolo == 0) {
            // A lookup that found nothing beeps once; codes never looked up do not beep.
            EXPECT_EQ(InserimentoRapidoRighe::segnaliAcustici(), segnali + (c.letto ? 1 : 0));
            if (c.letto) {
                EXPECT_EQ(QApplication::focusWidget(), r->eCodBarre) << "the box keeps the focus and the code";
            }
            // The code stays in the box in every not-found case, so the clerk can correct it.
            EXPECT_EQ(r->eCodBarre->text(), QString::fromLatin1(c.codice));
            EXPECT_TRUE(f->Righe->valore("C_ARTICOLO").isNull());
        } else {
            EXPECT_EQ(InserimentoRapidoRighe::segnaliAcustici(), segnali);
            EXPECT_EQ(QApplication::focusWidget(), quantita) << "the Enter does not push the focus on";
            EXPECT_EQ(f->Righe->valore("C_ARTICOLO").toInt(), c.articolo);
            EXPECT_EQ(f->Righe->valore("C_MISURA").toInt(), c.misura);
            // After a hit the size selector is shown in front and the timer is running for the
            // delayed copy of the size's data.
            EXPECT_TRUE(r->selettoreDavanti());
            EXPECT_TRUE(r->TimerArticoliMisureTimer->isActive());
            // The description arrives only when the timer fires, so the check polls until it
            // matches or times out.
            QTRY_COMPARE(f->Righe->valore("DES_MISURA").toString(), QString::fromLatin1(c.desMisura));
        }
        // Cancelling changes the line's state, which empties the box, hides the selector and
        // disables zoom, as checked below.
        tasto(Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_TRUE(r->eCodBarre->text().isEmpty()) << "emptied at every change of the line's state";
        EXPECT_FALSE(r->selettoreDavanti());
        EXPECT_FALSE(r->btnZoomArticolo->isEnabled()) << "the selection acts on an open line only";
    }
    // Beeps alone signal an unknown code; no case may leave a message.
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
}

// Three parts: a save before the timer fires, a cancel within the delay, and an article without
// sizes picked through the selection window.
TEST_F(Acquisti, NoSaveLosesTheScannedSizeAndNoCancelledSizeReachesTheNextLine)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    InserimentoRapidoRighe* r = f->inserimentoRapido();

    // Scanned and saved at once, before the timer: the size's data are copied first.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    // Code of size S of article 1: price 10, VAT 20, with a 50 % discount and transport 3 in the
    // archive.
    scrivi("8001234567893");
    ASSERT_TRUE(r->TimerArticoliMisureTimer->isActive());
    // Saved while the timer still runs; the save must copy the size's data itself and stop the
    // timer.
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    EXPECT_FALSE(r->TimerArticoliMisureTimer->isActive());
    // Total 12,0000 is 10 + 20 % VAT: the archive's 50 % discount and the transport 3 are not
    // copied, and SCONTO1 stays 0.
    EXPECT_EQ(leggi("SELECT C_ARTICOLO || '/' || C_MISURA || ' ' || DES_ARTICOLO || ' ' || DES_MISURA || ' ' ||"
                    " PREZZO || ' ' || CAST(SCONTO1 AS INTEGER) || ' ' || TOTALE FROM ACQUISTI_MIS_DETT")
                  .toString(),
              QStringLiteral("1/1 MAGLIA LANA S 10.0000 0 12.0000"))
        << "the selector's copy leaves the discounts alone";
    // One piece saved, so size 1 of article 1 holds one in stock.
    EXPECT_EQ(giacenza(1, 1), 1) << "the purchase loads the stock";
    // The header read back: its totals, its movement.
    EXPECT_EQ(testoImporto(f->Acquisti->valore("TOTALE")), "12,0000");
    EXPECT_EQ(campo(f, "TOTALE", f->Acquisti)->text(), QStringLiteral("12,00"));
    EXPECT_FALSE(f->Acquisti->valore("C_MOV_MAG").isNull());

    // Scanned, cancelled and a new line started within the delay: the new line stays empty.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    // Size M found, timer started, then cancelled before the timer fires.
    scrivi("8001234567909");
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    // Waiting past the copy delay with margin proves a pending copy cannot land on the new line.
    QTest::qWait(InserimentoRapidoRighe::AttesaCopia + 200);
    EXPECT_TRUE(f->Righe->valore("C_ARTICOLO").isNull());
    EXPECT_TRUE(f->Righe->valore("DES_ARTICOLO").isNull());
    EXPECT_EQ(riga("PREZZO"), "0,0000");
    tasto(Qt::Key_F6, Qt::ShiftModifier);

    // An article without sizes, as the selection answers it (its own code as the size): said plainly, nothing saved.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    // Article 5 has no size; the answer uses the article's own code as the size and the null
    // marker as its description.
    selezioneRisponde({"C_ARTICOLO=5", "C_MISURA=5", "DES_ARTICOLO=CINTURA",
                       "DES_MISURA=" + SelezioneArticoli::MarcatoreNullo, "PREZZO=0", "SCONTO1=0", "SCONTO2=0",
                       "SCONTO3=0", "SPESETRASPORTO=0", "ALIQUOTAIVA=20"});
    clic(r->btnZoomArticolo);
    // Cleared after the click so only the save's message is compared.
    Messaggi::azzera();
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(messaggi(), QStringLiteral("L'articolo scelto non ha misure: creare la misura in Articoli o scegliere "
                                         "un altro articolo"));
    EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Inserimento);
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    // Only the line saved in the first part exists.
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ACQUISTI_MIS_DETT").toInt(), 1);
}

// Three parts: the selector keeps typed discounts, the selection window brings the size's
// discounts and transport, and editing a saved line keeps its price.
TEST_F(Acquisti, TheSelectorKeepsDiscountsTheSelectionBringsThemAndAnEditedLineKeepsItsPrice)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    InserimentoRapidoRighe* r = f->inserimentoRapido();

    // The selector: typed, picked; the size's price and VAT come, the discounts typed stay.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    ASSERT_NO_FATAL_FAILURE(digita("SCONTO1", "25"));
    // The size selector is reached and the size is picked by typing its description, then Enter.
    raggiungi(r->LUArticoliMisure);
    scrivi("MAGLIA LANA M");
    tasto(Qt::Key_Return);
    EXPECT_EQ(f->Righe->valore("C_MISURA").toInt(), 2);
    // The price comes after the copy delay, hence the polling; 12 x (1 - 25 %) = 9,0000 taxable.
    QTRY_COMPARE(riga("PREZZO"), QStringLiteral("12,0000"));
    EXPECT_EQ(f->Righe->valore("ALIQUOTAIVA").toDouble(), 10.0);
    EXPECT_EQ(f->Righe->valore("SCONTO1").toDouble(), 25.0);
    EXPECT_EQ(riga("IMPONIBILE"), "9,0000");
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();

    // The selection window brings the size's discounts and transport too; the selector then shows the chosen size.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    ASSERT_NO_FATAL_FAILURE(digita("SCONTO1", "25"));
    // The answer gives the size's own 50 % discount and 3 of transport, which replace the 25 %
    // typed before.
    selezioneRisponde({"C_ARTICOLO=1", "C_MISURA=1", "DES_ARTICOLO=MAGLIA LANA", "DES_MISURA=S", "PREZZO=10",
                       "SCONTO1=50", "SCONTO2=0", "SCONTO3=0", "SPESETRASPORTO=3", "ALIQUOTAIVA=20"});
    clic(r->btnZoomArticolo);
    // Each request maps a line column to a column of the selection's source; the answer must reuse
    // the same keys.
    EXPECT_EQ(richiesteViste,
              (QStringList{"C_ARTICOLO=ARTICOLI.CODICE", "C_MISURA=CODICE", "DES_ARTICOLO=ARTICOLI.DESCRIZIONE",
                           "DES_MISURA=MISURA", "PREZZO=PREZZOACQUISTO", "SCONTO1=SCONTO1", "SCONTO2=SCONTO2",
                           "SCONTO3=SCONTO3", "SPESETRASPORTO=SPESETRASPORTO", "ALIQUOTAIVA=PERC_IVA"}));
    EXPECT_TRUE(posizioneVista.isEmpty()) << "a line without article";
    EXPECT_EQ(f->Righe->valore("SCONTO1").toDouble(), 50.0);
    EXPECT_EQ(riga("SPESETRASPORTO"), "3,0000");
    // 10 x (1 - 50 %) + 3 transport = 8,0000.
    EXPECT_EQ(riga("IMPONIBILE"), "8,0000");
    EXPECT_EQ(r->LUArticoliMisure->currentText(), QStringLiteral("MAGLIA LANA S"));
    EXPECT_EQ(campo(f, "DES_ARTICOLO", f->Righe)->text(), QStringLiteral("MAGLIA LANA"));
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    // Nothing chosen writes nothing.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    selezioneRisponde({});
    clic(r->btnZoomArticolo);
    EXPECT_TRUE(f->Righe->valore("C_ARTICOLO").isNull());
    tasto(Qt::Key_F6, Qt::ShiftModifier);

    // An edited line keeps the price it was saved with, though the size now costs more.
    esegui("UPDATE ARTICOLI_DETT SET PREZZOACQUISTO = 99 WHERE C_ARTICOLO = 1 AND CODICE = 1");
    // Moves to the second saved line, size S, saved at price 10.
    ASSERT_TRUE(f->Righe->posiziona("C_MISURA", 1));
    tasto(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Modifica);
    // Editing shows the selector on the line's own size, without copying its data.
    EXPECT_TRUE(r->selettoreDavanti());
    EXPECT_EQ(r->LUArticoliMisure->currentText(), QStringLiteral("MAGLIA LANA S"));
    ASSERT_NO_FATAL_FAILURE(digita("QUANTITA", "2"));
    // Waited past the copy delay: the price stays 10 despite the new 99.
    QTest::qWait(InserimentoRapidoRighe::AttesaCopia + 100);
    EXPECT_EQ(riga("PREZZO"), "10,0000");
    // 2 x 10 = 20, less 50 % = 10, plus 3 transport = 13,0000.
    EXPECT_EQ(riga("IMPONIBILE"), "13,0000");
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
    // Size S now holds 2 after the edit, size M still 1 from the first line.
    EXPECT_EQ(giacenza(1, 1), 2);
    EXPECT_EQ(giacenza(1, 2), 1);
}

// The window's titles, columns, widths and defaults, then one purchase made, given a line, edited
// and emptied by keys.
TEST_F(Acquisti, AsTheClerkMeetsIt)
{
    ASSERT_NO_FATAL_FAILURE(apri());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Archivio Acquisti"));
    EXPECT_EQ(m->pnlHelp()->text(),
              QStringLiteral("F2 : Modifica -- F3 : Aggiungi -- F4 : Cancella -- F5 : Conferma -- F6 : Annulla -- "
                             "F7 : Aggiorna -- F8 : Ricerca -- Usare Maiuscolo per le registrazioni in basso"));
    EXPECT_EQ(titoli(f->griglia()), (QStringList{"N°", "Fornitore", "Data Doc.", "N° Doc.", "Totale", "Note"}));
    EXPECT_EQ(titoli(f->grigliaRighe()), (QStringList{"Articolo", "Misura", "Qtà"}));
    // Each entry reads column=WIDTH=n; the supplier's, at index 1, is skipped because it stretches
    // instead.
    const QStringList larghezze = f->griglia()->layout();
    ASSERT_EQ(larghezze.size(), 6);
    EXPECT_EQ(larghezze.first(), QStringLiteral("CODICE=WIDTH=64"));
    EXPECT_EQ(larghezze.mid(2), (QStringList{"DATADOCUMENTO=WIDTH=79", "NUMERODOCUMENTO=WIDTH=63", "TOTALE=WIDTH=65",
                                             "NOTEBREVI=WIDTH=85"}));
    EXPECT_EQ(f->griglia()->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch) << "the supplier stretches";
    EXPECT_EQ(f->Acquisti->colonnaOrdine(), QStringLiteral("DATA"));
    EXPECT_TRUE(f->gruppoRighe()->isEnabled());
    EXPECT_EQ(f->fornitore()->currentText(), QStringLiteral("TESSILE SRL")) << "read by its key";

    // A new purchase: its defaults, the focus on the document number; the lines wait for it to be saved.
    clicElenco(f->griglia());
    // F3 on the list opens a new purchase on the details page.
    tasto(Qt::Key_F3);
    ASSERT_EQ(f->Acquisti->stato(), Dataset::Stato::Inserimento);
    EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
    EXPECT_EQ(QApplication::focusWidget(), campo(f, "NUMERODOCUMENTO"));
    EXPECT_EQ(f->Acquisti->valore("ANNO").toInt(), 2004);
    EXPECT_EQ(f->Acquisti->valore("DATADOCUMENTO").toDate(), QDate::currentDate());
    EXPECT_EQ(f->Acquisti->valore("C_CAUSALE"), m->sessione().opzione("C_CAUSALE_ACQUISTO"));
    // Lines stay disabled until the header is saved.
    EXPECT_FALSE(f->gruppoRighe()->isEnabled());
    scrivi("77/b");
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->Acquisti->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    // The number is stored upper-cased.
    EXPECT_EQ(f->Acquisti->valore("NUMERODOCUMENTO").toString(), QStringLiteral("77/B"));
    EXPECT_TRUE(f->gruppoRighe()->isEnabled());
    EXPECT_FALSE(f->Acquisti->valore("C_MOV_MAG").isNull()) << "the movement the database made, read back";
    // Kept to read this purchase's lines from the database below.
    const int numero = f->Acquisti->valore("CODICE").toInt();

    // A line of a purchase without supplier has none; leaving "Note" saves it, the totals show.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    EXPECT_FALSE(f->pnlMaster()->isEnabled()) << "the headers wait while a line is open";
    EXPECT_FALSE(f->grigliaRighe()->isEnabled());
    // Size S, then Enter, then quantity 4: 4 x 10 plus 20 % VAT = 48,0000.
    scrivi("8001234567893");
    tasto(Qt::Key_Return);
    scrivi("4");
    QWidget* note = campo(f, "NOTERIGHE", f->Righe);
    raggiungi(note);
    scrivi("prima");
    tasto(Qt::Key_Tab);
    // Leaving the note box saves the line; the state change is polled.
    QTRY_COMPARE(f->Righe->stato(), Dataset::Stato::Consultazione);
    // COALESCE turns the missing supplier into 0, and the note was stored upper-cased.
    EXPECT_EQ(leggi("SELECT COALESCE(C_FORNITORE, 0) || ' ' || QUANTITA || ' ' || NOTERIGHE || ' ' || TOTALE"
                    " FROM ACQUISTI_MIS_DETT WHERE C_ACQUISTO = :N",
                    {{"N", numero}})
                  .toString(),
              QStringLiteral("0 4.0000 PRIMA 48.0000"));
    EXPECT_EQ(f->Acquisti->valore("CODICE").toInt(), numero) << "the same purchase, read back";
    EXPECT_EQ(leggi("SELECT C_MOVMAG FROM ACQUISTI_MIS_DETT WHERE C_ACQUISTO = :N", {{"N", numero}}),
              f->Acquisti->valore("C_MOV_MAG"))
        << "the line carries the header's movement";
    EXPECT_EQ(testoImporto(f->Acquisti->valore("TOTALE")), "48,0000");
    EXPECT_EQ(giacenza(1, 1), 4);
    // F6 in "Note" cancels without saving.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    scrivi("8001234567909");
    raggiungi(note);
    scrivi("x");
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
    // Only the first line of this purchase was ever saved.
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ACQUISTI_MIS_DETT").toInt(), 1);

    // While the header is edited the lines cannot be touched; the supplier stays as it was made.
    tasto(Qt::Key_F2);
    EXPECT_FALSE(f->gruppoRighe()->isEnabled());
    EXPECT_TRUE(f->fornitore()->solaLettura());
    tasto(Qt::Key_F6);

    // Deleting the line gives the stock back and the totals fall to zero.
    clicElenco(f->grigliaRighe());
    tasto(Qt::Key_F4, Qt::ShiftModifier);
    tasto(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ACQUISTI_MIS_DETT").toInt(), 0);
    EXPECT_EQ(giacenza(1, 1), 0);
    EXPECT_EQ(testoImporto(f->Acquisti->valore("TOTALE")), "0,0000");
}

// Two purchases, each with one line; only purchase 2 has a line of quantity 7.
TEST_F(Acquisti, CriteriaTypedOnTheLinesRestrictThePurchases)
{
    // A second purchase without supplier, to be told apart from purchase 1 by its line alone.
    esegui("INSERT INTO ACQUISTI_MIS (ANNO, DATA, CODICE, NUMERODOCUMENTO) VALUES (2004, '2004-03-01', 2, '99')");
    esegui("INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, QUANTITA)"
           " VALUES (2004, '2004-02-10', 1, 1, 1, 5)");
    esegui("INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, QUANTITA)"
           " VALUES (2004, '2004-03-01', 2, 1, 2, 7)");
    ASSERT_NO_FATAL_FAILURE(apri());
    // Both purchases are listed before the search.
    EXPECT_EQ(colonnaElenco(f->griglia(), 0), (QStringList{"1", "2"}));
    clicElenco(f->griglia());
    // F8 puts the purchases in search mode and shows the details page, where line columns take
    // criteria too.
    tasto(Qt::Key_F8);
    ASSERT_EQ(f->Acquisti->stato(), Dataset::Stato::Ricerca);
    EXPECT_EQ(f->pagine()->currentWidget(), f->paginaDettagli());
    // A criterion typed in a line column, not a header one.
    ASSERT_NO_FATAL_FAILURE(digita("QUANTITA", "7"));
    tasto(Qt::Key_Return);
    ASSERT_EQ(f->Acquisti->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    // Only purchase 2 has a line with quantity 7.
    EXPECT_EQ(colonnaElenco(f->griglia(), 0), QStringList{"2"});
    EXPECT_EQ(f->Righe->righeCaricate(), 1);
    EXPECT_TRUE(f->gruppoRighe()->isEnabled());

    // A search finding no purchase leaves no lines to touch.
    tasto(Qt::Key_F8);
    ASSERT_NO_FATAL_FAILURE(digita("QUANTITA", "999"));
    tasto(Qt::Key_Return);
    ASSERT_EQ(f->Acquisti->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    // No purchase matches 999, so the list is empty and the lines group is disabled.
    EXPECT_TRUE(f->Acquisti->vuoto());
    EXPECT_FALSE(f->gruppoRighe()->isEnabled());
}

// As main() runs the program: the window from its menu, keys where the program leaves the focus, real boxes.
TEST_F(Acquisti, APurchaseRecordedScannedAndCorrectedAsTheProgramRuns)
{
    // Runs the body as the program's main loop does, with real message boxes answered by queued
    // keys.
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apri());
        // The menu entry must exist and be enabled.
        QAction* navigatore = m->azione("Magazzino +", "Acquisti");
        ASSERT_TRUE(navigatore && navigatore->isEnabled());

        // The purchase: its number, the supplier searched by name, saved.
        clicElenco(f->griglia());
        tasto(Qt::Key_F3);
        ASSERT_EQ(QApplication::focusWidget(), campo(f, "NUMERODOCUMENTO"));
        scrivi("5/c");
        raggiungi(f->fornitore());
        // The supplier is found by the beginning of its name.
        scrivi("TESS");
        tasto(Qt::Key_Return);
        EXPECT_EQ(f->Acquisti->valore("C_FORNITORE").toInt(), 1);
        EXPECT_EQ(f->Acquisti->valore("DES_FORNITORE").toString(), QStringLiteral("TESSILE SRL"));
        tasto(Qt::Key_F5);
        // On failure the texts of the real boxes are printed instead of the message list.
        ASSERT_EQ(f->Acquisti->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        // Kept to read the lines of this purchase back from the database.
        const int numero = f->Acquisti->valore("CODICE").toInt();

        // A line scanned, its scanner's Enter, the quantity, then Enter through the boxes: leaving "Note" saves it.
        ASSERT_NO_FATAL_FAILURE(scansiona("8001234567909", "3", 7));
        // A second one scanned and saved at once.
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        // Size S saved with Shift+F5 right after the scan: its copy happens at save.
        scrivi("8001234567893");
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        // Lines ordered by code: size M, 3 x 12 plus 10 % = 39,6000; size S, 1 x 10 plus 20 % =
        // 12,0000; both carry supplier 1.
        EXPECT_EQ(leggi("SELECT LIST(C_FORNITORE || ' ' || C_MISURA || ' ' || QUANTITA || ' ' || TOTALE, '|')"
                        " FROM (SELECT * FROM ACQUISTI_MIS_DETT WHERE C_ACQUISTO = :N ORDER BY CODICE)",
                        {{"N", numero}})
                      .toString(),
                  QStringLiteral("1 2 3.0000 39.6000|1 1 1.0000 12.0000"));
        // 39,60 + 12,00 = 51,60.
        EXPECT_EQ(campo(f, "TOTALE", f->Acquisti)->text(), QStringLiteral("51,60"));
        EXPECT_EQ(giacenza(1, 2), 3);

        // The window is not closed with a line pending: the real box, answered by key.
        tasto(Qt::Key_F3, Qt::ShiftModifier);
        // The Enter is queued before the box appears, so the real box gets its answer.
        box().accoda(Qt::Key_Return);
        // A pending new line blocks closing; the box explains and the line is then cancelled.
        EXPECT_FALSE(chiudi(f));
        EXPECT_EQ(box().testi().last(),
                  QStringLiteral("Per chiudere la finestra è necessario completare l'operazione in corso"));
        tasto(Qt::Key_F6, Qt::ShiftModifier);

        // The first line deleted after the real prompt: its stock goes back, the totals follow.
        ASSERT_TRUE(f->Righe->posiziona("C_MISURA", 2));
        clicElenco(f->grigliaRighe());
        tasto(Qt::Key_F4, Qt::ShiftModifier);
        // Enter answers the confirmation prompt raised by Shift+F5.
        box().accoda(Qt::Key_Return);
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_EQ(box().testi().last(), QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?"));
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione);
        EXPECT_EQ(giacenza(1, 2), 0);
        // Only the 12,00 of size S remains.
        EXPECT_EQ(campo(f, "TOTALE", f->Acquisti)->text(), QStringLiteral("12,00"));
        // Focus must be back in the window so the keys act after the box.
        EXPECT_TRUE(fuocoIn(f)) << "the keys still work after the box";
    });
}

// Pictures of the list and of a purchase of three lines with its totals.
TEST_F(Acquisti, Schermate)
{
    // Pictures are taken only when requested; otherwise the test is skipped.
    if (!schermateRichieste())
        GTEST_SKIP() << "VELMORA_SCREENSHOTS not set";
    // A second supplier and two more purchases fill the list with varied rows.
    esegui("INSERT INTO FORNITORI (CODICE, SIGLA, RAGIONESOCIALE) VALUES (2, 'MOD', 'MODA ITALIA SPA')");
    for (const char* sql :
         {"INSERT INTO ACQUISTI_MIS (ANNO, DATA, CODICE, C_FORNITORE, DES_FORNITORE, TIPODOCUMENTO, NUMERODOCUMENTO,"
          " DATADOCUMENTO, NOTEBREVI) VALUES (2004, '2004-01-15', 2, 2, 'MODA ITALIA SPA', 'F', '118', '2004-01-14',"
          " 'SALDI')",
          "INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA,"
          " QUANTITA, PREZZO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
          " VALUES (2004, '2004-01-15', 2, 3, 1, 'ZAINO', 'XL', 5, 30, 150, 20, 30, 180)",
          "INSERT INTO ACQUISTI_MIS (ANNO, DATA, CODICE, TIPODOCUMENTO, NUMERODOCUMENTO, DATADOCUMENTO)"
          " VALUES (2004, '2004-03-02', 3, 'S', '2231', '2004-03-02')",
          "INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA,"
          " QUANTITA, PREZZO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE)"
          " VALUES (2004, '2004-03-02', 3, 4, 1, 'BORSA', 'L', 1, 40, 40, 20, 8, 48)"})
        esegui(QString::fromLatin1(sql));
    ASSERT_NO_FATAL_FAILURE(apri());
    // Purchase 1 from the archive receives the lines.
    ASSERT_TRUE(f->Acquisti->posiziona("CODICE", 1));
    f->parentWidget()->showMaximized();
    // Three codes, each given quantity 2 and saved.
    for (const char* codice : {"8001234567893", "8001234567909", "8009999999991"}) {
        ASSERT_NO_FATAL_FAILURE(nuovaRiga());
        scrivi(QString::fromLatin1(codice));
        tasto(Qt::Key_Return);
        scrivi("2");
        tasto(Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_EQ(f->Righe->stato(), Dataset::Stato::Consultazione) << messaggi().toStdString();
    }
    // A fourth line is left open so the picture shows a line being typed.
    ASSERT_NO_FATAL_FAILURE(nuovaRiga());
    scrivi("8001234567909");
    tasto(Qt::Key_Return);
    scrivi("4");
    ASSERT_NO_FATAL_FAILURE(digita("SCONTO1", "10"));
    // The picture waits until the copied price has arrived.
    QTRY_COMPARE(riga("PREZZO"), QStringLiteral("12,0000"));
    schermata(m, "acquisti-dettagli.png");
    // The open line is cancelled before the list page is pictured.
    tasto(Qt::Key_F6, Qt::ShiftModifier);
    clicPagina(f->pagine(), f->paginaElenco());
    schermata(m, "acquisti-elenco.png");
}

} // namespace
