/*
 * Tests the demo shop generator by building archives from a fixed seed and day with
 * NegozioEsempio, opening them with db::Connection and reading them back through transactions. One
 * suite fixture builds a single demo shop that the reading tests share: they check counts within
 * ranges, dates within twelve months of creation, valid and unique bar codes and VAT numbers,
 * towns from the built-in list, a price chain that rebuilds itself, and readable pictures. The
 * standalone tests build their own shops in temporary folders. They check that the same seed gives
 * the same archive, check a scaled shop, and check that an existing archive is refused. They also
 * check that a failed creation leaves nothing behind and that the creating command exits with a
 * status and an Italian message.
 */
#include "NegozioEsempio.h"

#include "CalcoloPrezzi.h"
#include "Connection.h"
#include "DatiEsempio.h"
#include "FileIni.h"
#include "IndexStatistics.h"
#include "PiantaMagazzino.h"
#include "ServiziArticoli.h"
#include "Sessione.h"
#include "Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Fixed creation day and seed, so every archive built here is reproducible and the date checks
// have a known end.
const QDate Giorno(2026, 2, 20);
constexpr quint64 Seme = 7;

// A profile with only the archive path set, where the generator puts it in the folder; every other
// field keeps its default.
db::ConnectionProfile profilo(const QString& cartella)
{
    db::ConnectionProfile p;
    p.databasePath = NegozioEsempio::percorsoArchivio(cartella);
    return p;
}

// Builds a shop of the given kind in the folder with the suite's seed and day; fattore defaults to
// 1 and is what the scaled test shrinks. Failures come out of NegozioEsempio::crea as exceptions,
// as the tests that expect ErroreNegozio show.
QString crea(const QString& cartella, ParametriNegozio::Tipo tipo, double fattore = 1)
{
    ParametriNegozio p;
    p.tipo = tipo;
    p.cartella = cartella;
    p.fattore = fattore;
    p.seme = Seme;
    p.data = Giorno;
    return NegozioEsempio(p).crea();
}

// First column of the single row the query returns, as a 64-bit integer; the query must return a
// row, since the result of selectOne is dereferenced directly.
qint64 numero(db::Transaction& tx, const QString& sql)
{
    return tx.selectOne(sql)->value(0).toLongLong();
}

// Every row of every table of the archive, as text, hashed table by table. The times at which the schema runner
// applied each script and the index statistics were last recomputed are left out: they record when the command
// ran, not the shop.
std::map<QString, QByteArray> impronta(db::Connection& conn)
{
    // All tables are read in one read-only transaction, so every hash comes from the same snapshot
    // of the archive.
    db::Transaction tx(conn, {.readOnly = true});
    std::map<QString, QByteArray> fatto;
    // User tables only: system flag 0 leaves out the engine's own relations and a null view BLR
    // leaves out views; TRIM drops the padding of relation names.
    for (const db::Row& t : tx.select("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0"
                                      " AND RDB$VIEW_BLR IS NULL ORDER BY 1")) {
        const QString tabella = t.value(0).toString();
        QStringList righe;
        for (const db::Row& r : tx.select(QStringLiteral("SELECT * FROM %1").arg(tabella))) {
            QStringList campi;
            for (int i = 0; i < r.size(); ++i) {
                // The two time columns are found by name on each row and skipped by index, so they
                // never enter the row's text.
                if ((tabella == QLatin1String("VERSIONE_ARCHIVIO") && r.indexOf(QStringLiteral("APPLICATO")) == i) ||
                    (tabella == QLatin1String("MANUTENZIONE_ARCHIVIO") &&
                     r.indexOf(QStringLiteral("STATISTICHE_INDICI")) == i))
                    continue;
                const db::Value& v = r.value(i);
                // Binary values become hex so their bytes compare as text, and null becomes a
                // marker distinct from an empty string.
                campi << (v.type() == db::Value::Type::Binary ? QString::fromLatin1(v.toByteArray().toHex())
                          : v.isNull()                        ? QStringLiteral("<null>")
                                                              : v.toString());
            }
            righe << campi.join(u'|');
        }
        // Rows are sorted before hashing, so only their contents count and not the order SELECT *
        // returns them in.
        righe.sort();
        // SHA-256 of the rows joined by newlines, in hex, keyed by table name; two maps are equal
        // only with the same tables and the same hash for each.
        fatto[tabella] = QCryptographicHash::hash(righe.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex();
    }
    return fatto;
}

// The Italian VAT number check: the ten first digits are summed with those in even places (second,
// fourth and so on) doubled, and nine taken off a double over nine, so a 7 counts 14 − 9 = 5. The
// eleventh digit must bring the sum up to a multiple of ten: a sum of 43 needs 7, and a sum of 40
// needs 0.
bool partitaIvaValida(const QString& p)
{
    // Anything but exactly eleven digits is rejected before the sum.
    if (p.size() != 11 || !std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        int c = p.at(i).digitValue();
        if (i % 2 == 1)
            c = c * 2 > 9 ? c * 2 - 9 : c * 2;
        somma += c;
    }
    return (10 - somma % 10) % 10 == p.at(10).digitValue();
}

// One demo shop for the tests that only read it.
class NegozioDimostrativo : public ::testing::Test
{
protected:
    // Runs once for the whole suite: the shop is built first, then one connection is opened on it
    // for every test.
    static void SetUpTestSuite()
    {
        s_cartella = std::make_unique<QTemporaryDir>();
        crea(s_cartella->path(), ParametriNegozio::Tipo::Dimostrativo);
        s_conn = std::make_unique<db::Connection>();
        s_conn->open(profilo(s_cartella->path()));
    }
    // The connection is closed before the temporary folder goes, so the archive is no longer open
    // when its files are removed.
    static void TearDownTestSuite()
    {
        s_conn.reset();
        s_cartella.reset();
    }
    static db::Connection& conn() { return *s_conn; }
    static QString cartella() { return s_cartella->path(); }

    // Shared by every test of the suite, so a test that writes must undo its changes, as the
    // coherence test does with its rollback.
    static std::unique_ptr<QTemporaryDir> s_cartella;
    static std::unique_ptr<db::Connection> s_conn;
};

std::unique_ptr<QTemporaryDir> NegozioDimostrativo::s_cartella;
std::unique_ptr<db::Connection> NegozioDimostrativo::s_conn;

TEST_F(NegozioDimostrativo, ConteggiNegliIntervalli)
{
    db::Transaction tx(conn(), {.readOnly = true});
    struct Caso
    {
        const char* sql;
        qint64 minimo, massimo;
    };
    // Each case is an inclusive range; where minimum and maximum match, the count is exact.
    const Caso casi[] = {
        {"SELECT COUNT(*) FROM ARTICOLI", 300, 300},
        {"SELECT COUNT(*) FROM ARTICOLI_DETT", 600, 1800},
        {"SELECT MAX(N) FROM (SELECT COUNT(*) AS N FROM ARTICOLI_DETT GROUP BY C_ARTICOLO)", 6, 6},
        {"SELECT COUNT(*) FROM CLIENTI", 40, 40},
        {"SELECT COUNT(*) FROM FORNITORI", 15, 15},
        {"SELECT COUNT(*) FROM MAGAZZINI WHERE PERCORSOIMMAGINE IS NOT NULL", 3, 3},
        {"SELECT COUNT(DISTINCT C_CATEGORIA_DETT) FROM ARTICOLI", 15, 20},
        {"SELECT COUNT(DISTINCT PERC_IVA) FROM ARTICOLI_DETT", 3, 3},
        {"SELECT COUNT(*) FROM ACQUISTI_MIS", 50, 400},
        {"SELECT COUNT(*) FROM VENDITE_MIS", 1000, 3000},
        {"SELECT COUNT(*) FROM VENDITE_MIS WHERE FLAG_SOSPESO = 'S' AND FLAG_PAGATO = 'N'", 5, 60},
        {"SELECT COUNT(DISTINCT C_CLIENTE) FROM VENDITE_MIS WHERE FLAG_SOSPESO = 'S'", 3, 40},
        {"SELECT COUNT(*) FROM MOVIMENTI_MAG M JOIN CAUSALI_MAGAZZINO C ON C.CODICE = M.C_CAUSALE WHERE C.SIGLA = "
         "'CARICO'",
         5, 100},
        {"SELECT COUNT(*) FROM MOVIMENTI_MAG M JOIN CAUSALI_MAGAZZINO C ON C.CODICE = M.C_CAUSALE WHERE C.SIGLA = "
         "'SCARICO'",
         20, 200},
        // Some sizes end under their minimum stock, most do not.
        {"SELECT COUNT(*) FROM ARTICOLI_DETT WHERE QUANTITA < SCORTAMINIMA", 5, 400},
        {"SELECT COUNT(*) FROM ARTICOLI_DETT WHERE QUANTITA < 0", 0, 0},
        // Written without forced writes, handed over with them.
        {"SELECT MON$FORCED_WRITES FROM MON$DATABASE", 1, 1},
    };
    for (const Caso& c : casi) {
        // The query text is streamed with each failure, so a broken range names its query.
        const qint64 n = numero(tx, QString::fromLatin1(c.sql));
        EXPECT_GE(n, c.minimo) << c.sql;
        EXPECT_LE(n, c.massimo) << c.sql;
    }
}

TEST_F(NegozioDimostrativo, DateNeiDodiciMesiFinoAlGiornoDiCreazione)
{
    db::Transaction tx(conn(), {.readOnly = true});
    for (const char* tabella : {"ACQUISTI_MIS", "VENDITE_MIS", "MOVIMENTI_MAG"}) {
        const auto r =
            tx.selectOne(QStringLiteral("SELECT MIN(DATA), MAX(DATA), SUM(IIF(ANNO = EXTRACT(YEAR FROM DATA), 0, 1))"
                                        " FROM %1")
                             .arg(QString::fromLatin1(tabella)));
        // The earliest document falls within ten days from the day after one year before creation,
        // and the latest within the ten days up to the creation day.
        EXPECT_GE(r->value(0).toDate(), Giorno.addYears(-1).addDays(1)) << tabella;
        EXPECT_LE(r->value(0).toDate(), Giorno.addYears(-1).addDays(10)) << tabella;
        EXPECT_LE(r->value(1).toDate(), Giorno) << tabella;
        EXPECT_GE(r->value(1).toDate(), Giorno.addDays(-10)) << tabella;
        // The third column counts the rows whose ANNO differs from the year of their DATA, so zero
        // means every document is filed under its own year.
        EXPECT_EQ(r->value(2).toInt(), 0) << tabella << ": each document in the year of its date";
    }
    // No article may carry a change later than the end of the creation day.
    EXPECT_EQ(numero(tx, "SELECT COUNT(*) FROM ARTICOLI WHERE DATAULTIMAMODIFICA > '2026-02-20 23:59:59'"), 0);
    // Created in February: the program opens on the year before, which holds most of the work.
    FileIni ini;
    ini.carica(QDir(cartella()).absoluteFilePath(QStringLiteral("Opzioni.INI")));
    // The options file the generator writes in the shop's folder must open the program on the year
    // before the creation day's.
    EXPECT_EQ(ini.valore(QStringLiteral("GENERALI"), QStringLiteral("ANNO")), QStringLiteral("2025"));
}

TEST_F(NegozioDimostrativo, CodiciABarreEan13ValidiEUnici)
{
    db::Transaction tx(conn(), {.readOnly = true});
    QSet<QString> visti;
    for (const db::Row& r : tx.select("SELECT CODICEBARRE FROM ARTICOLI_DETT")) {
        const QString codice = r.value(0).toString();
        EXPECT_EQ(codice.size(), 13) << codice.toStdString();
        EXPECT_TRUE(std::all_of(codice.begin(), codice.end(), [](QChar c) { return c.isDigit(); }))
            << codice.toStdString();
        EXPECT_TRUE(codice.startsWith(QStringLiteral("200"))) << codice.toStdString();
        // Each code must pass the program's own check as well as the rule computed below, so a
        // fault in either one shows.
        EXPECT_TRUE(ServiziArticoli::codiceBarreValido(codice)) << codice.toStdString();
        // The EAN-13 rule itself: digits weighted 1 and 3 from the left, the total a multiple of ten.
        int somma = 0;
        // Worked example: in 2000000000015 the nonzero digits are 2 at weight 1, 1 at index 11
        // with weight 3, and 5 at weight 1, so the sum is 2 + 3 + 5 = 10.
        for (int i = 0; i < codice.size(); ++i)
            somma += codice.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
        EXPECT_EQ(somma % 10, 0) << codice.toStdString();
        EXPECT_FALSE(visti.contains(codice)) << codice.toStdString();
        visti.insert(codice);
    }
    // The set holds each code once, so its size equalling the row count means no duplicates and no
    // code lost.
    EXPECT_EQ(visti.size(), numero(tx, "SELECT COUNT(*) FROM ARTICOLI_DETT"));
}

TEST_F(NegozioDimostrativo, ComuniCapEProvinceDellElenco)
{
    db::Transaction tx(conn(), {.readOnly = true});
    QSet<QString> elenco;
    for (const auto& c : DatiEsempio::comuni())
        elenco.insert(c.nome + u'|' + c.provincia + u'|' + c.cap);
    QSet<QString> archivio;
    for (const db::Row& r : tx.select("SELECT DESCRIZIONE, SIGLAPROVINCIA, CAP FROM COMUNI"))
        archivio.insert(r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString());
    EXPECT_EQ(archivio, elenco);
    // Customers, suppliers and the shop live in listed towns, with the town's postal code.
    for (const char* sql :
         {"SELECT X.CAP, C.CAP, X.CODFISCPIVA FROM CLIENTI X JOIN COMUNI C ON C.CODICE = X.C_COMUNE",
          "SELECT X.CAP, C.CAP, X.CODFISCPIVA FROM FORNITORI X JOIN COMUNI C ON C.CODICE = X.C_COMUNE",
          "SELECT X.CAP, C.CAP, X.PIVACODFISC FROM VALORIDEFAULT X JOIN COMUNI C ON C.CODICE = X.C_COMUNE"
          " AND C.DESCRIZIONE = X.COMUNE AND C.SIGLAPROVINCIA = X.SIGLAPROVINCIA"}) {
        const auto righe = tx.select(QString::fromLatin1(sql));
        // Each query must return rows, otherwise the postal code and VAT checks below would pass
        // on nothing.
        EXPECT_FALSE(righe.empty()) << sql;
        for (const db::Row& r : righe) {
            EXPECT_EQ(r.value(0).toString(), r.value(1).toString()) << sql;
            // A missing tax code is allowed; any code present must be a valid eleven-digit VAT
            // number.
            if (!r.value(2).isNull()) {
                EXPECT_TRUE(partitaIvaValida(r.value(2).toString())) << r.value(2).toString().toStdString();
            }
        }
    }
    EXPECT_EQ(numero(tx, "SELECT COUNT(*) FROM CLIENTI WHERE C_COMUNE IS NULL OR EMAIL IS NULL OR TELEFONO1 IS NULL"),
              0);
    EXPECT_EQ(numero(tx, "SELECT COUNT(*) FROM FORNITORI WHERE CODFISCPIVA IS NULL OR C_COMUNE IS NULL"), 0);
    EXPECT_EQ(numero(tx, "SELECT COUNT(*) FROM VALORIDEFAULT WHERE RAGIONESOCIALE IS NULL OR INDIRIZZO IS NULL"), 0);
}

TEST_F(NegozioDimostrativo, IlControlloDiCoerenzaNonTrovaNullaETrovaUnaGiacenzaAlterata)
{
    // A writing transaction, so the altered stock can be undone at the end.
    db::Transaction tx(conn());
    EXPECT_EQ(NegozioEsempio::incoerenze(tx), QStringList());
    // A stock corrected by hand no longer matches its movements: the query names that size.
    const auto misura =
        tx.selectOne("SELECT FIRST 1 C_ARTICOLO, CODICE FROM ARTICOLI_DETT ORDER BY C_ARTICOLO, CODICE");
    tx.execute("UPDATE ARTICOLI_DETT SET QUANTITA = QUANTITA + 1 WHERE C_ARTICOLO = :A AND CODICE = :C",
               {{"A", misura->value(0)}, {"C", misura->value(1)}});
    const QStringList errori = NegozioEsempio::incoerenze(tx);
    ASSERT_FALSE(errori.isEmpty());
    // The first problem found must begin with "Misura <article>/<size>" for the size just altered.
    EXPECT_TRUE(errori.first().startsWith(
        QStringLiteral("Misura %1/%2").arg(misura->value(0).toInt()).arg(misura->value(1).toInt())))
        << errori.first().toStdString();
    // Undone so the shared archive stays as built for the other tests of the suite.
    tx.rollback();
}

TEST_F(NegozioDimostrativo, LaCatenaDeiPrezziRifattaDalPassoCheLiHaFattiNonCambiaNulla)
{
    db::Transaction tx(conn());
    db::Transaction lettura(conn(), {.readOnly = true});
    // The price chain gets the writing transaction and a separate read-only one.
    CalcoloPrezzi catena(tx, lettura);
    const auto misure = tx.select("SELECT * FROM ARTICOLI_DETT ORDER BY C_ARTICOLO, CODICE");
    QSet<QString> passi;
    // Every seventh size is sampled, which keeps the test short while still spreading over the
    // whole table.
    for (size_t i = 0; i < misure.size(); i += 7) {
        const PrezziMisura memorizzati = PrezziMisura::daRiga(misure[i]);
        // Recomputing from the stored prices must give them back unchanged, and the public price
        // must exceed the net one.
        EXPECT_EQ(catena.ricalcola(memorizzati), memorizzati) << "size " << i;
        EXPECT_GT(memorizzati.pubblico.units(), memorizzati.netto.units());
        passi.insert(CalcoloPrezzi::passoDeiPrezzi(memorizzati));
    }
    // Both possible starting steps must occur among the sampled sizes.
    EXPECT_EQ(passi, QSet<QString>({"PREZZOVENDITA", "PREZZOPUBBLICO"}));
    // Public prices are round: ,x9 below 5 euros, ,90 above.
    for (const db::Row& r : misure) {
        // Money units are hundredths of a cent here: the remainder by 100 must be zero, and the
        // quotient is the price in cents. For example 4.99 gives 499, under 500, ending in 9, and
        // 12.90 gives 1290, ending in 90.
        const qint64 centesimi = r.value("PREZZOPUBBLICO").toMoney().units() / 100;
        EXPECT_EQ(r.value("PREZZOPUBBLICO").toMoney().units() % 100, 0);
        EXPECT_TRUE(centesimi < 500 ? centesimi % 10 == 9 : centesimi % 100 == 90) << centesimi;
    }
}

TEST_F(NegozioDimostrativo, PercorsiDelleImmaginiRelativiELeggibili)
{
    // A Sessione on the shop's folder stays alive while the relative paths are resolved through
    // Sessione::percorsoFile.
    Sessione sessione(cartella());
    db::Transaction tx(conn(), {.readOnly = true});
    QStringList percorsi;
    for (const db::Row& r : tx.select("SELECT PERCORSOIMMAGINE FROM MAGAZZINI UNION SELECT PERCORSOFOTO FROM ARTICOLI"))
        percorsi << r.value(0).toString();
    // UNION drops duplicates, so this count means three warehouse plans plus one distinct photo
    // per category of the built-in list.
    ASSERT_EQ(percorsi.size(), 3 + int(DatiEsempio::categorie().size()));
    for (const QString& p : percorsi) {
        EXPECT_FALSE(p.isEmpty());
        EXPECT_TRUE(QDir::isRelativePath(p)) << p.toStdString();
        EXPECT_FALSE(QImage(Sessione::percorsoFile(p)).isNull()) << p.toStdString();
    }
    // Each shelf sits on a rack of its plan: a point inside it has the racks' colour.
    for (const db::Row& m : tx.select("SELECT CODICE, PERCORSOIMMAGINE FROM MAGAZZINI")) {
        PiantaMagazzino pianta;
        ASSERT_TRUE(pianta.caricaImmagine(m.value(1).toString()));
        const QImage immagine(Sessione::percorsoFile(m.value(1).toString()));
        const auto scaffali =
            tx.select("SELECT SINISTRA, ALTO, DESTRA, BASSO FROM SCAFFALI WHERE C_MAGAZZINO = :M", {{"M", m.value(0)}});
        EXPECT_GE(scaffali.size(), 5u);
        for (const db::Row& s : scaffali) {
            // A point 10% across and 30% down inside the shelf, whose edges are stored as
            // percentages of the plan. For example a shelf from 20 to 40 gives x = 22, which is
            // pixel 110 on a plan 500 pixels wide.
            const double x = s.value(0).toDouble() + (s.value(2).toDouble() - s.value(0).toDouble()) * 0.1;
            const double y = s.value(1).toDouble() + (s.value(3).toDouble() - s.value(1).toDouble()) * 0.3;
            // The pixel must have exactly the racks' colour, so a shelf placed off its rack fails.
            EXPECT_EQ(immagine.pixelColor(int(x * immagine.width() / 100), int(y * immagine.height() / 100)),
                      QColor(0xc8, 0xa2, 0x78));
        }
    }
}

TEST(NegozioEsempio, StessoSemeEStessaDataDannoLoStessoArchivio)
{
    QTemporaryDir a, b, c;
    crea(a.path(), ParametriNegozio::Tipo::Dimostrativo);
    crea(b.path(), ParametriNegozio::Tipo::Dimostrativo);
    ParametriNegozio altro;
    altro.cartella = c.path();
    // The third shop differs from the first two by using the next seed.
    altro.seme = Seme + 1;
    altro.data = Giorno;
    NegozioEsempio(altro).crea();
    db::Connection ca, cb, cc;
    ca.open(profilo(a.path()));
    cb.open(profilo(b.path()));
    cc.open(profilo(c.path()));
    const auto primo = impronta(ca);
    // Equal maps mean every table's rows match between the two shops built with the same seed.
    EXPECT_EQ(primo, impronta(cb));
    // Another seed changes the shop, not only its order.
    const auto terzo = impronta(cc);
    // at() throws if a table is missing from the third archive, which also fails the test.
    EXPECT_NE(primo.at(QStringLiteral("ARTICOLI")), terzo.at(QStringLiteral("ARTICOLI")));
    EXPECT_NE(primo.at(QStringLiteral("VENDITE_MIS_DETT")), terzo.at(QStringLiteral("VENDITE_MIS_DETT")));
    // The pictures too.
    for (const QString& f : QDir(QDir(a.path()).filePath(QStringLiteral("Immagini"))).entryList(QDir::Files)) {
        QFile x(QDir(a.path()).filePath(QStringLiteral("Immagini/") + f));
        QFile y(QDir(b.path()).filePath(QStringLiteral("Immagini/") + f));
        ASSERT_TRUE(x.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly));
        EXPECT_EQ(x.readAll(), y.readAll()) << f.toStdString();
    }
}

TEST(NegozioEsempio, NegozioInScalaPiccolo)
{
    QTemporaryDir cartella;
    // A scale of 0.001 gives the small shop whose counts follow.
    crea(cartella.path(), ParametriNegozio::Tipo::Scala, 0.001);
    db::Connection conn;
    conn.open(profilo(cartella.path()));
    db::Transaction tx(conn, {.readOnly = true});
    EXPECT_EQ(numero(tx, "SELECT COUNT(*) FROM ARTICOLI"), 100);
    EXPECT_EQ(numero(tx, "SELECT COUNT(*) FROM CLIENTI"), 20);
    EXPECT_EQ(numero(tx, "SELECT COUNT(*) FROM FORNITORI"), 2);
    // Four sizes an article, whatever the kinds of the articles drawn.
    const qint64 misure = numero(tx, "SELECT COUNT(*) FROM ARTICOLI_DETT");
    // About four sizes for each of the hundred articles, with two either way allowed.
    EXPECT_GE(misure, 398);
    EXPECT_LE(misure, 402);
    EXPECT_GT(numero(tx, "SELECT COUNT(*) FROM (SELECT C_ARTICOLO FROM ARTICOLI_DETT GROUP BY C_ARTICOLO"
                         " HAVING COUNT(*) <> 4)"),
              10)
        << "not four each";
    // Three fiscal years; sales lines outnumber purchase lines (the opening stock is one direct load of every size).
    EXPECT_EQ(numero(tx, "SELECT COUNT(DISTINCT ANNO) FROM MOVIMENTI_MAG_DETTAGLI"), 3);
    const qint64 righe = numero(tx, "SELECT COUNT(*) FROM MOVIMENTI_MAG_DETTAGLI");
    EXPECT_GE(righe, 1500);
    EXPECT_LE(righe, 5000);
    const qint64 vendite = numero(tx, "SELECT COUNT(*) FROM VENDITE_MIS_DETT");
    const qint64 acquisti = numero(tx, "SELECT COUNT(*) FROM ACQUISTI_MIS_DETT");
    EXPECT_GT(acquisti, 0);
    EXPECT_GT(vendite, acquisti);
    EXPECT_GT(vendite, 1000);
    // No article keeps a placeholder description.
    EXPECT_EQ(numero(tx, "SELECT COUNT(*) FROM ARTICOLI WHERE DESCRIZIONE STARTING WITH 'ARTICOLO'"), 0);
    EXPECT_EQ(NegozioEsempio::incoerenze(tx), QStringList());
    // The generator must leave a valid time of the last index statistics recompute.
    EXPECT_TRUE(db::IndexStatistics::lastRecompute(conn).isValid());
}

TEST(NegozioEsempio, UnArchivioPresenteNonVieneToccato)
{
    QTemporaryDir cartella;
    const QString archivio = NegozioEsempio::percorsoArchivio(cartella.path());
    {
        QFile f(archivio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("archivio del negozio");
    }
    try {
        crea(cartella.path(), ParametriNegozio::Tipo::Dimostrativo);
        FAIL() << "an existing archive was overwritten";
    } catch (const ErroreNegozio& e) {
        // The message names the existing archive with the platform's native separators.
        EXPECT_EQ(e.messaggio(), QStringLiteral("Archivio già presente: ") + QDir::toNativeSeparators(archivio));
    }
    QFile f(archivio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("archivio del negozio"));
    // Afterwards the folder holds only the archive file, which is what percorsoArchivio names in
    // it.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Archivio.GDB"});
}

TEST(NegozioEsempio, UnaCreazioneNonRiuscitaNonLasciaNulla)
{
    // The pictures' folder cannot be made: a file has its name.
    QTemporaryDir cartella;
    // A plain file named Immagini stands where the pictures' folder must be made, so writing the
    // first picture fails.
    QFile intralcio(QDir(cartella.path()).absoluteFilePath(QStringLiteral("Immagini")));
    ASSERT_TRUE(intralcio.open(QIODevice::WriteOnly));
    intralcio.close();
    try {
        crea(cartella.path(), ParametriNegozio::Tipo::Dimostrativo);
        FAIL() << "the creation went through";
    } catch (const ErroreNegozio& e) {
        EXPECT_TRUE(e.messaggio().startsWith(QStringLiteral("Impossibile scrivere l'immagine")))
            << e.messaggio().toStdString();
    }
    // Only the blocking file remains: nothing the failed creation made is left.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"Immagini"});
}

TEST(NegozioEsempio, ComandoRispondeInItalianoConUnoStatoDiErrore)
{
    QTemporaryDir cartella;
    // An empty archive file, so that the first case finds an archive already present.
    QFile f(NegozioEsempio::percorsoArchivio(cartella.path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Caso
    {
        QStringList argomenti;
        int stato;
        QString messaggio;
    };
    // Status 1 for an archive already present, 2 for a bad command line; each message is looked
    // for as a substring of standard error.
    const Caso casi[] = {
        {{"--demo", cartella.path()}, 1, QStringLiteral("Archivio già presente: ")},
        {{"--scala"}, 2, QStringLiteral("--scala vuole la cartella")},
        {{"--demo", cartella.path(), "--data", "31/12/2025"}, 2, QStringLiteral("--data vuole una data")},
        {{"--scala", cartella.path(), "--fattore", "zero"}, 2, QStringLiteral("--fattore vuole un numero")},
        {{"--demo", cartella.path(), "--fattore", "0.5"}, 2, QStringLiteral("--fattore vale solo con --scala")},
        {{"--nuovo"}, 2, QStringLiteral("Opzione sconosciuta: --nuovo")},
    };
    for (const Caso& c : casi) {
        QProcess comando;
        // The command's path comes from a build definition.
        comando.start(QStringLiteral(VELMORA_CREA_ARCHIVIO), c.argomenti);
        // Waits up to sixty seconds, and the test stops on a timeout.
        ASSERT_TRUE(comando.waitForFinished(60000));
        EXPECT_EQ(comando.exitCode(), c.stato) << c.argomenti.join(u' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(comando.readAllStandardError()).contains(c.messaggio))
            << c.argomenti.join(u' ').toStdString();
    }
    // The empty archive is still empty, so no case wrote over it.
    EXPECT_EQ(QFileInfo(f).size(), 0);
}

} // namespace
