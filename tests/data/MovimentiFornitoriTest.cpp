/*
 * Builds a small ledger in a test database and checks which rows `VIS_MOVIMENTI_FORNITORI_ART`
 * lists for a year, a supplier and an end date. `SetUp` inserts the lookup rows in one committed
 * transaction, then calls `movimento` and `riga`, which each insert one movement header or line in
 * a transaction of their own. `elenco` reads the procedure in a read-only transaction and turns
 * each row into pipe-joined text, so the test compares whole lists as strings.
 */
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

// Two suppliers, each with an article; movements of 2004 (and one of 2003) that load and sell them, some loads
// bought from the other supplier.
class MovimentiFornitori : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        database = std::make_unique<TestDatabase>();
        Transaction tx(database->connection());
        // Article 1's size 1 has its own SIGLA and size 2 has none; the expected rows show "MA42"
        // and "MA" for them. Article 2 leaves ATTIVO and its category unset, and its expected row
        // reads S with an empty category.
        for (const char* sql : {
                 "INSERT INTO ANNO (ANNO) VALUES (2003)",
                 "INSERT INTO ANNO (ANNO) VALUES (2004)",
                 "INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'MAGLIERIA')",
                 "INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (1, 'ALFA SRL')",
                 "INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (2, 'BETA SPA')",
                 "INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (1, 'ROSSI MARIO')",
                 "INSERT INTO ARTICOLI (CODICE, SIGLA, DESCRIZIONE, C_CATEGORIA, C_FORNITORE, ATTIVO)"
                 " VALUES (1, 'MA', 'MAGLIA', 1, 1, 'N')",
                 "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, SIGLA, MISURA) VALUES (1, 1, 'MA42', '42')",
                 "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (1, 2, '44')",
                 "INSERT INTO ARTICOLI (CODICE, SIGLA, DESCRIZIONE, C_FORNITORE) VALUES (2, 'GO', 'GONNA', 2)",
                 "INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (2, 3, 'UNICA')",
             })
            tx.execute(QString::fromLatin1(sql));
        // This commit ends the lookup transaction before movimento and riga open their own on the
        // same connection.
        tx.commit();
        // Movement, year, date, header flags and parties; then its lines: article, size, line flags, total, notes.
        movimento(10, 2004, "2004-02-01", "'+', '-', NULL, 2", "'LOTTO DI BETA'");
        riga(10, 2004, "2004-02-01", 101, 1, 1, "'+', '-'", 30, "NULL"); // ALFA's article bought from BETA
        movimento(11, 2004, "2004-03-01", "'-', '+', 1, NULL", "NULL");
        riga(11, 2004, "2004-03-01", 111, 1, 2, "'-', '+'", 25, "'SALDI'"); // and sold
        movimento(12, 2004, "2004-03-05", "'+', '-', NULL, 1", "NULL");
        riga(12, 2004, "2004-03-05", 121, 2, 3, "'+', '-'", 40, "NULL"); // BETA's article bought from ALFA
        // A load whose line unloads: the line says which way its goods went.
        movimento(13, 2004, "2004-04-01", "'+', '-', NULL, NULL", "NULL");
        // The expected list shows this line as S, an unload, although its header is a load.
        riga(13, 2004, "2004-04-01", 131, 1, 1, "'-', '+'", 5, "NULL");
        // Another year, and a date after the period the list asks for.
        movimento(14, 2003, "2003-06-01", "'+', '-', NULL, 1", "NULL");
        riga(14, 2003, "2003-06-01", 141, 1, 1, "'+', '-'", 9, "NULL");
        movimento(15, 2004, "2004-12-20", "'+', '-', NULL, 1", "NULL");
        riga(15, 2004, "2004-12-20", 151, 1, 1, "'+', '-'", 9, "NULL");
    }

    // The arguments are pasted into the SQL as written, so callers pass SQL literals with their
    // quotes, or NULL. Only the date gets quotes from the template.
    void movimento(int codice, int anno, const char* data, const char* flagParti, const char* note)
    {
        Transaction tx(database->connection());
        // The three-string arg fills %3, %4 and %5 in one call.
        tx.execute(QStringLiteral("INSERT INTO MOVIMENTI_MAG (CODICE, ANNO, DATA, FLAG_CARICO, FLAG_SCARICO, C_CLIENTE,"
                                  " C_FORNITORE, NOTEBREVI) VALUES (%1, %2, '%3', %4, %5)")
                       .arg(codice)
                       .arg(anno)
                       .arg(QLatin1String(data), QLatin1String(flagParti), QLatin1String(note)));
        tx.commit();
    }
    void riga(int movimento, int anno, const char* data, int codice, int articolo, int misura, const char* flag,
              int totale, const char* note)
    {
        Transaction tx(database->connection());
        // QUANTITA is always 1. flag supplies both line flags as %7.
        tx.execute(QStringLiteral("INSERT INTO MOVIMENTI_MAG_DETTAGLI (C_MOVIMENTO, ANNO, DATA, CODICE, C_ARTICOLO,"
                                  " C_MISURA, FLAG_CARICO, FLAG_SCARICO, QUANTITA, TOTALE, NOTEBREVI)"
                                  " VALUES (%1, %2, '%3', %4, %5, %6, %7, 1, %8, %9)")
                       .arg(movimento)
                       .arg(anno)
                       .arg(QLatin1String(data))
                       .arg(codice)
                       .arg(articolo)
                       .arg(misura)
                       .arg(QLatin1String(flag))
                       .arg(totale)
                       .arg(QLatin1String(note)));
        tx.commit();
    }

    // The list as the suppliers window reads it, one row as text per line.
    QStringList elenco(int anno, int fornitore, const char* al = nullptr)
    {
        Transaction tx(database->connection(), {.readOnly = true});
        // Without an end date the period runs to CURRENT_DATE; its start is always 01/01/1990.
        const QString fine = al ? QStringLiteral("'%1'").arg(QLatin1String(al)) : QStringLiteral("CURRENT_DATE");
        QStringList out;
        for (const Row& r : tx.select(QStringLiteral("SELECT * FROM VIS_MOVIMENTI_FORNITORI_ART(:ANNO, :F,"
                                                     " '01/01/1990', %1) ORDER BY CODICE_OUT, RIGA_OUT")
                                          .arg(fine),
                                      {{"ANNO", anno}, {"F", fornitore}})) {
            QStringList campi;
            for (const char* c : {"CODICE_OUT", "RIGA_OUT", "DATA_OUT", "OPERAZIONE_OUT", "SIGLA_OUT", "ARTICOLO_OUT",
                                  "CATEGORIA_OUT", "TOTALE_OUT", "NOTEBREVI_OUT", "ATTIVO_OUT"}) {
                const Value v = r.value(QString::fromLatin1(c));
                // Decimals print at two places without grouping, so 30 becomes "30,00". NULL notes
                // or categories print as empty fields.
                campi << (v.type() == Value::Type::Decimal ? v.toMoney().toString(2, false) : v.toString());
            }
            out << campi.join(u'|');
        }
        return out;
    }

    std::unique_ptr<TestDatabase> database;
};

// The supplier of an article sees its loads, from whomever bought, and its sales; not the other supplier's
// articles it sold to the shop; only the year and the period asked.
TEST_F(MovimentiFornitori, ASupplierSeesTheMovementsOfItsOwnArticlesWhoeverTheGoodsCameFrom)
{
    // Supplier 1 sees movement 10, its own article bought from BETA, along with its sales and its
    // own-article movements. It does not see 12, BETA's article bought from ALFA, which only
    // supplier 2 sees. An unknown supplier, or a year with no matching articles, gives an empty
    // list.
    const struct
    {
        int anno, fornitore;
        const char* al;
        QStringList righe;
    } casi[] = {
        {2004,
         1,
         "2004-12-31",
         {"10|101|2004-02-01|C|MA42|MAGLIA 42|MAGLIERIA|30,00|LOTTO DI BETA|N",
          "11|111|2004-03-01|S|MA|MAGLIA 44|MAGLIERIA|25,00|SALDI|N",
          "13|131|2004-04-01|S|MA42|MAGLIA 42|MAGLIERIA|5,00||N",
          "15|151|2004-12-20|C|MA42|MAGLIA 42|MAGLIERIA|9,00||N"}},
        {2004,
         1,
         "2004-12-01",
         {"10|101|2004-02-01|C|MA42|MAGLIA 42|MAGLIERIA|30,00|LOTTO DI BETA|N",
          "11|111|2004-03-01|S|MA|MAGLIA 44|MAGLIERIA|25,00|SALDI|N",
          "13|131|2004-04-01|S|MA42|MAGLIA 42|MAGLIERIA|5,00||N"}},
        {2004, 2, "2004-12-31", {"12|121|2004-03-05|C|GO|GONNA UNICA||40,00||S"}},
        {2003, 1, "2004-12-31", {"14|141|2003-06-01|C|MA42|MAGLIA 42|MAGLIERIA|9,00||N"}},
        {2003, 2, "2004-12-31", {}},
        {2004, 99, "2004-12-31", {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.anno << " supplier " << c.fornitore << " to " << c.al);
        // Joining with newlines makes a failure print the whole list, not just a count.
        EXPECT_EQ(elenco(c.anno, c.fornitore, c.al).join(u'\n').toStdString(), c.righe.join(u'\n').toStdString());
    }
}

} // namespace
