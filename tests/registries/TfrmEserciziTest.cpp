/*
 * Checks the Esercizi window, which keeps the years in table ANNO. A saved year must reach the
 * year-selection grid without moving the session's working year. The fixture seeds 2023 and 2024
 * with ANNO=2024 in the settings, and apriEsercizi asserts that the session picked 2024 up.
 * anniSelezionabili reads the years from the selection window's first column. The tests cover a
 * new year with counters starting at 1, a duplicate year, and a year with a movement whose
 * confirmed deletion is refused.
 */
#include "TfrmEsercizi.h"

#include "CampoTesto.h"
#include "Dataset.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"
#include "TfrmSelezioneAnno.h"

#include <QStatusBar>

namespace {

// Shown when the typed year already exists; the window then stays in insertion.
const QString Duplicato = QStringLiteral("Stai cercando di inserire un record già presente!!!");
// Shown after the confirmation when the year is still referenced elsewhere.
const QString InUso = QStringLiteral("Questo record è utilizzato in altre tabelle e non può essere cancellato!!!");

// Years 2023 and 2024, working on 2024: the working year is not the list's first row.
class Esercizi : public ProvaFinestre
{
protected:
    // prepara takes the years to create and the settings text the program reads at start.
    void allestisci() override { prepara({2023, 2024}, QStringLiteral("[GENERALI]\nANNO=2024\n")); }
    void apriEsercizi()
    {
        f = apri<TfrmEsercizi>("Archivi", "Esercizi");
        ASSERT_TRUE(f);
        // The later checks that the working year stays 2024 need this starting value.
        ASSERT_EQ(m->sessione().annoCorrente(), 2024);
    }
    QList<int> anniSelezionabili()
    {
        QList<int> anni;
        // Column 0 holds each year as text; toInt turns anything that is not a number into 0.
        for (const QString& anno : colonnaElenco(m->frmSelezioneAnno()->griglia(), 0))
            anni << anno.toInt();
        return anni;
    }

    TfrmEsercizi* f = nullptr;
};

// As main() runs the program: the keys work where the program leaves the focus.
TEST_F(Esercizi, ANewYearIsSelectableAtOnceWhileTheWorkingYearStays)
{
    comeMain([&] {
        ASSERT_NO_FATAL_FAILURE(apriEsercizi());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Esercizi"));
        tasto(Qt::Key_F3);
        ASSERT_EQ(QApplication::focusWidget(), campo(f, "ANNO")) << "the year is typed by the user";
        // Every counter of a new year is proposed as 1.
        for (const char* contatore : {"INCREMENTALEDDT", "INCREMENTALEFATTURE", "INCREMENTALEPREVENTIVI"})
            EXPECT_EQ(campo(f, contatore)->text(), QStringLiteral("1")) << contatore;
        scrivi(QStringLiteral("2025"));
        tasto(Qt::Key_F5);
        ASSERT_EQ(f->Esercizi->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();

        // With each counter saved as 1, the sum is 1 + 1 + 1 = 3.
        EXPECT_EQ(
            leggi("SELECT INCREMENTALEDDT + INCREMENTALEFATTURE + INCREMENTALEPREVENTIVI FROM ANNO WHERE ANNO = 2025")
                .toInt(),
            3);
        EXPECT_EQ(anniSelezionabili(), (QList<int>{2023, 2024, 2025}));
        // Saving a year does not switch to it: both the session and the status bar keep 2024.
        EXPECT_EQ(m->sessione().annoCorrente(), 2024);
        EXPECT_EQ(m->statoEsercizio()->text(), QStringLiteral("Esercizio : 2024"));
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

TEST_F(Esercizi, AYearAlreadyPresentStaysInInsertionWithItsMessage)
{
    ASSERT_NO_FATAL_FAILURE(apriEsercizi());
    tasto(Qt::Key_F3);
    ASSERT_EQ(QApplication::focusWidget(), campo(f, "ANNO"));
    scrivi(QStringLiteral("2023"));
    tasto(Qt::Key_F5);
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{Duplicato});
    EXPECT_EQ(f->Esercizi->stato(), Dataset::Stato::Inserimento);
    // The field keeps the typed year, and the table still holds only 2023 and 2024.
    EXPECT_EQ(campo(f, "ANNO")->text(), QStringLiteral("2023")) << "the row can be corrected";
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ANNO").toInt(), 2);
}

TEST_F(Esercizi, DeletingAYearWithMovementsAsksThreeLinesThenRefuses)
{
    esegui("INSERT INTO MOVIMENTI_MAG (ANNO, CODICE) VALUES (2023, 1)");
    ASSERT_NO_FATAL_FAILURE(apriEsercizi());
    // The window opens on its first row, 2023, the year that has the movement.
    ASSERT_EQ(f->Esercizi->valore("ANNO").toInt(), 2023);

    tasto(Qt::Key_F4);
    Messaggi::accodaRisposta(Messaggi::Risposta::Ok);
    tasto(Qt::Key_F5);
    const QStringList richiesta{QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?"),
                                QStringLiteral("VERRANNO CANCELLATE ANCHE TUTTE LE MOVIMENTAZIONI"),
                                QStringLiteral("RELATIVE ALL'ANNO DA ELIMINARE !!!!!!!!!!!!!!!!!!!!!!")};
    // Exactly two messages: the three-line confirmation joined by newlines, then the in-use
    // refusal.
    ASSERT_EQ(Messaggi::mostrati().size(), 2);
    EXPECT_EQ(Messaggi::mostrati()[0].tipo, Messaggi::Tipo::Conferma);
    EXPECT_EQ(Messaggi::mostrati()[0].testo, richiesta.join('\n'));
    EXPECT_EQ(Messaggi::mostrati()[1].testo, InUso);
    EXPECT_EQ(f->Esercizi->stato(), Dataset::Stato::Cancellazione);
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM ANNO WHERE ANNO = 2023").toInt(), 1);
    // The refused year stays selectable.
    EXPECT_EQ(anniSelezionabili(), (QList<int>{2023, 2024}));
}

} // namespace
