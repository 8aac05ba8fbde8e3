#include "IndexStatistics.h"
#include "Statement.h"
#include "LettureTabelle.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace db;

namespace {

// A shop's ledger at a tenth of the size that made the customers window slow: 2,000 customers, 50 suppliers,
// 5,000 articles of two sizes, 50,000 movements of four lines over two years (three movements in five are sales to a customer, the others
// loads from suppliers), written in date order as a shop writes them.
constexpr int Anno = 2002;

const char* const CreaRegistro = R"(
EXECUTE BLOCK
AS
    DECLARE N_CLIENTI INTEGER = 2000;
    DECLARE N_FORNITORI INTEGER = 50;
    DECLARE N_ARTICOLI INTEGER = 5000;
    DECLARE N_MOVIMENTI INTEGER = 50000;
    DECLARE N_RIGHE INTEGER = 4;
    DECLARE I INTEGER = 0;
    DECLARE J INTEGER;
    DECLARE META INTEGER;
    DECLARE Y INTEGER;
    DECLARE D DATE;
    DECLARE ART INTEGER;
    DECLARE VENDITA INTEGER;
    DECLARE ACQUISTO INTEGER;
BEGIN
    SELECT C_CAUSALE_VENDITA, C_CAUSALE_ACQUISTO FROM VALORIDEFAULT INTO :VENDITA, :ACQUISTO;
    INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (1, 'ABBIGLIAMENTO');
    INSERT INTO CATEGORIE (CODICE, DESCRIZIONE) VALUES (2, 'ACCESSORI');
    WHILE (I < N_CLIENTI) DO
    BEGIN
        INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (:I + 1, 'CLIENTE ' || :I);
        IF (I < N_FORNITORI) THEN
            INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (:I + 1, 'FORNITORE ' || :I);
        I = I + 1;
    END
    I = 0;
    WHILE (I < N_ARTICOLI) DO
    BEGIN
        INSERT INTO ARTICOLI (CODICE, DESCRIZIONE, C_CATEGORIA, C_FORNITORE)
        VALUES (:I + 1, 'ARTICOLO ' || :I, 1 + MOD(:I, 2), 1 + MOD(:I, :N_FORNITORI));
        INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (:I + 1, 2 * :I + 1, 'S');
        INSERT INTO ARTICOLI_DETT (C_ARTICOLO, CODICE, MISURA) VALUES (:I + 1, 2 * :I + 2, 'M');
        I = I + 1;
    END
    META = N_MOVIMENTI / 2;
    I = 0;
    WHILE (I < N_MOVIMENTI) DO
    BEGIN
        Y = 2001 + I / META;
        D = DATEADD(MOD(I, META) * 365 / META DAY TO CAST(Y || '-01-01' AS DATE));
        IF (MOD(I, 5) < 3) THEN
            INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, C_CLIENTE)
            VALUES (:Y, :D, :I + 1, :VENDITA, '-', '+', 1 + MOD((:I / 5 * 3 + MOD(:I, 5)) * 7919, :N_CLIENTI));
        ELSE
            INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO)
            VALUES (:Y, :D, :I + 1, :ACQUISTO, '+', '-');
        J = 0;
        WHILE (J < N_RIGHE) DO
        BEGIN
            ART = MOD(I * 31 + J * 1237, N_ARTICOLI);
            INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, CODICE, C_ARTICOLO, C_MISURA, QUANTITA, TOTALE)
            VALUES (:Y, :D, :I + 1, :I * :N_RIGHE + :J + 1, :ART + 1, 2 * :ART + 1 + MOD(:J, 2), 1, 10);
            J = J + 1;
        END
        I = I + 1;
    END
END)";

// The queries of a procedure's FOR SELECT loops as the database keeps them, each ready to be prepared on its own
// (the variables they read become parameters). A selectable procedure's own plan says nothing of them.
QStringList loopQueries(Transaction& tx, const QString& procedure)
{
    static const QRegularExpression loop(QStringLiteral("\\bFOR\\s+(SELECT\\b.*?)\\s+INTO\\s"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    const auto source =
        tx.selectOne(QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :P"),
                     {{"P", procedure}});
    QStringList out;
    if (!source)
        return out;
    for (auto it = loop.globalMatch(source->value(0).toString()); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// How a plan reaches its first table: the indexes it reads (none for NATURAL), the navigated one first.
QStringList firstAccess(const QString& plan, bool* natural)
{
    static const QRegularExpression stream(QStringLiteral(
        "\\b([A-Z0-9_$]+) (?:(NATURAL)|ORDER ([A-Z0-9_$]+)(?: INDEX \\(([^)]*)\\))?|INDEX \\(([^)]*)\\))"));
    const auto m = stream.match(plan);
    *natural = m.hasMatch() && !m.captured(2).isEmpty();
    QStringList indexes;
    if (!m.captured(3).isEmpty())
        indexes << m.captured(3);
    for (const QString& list : {m.captured(4), m.captured(5)})
        if (!list.isEmpty())
            indexes << list.split(QStringLiteral(", "));
    return indexes;
}

struct IndexInfo
{
    QString table;
    QStringList columns;
};

IndexInfo indexInfo(Transaction& tx, const QString& index)
{
    IndexInfo info;
    for (const Row& r : tx.select(QStringLiteral("SELECT TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME)"
                                                 " FROM RDB$INDICES I"
                                                 " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
                                                 " WHERE I.RDB$INDEX_NAME = :I ORDER BY S.RDB$FIELD_POSITION"),
                                  {{"I", index}})) {
        info.table = r.value(0).toString();
        info.columns << r.value(1).toString();
    }
    return info;
}

// Where a loop must start: the rows of `table` found through an index whose first columns are `columns`.
struct Start
{
    const char* table;
    QStringList columns;
};

struct Lista
{
    const char* procedure;
    const char* call;
    Params params;
    std::vector<Start> loops;
};

class PianiMovimenti : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        // Plans do not depend on how the database is reached; the ledger is built once, on the embedded engine.
        if (TestDatabase::serverMode())
            GTEST_SKIP() << "plans are checked on the embedded database";
        database = std::make_unique<TestDatabase>();
        Transaction tx(database->connection());
        tx.execute(QStringLiteral("INSERT INTO ANNO (ANNO) VALUES (2001)"));
        tx.execute(QStringLiteral("INSERT INTO ANNO (ANNO) VALUES (2002)"));
        tx.execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
        tx.execute(QString::fromLatin1(CreaRegistro));
        tx.commit();
    }

    // The lowest and the highest selectivity of the movement tables' indexes (0: never computed).
    std::pair<double, double> movementSelectivities()
    {
        Transaction tx(database->connection(), {.readOnly = true});
        const auto row =
            tx.selectOne(QStringLiteral("SELECT MIN(RDB$STATISTICS), MAX(RDB$STATISTICS) FROM RDB$INDICES"
                                        " WHERE RDB$RELATION_NAME IN ('MOVIMENTI_MAG', 'MOVIMENTI_MAG_DETTAGLI')"));
        return {row->value(0).toDouble(), row->value(1).toDouble()};
    }

    // Each loop of the list starts where it must, and nothing is read whole.
    void checkPlans(const Lista& lista)
    {
        Transaction tx(database->connection(), {.readOnly = true});
        const QStringList queries = loopQueries(tx, QString::fromLatin1(lista.procedure));
        EXPECT_EQ(queries.size(), qsizetype(lista.loops.size())) << lista.procedure;
        for (qsizetype i = 0; i < std::min(queries.size(), qsizetype(lista.loops.size())); ++i) {
            const Start& start = lista.loops[size_t(i)];
            Statement st(tx, queries[i]);
            const QString plan = st.plan();
            SCOPED_TRACE(testing::Message() << lista.procedure << " loop " << i << "\n" << plan.toStdString());
            EXPECT_FALSE(plan.contains(QStringLiteral("NATURAL")));
            bool natural = false;
            const QStringList indexes = firstAccess(plan, &natural);
            EXPECT_FALSE(natural);
            EXPECT_FALSE(indexes.isEmpty());
            // Every index read first must pick out the selective rows: a second one (the year's range of the
            // primary key, the whole index of movement numbers walked in order) would read the year.
            for (const QString& index : indexes) {
                const IndexInfo info = indexInfo(tx, index);
                EXPECT_EQ(info.table.toStdString(), start.table) << index.toStdString();
                EXPECT_EQ(info.columns.mid(0, start.columns.size()).join(u',').toStdString(),
                          start.columns.join(u',').toStdString())
                    << index.toStdString();
            }
        }
    }

    // The list read through the window's call touches only the rows it returns: no table is read whole, none has
    // more records read than the list has rows.
    void checkReads(const Lista& lista)
    {
        Connection& connection = database->connection();
        const auto before = lettureFinora(connection);
        size_t rows = 0;
        {
            Transaction tx(connection, {.readOnly = true});
            rows = tx.select(QString::fromLatin1(lista.call), lista.params).size();
        }
        const auto after = lettureFinora(connection);
        SCOPED_TRACE(lista.procedure);
        ASSERT_GT(rows, 0u) << "the ledger gives this list rows";
        for (const auto& [table, reads] : after) {
            const LettureTabella earlier = before.count(table) ? before.at(table) : LettureTabella{};
            EXPECT_EQ(reads.sequenziali - earlier.sequenziali, 0) << table.toStdString();
            EXPECT_LE(reads.indicizzate - earlier.indicizzate, qint64(rows)) << table.toStdString() << ", rows " << rows;
        }
    }

    std::unique_ptr<TestDatabase> database;
};

TEST_F(PianiMovimenti, CustomersSuppliersAndArticlesMovementsStartFromTheirOwnRowsWhateverTheStatistics)
{
    const Lista liste[] = {
        {"VIS_MOVIMENTI_CLIENTE_ART",
         "SELECT * FROM VIS_MOVIMENTI_CLIENTE_ART(:ANNO, :C_CLIENTE, '01/01/1990', CURRENT_DATE)",
         {{"ANNO", Anno}, {"C_CLIENTE", 7}},
         {{"MOVIMENTI_MAG", {"C_CLIENTE"}}, {"MOVIMENTI_MAG_DETTAGLI", {"ANNO", "DATA", "C_MOVIMENTO"}}}},
        {"VIS_MOVIMENTI_ARTICOLO",
         "SELECT * FROM VIS_MOVIMENTI_ARTICOLO(:ANNO, :C_ARTICOLO, '01/01/1990', CURRENT_DATE)",
         {{"ANNO", Anno}, {"C_ARTICOLO", 1234}},
         {{"MOVIMENTI_MAG_DETTAGLI", {"C_ARTICOLO"}}}},
        // The supplier's articles first, then each article's lines.
        {"VIS_MOVIMENTI_FORNITORI_ART",
         "SELECT * FROM VIS_MOVIMENTI_FORNITORI_ART(:ANNO, :C_FORNITORE, '01/01/1990', CURRENT_DATE)",
         {{"ANNO", Anno}, {"C_FORNITORE", 7}},
         {{"ARTICOLI", {"C_FORNITORE"}}, {"MOVIMENTI_MAG_DETTAGLI", {"C_ARTICOLO"}}}},
    };

    // A database that never recomputed its statistics: every index was built on an empty table.
    ASSERT_EQ(movementSelectivities().second, 0.0);
    for (const Lista& lista : liste) {
        SCOPED_TRACE("statistics at 0");
        checkPlans(lista);
        checkReads(lista);
    }

    IndexStatistics::recomputeAll(database->connection());
    ASSERT_GT(movementSelectivities().first, 0.0);
    // Procedures keep the plans they were compiled with until the database is opened again.
    database->connection().close();
    for (const Lista& lista : liste) {
        SCOPED_TRACE("statistics recomputed");
        checkPlans(lista);
        checkReads(lista);
    }
}

} // namespace
