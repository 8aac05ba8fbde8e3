/*
 * Checks how IstruzioneSelect splits a SELECT's text into top-level clauses, and how Dataset
 * builds its list, search, count, prefix and save statements on it. The first three tests need no
 * database: they give statement text and compare the table, alias, FOR UPDATE flag and rebuilt
 * text, or expect db::DbError when an edit cannot be placed. The fixture writes a small archive in
 * one committed transaction. It then opens one writing and one read-only transaction, which every
 * Dataset in the later tests shares, and opens master datasets already positioned on known rows.
 * The parameterised test drives each entry of `elenchi` through open, search, printout, prefix
 * search and save. The last two tests cover search details that restrict a master's rows, and the
 * query plans of lists over 100,000 rows.
 */
#include "IstruzioneSelect.h"

#include "Dataset.h"
#include "DbError.h"
#include "Statement.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// --- the statement alone ---

// Statements of the windows and printouts, and shapes beside them, split without a database: the table saves
// write, its alias, and where a condition on a column and an ordering land. The condition names its column as
// the statement needs it (IstruzioneSelect::espressione). Statements whose tables the schema does not hold yet
// are here; when their tables come, they move to the table of statements opened on the schema further below.
struct Scomposizione
{
    // The statement exactly as a window declares it.
    const char* sql;
    // The table the statement saves into. It stays empty when the first FROM source is a derived
    // table, and quoted names keep their quotes.
    const char* tabella;
    // The alias as alias() returns it. An unquoted alias comes back in upper case (the lower-case
    // `m` is expected as "M"), and an empty string means the statement has none.
    const char* alias;
    // True only when FOR UPDATE stands at the top level. Every expected text drops that clause,
    // FOR UPDATE OF included, while a trailing WITH LOCK stays.
    bool perAggiornamento;
    const char* condizioneSu; // a condition "<column> = :P" on this column
    const char* ordine;       // ordered by this column, ascending
    // The whole rebuilt text: the new condition is ANDed at the top level (an existing OR is
    // wrapped in parentheses) and the ordering replaces any ORDER BY of the statement.
    const char* atteso;
};

// clang-format off
const Scomposizione scomposizioni[] = {
    // purchases, sales, pending sales
    {"SELECT * FROM ACQUISTI_MIS FOR UPDATE", "ACQUISTI_MIS", "", true, "ANNO", "DATA",
     "SELECT * FROM ACQUISTI_MIS WHERE ANNO = :P ORDER BY DATA ASC"},
    {"SELECT * FROM ACQUISTI_MIS_DETT FOR UPDATE", "ACQUISTI_MIS_DETT", "", true, "C_ACQUISTO", "DES_ARTICOLO",
     "SELECT * FROM ACQUISTI_MIS_DETT WHERE C_ACQUISTO = :P ORDER BY DES_ARTICOLO ASC"},
    {"SELECT * FROM VENDITE_MIS FOR UPDATE", "VENDITE_MIS", "", true, "ANNO", "DATA",
     "SELECT * FROM VENDITE_MIS WHERE ANNO = :P ORDER BY DATA ASC"},
    {"SELECT * FROM VENDITE_MIS_DETT FOR UPDATE", "VENDITE_MIS_DETT", "", true, "C_VENDITA", "DES_ARTICOLO",
     "SELECT * FROM VENDITE_MIS_DETT WHERE C_VENDITA = :P ORDER BY DES_ARTICOLO ASC"},
    {"SELECT * FROM VIS_SOSPESI_CLIENTE (:ANNO, :C_CLIENTE, :DAL, :AL)", "VIS_SOSPESI_CLIENTE", "", false,
     "DES_ARTICOLO_OUT", "DATA_OUT",
     "SELECT * FROM VIS_SOSPESI_CLIENTE (:ANNO, :C_CLIENTE, :DAL, :AL) WHERE DES_ARTICOLO_OUT = :P ORDER BY "
     "DATA_OUT ASC"},
    // suppliers' movements, quick article insertion
    {"SELECT * FROM VIS_MOVIMENTI_FORNITORI_ART(:ANNO, :C_FORNITORE, '01/01/1990', CURRENT_DATE)",
     "VIS_MOVIMENTI_FORNITORI_ART", "", false, "C_FORNITORE_OUT", "CODICE_OUT",
     "SELECT * FROM VIS_MOVIMENTI_FORNITORI_ART(:ANNO, :C_FORNITORE, '01/01/1990', CURRENT_DATE) WHERE "
     "C_FORNITORE_OUT = :P ORDER BY CODICE_OUT ASC"},
    {"SELECT * FROM INSERISCI_ARTICOLO (:DESCRIZIONE, :MISURA, :CODICEBARRE, :PREZZOACQUISTONETTO, "
     ":PREZZOVENDITA, :PREZZOPUBBLICO)",
     "INSERISCI_ARTICOLO", "", false, "C_ARTICOLO", "C_ARTICOLO_DETT",
     "SELECT * FROM INSERISCI_ARTICOLO (:DESCRIZIONE, :MISURA, :CODICEBARRE, :PREZZOACQUISTONETTO, "
     ":PREZZOVENDITA, :PREZZOPUBBLICO) WHERE C_ARTICOLO = :P ORDER BY C_ARTICOLO_DETT ASC"},
    // delivery notes, invoices, quotes
    {"SELECT * FROM DDT FOR UPDATE", "DDT", "", true, "ANNO", "NUMERO",
     "SELECT * FROM DDT WHERE ANNO = :P ORDER BY NUMERO ASC"},
    {"SELECT * FROM DDT_DETTAGLI FOR UPDATE", "DDT_DETTAGLI", "", true, "NUMERO", "DES_ARTICOLO",
     "SELECT * FROM DDT_DETTAGLI WHERE NUMERO = :P ORDER BY DES_ARTICOLO ASC"},
    {"SELECT * FROM COMPOSIZIONI WHERE ATTIVO = 'S'", "COMPOSIZIONI", "", false, "DESCRIZIONE", "DESCRIZIONE",
     "SELECT * FROM COMPOSIZIONI WHERE ATTIVO = 'S' AND DESCRIZIONE = :P ORDER BY DESCRIZIONE ASC"},
    {"SELECT * FROM LEGGI_GEN_DDT_FATTURE (:ANNO, :TIPO)", "LEGGI_GEN_DDT_FATTURE", "", false, "VALORE", "VALORE",
     "SELECT * FROM LEGGI_GEN_DDT_FATTURE (:ANNO, :TIPO) WHERE VALORE = :P ORDER BY VALORE ASC"},
    {"SELECT * FROM FATTURE WHERE ANNO = :ANNO AND TIPO = 'F' FOR UPDATE", "FATTURE", "", true, "NUMERO", "DATA",
     "SELECT * FROM FATTURE WHERE ANNO = :ANNO AND TIPO = 'F' AND NUMERO = :P ORDER BY DATA ASC"},
    {"SELECT * FROM FATTURE_DETTAGLI FOR UPDATE", "FATTURE_DETTAGLI", "", true, "NUMERO", "DES_ARTICOLO",
     "SELECT * FROM FATTURE_DETTAGLI WHERE NUMERO = :P ORDER BY DES_ARTICOLO ASC"},
    {"SELECT * FROM FATTURE WHERE ANNO = :ANNO AND TIPO = 'D' FOR UPDATE", "FATTURE", "", true, "NUMERO", "DATA",
     "SELECT * FROM FATTURE WHERE ANNO = :ANNO AND TIPO = 'D' AND NUMERO = :P ORDER BY DATA ASC"},
    {"SELECT * FROM DDT WHERE ANNOFATTURA = :ANNO AND TIPOFATTURA = :TIPO AND NUMEROFATTURA = :NUMERO", "DDT", "",
     false, "SIGLA", "ANNO",
     "SELECT * FROM DDT WHERE ANNOFATTURA = :ANNO AND TIPOFATTURA = :TIPO AND NUMEROFATTURA = :NUMERO AND SIGLA = :P "
     "ORDER BY ANNO ASC"},
    {"SELECT * FROM DDT WHERE ANNO = :ANNO AND C_CLIENTE = :C_CLIENTE AND FATTURATO = 'N'", "DDT", "", false,
     "NUMERO", "ANNO",
     "SELECT * FROM DDT WHERE ANNO = :ANNO AND C_CLIENTE = :C_CLIENTE AND FATTURATO = 'N' AND NUMERO = :P ORDER BY "
     "ANNO ASC"},
    {"SELECT * FROM PREVENTIVI WHERE ANNO = :ANNO FOR UPDATE", "PREVENTIVI", "", true, "SIGLA", "NUMERO",
     "SELECT * FROM PREVENTIVI WHERE ANNO = :ANNO AND SIGLA = :P ORDER BY NUMERO ASC"},
    {"SELECT * FROM RITORNA_ARTICOLO_DA_CB (:CODICEBARRE)", "RITORNA_ARTICOLO_DA_CB", "", false, "CODICE",
     "DESCRIZIONE",
     "SELECT * FROM RITORNA_ARTICOLO_DA_CB (:CODICEBARRE) WHERE CODICE = :P ORDER BY DESCRIZIONE ASC"},
    // labels, price lists, catalogue
    {"SELECT * FROM STAMPA_ETICHETTE_GENERICHE (:CODICEBARRE)", "STAMPA_ETICHETTE_GENERICHE", "", false,
     "PREZZOPUBBLICO", "CODICEBARRE",
     "SELECT * FROM STAMPA_ETICHETTE_GENERICHE (:CODICEBARRE) WHERE PREZZOPUBBLICO = :P ORDER BY CODICEBARRE ASC"},
    {"SELECT * FROM TEMP_ETICHETTE FOR UPDATE", "TEMP_ETICHETTE", "", true, "DESCRIZIONE", "CODICEBARRE",
     "SELECT * FROM TEMP_ETICHETTE WHERE DESCRIZIONE = :P ORDER BY CODICEBARRE ASC"},
    {"SELECT * FROM STAMPA_LISTINO_ARTICOLI (:CODICE)", "STAMPA_LISTINO_ARTICOLI", "", false, "MISURA", "MISURA",
     "SELECT * FROM STAMPA_LISTINO_ARTICOLI (:CODICE) WHERE MISURA = :P ORDER BY MISURA ASC"},
    {"SELECT * FROM STAMPA_CATALOGO (:CODICE)", "STAMPA_CATALOGO", "", false, "MISURA", "MISURA",
     "SELECT * FROM STAMPA_CATALOGO (:CODICE) WHERE MISURA = :P ORDER BY MISURA ASC"},

    // Shapes: a derived column is searched by its expression and ordered by its name; the statement's own ORDER BY
    // gives way; an OR of the statement's own WHERE keeps its meaning.
    {"SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE FROM "
     "ARTICOLI A ORDER BY A.CODICE",
     "ARTICOLI", "A", false, "DES_FORNITORE", "DES_FORNITORE",
     "SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE FROM "
     "ARTICOLI A WHERE (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) = :P ORDER BY "
     "DES_FORNITORE ASC"},
    {"SELECT * FROM DDT D WHERE D.ANNO = :ANNO OR D.FATTURATO = 'N'", "DDT", "D", false, "NUMERO", "DATA",
     "SELECT * FROM DDT D WHERE (D.ANNO = :ANNO OR D.FATTURATO = 'N') AND D.NUMERO = :P ORDER BY D.DATA ASC"},
    // A join: the first table is written, the other's columns are named by their own alias.
    {"select m.*, c.DESCRIZIONE as CAUSALE from MOVIMENTI_MAG m left join CAUSALI_MAGAZZINO c on c.CODICE = "
     "m.C_CAUSALE where m.ANNO = :ANNO for update of ANNO, DATA with lock",
     "MOVIMENTI_MAG", "M", true, "CAUSALE", "DATA",
     "SELECT m.*, c.DESCRIZIONE as CAUSALE FROM MOVIMENTI_MAG m left join CAUSALI_MAGAZZINO c on c.CODICE = "
     "m.C_CAUSALE WHERE m.ANNO = :ANNO AND c.DESCRIZIONE = :P ORDER BY M.DATA ASC with lock"},
    // Keywords, parentheses and parameters inside comments, strings and q-strings are text, not clauses.
    {"SELECT N.* /* FROM X WHERE ( */ FROM NOTE N -- ORDER BY :NIENTE\nWHERE N.DESCRIZIONE <> 'ORE 10:30 (WHERE'"
     " AND N.DESCRIZIONE <> q'{FOR UPDATE) ORDER BY}'",
     "NOTE", "N", false, "CODICE", "DESCRIZIONE",
     "SELECT N.* /* FROM X WHERE ( */ FROM NOTE N -- ORDER BY :NIENTE\n WHERE N.DESCRIZIONE <> 'ORE 10:30 (WHERE' AND "
     "N.DESCRIZIONE <> q'{FOR UPDATE) ORDER BY}' AND N.CODICE = :P ORDER BY N.DESCRIZIONE ASC"},
    // Sub-queries in WHERE and FROM inside the select list stay where they are.
    {"SELECT EXTRACT(YEAR FROM M.DATA) AS ANNO_DATA, M.* FROM MOVIMENTI_MAG M WHERE EXISTS (SELECT 1 FROM "
     "MOVIMENTI_MAG_DETTAGLI D WHERE D.C_MOVIMENTO = M.CODICE ORDER BY D.CODICE ROWS 1)",
     "MOVIMENTI_MAG", "M", false, "ANNO_DATA", "CODICE",
     "SELECT EXTRACT(YEAR FROM M.DATA) AS ANNO_DATA, M.* FROM MOVIMENTI_MAG M WHERE EXISTS (SELECT 1 FROM "
     "MOVIMENTI_MAG_DETTAGLI D WHERE D.C_MOVIMENTO = M.CODICE ORDER BY D.CODICE ROWS 1) AND EXTRACT(YEAR FROM "
     "M.DATA) = :P ORDER BY M.CODICE ASC"},
    // Quoted names keep their letter case.
    {"SELECT \"a\".*, \"a\".\"Nome\" AS \"Etichetta\" FROM \"Tabella\" \"a\"", "\"Tabella\"", "\"a\"", false,
     "ETICHETTA", "CODICE",
     "SELECT \"a\".*, \"a\".\"Nome\" AS \"Etichetta\" FROM \"Tabella\" \"a\" WHERE \"a\".\"Nome\" = :P ORDER BY "
     "\"a\".CODICE ASC"},
    // A derived table first: nothing to write, its alias qualifies.
    {"SELECT Q.* FROM (SELECT CODICE, DESCRIZIONE FROM ARTICOLI WHERE ATTIVO = 'S') Q", "", "Q", false,
     "DESCRIZIONE", "DESCRIZIONE",
     "SELECT Q.* FROM (SELECT CODICE, DESCRIZIONE FROM ARTICOLI WHERE ATTIVO = 'S') Q WHERE Q.DESCRIZIONE = :P ORDER "
     "BY Q.DESCRIZIONE ASC"},
    // A common table expression ahead of the statement.
    {"WITH ATTIVI AS (SELECT * FROM ARTICOLI WHERE ATTIVO = 'S') SELECT T.* FROM ATTIVI T", "ATTIVI", "T", false,
     "SIGLA", "SIGLA",
     "WITH ATTIVI AS (SELECT * FROM ARTICOLI WHERE ATTIVO = 'S') SELECT T.* FROM ATTIVI T WHERE T.SIGLA = :P ORDER BY "
     "T.SIGLA ASC"},
    // FIRST, DISTINCT, GROUP BY, HAVING, PLAN and ROWS keep their places around the new clauses.
    {"SELECT FIRST 10 DISTINCT C_CATEGORIA, COUNT(*) QUANTI FROM ARTICOLI GROUP BY C_CATEGORIA HAVING COUNT(*) > 1 "
     "PLAN (ARTICOLI NATURAL) ROWS 5",
     "ARTICOLI", "", false, "C_CATEGORIA", "QUANTI",
     "SELECT FIRST 10 DISTINCT C_CATEGORIA, COUNT(*) QUANTI FROM ARTICOLI WHERE C_CATEGORIA = :P GROUP BY "
     "C_CATEGORIA HAVING COUNT(*) > 1 PLAN (ARTICOLI NATURAL) ORDER BY QUANTI ASC ROWS 5"},
};
// clang-format on

TEST(IstruzioneSelect, ConditionsAndOrderingLandAtTheTopLevelOfEveryShape)
{
    // Each case is traced by its SQL, so a failure names the statement that produced it.
    for (const Scomposizione& c : scomposizioni) {
        SCOPED_TRACE(c.sql);
        // Every statement in the table must be recognised. The ones that must not be are in
        // WhatCannotBeSplitIsLeftAloneAndRefusesEdits.
        IstruzioneSelect istruzione{QString::fromUtf8(c.sql)};
        ASSERT_TRUE(istruzione.riconosciuta());
        EXPECT_EQ(istruzione.tabella(), QString::fromUtf8(c.tabella));
        EXPECT_EQ(istruzione.alias(), QString::fromUtf8(c.alias));
        EXPECT_EQ(istruzione.perAggiornamento(), c.perAggiornamento);
        // The condition is built on espressione(), so a column comes back in the form the WHERE
        // needs. A plain column gets the alias (NUMERO gives D.NUMERO), a derived one gives its
        // expression (DES_FORNITORE gives the sub-query, CAUSALE gives c.DESCRIZIONE), and a
        // quoted label gives the quoted source ("a"."Nome").
        istruzione.aggiungiCondizione(istruzione.espressione(QString::fromUtf8(c.condizioneSu)) + " = :P");
        // Ascending ordering is written with an explicit ASC. The column is qualified by the alias
        // when it is the table's own (M.DATA), but kept by its name when it is a derived column
        // (DES_FORNITORE, QUANTI).
        istruzione.ordina(QString::fromUtf8(c.ordine), false);
        // The comparison is on the whole text, so any change in spacing or in clause order fails
        // here. One example is the space added before WHERE after a line comment.
        EXPECT_EQ(istruzione.testo(), QString::fromUtf8(c.atteso));
    }
}

TEST(IstruzioneSelect, CountsPrefixesAndPrintColumnsAreBuiltOnTheSameClauses)
{
    // One statement with a derived column, a WHERE, an ORDER BY and FOR UPDATE, so the count and
    // the prefix statement both have clauses to keep and clauses to drop.
    const IstruzioneSelect articoli(
        "SELECT A.*, (SELECT DESCRIZIONE FROM CATEGORIE C WHERE C.CODICE = A.C_CATEGORIA) AS CATEGORIA "
        "FROM ARTICOLI A WHERE A.ATTIVO = 'S' ORDER BY A.DESCRIZIONE FOR UPDATE");
    // The count reads the table's own rows: the select list and the ordering have no part in it.
    EXPECT_EQ(articoli.testoConteggio(), "SELECT COUNT(*) FROM ARTICOLI A WHERE A.ATTIVO = 'S'");
    // Rows that are not the table's one by one are counted as the statement gives them.
    EXPECT_EQ(IstruzioneSelect("SELECT DISTINCT C_CATEGORIA FROM ARTICOLI ORDER BY C_CATEGORIA").testoConteggio(),
              "SELECT COUNT(*) FROM (SELECT DISTINCT C_CATEGORIA FROM ARTICOLI) Q");
    // A UNION has no single table whose rows can be counted, so the whole statement is wrapped in
    // a derived table named Q, just as DISTINCT is.
    EXPECT_EQ(IstruzioneSelect("SELECT * FROM A UNION SELECT * FROM B").testoConteggio(),
              "SELECT COUNT(*) FROM (SELECT * FROM A UNION SELECT * FROM B) Q");

    // The copy is edited so that the const original and its text stay as they were.
    IstruzioneSelect primo = articoli;
    // The select list becomes just the qualified key. The sub-query column and the `*` are gone
    // from the rebuilt text.
    primo.sostituisciColonne(primo.espressione("CODICE"));
    // FIRST 1 goes right after SELECT. The expected text keeps the WHERE and the ORDER BY and
    // drops FOR UPDATE.
    primo.limitaPrime(1);
    EXPECT_EQ(primo.testo(), "SELECT FIRST 1 A.CODICE FROM ARTICOLI A WHERE A.ATTIVO = 'S' ORDER BY A.DESCRIZIONE");

    // A plain "*" beside other items must name its table.
    IstruzioneSelect clienti("SELECT * FROM CLIENTI WHERE NOMINATIVO STARTING WITH :N");
    // espressioneQualificata names the column by the table itself when there is no alias, here
    // CLIENTI.C_COMUNE. Adding a column turns the bare `*` into CLIENTI.*.
    clienti.aggiungiColonne(QStringLiteral("(SELECT DESCRIZIONE FROM COMUNI WHERE COMUNI.CODICE = %1) AS COMUNE")
                                .arg(clienti.espressioneQualificata("C_COMUNE")));
    EXPECT_EQ(clienti.testo(), "SELECT CLIENTI.*, (SELECT DESCRIZIONE FROM COMUNI WHERE COMUNI.CODICE = "
                               "CLIENTI.C_COMUNE) AS COMUNE FROM CLIENTI WHERE NOMINATIVO STARTING WITH :N");
    // A column added after construction becomes known to espressione() like one written in the
    // statement, so a search on COMUNE uses the sub-query, not the label.
    EXPECT_EQ(clienti.espressione("COMUNE"), "(SELECT DESCRIZIONE FROM COMUNI WHERE COMUNI.CODICE = CLIENTI.C_COMUNE)");
    // derivata() is true for a column the statement computes and false for one of the table's own,
    // such as NOMINATIVO.
    EXPECT_TRUE(clienti.derivata("COMUNE"));
    EXPECT_FALSE(clienti.derivata("NOMINATIVO"));

    // A joined source goes after the FROM's own, before WHERE; the rows keep their own columns only.
    IstruzioneSelect chiavi("SELECT * FROM ARTICOLI WHERE ATTIVO = 'S' ORDER BY DESCRIZIONE");
    // The join text is given whole, with its ON clause, and its parameter :M stays in the
    // statement for the caller to bind.
    chiavi.aggiungiJoin("JOIN (SELECT DISTINCT C_ARTICOLO AS K FROM ARTICOLI_DETT WHERE MISURA = :M) D ON D.K = "
                        "ARTICOLI.CODICE");
    // The join is placed after the table and before the WHERE. The `*` becomes ARTICOLI.*, so the
    // rows gain no columns of the joined keys.
    EXPECT_EQ(chiavi.testo(), "SELECT ARTICOLI.* FROM ARTICOLI JOIN (SELECT DISTINCT C_ARTICOLO AS K FROM "
                              "ARTICOLI_DETT WHERE MISURA = :M) D ON D.K = ARTICOLI.CODICE WHERE ATTIVO = 'S' ORDER "
                              "BY DESCRIZIONE");
    // A UNION has no single FROM to join to, so the join is refused with db::DbError instead of
    // landing in one branch.
    EXPECT_THROW(IstruzioneSelect("SELECT * FROM A UNION SELECT * FROM B").aggiungiJoin("JOIN C ON C.X = A.X"),
                 db::DbError);
}

TEST(IstruzioneSelect, WhatCannotBeSplitIsLeftAloneAndRefusesEdits)
{
    // "FOR UPDATE" inside a string is text; at the top level of every branch it goes.
    const IstruzioneSelect stringa("SELECT * FROM NOTE WHERE DESCRIZIONE = 'FOR UPDATE'");
    // The quoted 'FOR UPDATE' is part of a string literal, so the statement is not for update and
    // its text is unchanged.
    EXPECT_FALSE(stringa.perAggiornamento());
    EXPECT_EQ(stringa.testo(), "SELECT * FROM NOTE WHERE DESCRIZIONE = 'FOR UPDATE'");
    // senzaForUpdate removes the clause from each UNION branch and at the end. It keeps the line
    // comment and its newline, because the final clause comes after them.
    EXPECT_EQ(IstruzioneSelect::senzaForUpdate("SELECT * FROM A FOR UPDATE UNION SELECT * FROM B -- x\nfor update"),
              "SELECT * FROM A UNION SELECT * FROM B -- x\n");

    // A UNION ALL is still recognised: only the edits that would touch one branch are refused.
    IstruzioneSelect unione("SELECT CODICE, DESCRIZIONE FROM A UNION ALL SELECT CODICE, DESCRIZIONE FROM B");
    ASSERT_TRUE(unione.riconosciuta());
    // A non-empty condition cannot be placed at the top level of a union without binding only one
    // branch.
    EXPECT_THROW(unione.aggiungiCondizione("CODICE = 1"), db::DbError) << "a condition would bind one branch only";
    // An empty condition is accepted as doing nothing, so a list with no links or criteria can
    // still open on a union.
    EXPECT_NO_THROW(unione.aggiungiCondizione({})) << "a list without links or criteria opens";
    // Ordering is allowed: it is appended after the last branch and so applies to the whole union,
    // here with DESC.
    unione.ordina("DESCRIZIONE", true);
    EXPECT_EQ(unione.testo(), "SELECT CODICE, DESCRIZIONE FROM A UNION ALL SELECT CODICE, DESCRIZIONE FROM B ORDER BY "
                              "DESCRIZIONE DESC");

    // These are a procedure call, an unclosed parenthesis, an unclosed string literal and a SELECT
    // with no FROM.
    for (const char* sql : {"EXECUTE PROCEDURE AGGIORNA_CB_ARTICOLI('S', 'N')", "SELECT * FROM ARTICOLI WHERE (A = 1",
                            "SELECT * FROM NOTE WHERE DESCRIZIONE = 'aperta", "SELECT 1"}) {
        SCOPED_TRACE(sql);
        // Construction itself does not throw. Only edits and counting throw afterwards.
        IstruzioneSelect istruzione{QString::fromUtf8(sql)};
        EXPECT_FALSE(istruzione.riconosciuta());
        // An unrecognised statement keeps its text exactly as given, so it can still run as
        // written.
        EXPECT_EQ(istruzione.testo(), QString::fromUtf8(sql));
        // Each edit and the count throw db::DbError instead of producing text that might be
        // malformed.
        EXPECT_THROW(istruzione.aggiungiCondizione("X = 1"), db::DbError);
        EXPECT_THROW(istruzione.ordina("X", false), db::DbError);
        EXPECT_THROW((void)istruzione.testoConteggio(), db::DbError);
    }
}

// --- the statements of the windows, opened on the schema ---

// The rows the fixture writes: towns, categories, suppliers, customers, five articles with their sizes, and the
// stock movements of two years with their lines.
class IstruzioniSuArchivio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        // A fresh test database for each test, so rows written by one test never reach another.
        database = std::make_unique<TestDatabase>();
        {
            // All seed rows go in through one transaction, committed before the datasets' own
            // transactions start so that those see them.
            db::Transaction tx(database->connection());
            for (const char* sql : {
                     "INSERT INTO ANNO (ANNO) VALUES (2023)",
                     "INSERT INTO ANNO (ANNO) VALUES (2024)",
                     "INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA) VALUES (1, 'FORLÌ', 'FC')",
                     "INSERT INTO COMUNI (CODICE, DESCRIZIONE, SIGLAPROVINCIA) VALUES (2, 'CESENA', 'FC')",
                     "INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'ABBIGLIAMENTO')",
                     "INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (2, 'CALZATURE')",
                     "INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE, C_COMUNE) VALUES (1, 'ROSSI SPA', 1)",
                     "INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE, C_COMUNE) VALUES (2, 'BIANCHI SRL', 2)",
                     "INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE, C_COMUNE) VALUES (3, 'VERDI SNC', 1)",
                     "INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE, C_COMUNE) VALUES (4, 'ROSA SRL', 1)",
                     "INSERT INTO CLIENTI (CODICE, NOMINATIVO, C_COMUNE) VALUES (1, 'BIANCHI LUCA', 1)",
                     "INSERT INTO CLIENTI (CODICE, NOMINATIVO, C_COMUNE) VALUES (2, 'BRUNI ANNA', 2)",
                     "INSERT INTO CLIENTI (CODICE, NOMINATIVO, C_COMUNE) VALUES (3, 'BORGHI PIO', 1)",
                     "INSERT INTO CLIENTI (CODICE, NOMINATIVO, C_COMUNE) VALUES (4, 'ROSSI MARIO', 1)",
                     "INSERT INTO CAUSALI_MAGAZZINO (CODICE, DESCRIZIONE, FLAG_CARICO, FLAG_SCARICO)"
                     " VALUES (101, 'CARICO PROVA', '+', '-')",
                     "INSERT INTO CAUSALI_MAGAZZINO (CODICE, DESCRIZIONE, FLAG_CARICO, FLAG_SCARICO)"
                     " VALUES (102, 'SCARICO PROVA', '-', '+')",
                     "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA, C_FORNITORE, PERCORSOFOTO)"
                     " VALUES (1, 'MAGLIA', 1, 1, 'C:\\FOTO\\MAGLIA.JPG')",
                     "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA, C_FORNITORE) VALUES (2, 'MAGLIONE', 1, "
                     "2)",
                     "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA, C_FORNITORE) VALUES (3, 'PANTALONE', 1, "
                     "3)",
                     "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA, C_FORNITORE) VALUES (4, 'SCARPA', 2, 1)",
                     "INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA, C_FORNITORE) VALUES (5, 'MAGLIETTA', 1, "
                     "1)",
                 })
                tx.execute(QString::fromUtf8(sql));
            // The sizes of each article: `codice` is the size's number within its article, and
            // `misura` is its label.
            const struct
            {
                int articolo;
                int codice;
                const char* misura;
            } misure[] = {{1, 1, "S"}, {1, 2, "M"}, {1, 3, "L"},  {1, 4, "XL"}, {2, 1, "S"}, {2, 2, "M"},
                          {3, 1, "S"}, {3, 2, "M"}, {4, 1, "40"}, {4, 2, "41"}, {5, 1, "S"}, {5, 2, "M"}};
            // CODICEBARRE is the fixed text with the article and size numbers appended. Article 1,
            // size 4 gives "8000000000014", the first value InformazioniPerCodiceBarre expects.
            for (const auto& m : misure)
                tx.execute("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA, CODICEBARRE) VALUES (:A, :C, :M,"
                           " '80000000000' || :A || :C)",
                           {{"A", m.articolo}, {"C", m.codice}, {"M", m.misura}});
            // Stock movements: the customer and the supplier are db::Value, so a movement can
            // carry either one and leave the other null. `causaleTesto` is copied as written, not
            // looked up.
            const struct
            {
                int anno;
                const char* data;
                int codice;
                int causale;
                const char* causaleTesto;
                db::Value cliente;
                const char* nominativo;
                db::Value fornitore;
                const char* fornitoreTesto;
            } movimenti[] = {
                {2024, "2024-02-01", 1, 102, "SCARICO PROVA", 1, "BIANCHI LUCA", {}, nullptr},
                {2024, "2024-02-03", 2, 102, "SCARICO PROVA", 3, "BORGHI PIO", {}, nullptr},
                {2024, "2024-03-05", 3, 101, "CARICO PROVA", {}, nullptr, 1, "ROSSI SPA"},
                {2024, "2024-03-07", 4, 102, "SCARICO PROVA", 2, "BRUNI ANNA", {}, nullptr},
                {2023, "2023-05-01", 5, 102, "SCARICO PROVA", 1, "BIANCHI LUCA", {}, nullptr},
            };
            // The ISO date text becomes a QDate, and a null name pointer becomes a null db::Value
            // instead of an empty string.
            for (const auto& m : movimenti)
                tx.execute(
                    "INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, DES_CAUSALE, C_CLIENTE, DES_CLIENTE,"
                    " C_FORNITORE, DES_FORNITORE) VALUES (:ANNO, :DATA, :CODICE, :CAUSALE, :DCAUSALE, :CLIENTE,"
                    " :NOMINATIVO, :FORNITORE, :DFORNITORE)",
                    {{"ANNO", m.anno},
                     {"DATA", QDate::fromString(QString::fromLatin1(m.data), Qt::ISODate)},
                     {"CODICE", m.codice},
                     {"CAUSALE", m.causale},
                     {"DCAUSALE", m.causaleTesto},
                     {"CLIENTE", m.cliente},
                     {"NOMINATIVO", m.nominativo ? db::Value(m.nominativo) : db::Value()},
                     {"FORNITORE", m.fornitore},
                     {"DFORNITORE", m.fornitoreTesto ? db::Value(m.fornitoreTesto) : db::Value()}});
            // Movement lines: `misura` is the size number within the article and `taglia` its
            // label.
            const struct
            {
                int movimento;
                int codice;
                int articolo;
                int misura;
                const char* descrizione;
                const char* taglia;
            } righe[] = {{1, 11, 1, 1, "MAGLIA", "S"},    {1, 12, 2, 2, "MAGLIONE", "M"},
                         {1, 13, 5, 2, "MAGLIETTA", "M"}, {2, 21, 4, 1, "SCARPA", "40"},
                         {3, 31, 1, 2, "MAGLIA", "M"},    {3, 32, 3, 1, "PANTALONE", "S"},
                         {4, 41, 5, 1, "MAGLIETTA", "S"}, {5, 51, 1, 1, "MAGLIA", "S"}};
            // INSERT ... SELECT copies the year, date and cause from the movement the line belongs
            // to, and sets a quantity of 2. A line whose movement is missing would insert nothing.
            for (const auto& r : righe)
                tx.execute("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, CODICE, C_CAUSALE, C_ARTICOLO,"
                           " C_MISURA, DES_ARTICOLO, DES_MISURA, QUANTITA) SELECT M.ANNO, M.DATA, M.CODICE, :CODICE,"
                           " M.C_CAUSALE, :ARTICOLO, :MISURA, :DESCRIZIONE, :TAGLIA, 2 FROM MOVIMENTI_MAG M"
                           " WHERE M.CODICE = :MOVIMENTO",
                           {{"CODICE", r.codice},
                            {"ARTICOLO", r.articolo},
                            {"MISURA", r.misura},
                            {"DESCRIZIONE", r.descrizione},
                            {"TAGLIA", r.taglia},
                            {"MOVIMENTO", r.movimento}});
            // The commit makes the rows visible to the transactions opened below.
            tx.commit();
        }
        // Writes go through `scrittura` and list reads through the read-only `lettura`. Both are
        // handed to every Dataset of the tests.
        scrittura = std::make_unique<db::Transaction>(database->connection());
        lettura = std::make_unique<db::Transaction>(database->connection(), db::TransactionOptions{.readOnly = true});
        // The rows the linked statements follow.
        const struct
        {
            // The key under which the master is stored and looked up from Elenco::master and
            // Parametro::sorgente.
            const char* nome;
            const char* sql;
            const char* colonna;
            // The key value the master is positioned on. RIGHE at 31 is the line of movement 3 for
            // article 1, size 2 (MAGLIA M).
            db::Value valore;
        } principali[] = {
            {"CATEGORIE", "SELECT * FROM CATEGORIE", "CODICE", 1},
            {"ARTICOLI", "SELECT * FROM ARTICOLI", "CODICE", 1},
            {"COMUNI", "SELECT * FROM COMUNI", "CODICE", 1},
            {"FORNITORI", "SELECT * FROM FORNITORI", "CODICE", 1},
            {"ANNO", "SELECT * FROM ANNO", "ANNO", 2024},
            {"CLIENTI", "SELECT * FROM CLIENTI", "CODICE", 1},
            {"MOVIMENTI", "SELECT * FROM MOVIMENTI_MAG", "CODICE", 1},
            {"RIGHE", "SELECT * FROM MOVIMENTI_MAG_DETTAGLI", "CODICE", 31},
        };
        // Each master is opened and positioned before any test. The ASSERT fails the setup if the
        // row is not found, so the linked statements never follow an unpositioned master.
        for (const auto& p : principali) {
            auto d = std::make_unique<Dataset>();
            d->impostaSql(QString::fromUtf8(p.sql));
            d->impostaTransazioni(scrittura.get(), lettura.get());
            d->apri();
            ASSERT_TRUE(d->posiziona(QString::fromUtf8(p.colonna), p.valore)) << p.nome;
            // The map owns the masters. Datasets in the tests hold raw pointers to them, which
            // stay valid while the fixture lives.
            master.emplace(p.nome, std::move(d));
        }
    }

    // Counts rows committed to the archive in a read-only transaction of its own, apart from the
    // datasets' transactions.
    int conta(const QString& sql)
    {
        db::Transaction tx(database->connection(), {.readOnly = true});
        // The first column of the first row, read as an int, so `sql` must be a single-value
        // count.
        return tx.selectOne(sql)->value(0).toInt();
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<db::Transaction> scrittura;
    std::unique_ptr<db::Transaction> lettura;
    // The positioned master datasets, keyed by the names in `principali`.
    std::map<std::string, std::unique_ptr<Dataset>> master;
};

// One link between a dataset and its master: the two columns whose values must match.
struct Legame
{
    const char* mia; // this dataset's column, or the parameter's name
    const char* sua; // the other dataset's column
};

// A statement parameter whose value is taken from a column of one of the fixture's datasets, as it
// stands on its current row.
struct Parametro
{
    // The parameter's name without the colon, as in :ANNO.
    const char* nome;
    const char* sorgente; // one of the fixture's datasets
    const char* colonna;
};

// The statements of the windows and printouts whose tables the schema holds, as the windows declare them, each
// opened with its links, searched with a criterion, ordered, searched by prefix and, when editable, saved. Later
// windows add their statements here.
struct Elenco
{
    const char* nome; // names the test
    // The statement as the window declares it. The entries that end in FOR UPDATE are exactly the
    // ones with a `colonnaSalvata`.
    const char* sql;
    const char* chiavi; // comma-separated
    // The expected Dataset::tabella(), which is the table a save writes into.
    const char* tabella;
    const char* alias;
    const char* master; // one of the fixture's datasets, or nullptr
    std::vector<Legame> legami;
    std::vector<Parametro> parametri;
    const char* colonnaCriterio;
    // The search text. As the expected rows show, it matches a prefix regardless of case; with a
    // leading `*` it matches anywhere ("*ON" finds MAGLIONE and PANTALONE), and ">0" compares.
    const char* criterio;
    const char* ordine;
    // Descending ordering. The expected values are listed in that reversed order.
    bool discendente;
    std::vector<const char*> attese; // the ordering column's values, in order
    const char* prefisso;            // nullptr when the list has no key to reach a row by
    // The ordering column's value on the row the prefix search must land on.
    const char* trovata;
    const char* colonnaSalvata;  // nullptr for read-only statements
    const char* colonnaDerivata; // a column the statement computes: typed over, never written
};

// gtest prints a failing parameter by its SQL instead of by its bytes.
void PrintTo(const Elenco& e, std::ostream* os)
{
    *os << e.sql;
}

// clang-format off
const Elenco elenchi[] = {
    {"ArticoliGriglia", "SELECT * FROM ARTICOLI FOR UPDATE", "CODICE", "ARTICOLI", "", "CATEGORIE",
     {{"C_CATEGORIA", "CODICE"}}, {}, "DESCRIZIONE", "mag", "DESCRIZIONE", false,
     {"MAGLIA", "MAGLIETTA", "MAGLIONE"}, "maglio", "MAGLIONE", "NOTEBREVI", nullptr},
    {"MisureGriglia", "SELECT * FROM ARTICOLI_DETT FOR UPDATE", "C_ARTICOLO,CODICE", "ARTICOLI_DETT", "", "ARTICOLI",
     {{"C_ARTICOLO", "CODICE"}}, {}, "MISURA", "*L", "MISURA", false, {"L", "XL"}, "x", "XL", "NOTE", nullptr},
    {"Fornitori", "SELECT * FROM FORNITORI FOR UPDATE", "CODICE", "FORNITORI", "", "COMUNI", {{"C_COMUNE", "CODICE"}},
     {}, "RAGIONESOCIALE", "ro", "RAGIONESOCIALE", true, {"ROSSI SPA", "ROSA SRL"}, "rosa", "ROSA SRL", "NOTEBREVI",
     nullptr},
    {"SelezioneArticoli",
     "SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE "
     "FROM ARTICOLI A",
     "CODICE", "ARTICOLI", "A", "CATEGORIE", {{"C_CATEGORIA", "CODICE"}}, {}, "DES_FORNITORE", "ro", "DESCRIZIONE",
     false, {"MAGLIA", "MAGLIETTA"}, "maglie", "MAGLIETTA", nullptr, nullptr},
    {"RiepilogoFornitoriMisure",
     "SELECT ARTICOLI.*, (SELECT RAGIONESOCIALE FROM FORNITORI WHERE FORNITORI.CODICE = ARTICOLI.C_FORNITORE) "
     "DES_FORNITORE FROM ARTICOLI",
     "CODICE", "ARTICOLI", "", "CATEGORIE", {{"C_CATEGORIA", "CODICE"}}, {}, "DESCRIZIONE", "*ON", "DES_FORNITORE",
     false, {"BIANCHI SRL", "VERDI SNC"}, "ver", "VERDI SNC", nullptr, nullptr},
    {"StampaFornitori",
     "SELECT FORNITORI.*, (SELECT COMUNI.DESCRIZIONE FROM COMUNI  WHERE COMUNI.CODICE = FORNITORI.C_COMUNE) AS COMUNE "
     "FROM FORNITORI",
     "CODICE", "FORNITORI", "", "COMUNI", {{"C_COMUNE", "CODICE"}}, {}, "COMUNE", "for", "RAGIONESOCIALE", false,
     {"ROSA SRL", "ROSSI SPA", "VERDI SNC"}, "v", "VERDI SNC", nullptr, nullptr},
    {"InformazioniPerCodiceBarre",
     "SELECT AM.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = AM.C_FORNITORE) AS FORNITORE, (SELECT "
     "DESCRIZIONE FROM CATEGORIE C WHERE C.CODICE = AM.C_CATEGORIA) AS CATEGORIA FROM ARTICOLI_MISURE_CB AM",
     "C_ARTICOLO,C_ARTICOLO_DETT", "ARTICOLI_MISURE_CB", "AM", "ARTICOLI", {{"C_ARTICOLO", "CODICE"}}, {}, "CATEGORIA",
     "abb", "CODICEBARRE", true, {"8000000000014", "8000000000013", "8000000000012", "8000000000011"},
     "8000000000012", "8000000000012", nullptr, nullptr},
    {"InformazioniPerDescrizione",
     "SELECT AM.*, (SELECT DESCRIZIONE FROM CATEGORIE C WHERE C.CODICE = AM.C_CATEGORIA) AS CATEGORIA FROM "
     "ARTICOLI_MISURE AM",
     "C_ARTICOLO,C_ARTICOLO_DETT", "ARTICOLI_MISURE", "AM", "CATEGORIE", {{"C_CATEGORIA", "CODICE"}}, {},
     "DESCRIZIONE_MISURA", "maglia", "DESCRIZIONE_MISURA", false, {"MAGLIA L", "MAGLIA M", "MAGLIA S", "MAGLIA XL"},
     "maglia s", "MAGLIA S", nullptr, nullptr},
    {"SelettoreMisure", "SELECT * FROM ARTICOLI_MISURE", "C_ARTICOLO,C_ARTICOLO_DETT", "ARTICOLI_MISURE", "",
     "ARTICOLI", {{"C_ARTICOLO", "CODICE"}}, {}, "MISURA", "*L", "DESCRIZIONE_MISURA", false,
     {"MAGLIA L", "MAGLIA XL"}, "maglia x", "MAGLIA XL", nullptr, nullptr},
    {"MisuraDellaRiga",
     "SELECT A.*, (SELECT C.DESCRIZIONE FROM CATEGORIE C WHERE C.CODICE = A.C_CATEGORIA) AS CATEGORIA FROM "
     "ARTICOLI_MISURE A",
     "C_ARTICOLO,C_ARTICOLO_DETT", "ARTICOLI_MISURE", "A", "RIGHE",
     {{"C_ARTICOLO", "C_ARTICOLO"}, {"C_ARTICOLO_DETT", "C_MISURA"}}, {}, "CATEGORIA", "abb", "DESCRIZIONE_MISURA",
     false, {"MAGLIA M"}, "maglia", "MAGLIA M", nullptr, nullptr},
    {"Clienti", "SELECT * FROM CLIENTI FOR UPDATE", "CODICE", "CLIENTI", "", "COMUNI", {{"C_COMUNE", "CODICE"}}, {},
     "NOMINATIVO", "b", "NOMINATIVO", false, {"BIANCHI LUCA", "BORGHI PIO"}, "bo", "BORGHI PIO", "NOTEBREVI", nullptr},
    {"ClientiDeiDocumenti",
     "SELECT CLIENTI.*, (SELECT DESCRIZIONE FROM COMUNI WHERE COMUNI.CODICE = CLIENTI.C_COMUNE) AS COMUNE,(SELECT "
     "SIGLAPROVINCIA FROM COMUNI WHERE COMUNI.CODICE = CLIENTI.C_COMUNE) AS SIGLAPROVINCIA FROM CLIENTI",
     "CODICE", "CLIENTI", "", "COMUNI", {{"C_COMUNE", "CODICE"}}, {}, "SIGLAPROVINCIA", "fc", "NOMINATIVO", true,
     {"ROSSI MARIO", "BORGHI PIO", "BIANCHI LUCA"}, "bi", "BIANCHI LUCA", nullptr, nullptr},
    {"Movimenti", "SELECT * FROM MOVIMENTI_MAG FOR UPDATE", "ANNO,DATA,CODICE", "MOVIMENTI_MAG", "", "ANNO",
     {{"ANNO", "ANNO"}}, {}, "DES_CLIENTE", "b", "DES_CLIENTE", false, {"BIANCHI LUCA", "BORGHI PIO", "BRUNI ANNA"},
     "br", "BRUNI ANNA", "NOTEBREVI", nullptr},
    {"RigheMovimento", "SELECT * FROM MOVIMENTI_MAG_DETTAGLI FOR UPDATE", "ANNO,DATA,C_MOVIMENTO,CODICE",
     "MOVIMENTI_MAG_DETTAGLI", "", "MOVIMENTI", {{"ANNO", "ANNO"}, {"DATA", "DATA"}, {"C_MOVIMENTO", "CODICE"}}, {},
     "DES_MISURA", "m", "DES_ARTICOLO", false, {"MAGLIETTA", "MAGLIONE"}, "maglio", "MAGLIONE", "NOTEBREVI",
     nullptr},
    {"CausaleDelMovimento", "SELECT * FROM CAUSALI_MAGAZZINO", "CODICE", "CAUSALI_MAGAZZINO", "", "MOVIMENTI",
     {{"CODICE", "C_CAUSALE"}}, {}, "DESCRIZIONE", "scar", "DESCRIZIONE", false, {"SCARICO PROVA"}, "sc",
     "SCARICO PROVA", nullptr, nullptr},
    {"MovimentiDelCliente", "SELECT * FROM VIS_MOVIMENTI_CLIENTE_ART(:ANNO, :C_CLIENTE, '01/01/1990', CURRENT_DATE)",
     "CODICE_OUT,RIGA_OUT", "VIS_MOVIMENTI_CLIENTE_ART", "", "MOVIMENTI", {{"CODICE_OUT", "CODICE"}},
     {{"ANNO", "ANNO", "ANNO"}, {"C_CLIENTE", "CLIENTI", "CODICE"}}, "ARTICOLO_OUT", "magli", "ARTICOLO_OUT", true,
     {"MAGLIONE M", "MAGLIETTA M", "MAGLIA S"}, "maglia", "MAGLIA S", nullptr, nullptr},
    {"MovimentiDellArticolo",
     "SELECT * FROM VIS_MOVIMENTI_ARTICOLO(:ANNO, :C_ARTICOLO, '01/01/1990', CURRENT_DATE)", "CODICE_OUT",
     "VIS_MOVIMENTI_ARTICOLO", "", nullptr, {}, {{"ANNO", "ANNO", "ANNO"}, {"C_ARTICOLO", "ARTICOLI", "CODICE"}},
     "QUANTITA_OUT", ">0", "DES_MISURA_OUT", false, {"M", "S"}, "s", "S", nullptr, nullptr},
    {"FotoDellaRiga", "SELECT PERCORSOFOTO FROM ARTICOLI", "", "ARTICOLI", "", "RIGHE", {{"CODICE", "C_ARTICOLO"}},
     {}, "PERCORSOFOTO", "c:\\foto", "PERCORSOFOTO", false, {"C:\\FOTO\\MAGLIA.JPG"}, nullptr, nullptr, nullptr,
     nullptr},
    {"EtichetteMisure", "SELECT * FROM ARTICOLI_DETT WHERE C_ARTICOLO = :CODICE", "C_ARTICOLO,CODICE",
     "ARTICOLI_DETT", "", nullptr, {}, {{"CODICE", "ARTICOLI", "CODICE"}}, "MISURA", "*L", "MISURA", true,
     {"XL", "L"}, "l", "L", nullptr, nullptr},
    {"StampaListino",
     "SELECT ARTICOLI.*, (SELECT CATEGORIE.DESCRIZIONE FROM CATEGORIE  WHERE CATEGORIE.CODICE = ARTICOLI.C_CATEGORIA) "
     "AS CATEGORIA,   (SELECT MAGAZZINI.DESCRIZIONE FROM MAGAZZINI  WHERE MAGAZZINI.CODICE = ARTICOLI.C_MAGAZZINO) AS "
     "MAGAZZINO,   (SELECT FORNITORI.RAGIONESOCIALE FROM FORNITORI  WHERE FORNITORI.CODICE = ARTICOLI.C_FORNITORE) AS "
     "FORNITORE  FROM ARTICOLI",
     "CODICE", "ARTICOLI", "", "FORNITORI", {{"C_FORNITORE", "CODICE"}}, {}, "CATEGORIA", "abb", "DESCRIZIONE", true,
     {"MAGLIETTA", "MAGLIA"}, "maglia", "MAGLIA", nullptr, nullptr},
    // Shapes the windows will use: a join saved into its first table, an alias with a derived column saved into its
    // table, a sub-query and a colon inside a string in the statement's own WHERE.
    {"MovimentiConCausale",
     "SELECT M.*, C.DESCRIZIONE AS CAUSALE FROM MOVIMENTI_MAG M LEFT JOIN CAUSALI_MAGAZZINO C ON C.CODICE = "
     "M.C_CAUSALE FOR UPDATE",
     "ANNO,DATA,CODICE", "MOVIMENTI_MAG", "M", "ANNO", {{"ANNO", "ANNO"}}, {}, "CAUSALE", "scar", "DES_CLIENTE", true,
     {"BRUNI ANNA", "BORGHI PIO", "BIANCHI LUCA"}, "bo", "BORGHI PIO", "NOTEBREVI", "CAUSALE"},
    {"ArticoliConFornitore",
     "SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE FROM ARTICOLI "
     "A FOR UPDATE",
     "CODICE", "ARTICOLI", "A", "CATEGORIE", {{"C_CATEGORIA", "CODICE"}}, {}, "DESCRIZIONE", "*GLI", "DES_FORNITORE",
     false, {"BIANCHI SRL", "ROSSI SPA", "ROSSI SPA"}, "b", "BIANCHI SRL", "NOTEBREVI", "DES_FORNITORE"},
    {"ArticoliMovimentati",
     "SELECT A.* /* FROM, WHERE */ FROM ARTICOLI A -- ORDER BY\nWHERE A.NOTEBREVI IS DISTINCT FROM 'ORE 10:30 (WHERE)' "
     "AND EXISTS (SELECT 1 FROM MOVIMENTI_MAG_DETTAGLI R WHERE R.C_ARTICOLO = A.CODICE AND R.ANNO = 2023) FOR UPDATE",
     "CODICE", "ARTICOLI", "A", "CATEGORIE", {{"C_CATEGORIA", "CODICE"}}, {}, "DESCRIZIONE", "m", "DESCRIZIONE",
     false, {"MAGLIA"}, "mag", "MAGLIA", "NOTEBREVI", nullptr},
};
// clang-format on

class StatementiDelleFinestre : public IstruzioniSuArchivio, public ::testing::WithParamInterface<Elenco>
{
};

// Collects one column of every row of the list, as text, in list order.
QStringList valori(Dataset& d, const QString& colonna)
{
    QStringList out;
    // caricaTutte() is called on each pass; its value is the bound of the loop, so every row it
    // reports is read through valoreRiga.
    for (int i = 0; i < d.caricaTutte(); ++i)
        out << d.valoreRiga(i, colonna).toString();
    return out;
}

TEST_P(StatementiDelleFinestre, OpenSearchOrderFindAndSaveOnTheSchema)
{
    const Elenco& e = GetParam();
    const QString ordine = QString::fromUtf8(e.ordine);
    Dataset d;
    d.impostaSql(QString::fromUtf8(e.sql));
    d.impostaTransazioni(scrittura.get(), lettura.get());
    // The keys are split on commas. SkipEmptyParts makes an empty string give no keys at all, as
    // FotoDellaRiga needs.
    d.impostaChiavi(QString::fromUtf8(e.chiavi).split(u',', Qt::SkipEmptyParts));
    // Only entries with a master get links. Entries such as MovimentiDellArticolo rely only on
    // parameters.
    if (e.master) {
        QList<QPair<QString, QString>> legami;
        for (const Legame& l : e.legami)
            legami.append({QString::fromUtf8(l.mia), QString::fromUtf8(l.sua)});
        // master.at() throws if the entry names a dataset the fixture does not have, so a mistyped
        // name fails the test.
        d.legaMaster(master.at(e.master).get(), legami);
    }
    // Each parameter reads its value from its source dataset's current row. For
    // MovimentiDelCliente that is ANNO 2024 and customer 1.
    for (const Parametro& p : e.parametri)
        d.legaParametro(QString::fromUtf8(p.nome), master.at(p.sorgente).get(), QString::fromUtf8(p.colonna));
    // The ordering is set before opening, so the very first list is already ordered.
    d.ordina(ordine, e.discendente);
    d.apri();
    EXPECT_EQ(d.tabella(), QString::fromUtf8(e.tabella));
    EXPECT_EQ(d.aliasTabella(), QString::fromUtf8(e.alias));
    // A statement is editable exactly when the entry has a column to save.
    EXPECT_EQ(d.modificabile(), e.colonnaSalvata != nullptr);

    // The criterion is set between entering and applying the search. Applying rebuilds the list
    // with it.
    d.entraRicerca();
    d.impostaCriterio(QString::fromUtf8(e.colonnaCriterio), QString::fromUtf8(e.criterio));
    d.applicaRicerca();
    QStringList attese;
    for (const char* a : e.attese)
        attese << QString::fromUtf8(a);
    // Fornitori worked through: the master is town 1, giving suppliers 1, 3 and 4. "ro" keeps
    // ROSSI SPA and ROSA SRL, and descending order puts ROSSI SPA first.
    EXPECT_EQ(valori(d, ordine), attese);
    // The count must agree with the rows read, so it carries the same links, parameters and
    // criterion.
    EXPECT_EQ(d.conteggio(), attese.size());

    // The statement handed to printing, ordered as the printout orders it, gives the same rows.
    {
        // The printout gets the statement, its ordering column and direction, and the parameter
        // values separately, and orders the statement itself.
        const IstruzioneDati stampa = d.istruzione();
        IstruzioneSelect istruzione(stampa.sql);
        // Ordering again here must leave the rows in the same order as the list.
        istruzione.ordina(stampa.colonnaOrdine, stampa.discendente);
        db::Statement st(*lettura, istruzione.testo());
        // Only the parameters present in the statement are bound. A value the statement does not
        // name is skipped instead of failing the bind.
        for (const auto& [nome, valore] : stampa.parametri)
            if (st.hasParameter(nome))
                st.bind(nome, valore);
        st.execute();
        QStringList stampate;
        while (st.next())
            stampate << st.value(ordine).toString();
        EXPECT_EQ(stampate, attese) << istruzione.testo().toStdString();
    }

    if (e.prefisso) {
        // The prefix search starts from the last row of the list. Only in some entries is that a
        // different row from the one to find.
        d.vaiA(int(attese.size()) - 1);
        // On failure, the prefix statement the dataset built is printed.
        ASSERT_TRUE(d.posizionaPrefisso(QString::fromUtf8(e.prefisso))) << d.sqlPrefisso().toStdString();
        // MovimentiConCausale worked through: from BIANCHI LUCA, the last row, "bo" must reach
        // BORGHI PIO.
        EXPECT_EQ(d.valore(ordine).toString(), QString::fromUtf8(e.trovata));
    }

    if (e.colonnaSalvata) {
        const QString colonna = QString::fromUtf8(e.colonnaSalvata);
        const QString derivata = QString::fromUtf8(e.colonnaDerivata);
        // The derived column's value is taken before editing, to check later that the typed value
        // never reaches it.
        const QString prima = e.colonnaDerivata ? d.valore(derivata).toString() : QString();
        // Editing must start, otherwise the checks below would test nothing.
        ASSERT_TRUE(d.modifica());
        d.impostaValore(colonna, QStringLiteral("SALVATA"));
        if (e.colonnaDerivata)
            d.impostaValore(derivata, QStringLiteral("MAI SCRITTA"));
        d.conferma();
        // The saved value is counted in the archive by a statement of its own, so it is found in
        // the table itself. Exactly one row means the save touched the current row only.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'SALVATA'").arg(e.tabella, colonna)), 1);
        EXPECT_EQ(d.valore(colonna).toString(), "SALVATA");
        if (e.colonnaDerivata) {
            // After the save the row is read back from the archive, so the computed column shows
            // its value from before the edit.
            EXPECT_EQ(d.valore(derivata).toString(), prima) << "the row is read back whole, computed columns too";
        }
    }
}

// Each instance is named after `nome`, so a failure reads as, for example,
// Elenchi/StatementiDelleFinestre.OpenSearchOrderFindAndSaveOnTheSchema/Fornitori.
INSTANTIATE_TEST_SUITE_P(Elenchi, StatementiDelleFinestre, ::testing::ValuesIn(elenchi),
                         [](const ::testing::TestParamInfo<Elenco>& info) { return std::string(info.param.nome); });

// The selection window searches the articles by their sizes: the sizes' own statement, tied to the aliased
// articles, keeps the articles having such a size.
TEST_F(IstruzioniSuArchivio, CriteriaOnTheSizesRestrictTheAliasedArticles)
{
    // The articles carry their supplier's name as a derived column and are searched by their own
    // criterion and by their sizes together.
    Dataset articoli;
    articoli.impostaSql("SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) "
                        "DES_FORNITORE FROM ARTICOLI A");
    articoli.impostaTransazioni(scrittura.get(), lettura.get());
    articoli.impostaChiavi({"CODICE"});
    articoli.ordina("DESCRIZIONE");
    Dataset misure;
    misure.impostaSql("SELECT * FROM ARTICOLI_DETT");
    misure.impostaTransazioni(scrittura.get(), lettura.get());
    // The sizes follow the current article through C_ARTICOLO, and they are opened after the
    // articles they follow.
    misure.legaMaster(&articoli, {{"C_ARTICOLO", "CODICE"}});
    // Registering the sizes as a search detail makes their criterion take part in the articles'
    // search.
    articoli.aggiungiDettaglioRicerca(&misure);
    articoli.apri();
    misure.apri();

    articoli.entraRicerca();
    misure.impostaCriterio("MISURA", "s");
    // "rossi" matches only ROSSI SPA (supplier 1), which supplies MAGLIA, SCARPA and MAGLIETTA.
    // The size criterion "s" then drops SCARPA, whose sizes are 40 and 41.
    articoli.impostaCriterio("DES_FORNITORE", "rossi");
    articoli.applicaRicerca();
    EXPECT_EQ(valori(articoli, "DESCRIZIONE"), QStringList({"MAGLIA", "MAGLIETTA"})) << "SCARPA has no size S";
    // The count carries the size criterion too.
    EXPECT_EQ(articoli.conteggio(), 2);

    // The matching keys come from a statement of their own, so a detail may even take its master's alias.
    Dataset omonimo;
    // The detail uses the same alias A as its master's statement, to check that the two statements
    // do not clash.
    omonimo.impostaSql("SELECT * FROM ARTICOLI_DETT A");
    omonimo.impostaTransazioni(scrittura.get(), lettura.get());
    omonimo.legaMaster(&articoli, {{"C_ARTICOLO", "CODICE"}});
    omonimo.apri();
    Dataset altri;
    altri.impostaSql("SELECT * FROM ARTICOLI A");
    altri.impostaTransazioni(scrittura.get(), lettura.get());
    // This detail's master is not `altri`, yet its criterion restricts `altri`: the match runs
    // through the detail's statement.
    altri.aggiungiDettaglioRicerca(&omonimo);
    altri.apri();
    altri.entraRicerca();
    // MAGLIA has two such sizes (L and XL) and still shows once.
    omonimo.impostaCriterio("MISURA", "*l");
    altri.impostaCriterio("DESCRIZIONE", "ma");
    altri.applicaRicerca();
    // The ordering is set after the search is applied, and the expected list is still ordered by
    // description.
    altri.ordina("DESCRIZIONE");
    EXPECT_EQ(valori(altri, "DESCRIZIONE"), QStringList({"MAGLIA"})) << altri.sqlElenco().toStdString();
    EXPECT_EQ(altri.conteggio(), 1);
    // `altri` has only the articles' table columns, `articoli` the same ones followed by
    // DES_FORNITORE. The check compares `altri` against that prefix of `articoli`.
    EXPECT_EQ(altri.colonne(), articoli.colonne().mid(0, altri.colonne().size()))
        << "the rows keep the articles' own columns only";
    // The printout takes the statement with the join and orders it again: the same rows.
    const IstruzioneDati stampa = altri.istruzione();
    // The printout takes the statement with the search join and orders it again. The join must not
    // add or repeat rows.
    IstruzioneSelect ordinata(stampa.sql);
    ordinata.ordina(stampa.colonnaOrdine, stampa.discendente);
    db::Statement st(*lettura, ordinata.testo());
    // Parameters the statement does not name are skipped, as in the parameterised test.
    for (const auto& [nome, valore] : stampa.parametri)
        if (st.hasParameter(nome))
            st.bind(nome, valore);
    st.execute();
    QStringList stampate;
    while (st.next())
        stampate << st.row().value("DESCRIZIONE").toString();
    EXPECT_EQ(stampate, QStringList({"MAGLIA"})) << ordinata.testo().toStdString();
}

// 100,000 articles with a size each, and index statistics as a used archive has them: the lists walk their
// ordering index under a criterion, read one block, and count without reading.
TEST_F(IstruzioniSuArchivio, BigListsWalkTheirOrderingIndexUnderACriterion)
{
    {
        // Rows are written in one EXECUTE BLOCK on the server, so the 100,000 inserts make a
        // single round trip.
        db::Transaction tx(database->connection());
        tx.execute(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN"
            " INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA, C_FORNITORE, NOTEBREVI)"
            " VALUES (1000 + :I, 'ARTICOLO ' || LPAD(:I, 6, '0'), 1 + MOD(:I, 2), 1 + MOD(:I, 4), 'N' || MOD(:I, 7));"
            " INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (1000 + :I, 1, 'UNICA');"
            " I = I + 1; END END");
        // The rows are committed before the statistics are recomputed, so the statistics count
        // them.
        tx.commit();
        // Every index of the four tables gets its statistics recomputed one by one through dynamic
        // SQL, so the optimiser plans on the real counts.
        tx.execute("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES"
                   " WHERE RDB$RELATION_NAME IN ('ARTICOLI', 'ARTICOLI_DETT', 'FORNITORI', 'CATEGORIE') INTO :N DO"
                   " EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(:N); END");
        tx.commit();
    }
    // `indice` is the text the plan must contain, and `righe` is the expected count.
    const struct
    {
        const char* sql;
        const char* ordine;
        bool discendente;
        const char* colonnaCriterio;
        const char* criterio;
        const char* indice;
        qint64 righe;
    } casi[] = {
        {"SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE FROM "
         "ARTICOLI A",
         "DESCRIZIONE", false, "NOTEBREVI", "n3", "ORDER IX_ARTICOLI_DESCRIZIONE", 14286},
        {"SELECT A.*, (SELECT RAGIONESOCIALE FROM FORNITORI F WHERE F.CODICE = A.C_FORNITORE) DES_FORNITORE FROM "
         "ARTICOLI A",
         "DESCRIZIONE", true, "DES_FORNITORE", "rossi", "ORDER IX_ARTICOLI_DESCRIZIONE_DESC", 25003},
        {"SELECT * FROM ARTICOLI FOR UPDATE", "DESCRIZIONE", false, "DESCRIZIONE", "articolo 05",
         "ORDER "
         "IX_ARTICOLI_DESCRIZIONE",
         10000},
        {"SELECT AM.*, (SELECT DESCRIZIONE FROM CATEGORIE C WHERE C.CODICE = AM.C_CATEGORIA) AS CATEGORIA FROM "
         "ARTICOLI_MISURE AM",
         "DESCRIZIONE_MISURA", false, "CATEGORIA", "calz", "ORDER IX_ARTICOLI_DETT_DESMISURA", 50002},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.sql);
        Dataset d;
        d.impostaSql(QString::fromUtf8(c.sql));
        d.impostaTransazioni(scrittura.get(), lettura.get());
        // The sizes view has a two-column key, and ARTICOLI has CODICE.
        d.impostaChiavi(QString::fromUtf8(c.sql).contains("ARTICOLI_MISURE")
                            ? QStringList{"C_ARTICOLO", "C_ARTICOLO_DETT"}
                            : QStringList{"CODICE"});
        d.ordina(c.ordine, c.discendente);
        d.apri();
        d.entraRicerca();
        d.impostaCriterio(c.colonnaCriterio, c.criterio);
        d.applicaRicerca();
        // Right after the search, the list must hold at most 400 rows, not the whole match.
        EXPECT_LE(d.righeCaricate(), 400) << "the list opens with one block";
        // More rows remain to load, so the count below cannot simply be the rows in hand.
        EXPECT_TRUE(d.altreRighe());
        EXPECT_EQ(d.conteggio(), c.righe);
        // After counting, the loaded rows must still be within the first block, so the count was
        // asked of the database.
        EXPECT_LE(d.righeCaricate(), 400) << "counting read no rows";

        // The list statement's plan must walk the ordering index, in the direction the case asks
        // for, and must not fall back to a NATURAL scan.
        const QString piano = db::Statement(*lettura, d.sqlElenco()).plan();
        EXPECT_TRUE(piano.contains(QLatin1String(c.indice))) << d.sqlElenco().toStdString() << "\n"
                                                             << piano.toStdString();
        EXPECT_FALSE(piano.contains("NATURAL")) << d.sqlElenco().toStdString() << "\n" << piano.toStdString();
        // The prefix statement must avoid a NATURAL scan too. Its index is not checked.
        const QString prefisso = db::Statement(*lettura, d.sqlPrefisso()).plan();
        EXPECT_FALSE(prefisso.contains("NATURAL")) << d.sqlPrefisso().toStdString() << "\n" << prefisso.toStdString();
    }
}

} // namespace
