/*
 * Drives the Spese/Sconti window through its keys and radio groups, then reads SPESESCONTI back to
 * check what a new or edited row stores. The fixture opens the window from the Fatturazione menu
 * into f, which every helper reads, so a test must call apriFinestra before using voce or campo on
 * f. riga compares the stored row, not the window. The first test runs inside comeMain, so keys
 * land where the program leaves the focus. The second test works on the window directly after
 * seeding a row.
 */
#include "TfrmSpeseSconti.h"

#include "CampoRadio.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"

#include <QAbstractButton>

namespace {

class SpeseSconti : public ProvaFinestre
{
protected:
    void apriFinestra()
    {
        f = apri<TfrmSpeseSconti>("Fatturazione", "Spese/Sconti");
        // A failure here is fatal only to apriFinestra, so each caller wraps it in
        // ASSERT_NO_FATAL_FAILURE to stop the test body as well.
        ASSERT_TRUE(f);
    }
    // Button i of the radio group bound to colonna. As the stored rows show, index 0 of
    // SPESASCONTO and TIPO gives S and P, and index 1 gives C and V.
    QAbstractButton* voce(const char* colonna, int i) { return campo<CampoRadio>(f, colonna)->pulsante(i); }
    // DESCRIZIONE, SPESASCONTO, TIPO, PERCENTUALE and VALORE of a row, nulls shown as such.
    QStringList riga(int codice)
    {
        // Its own read-only transaction sees only what the window's save committed.
        db::Transaction tx(connessione(), {.readOnly = true});
        const auto r = tx.selectOne(QStringLiteral("SELECT DESCRIZIONE, SPESASCONTO, TIPO, PERCENTUALE, VALORE "
                                                   "FROM SPESESCONTI WHERE CODICE = :C"),
                                    {{"C", codice}});
        QStringList out;
        // A missing row leaves r empty and the list empty, so a comparison with five values fails
        // instead of crashing.
        for (int i = 0; r && i < r->size(); ++i)
            out << (r->value(i).isNull() ? QStringLiteral("<null>") : r->value(i).toString());
        return out;
    }

    TfrmSpeseSconti* f = nullptr;
};

// As main() runs the program: the keys work where the program leaves the focus.
TEST_F(SpeseSconti, ANewRowIsAPercentageChargeOfZeroAndBlanksAreStoredAsNull)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apriFinestra());
        tasto(Qt::Key_F3);
        EXPECT_TRUE(voce("SPESASCONTO", 0)->isChecked()) << "Spesa";
        EXPECT_TRUE(voce("TIPO", 0)->isChecked()) << "Percentuale";
        EXPECT_EQ(campo(f, "PERCENTUALE")->text(), QStringLiteral("0"));
        EXPECT_EQ(campo(f, "VALORE")->text(), QStringLiteral("0,00"));

        scriviIn(campo(f, "DESCRIZIONE"), QStringLiteral("trasporto"));
        // Typing and then clearing makes the description an edited blank, which must be stored as
        // NULL rather than as an empty string.
        svuota(campo(f, "DESCRIZIONE"));
        svuota(campo(f, "PERCENTUALE"));
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->SpeseSconti->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        // GEN_ID with step 0 reads the generator without advancing it, and that value is taken as
        // the new row's code. PERCENTUALE stays NULL while VALORE keeps its 0.
        EXPECT_EQ(riga(leggi("SELECT GEN_ID(GEN_SPESESCONTI, 0) FROM RDB$DATABASE").toInt()),
                  (QStringList{"<null>", "S", "P", "<null>", "0"}));
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

TEST_F(SpeseSconti, TheRadiosChooseOnlyWhileEditing)
{
    esegui("INSERT INTO SPESESCONTI (CODICE, DESCRIZIONE, SPESASCONTO, TIPO, PERCENTUALE, VALORE) "
           "VALUES (1, 'BOLLO', 'S', 'P', 10, 0)");
    ASSERT_NO_FATAL_FAILURE(apriFinestra());
    // Read before any edit, from the grid's second column of the only row.
    EXPECT_EQ(f->griglia()->model()->index(0, 1).data().toString(), QStringLiteral("P"));

    clic(voce("SPESASCONTO", 1));
    EXPECT_TRUE(voce("SPESASCONTO", 0)->isChecked()) << "browsing, a click changes nothing";
    EXPECT_EQ(f->SpeseSconti->stato(), Dataset::Stato::Consultazione);

    // F2 enters edit mode; only from here do radio clicks change the row.
    tasto(Qt::Key_F2);
    clic(voce("SPESASCONTO", 1));
    clic(voce("TIPO", 1));
    svuota(campo(f, "VALORE"));
    // Typed with a comma; the table holds 2.5, and the untouched PERCENTUALE stays 10.
    scrivi(QStringLiteral("2,50"));
    tasto(Qt::Key_F5);
    ASSERT_EQ(f->SpeseSconti->stato(), Dataset::Stato::Consultazione)
        << Messaggi::testiMostrati().join('|').toStdString();
    EXPECT_EQ(riga(1), (QStringList{"BOLLO", "C", "V", "10", "2.5"}));
}

} // namespace
