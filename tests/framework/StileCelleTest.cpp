/*
 * Checks that a grid's style function is applied by a column's place among the visible columns,
 * not by its model column. A single client row is inserted and opened through a dataset, then
 * shown in a five-column grid. The columns are moved, hidden and reordered by a layout, and row 0
 * is checked after each step.
 */
#include "Dataset.h"
#include "GrigliaDati.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QFont>
#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

// The third and fourth columns the user sees are bold, blue and red, wherever the columns were moved to, a hidden
// column not counting; the titles stay plain.
TEST(StileCelle, TheStyleStaysWithThePlaceAmongTheVisibleColumns)
{
    REQUIRE_TEST_DATABASE();
    TestDatabase database;
    db::Transaction tx(database.connection());
    tx.execute("INSERT INTO CLIENTI (CODICE, NOMINATIVO, INDIRIZZO, TELEFONO1, NOTEBREVI)"
               " VALUES (1, 'ROSSI', 'VIA ROMA', '0551', 'NOTA')");
    tx.commit();
    db::Transaction lettura(database.connection(), db::TransactionOptions{.readOnly = true});
    Dataset d;
    d.impostaSql("SELECT * FROM CLIENTI");
    d.impostaChiavi({"CODICE"});
    d.impostaTransazioni(&tx, &lettura);
    d.apri();
    GrigliaDati g(&d, {{"CODICE", "Codice", 40},
                       {"NOMINATIVO", "Nominativo", 100},
                       {"INDIRIZZO", "Indirizzo", 100},
                       {"TELEFONO1", "Telefono", 80},
                       {"NOTEBREVI", "Note", 80}});
    // Places count from 0, so 2 and 3 are the third and fourth visible columns.
    g.impostaStilePerPosizione([](int posizione) {
        ModelloDataset::StileCella s;
        s.grassetto = posizione == 2 || posizione == 3;
        s.testo = posizione == 2 ? QColor(Qt::blue) : posizione == 3 ? QColor(Qt::red) : QColor();
        return s;
    });
    // The lambda finds the model column by name; that index is unaffected by moving header
    // sections. It then reads row 0's font and foreground. A missing role counts as not bold with
    // an invalid colour. The loop has no bound, so the name must be one of the grid's columns.
    const auto stile = [&](const char* colonna) {
        int c = 0;
        while (g.modello()->colonne()[c].colonna != QLatin1String(colonna))
            ++c;
        const QModelIndex i = g.modello()->index(0, c);
        const QVariant font = i.data(Qt::FontRole);
        const QVariant colore = i.data(Qt::ForegroundRole);
        const bool grassetto = font.isValid() && font.value<QFont>().bold();
        const QColor testo = colore.isValid() ? colore.value<QBrush>().color() : QColor();
        return std::pair{grassetto, testo};
    };
    struct Atteso
    {
        const char* colonna;
        bool grassetto;
        QColor testo;
    };
    const auto verifica = [&](const char* come, std::initializer_list<Atteso> attesi) {
        SCOPED_TRACE(come);
        for (const Atteso& a : attesi) {
            SCOPED_TRACE(a.colonna);
            EXPECT_EQ(stile(a.colonna), std::pair(a.grassetto, a.testo));
        }
    };
    verifica("as declared", {{"INDIRIZZO", true, Qt::blue},
                             {"TELEFONO1", true, Qt::red},
                             {"NOMINATIVO", false, {}},
                             {"NOTEBREVI", false, {}}});
    // The user drags the notes to the front: the address and the name are now third and fourth.
    QHeaderView* h = g.horizontalHeader();
    // Visual order becomes NOTEBREVI, CODICE, NOMINATIVO, INDIRIZZO, TELEFONO1, putting NOMINATIVO
    // at place 2 and INDIRIZZO at place 3.
    h->moveSection(4, 0);
    verifica("notes moved first", {{"NOMINATIVO", true, Qt::blue},
                                   {"INDIRIZZO", true, Qt::red},
                                   {"TELEFONO1", false, {}},
                                   {"NOTEBREVI", false, {}}});
    // logicalIndex(0) is now NOTEBREVI. With it hidden, the visible order is CODICE, NOMINATIVO,
    // INDIRIZZO, TELEFONO1, so INDIRIZZO is back at place 2.
    h->setSectionHidden(h->logicalIndex(0), true);
    verifica("notes hidden", {{"INDIRIZZO", true, Qt::blue}, {"TELEFONO1", true, Qt::red}, {"NOMINATIVO", false, {}}});
    // A layout file puts the columns in its own order.
    g.applicaLayout({"TELEFONO1=WIDTH=80", "NOTEBREVI=WIDTH=80", "CODICE=WIDTH=40", "NOMINATIVO=WIDTH=100"});
    // After TELEFONO1 and NOTEBREVI, CODICE is third and NOMINATIVO fourth. INDIRIZZO, absent from
    // the layout, is not checked.
    verifica("layout file", {{"CODICE", true, Qt::blue}, {"NOMINATIVO", true, Qt::red}, {"TELEFONO1", false, {}}});
    // Only cells carry the style: header section 0 has no font role at all.
    EXPECT_FALSE(g.modello()->headerData(0, Qt::Horizontal, Qt::FontRole).isValid()) << "titles stay plain";
}

} // namespace
