/*
 * Runs the same checks over every archive listed in archivi, each a window with fields above and a
 * list below, opened from its menu entry. The fixture seeds two rows whose descriptions sort
 * opposite to their codes. One test saves a new row through the keys and reads it back under the
 * generator's current value. The other makes row 101 referenced through the archive's usa
 * statement and expects the deletion to be refused with two messages. A separate test checks that
 * a new unit of measure starts with VALORE 1,00.
 */
#include "AzioniDataset.h"
#include "CampoTesto.h"
#include "Dataset.h"
#include "FinestraArchivio.h"
#include "GrigliaDati.h"
#include "ProvaFinestre.h"

namespace {

// Conferma and InUso are the texts expected, in this order, when a referenced row is deleted.
const QString Conferma = QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?");
const QString InUso = QStringLiteral("Questo record è utilizzato in altre tabelle e non può essere cancellato!!!");

// One archive of the "fields above, list below" shape and what tells it apart.
struct Archivio
{
    const char* menu;
    const char* voce;
    const char* titolo;
    const char* tabella;
    const char* generatore;
    QStringList titoliElenco;
    // Makes the row of CODICE 101 used elsewhere.
    const char* usa;
};

// Lets gtest print a failing parameter by its table name.
void PrintTo(const Archivio& a, std::ostream* os)
{
    *os << a.tabella;
}

// clang-format off
const Archivio archivi[] = {
    {"Magazzino +", "Famiglie", "Archivio Famiglie", "FAMIGLIE", "GEN_FAMIGLIE", {"Famiglia"},
     "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_FAMIGLIA) VALUES (1, 'VITE', 101)"},
    {"Magazzino +", "Unità misura", "Archivio Unità di Misura", "UNITAMISURA", "GEN_UNITAMISURA",
     {"Unità di misura"}, "UPDATE VALORIDEFAULT SET C_UNITAMISURA = 101"},
    {"Fatturazione", "Causali", "Archivio Causali Trasporto", "CAUSALI", "GEN_CAUSALI", {"Causale"},
     "UPDATE VALORIDEFAULT SET C_CAUSALE = 101"},
    {"Fatturazione", "Porti", "Archivio Porti", "PORTI", "GEN_PORTI", {"Porto"},
     "UPDATE VALORIDEFAULT SET C_PORTO = 101"},
    {"Fatturazione", "Condizioni Pagamento", "Archivio Condizioni di Pagamento", "CONDIZIONIPAGAMENTO",
     "GEN_CONDIZIONIPAGAMENTO", {"Condizione"}, "UPDATE VALORIDEFAULT SET C_CONDPAGAMENTO = 101"},
    {"Fatturazione", "Note Documenti", "Archivio Note Documenti", "NOTE", "GEN_NOTE", {"Nota", "Note"},
     "UPDATE VALORIDEFAULT SET C_NOTA = 101"},
    {"Fatturazione", "Spese/Sconti", "Archivio Spese/Sconti", "SPESESCONTI", "GEN_SPESESCONTI",
     {"Descrizione", "Tipo", "%", "Valore"}, "UPDATE VALORIDEFAULT SET C_SCONTOPALMARE = 101"},
};
// clang-format on

class ArchiviSemplici : public ProvaFinestre, public ::testing::WithParamInterface<Archivio>
{
protected:
    // Two rows written out of order.
    void allestisci() override
    {
        const QString tabella = QString::fromLatin1(GetParam().tabella);
        // BETA gets the lower code, so a list that starts with ALFA is ordered by description, not
        // by CODICE.
        esegui(QStringLiteral("INSERT INTO %1 (CODICE, DESCRIZIONE) VALUES (101, 'BETA')").arg(tabella));
        esegui(QStringLiteral("INSERT INTO %1 (CODICE, DESCRIZIONE) VALUES (102, 'ALFA')").arg(tabella));
    }
    FinestraArchivio* apriArchivio()
    {
        return apri<FinestraArchivio>(QString::fromUtf8(GetParam().menu), QString::fromUtf8(GetParam().voce));
    }
};

// As main() runs the program: the window's keys work where the program leaves the focus.
TEST_P(ArchiviSemplici, OpensOrderedByDescriptionAndStoresANewRowUpperCaseUnderItsGeneratorKey)
{
    const Archivio& a = GetParam();
    comeMain([&] {
        FinestraArchivio* f = apriArchivio();
        ASSERT_TRUE(f) << "the menu entry opens the window";
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(a.titolo));
        EXPECT_EQ(m->pnlHelp()->text(), FinestraDati::aiutoBreve());
        EXPECT_EQ(titoli(f->griglia()), a.titoliElenco);
        EXPECT_EQ(f->griglia()->model()->index(0, 0).data().toString(), QStringLiteral("ALFA"));
        EXPECT_EQ(f->azioni()->cerca(), nullptr) << "no search in the simple archives";

        // F3 starts an insert.
        tasto(Qt::Key_F3);
        ASSERT_EQ(f->principale()->stato(), Dataset::Stato::Inserimento);
        auto* descrizione = campo<CampoTesto>(f, "DESCRIZIONE");
        // Typed keys go to the focused widget, so DESCRIZIONE must hold the focus.
        ASSERT_EQ(QApplication::focusWidget(), descrizione);
        scrivi(QStringLiteral("unità è"));
        // Typing turns lower case letters, accented ones included, into upper case: "unità è"
        // becomes "UNITÀ È".
        EXPECT_EQ(descrizione->text(), QStringLiteral("UNITÀ È"));
        tasto(Qt::Key_F5);
        // If F5 leaves the insert pending, the box texts are printed to show why the save failed.
        ASSERT_EQ(f->principale()->stato(), Dataset::Stato::Consultazione) << box().testi().join('|').toStdString();
        const QString tabella = QString::fromLatin1(a.tabella);
        // GEN_ID with an increment of 0 reads the generator's current value without advancing it,
        // which after the save is the key given to the new row.
        EXPECT_EQ(leggi(QStringLiteral("SELECT DESCRIZIONE FROM %1 WHERE CODICE = GEN_ID(%2, 0)")
                            .arg(tabella, QString::fromLatin1(a.generatore)))
                      .toString(),
                  QStringLiteral("UNITÀ È"));
        EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    });
}

TEST_P(ArchiviSemplici, ARowInUseIsNotDeletedAndItsMessageIsShown)
{
    FinestraArchivio* f = apriArchivio();
    ASSERT_TRUE(f);
    esegui(QString::fromUtf8(GetParam().usa));
    ASSERT_TRUE(f->principale()->posiziona("CODICE", 101));

    tasto(Qt::Key_F4);
    // The queued Ok answers the confirmation that F5 asks for before deleting.
    Messaggi::accodaRisposta(Messaggi::Risposta::Ok);
    tasto(Qt::Key_F5);
    EXPECT_EQ(Messaggi::testiMostrati(), (QStringList{Conferma, InUso}));
    // After the refusal the dataset stays in Cancellazione and the row is still there.
    EXPECT_EQ(f->principale()->stato(), Dataset::Stato::Cancellazione);
    EXPECT_EQ(leggi(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODICE = 101").arg(GetParam().tabella)).toInt(), 1);
}

// Each instance is named after its table.
INSTANTIATE_TEST_SUITE_P(Finestre, ArchiviSemplici, ::testing::ValuesIn(archivi),
                         [](const auto& info) { return std::string(info.param.tabella); });

} // namespace

namespace {

using UnitaMisura = ProvaFinestre;

TEST_F(UnitaMisura, ANewUnitCountsAsOne)
{
    auto* f = apri<FinestraArchivio>("Magazzino +", "Unità misura");
    ASSERT_TRUE(f);
    tasto(Qt::Key_F3);
    // The insert fills VALORE with 1 before anything is typed.
    EXPECT_EQ(campo<CampoTesto>(f, "VALORE")->text(), QStringLiteral("1,00"));
    ASSERT_EQ(QApplication::focusWidget(), campo<CampoTesto>(f, "DESCRIZIONE"));
    scrivi(QStringLiteral("kg"));
    tasto(Qt::Key_F5);
    EXPECT_EQ(leggi("SELECT VALORE FROM UNITAMISURA WHERE DESCRIZIONE = 'KG'").toMoney(), Money::fromInt(1));
}

} // namespace
