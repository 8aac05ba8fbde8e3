/*
 * Checks that the database's own triggers and procedures keep the stock ledger consistent: stock
 * counters and values on sizes and articles, one mirrored movement per purchase or sale, header
 * totals, and the supplier's and customer's balances. Registro builds a fresh 2004 archive, looks
 * up the reason codes, and writes rows the way the program's windows do, either each in its own
 * committed transaction or inside the batch that lotto points to. Modello applies thousands of
 * random operations through Registro. It works out what every counter and total must be from what
 * it wrote, then compares that with what the database holds. The remaining tests replay fixed
 * scenarios with worked numbers, and align an archive built on the schema from before version 8.
 */
#include "DbError.h"
#include "Money.h"
#include "SchemaRunner.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDate>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <tuple>

using namespace db;

namespace {

// The year of every document written here and of every random date; it must match the literal 2004
// that nuovoArchivio puts in ANNO and that the INSERT statements below carry.
constexpr int Anno = 2004;

// The parse result is dereferenced without a check, so callers pass only text Money::parse
// accepts, written with a decimal comma as in "0,5" or "24,4".
Money money(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// A blank box (nullopt) becomes a null Value, so the column is written as NULL; the same mapping
// is used to compare what a line holds back in the database.
Value valore(const std::optional<Money>& m)
{
    return m ? Value(*m) : Value();
}

// Reasons of the test archive by their role: the ones the database provides (tagged) and two of the shop's own.
struct Causali
{
    // Each field is a CODICE of CAUSALI_MAGAZZINO, 0 until nuovoArchivio looks it up; the sign
    // pairs are FLAG_CARICO then FLAG_SCARICO.
    int acquisto = 0; // + -, tagged ACQUISTO
    int vendita = 0;  // - +, tagged VENDITA
    int carico = 0;   // + -
    int scarico = 0;  // - +
    int entrambi = 0; // + +
    int nessuno = 0;  // - -
};

// Fixture whose helpers write rows as the program's windows would and return the new CODICE; tests
// replace the whole archive by calling nuovoArchivio again.
class Registro : public ::testing::Test
{
protected:
    // The archive is built only after REQUIRE_TEST_DATABASE has run, so each test starts from its
    // own fresh database.
    void SetUp() override
    {
        REQUIRE_TEST_DATABASE();
        nuovoArchivio();
    }

    // A fresh archive working on 2004, with its standard reasons and two of the shop's own.
    void nuovoArchivio()
    {
        // Assigning a new TestDatabase releases the previous one, which is how each entry of the
        // Cases test starts from an empty archive.
        database = std::make_unique<TestDatabase>();
        Transaction tx(connection());
        tx.execute(QStringLiteral("INSERT INTO ANNO (ANNO) VALUES (2004)"));
        tx.execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
        tx.execute(QStringLiteral("INSERT INTO CAUSALI_MAGAZZINO (DESCRIZIONE, FLAG_CARICO, FLAG_SCARICO)"
                                  " VALUES ('SCAMBIO', '+', '+')"));
        tx.execute(QStringLiteral("INSERT INTO CAUSALI_MAGAZZINO (DESCRIZIONE, FLAG_CARICO, FLAG_SCARICO)"
                                  " VALUES ('NOTA', '-', '-')"));
        tx.execute(QStringLiteral("INSERT INTO FORNITORI (CODICE, RAGIONESOCIALE) VALUES (1, 'TESSILE SRL')"));
        tx.execute(QStringLiteral("INSERT INTO CLIENTI (CODICE, NOMINATIVO) VALUES (1, 'ROSSI MARIO')"));
        tx.commit();
        // Each lookup dereferences selectOne's result, so the WHERE must find exactly the reason
        // it names; the four tagged reasons are not inserted here and are found by SIGLA, the
        // shop's two by their description.
        const auto codice = [&](const char* where) {
            return tx.selectOne(QStringLiteral("SELECT CODICE FROM CAUSALI_MAGAZZINO WHERE %1").arg(where))
                ->value(0)
                .toInt();
        };
        causali.acquisto = codice("SIGLA = 'ACQUISTO'");
        causali.vendita = codice("SIGLA = 'VENDITA'");
        causali.carico = codice("SIGLA = 'CARICO'");
        causali.scarico = codice("SIGLA = 'SCARICO'");
        causali.entrambi = codice("DESCRIZIONE = 'SCAMBIO'");
        causali.nessuno = codice("DESCRIZIONE = 'NOTA'");
    }

public:
    Connection& connection() { return database->connection(); }

    // One statement in a transaction of its own, committed, as a window's save; or in the batch under way.
    void esegui(const QString& sql, const Params& parametri = {})
    {
        // Inside a batch the statement joins the transaction under way and is not committed here;
        // the random test's loop decides when the batch is committed.
        if (lotto) {
            lotto->execute(sql, parametri);
            return;
        }
        // If execute throws a DbError the commit is never reached, and the exception goes on to
        // the caller (rifiuto catches it).
        Transaction tx(connection());
        tx.execute(sql, parametri);
        tx.commit();
    }
    // Appends RETURNING CODICE so the generated code comes back through selectOne. A transaction
    // of its own is opened every time, but it is used and committed only when lotto is null;
    // otherwise the insert joins the batch.
    int inserisci(const QString& sql, const Params& parametri = {})
    {
        Transaction proprio(connection());
        Transaction& tx = lotto ? *lotto : proprio;
        const int codice = tx.selectOne(sql + QStringLiteral(" RETURNING CODICE"), parametri)->value(0).toInt();
        if (!lotto)
            tx.commit();
        return codice;
    }
    // Statements of several operations in one transaction (nullptr: each its own).
    Transaction* lotto = nullptr;
    // Reads through a read-only transaction of its own, so it sees only committed rows; it returns
    // an empty Row when nothing matches, which verificaDocumentiESpecchi tests with isEmpty before
    // reading values.
    Row leggi(const QString& sql, const Params& parametri = {})
    {
        Transaction tx(connection(), {.readOnly = true});
        const auto r = tx.selectOne(sql, parametri);
        return r ? *r : Row();
    }
    // The message the user would read for a refused statement; empty when it went through.
    QString rifiuto(const QString& sql, const Params& parametri = {})
    {
        // Only DbError is turned into a message; any other exception still reaches the test. With
        // a batch under way the statement runs inside it.
        try {
            esegui(sql, parametri);
        } catch (const DbError& e) {
            return e.userMessage();
        }
        return {};
    }

    // The article gets no stock here; stock is typed on its sizes through misura.
    int articolo(const QString& descrizione)
    {
        return inserisci(QStringLiteral("INSERT INTO ARTICOLI (DESCRIZIONE) VALUES (:D)"), {{"D", descrizione}});
    }
    // A size with its prices and the stock typed on it.
    int misura(int art, const char* nome, const char* netto, const char* scontato, const char* quantita = "0",
               const char* acquistati = "0", const char* venduti = "0")
    {
        // Every amount is parsed with money, so text like "1,2345" reaches the database as an
        // exact Money; stock and both counters default to zero.
        return inserisci(QStringLiteral("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, MISURA, PREZZOACQUISTONETTO,"
                                        " PREZZOSCONTATO, QUANTITA, QUANTITAACQ, QUANTITAVEN)"
                                        " VALUES (:A, :M, :N, :S, :Q, :QA, :QV)"),
                         {{"A", art},
                          {"M", nome},
                          {"N", money(netto)},
                          {"S", money(scontato)},
                          {"Q", money(quantita)},
                          {"QA", money(acquistati)},
                          {"QV", money(venduti)}});
    }
    // Stock of a size (or of an article with `misura` 0) as QUANTITA|QUANTITAACQ|QUANTITAVEN|VALOREACQ|VALOREVEN|
    // VALOREMAGAZZINO, in the program's own format.
    QString giacenza(int art, int mis = 0)
    {
        // With mis 0 the article's own row is read, otherwise the size's row keyed by article and
        // size code.
        const Row r = mis ? leggi(QStringLiteral("SELECT QUANTITA, QUANTITAACQ, QUANTITAVEN, VALOREACQ, VALOREVEN,"
                                                 " VALOREMAGAZZINO FROM ARTICOLI_DETT"
                                                 " WHERE C_ARTICOLO = :A AND CODICE = :M"),
                                  {{"A", art}, {"M", mis}})
                          : leggi(QStringLiteral("SELECT QUANTITA, QUANTITAACQ, QUANTITAVEN, VALOREACQ, VALOREVEN,"
                                                 " VALOREMAGAZZINO FROM ARTICOLI WHERE CODICE = :A"),
                                  {{"A", art}});
        // toString(4, false) gives four decimals with a comma, as in 11,0000; an empty Row gives
        // an empty string.
        QStringList parti;
        for (int i = 0; i < r.size(); ++i)
            parti << r.value(i).toMoney().toString(4, false);
        return parti.join(u'|');
    }

    // A null causale leaves C_CAUSALE empty, so the database chooses the reason; the first case
    // checks it picks the one tagged ACQUISTO.
    int acquisto(const QDate& data, const Value& causale = {})
    {
        return inserisci(QStringLiteral("INSERT INTO ACQUISTI_MIS (ANNO, DATA, C_FORNITORE, C_CAUSALE,"
                                        " NUMERODOCUMENTO) VALUES (2004, :D, 1, :C, '123/a')"),
                         {{"D", data}, {"C", causale}});
    }
    // The line copies its header's DATA, which is part of the line's key. Each line carries TOTALE
    // 12.2, so a purchase of two lines totals 24,4 as the second case expects.
    int rigaAcquisto(int documento, int art, int mis, const char* quantita, const Value& causale = {})
    {
        const Row h = leggi(QStringLiteral("SELECT DATA FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", documento}});
        return inserisci(
            QStringLiteral("INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA,"
                           " QUANTITA, PREZZO, IMPONIBILE, IMPOSTA, TOTALE, C_CAUSALE)"
                           " VALUES (2004, :D, :H, :A, :M, :Q, 10, 10, 2.2, 12.2, :C)"),
            {{"D", h.value(0)}, {"H", documento}, {"A", art}, {"M", mis}, {"Q", money(quantita)}, {"C", causale}});
    }
    // As acquisto, the reason is left to the database when causale is null; a sale then takes the
    // one tagged VENDITA.
    int vendita(const QDate& data, const Value& causale = {})
    {
        return inserisci(QStringLiteral("INSERT INTO VENDITE_MIS (ANNO, DATA, C_CLIENTE, C_CAUSALE)"
                                        " VALUES (2004, :D, 1, :C)"),
                         {{"D", data}, {"C", causale}});
    }
    // Each sale line totals 24.4 and takes its date from the header read just before.
    int rigaVendita(int documento, int art, int mis, const char* quantita)
    {
        const Row h = leggi(QStringLiteral("SELECT DATA FROM VENDITE_MIS WHERE CODICE = :C"), {{"C", documento}});
        return inserisci(QStringLiteral("INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA,"
                                        " QUANTITA, PREZZOVENDITA, PREZZONETTO, IMPONIBILE, IMPOSTA, TOTALE)"
                                        " VALUES (2004, :D, :H, :A, :M, :Q, 20, 20, 20, 4.4, 24.4)"),
                         {{"D", h.value(0)}, {"H", documento}, {"A", art}, {"M", mis}, {"Q", money(quantita)}});
    }
    // A movement written directly, as the load/unload window writes it.
    int movimento(const QDate& data, const Value& causale)
    {
        // The movement's reason gives its flags; its lines get no reason of their own through
        // rigaMovimento.
        return inserisci(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, C_CAUSALE) VALUES (2004, :D, :C)"),
                         {{"D", data}, {"C", causale}});
    }
    // The line is written with no reason and no flags, so it takes its movement's (first case: a
    // SCARICO movement gives "-+"); TOTALE is always 5.
    int rigaMovimento(int mov, int art, int mis, const char* quantita)
    {
        const Row h = leggi(QStringLiteral("SELECT DATA FROM MOVIMENTI_MAG WHERE CODICE = :C"), {{"C", mov}});
        return inserisci(QStringLiteral("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO,"
                                        " C_MISURA, QUANTITA, TOTALE) VALUES (2004, :D, :H, :A, :M, :Q, 5)"),
                         {{"D", h.value(0)}, {"H", mov}, {"A", art}, {"M", mis}, {"Q", money(quantita)}});
    }

    // Replaced wholesale by nuovoArchivio; connection() goes through it.
    std::unique_ptr<TestDatabase> database;
    // Filled by nuovoArchivio and copied into Modello when that is built.
    Causali causali;
};

// ---------------------------------------------------------------------------------------------------------------
// The invariant, on thousands of random operations

enum class Tipo
{
    // nuovoDocumento picks a type as Tipo(tra(0, 2)), so the enum must keep exactly these three
    // values, numbered 0 to 2.
    Acquisto,
    Vendita,
    Movimento
};

// Names of the tables and columns one document type is stored in, so the random operations build
// their SQL the same way for all three types.
struct Tabelle
{
    // Header table, keyed by CODICE.
    const char* testata;
    // Lines table, keyed by CODICE.
    const char* righe;
    const char* legame; // the lines' column naming the header
    const char* chi;    // FLAG_CHI of its movement
};

// The three descriptors are function statics, so the returned reference stays valid for the whole
// run.
const Tabelle& tabelle(Tipo t)
{
    static const Tabelle acquisti{"ACQUISTI_MIS", "ACQUISTI_MIS_DETT", "C_ACQUISTO", "ACQ"};
    static const Tabelle vendite{"VENDITE_MIS", "VENDITE_MIS_DETT", "C_VENDITA", "VEN"};
    static const Tabelle movimenti{"MOVIMENTI_MAG", "MOVIMENTI_MAG_DETTAGLI", "C_MOVIMENTO", "MAN"};
    return t == Tipo::Acquisto ? acquisti : t == Tipo::Vendita ? vendite : movimenti;
}

// The direction a line moves stock. A load adds its quantity to QUANTITA and QUANTITAACQ; an
// unload subtracts it from QUANTITA and adds it to QUANTITAVEN. Both or neither may be set.
struct Verso
{
    bool carico = false;
    bool scarico = false;
};

struct Riga
{
    int misura = 0; // index into the sizes of the test
    // nullopt is a blank box; attesa counts it as zero, and the line's QUANTITA is expected to
    // stay NULL.
    std::optional<Money> quantita;
    // The reason the line ends up with once risolvi has applied the document's when the line has
    // none; 0 for a movement line with no reason anywhere.
    int causale = 0;
    Verso verso;
    // Each amount is nullopt when the box was left blank; header sums count nullopt as zero.
    std::optional<Money> prezzo, sconto, spese, imponibile, imposta, totale;
};

// What the model expects of one header: its date, its resolved reason and its lines keyed by line
// CODICE.
struct Documento
{
    Tipo tipo = Tipo::Movimento;
    QDate data;
    int causale = 0; // resolved; 0: none
    Verso verso;     // a movement's own flags
    // Keyed by the line's CODICE as RETURNING gave it.
    std::map<int, Riga> righe;
};

// A size as the model sees it: its keys, its current prices and the base its counters start from.
struct Misura
{
    // CODICE of the article the size belongs to.
    int articolo = 0;
    // The size's CODICE in ARTICOLI_DETT, unique only together with articolo.
    int codice = 0;
    // Price that values QUANTITAACQ as VALOREACQ and QUANTITA as VALOREMAGAZZINO.
    Money netto;
    // Price that values QUANTITAVEN as VALOREVEN.
    Money scontato;
    // correzioneAMano moves these bases by the difference it types, so attesa lands on the typed
    // value while the lines still add their own.
    Money q, qa, qv; // typed stock and hand corrections, summed
};

// What the database must hold after any sequence of purchases, sales, direct movements and hand corrections,
// worked out here from what each operation wrote, never read back from the database.
class Modello
{
public:
    // versi maps each reason code to its flags, so a line or document holding a reason code can be
    // given its direction without asking the database.
    Modello(Registro& r, std::mt19937& g, const Causali& c) : reg(r), caso(g), causali(c)
    {
        versi[c.acquisto] = {true, false};
        versi[c.vendita] = {false, true};
        versi[c.carico] = {true, false};
        versi[c.scarico] = {false, true};
        versi[c.entrambi] = {true, true};
        versi[c.nessuno] = {false, false};
    }

    // Four articles of three sizes each, twelve in all, and misure keeps them in insertion order.
    // Riga::misura indexes into this order.
    void preparaMisure()
    {
        for (int a = 0; a < 4; ++a) {
            const int art = reg.articolo(QStringLiteral("ARTICOLO %1").arg(a));
            for (int s = 0; s < 3; ++s) {
                Misura m;
                m.articolo = art;
                // Units are ten-thousandths (5000 units are 0,5), so prices run from 0,0001 to
                // 99,9999 and are never zero here.
                m.netto = Money::fromUnits(tra(1, 999999));
                m.scontato = Money::fromUnits(tra(1, 999999));
                // Typed stock from -2,5 to 20 in steps of 0,5, so a size may start below zero; the
                // two counters start between 0 and 20.
                m.q = Money::fromUnits(tra(-5, 40) * 5000);
                m.qa = Money::fromUnits(tra(0, 40) * 5000);
                m.qv = Money::fromUnits(tra(0, 40) * 5000);
                m.codice = reg.inserisci(
                    QStringLiteral("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, MISURA, PREZZOACQUISTONETTO, PREZZOSCONTATO,"
                                   " QUANTITA, QUANTITAACQ, QUANTITAVEN) VALUES (:A, :M, :N, :S, :Q, :QA, :QV)"),
                    {{"A", art},
                     {"M", QStringLiteral("T%1").arg(s)},
                     {"N", m.netto},
                     {"S", m.scontato},
                     {"Q", m.q},
                     {"QA", m.qa},
                     {"QV", m.qv}});
                misure.push_back(m);
            }
        }
    }

    // One random operation, written as a window or a procedure would write it.
    void passo()
    {
        // A draw of 0 to 99 weights the operations as 12 new documents, 20 new lines, 32 line
        // changes, 10 line deletions, 5 document deletions, 7 date changes, 8 hand corrections and
        // 6 price changes. An empty map always forces a new document, because documentoACaso needs
        // at least one entry.
        const int scelta = tra(0, 99);
        if (scelta < 12 || documenti.empty())
            nuovoDocumento(Tipo(tra(0, 2)));
        else if (scelta < 32)
            nuovaRiga(documentoACaso());
        else if (scelta < 64)
            modificaRiga();
        else if (scelta < 74)
            cancellaRiga();
        else if (scelta < 79)
            cancellaDocumento();
        else if (scelta < 86)
            cambiaData();
        else if (scelta < 94)
            correzioneAMano();
        else
            cambiaPrezzi();
    }

    // Sizes and articles first, then each document with its mirror, and last the counts and
    // balances.
    void verifica()
    {
        verificaMisureEArticoli();
        verificaDocumentiESpecchi();
    }

    // Keyed by type and header CODICE, because each type's code is looked up only in that type's
    // header table.
    std::map<std::pair<Tipo, int>, Documento> documenti;

private:
    // A fresh distribution per call over [da, a], both ends included, drawing from the shared
    // generator, so one seed replays the whole run.
    int tra(int da, int a) { return std::uniform_int_distribution<int>(da, a)(caso); }
    // When nullo is set, one draw in ten gives a blank box; otherwise the amount is from -0,2 to
    // 200,0000, so negative amounts and amounts with four decimals are both exercised.
    std::optional<Money> importo(bool nullo = true)
    {
        if (nullo && tra(0, 9) == 0)
            return std::nullopt;
        return Money::fromUnits(tra(-2000, 2000000));
    }
    // Eight equally likely cases: a blank box, 0,5, a whole negative from -1 to -5, zero, a
    // fraction up to 9,9999, and three in eight a whole from 1 to 12.
    std::optional<Money> quantita()
    {
        switch (tra(0, 7)) {
        case 0:
            return std::nullopt; // a blank box
        case 1:
            return Money::fromUnits(5000); // 0,5
        case 2:
            return Money::fromInt(-tra(1, 5));
        case 3:
            return Money();
        case 4:
            return Money::fromUnits(tra(1, 99999));
        default:
            return Money::fromInt(tra(1, 12));
        }
    }
    // Uniform over the six reasons, so a line can get both flags ("entrambi") or none ("nessuno").
    int causaleACaso()
    {
        const int tutte[] = {causali.acquisto, causali.vendita,  causali.carico,
                             causali.scarico,  causali.entrambi, causali.nessuno};
        return tutte[tra(0, 5)];
    }
    // Only reached while documenti has at least one entry: passo creates a document first whenever
    // the map is empty.
    std::pair<Tipo, int> documentoACaso()
    {
        auto it = documenti.begin();
        // Advances a map iterator, so the pick costs time linear in the number of documents.
        std::advance(it, tra(0, int(documenti.size()) - 1));
        return it->first;
    }
    // Lists every line of every document, so each line is equally likely whatever the size of its
    // document; nullopt when no document has lines.
    std::optional<std::pair<std::pair<Tipo, int>, int>> rigaACaso()
    {
        std::vector<std::pair<std::pair<Tipo, int>, int>> tutte;
        for (const auto& [chiave, d] : documenti)
            for (const auto& [codice, r] : d.righe)
                tutte.push_back({chiave, codice});
        if (tutte.empty())
            return std::nullopt;
        return tutte[size_t(tra(0, int(tutte.size()) - 1))];
    }
    // 2004 is a leap year, so an offset of 0 to 364 gives 1 January up to 30 December.
    QDate dataACaso() { return QDate(Anno, 1, 1).addDays(tra(0, 364)); }

    // The flags a line takes: its reason's, else those of its document (a movement's own flags).
    void risolvi(const Documento& d, Riga& r, int causaleRiga)
    {
        // A reason on the line wins. Without one, a movement's line takes the movement's own flags
        // (none when the movement has no reason). A purchase or sale line takes the flags of its
        // document's resolved reason.
        if (causaleRiga) {
            r.causale = causaleRiga;
            r.verso = versi[causaleRiga];
        } else {
            r.causale = d.causale;
            r.verso = d.tipo == Tipo::Movimento ? d.verso : versi[d.causale];
        }
    }

    // Writes the header, records what the database should hold for it, and then adds one to four
    // lines.
    void nuovoDocumento(Tipo tipo)
    {
        Documento d;
        d.tipo = tipo;
        d.data = dataACaso();
        // One document in four has no reason, which leaves the choice to the database.
        const int causale = tra(0, 3) == 0 ? 0 : causaleACaso();
        int codice = 0;
        if (tipo == Tipo::Acquisto) {
            codice = reg.inserisci(QStringLiteral("INSERT INTO ACQUISTI_MIS (ANNO, DATA, C_FORNITORE, C_CAUSALE,"
                                                  " NUMERODOCUMENTO) VALUES (2004, :D, 1, :C, :N)"),
                                   {{"D", d.data}, {"C", causale ? Value(causale) : Value()}, {"N", "12/b"}});
            // A purchase with no reason is expected to take the one tagged ACQUISTO, as the first
            // case checks.
            d.causale = causale ? causale : causali.acquisto;
        } else if (tipo == Tipo::Vendita) {
            codice = reg.inserisci(QStringLiteral("INSERT INTO VENDITE_MIS (ANNO, DATA, C_CLIENTE, C_CAUSALE)"
                                                  " VALUES (2004, :D, 1, :C)"),
                                   {{"D", d.data}, {"C", causale ? Value(causale) : Value()}});
            d.causale = causale ? causale : causali.vendita;
        } else {
            codice =
                reg.inserisci(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, C_CAUSALE) VALUES (2004, :D, :C)"),
                              {{"D", d.data}, {"C", causale ? Value(causale) : Value()}});
            // A movement with no reason keeps causale 0 and no flags, so lines that inherit from
            // it move no stock.
            d.causale = causale;
            d.verso = causale ? versi[causale] : Verso{};
        }
        const auto chiave = std::make_pair(tipo, codice);
        documenti[chiave] = d;
        // n runs from the drawn count down to 1.
        for (int n = tra(1, 4); n > 0; --n)
            nuovaRiga(chiave);
    }

    // Draws every value of the line first, then writes it with the columns its type has.
    void nuovaRiga(std::pair<Tipo, int> chiave)
    {
        Documento& d = documenti[chiave];
        const Tabelle& t = tabelle(d.tipo);
        Riga r;
        r.misura = tra(0, int(misure.size()) - 1);
        r.quantita = quantita();
        r.prezzo = importo();
        r.sconto = importo();
        r.spese = importo();
        r.imponibile = importo();
        r.imposta = importo();
        r.totale = importo();
        // One line in four carries its own reason, which overrides the document's in risolvi and
        // in the database.
        const int causaleRiga = tra(0, 3) == 0 ? causaleACaso() : 0;
        risolvi(d, r, causaleRiga);
        const Misura& m = misure[size_t(r.misura)];
        QString colonne = QStringLiteral("ANNO, DATA, %1, C_ARTICOLO, C_MISURA, QUANTITA, IMPONIBILE, IMPOSTA, TOTALE,"
                                         " C_CAUSALE")
                              .arg(QLatin1String(t.legame));
        QString valori = QStringLiteral(":ANNO, :DATA, :H, :A, :M, :Q, :I, :V, :T, :C");
        // The line's DATA is the header's current date, and C_CAUSALE is NULL when the line has no
        // reason of its own.
        Params p{{"ANNO", Anno},
                 {"DATA", d.data},
                 {"H", chiave.second},
                 {"A", m.articolo},
                 {"M", m.codice},
                 {"Q", valore(r.quantita)},
                 {"I", valore(r.imponibile)},
                 {"V", valore(r.imposta)},
                 {"T", valore(r.totale)},
                 {"C", causaleRiga ? Value(causaleRiga) : Value()}};
        // The price and discount columns differ by type: purchases have TOTSCONTO and
        // SPESETRASPORTO, sales have PREZZOVENDITA, PREZZONETTO and SCONTO, movements only PREZZO.
        if (d.tipo == Tipo::Acquisto) {
            colonne += QStringLiteral(", PREZZO, TOTSCONTO, SPESETRASPORTO");
            valori += QStringLiteral(", :P, :S, :SP");
            p.push_back({"P", valore(r.prezzo)});
            p.push_back({"S", valore(r.sconto)});
            p.push_back({"SP", valore(r.spese)});
        } else if (d.tipo == Tipo::Vendita) {
            colonne += QStringLiteral(", PREZZOVENDITA, PREZZONETTO, SCONTO");
            valori += QStringLiteral(", :P, :PN, :S");
            p.push_back({"P", valore(r.prezzo)});
            // The same drawn price goes to both PREZZOVENDITA and PREZZONETTO; the model keeps
            // only one prezzo.
            p.push_back({"PN", valore(r.prezzo)});
            p.push_back({"S", valore(r.sconto)});
        } else {
            colonne += QStringLiteral(", PREZZO");
            valori += QStringLiteral(", :P");
            p.push_back({"P", valore(r.prezzo)});
        }
        const int codice = reg.inserisci(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(t.righe), colonne, valori), p);
        // The model records the line only after the insert returns, so a refused insert leaves the
        // model unchanged.
        d.righe[codice] = r;
    }

    // Picks one line and changes either its size, its quantity, its amounts or its reason, keeping
    // the model in step with what is written.
    void modificaRiga()
    {
        const auto scelta = rigaACaso();
        if (!scelta)
            return;
        Documento& d = documenti[scelta->first];
        Riga& r = d.righe[scelta->second];
        const Tabelle& t = tabelle(d.tipo);
        const QString dove = QStringLiteral(" WHERE CODICE = :R");
        const QString tabella = QLatin1String(t.righe);
        // Case 0 moves the line to another size; the database must take the quantity off the old
        // size and put it on the new one.
        switch (tra(0, 3)) {
        case 0: {
            r.misura = tra(0, int(misure.size()) - 1);
            const Misura& m = misure[size_t(r.misura)];
            reg.esegui(QStringLiteral("UPDATE %1 SET C_ARTICOLO = :A, C_MISURA = :M").arg(tabella) + dove,
                       {{"A", m.articolo}, {"M", m.codice}, {"R", scelta->second}});
            break;
        }
        case 1:
            r.quantita = quantita();
            reg.esegui(QStringLiteral("UPDATE %1 SET QUANTITA = :Q").arg(tabella) + dove,
                       {{"Q", valore(r.quantita)}, {"R", scelta->second}});
            break;
        case 2: {
            r.imponibile = importo();
            r.imposta = importo();
            r.totale = importo();
            r.prezzo = importo();
            r.sconto = importo();
            // Each type names its price and discount columns differently; movements have no
            // discount column.
            const QString prezzo = d.tipo == Tipo::Vendita    ? QStringLiteral("PREZZONETTO = :P, SCONTO = :S")
                                   : d.tipo == Tipo::Acquisto ? QStringLiteral("PREZZO = :P, TOTSCONTO = :S")
                                                              : QStringLiteral("PREZZO = :P");
            Params p{{"I", valore(r.imponibile)},
                     {"V", valore(r.imposta)},
                     {"T", valore(r.totale)},
                     {"P", valore(r.prezzo)},
                     {"R", scelta->second}};
            // Only purchases and sales bind :S, because a movement's SET has no :S. The model
            // still draws sconto for a movement line, but nothing compares it.
            if (d.tipo != Tipo::Movimento)
                p.push_back({"S", valore(r.sconto)});
            reg.esegui(
                QStringLiteral("UPDATE %1 SET IMPONIBILE = :I, IMPOSTA = :V, TOTALE = :T, %2").arg(tabella, prezzo) +
                    dove,
                p);
            break;
        }
        // A new reason rewrites C_CAUSALE on the line, so the line is expected to change direction
        // with it.
        default: {
            // Another reason: the line takes its flags, "both" and "neither" included.
            const int causale = causaleACaso();
            // When the drawn reason is the one the line already holds, its flags stay as they are.
            if (causale != r.causale)
                r.verso = versi[causale];
            r.causale = causale;
            reg.esegui(QStringLiteral("UPDATE %1 SET C_CAUSALE = :C").arg(tabella) + dove,
                       {{"C", causale}, {"R", scelta->second}});
        }
        }
    }

    // The model forgets the line, so its quantity no longer counts in attesa and its mirror line
    // must be gone.
    void cancellaRiga()
    {
        const auto scelta = rigaACaso();
        if (!scelta)
            return;
        Documento& d = documenti[scelta->first];
        reg.esegui(QStringLiteral("DELETE FROM %1 WHERE CODICE = :R").arg(QLatin1String(tabelle(d.tipo).righe)),
                   {{"R", scelta->second}});
        d.righe.erase(scelta->second);
    }

    // Deletes only the header. The model drops the document with all its lines, so the database is
    // expected to remove the lines, the mirror and their stock.
    void cancellaDocumento()
    {
        const auto chiave = documentoACaso();
        reg.esegui(QStringLiteral("DELETE FROM %1 WHERE CODICE = :C").arg(QLatin1String(tabelle(chiave.first).testata)),
                   {{"C", chiave.second}});
        documenti.erase(chiave);
    }

    // A change of the date alone: part of the key of the header and of its lines.
    void cambiaData()
    {
        const auto chiave = documentoACaso();
        Documento& d = documenti[chiave];
        d.data = dataACaso();
        reg.esegui(QStringLiteral("UPDATE %1 SET DATA = :D WHERE CODICE = :C")
                       .arg(QLatin1String(tabelle(chiave.first).testata)),
                   {{"D", d.data}, {"C", chiave.second}});
    }

    // "Modifica manuale" on a size: the counters become what the user typed.
    void correzioneAMano()
    {
        // The size's current expected counters, before this correction.
        const int i = tra(0, int(misure.size()) - 1);
        Misura& m = misure[size_t(i)];
        const auto [q, qa, qv] = attesa(i);
        // From -5 to 15 in steps of 0,25, as a user may type it.
        const Money nuova = Money::fromUnits(tra(-20, 60) * 2500);
        // Shifts the base by the difference: if attesa gives q = 10 and the user types 7, m.q
        // drops by 3, so attesa now gives 7 while the surviving lines still count.
        m.q += nuova - q;
        // Half the time only QUANTITA is corrected. Otherwise the two counters are typed too, as
        // whole numbers 0 to 50, and their bases shift the same way.
        if (tra(0, 1)) {
            reg.esegui(QStringLiteral("UPDATE ARTICOLI_DETT SET QUANTITA = :Q WHERE C_ARTICOLO = :A AND CODICE = :M"),
                       {{"Q", nuova}, {"A", m.articolo}, {"M", m.codice}});
            return;
        }
        const Money acquistati = Money::fromInt(tra(0, 50));
        const Money venduti = Money::fromInt(tra(0, 50));
        m.qa += acquistati - qa;
        m.qv += venduti - qv;
        reg.esegui(QStringLiteral("UPDATE ARTICOLI_DETT SET QUANTITA = :Q, QUANTITAACQ = :QA, QUANTITAVEN = :QV"
                                  " WHERE C_ARTICOLO = :A AND CODICE = :M"),
                   {{"Q", nuova}, {"QA", acquistati}, {"QV", venduti}, {"A", m.articolo}, {"M", m.codice}});
    }

    // Changes both prices of a size. Values are quantity times the current price, so every value
    // of the size and of its article is expected to follow.
    void cambiaPrezzi()
    {
        Misura& m = misure[size_t(tra(0, int(misure.size()) - 1))];
        // Zero prices are possible here, unlike in preparaMisure.
        m.netto = Money::fromUnits(tra(0, 999999));
        m.scontato = Money::fromUnits(tra(0, 999999));
        reg.esegui(QStringLiteral("UPDATE ARTICOLI_DETT SET PREZZOACQUISTONETTO = :N, PREZZOSCONTATO = :S"
                                  " WHERE C_ARTICOLO = :A AND CODICE = :M"),
                   {{"N", m.netto}, {"S", m.scontato}, {"A", m.articolo}, {"M", m.codice}});
    }

    // Start + corrections + loads - unloads over the surviving lines, for the three counters of a size.
    std::tuple<Money, Money, Money> attesa(int i) const
    {
        // Starts from the size's base and adds every surviving line on it. For a base q = 2 and a
        // line of 4 with both flags, q goes +4 then -4 and stays 2, while qa and qv each grow by
        // 4.
        const Misura& m = misure[size_t(i)];
        Money q = m.q, qa = m.qa, qv = m.qv;
        for (const auto& [chiave, d] : documenti)
            for (const auto& [codice, r] : d.righe) {
                if (r.misura != i)
                    continue;
                // A blank quantity moves nothing.
                const Money n = r.quantita.value_or(Money());
                if (r.verso.carico) {
                    q += n;
                    qa += n;
                }
                if (r.verso.scarico) {
                    q -= n;
                    qv += n;
                }
            }
        return {q, qa, qv};
    }

    // Compares each size with attesa and derived values: VALOREACQ = qa × netto, VALOREVEN = qv ×
    // scontato, VALOREMAGAZZINO = q × netto. Each article must hold the sums over its three sizes
    // and the latest dates of its loading and unloading lines.
    void verificaMisureEArticoli()
    {
        // Per article, the six expected columns summed over its sizes, in the order of the SELECT
        // below.
        std::map<int, std::array<Money, 6>> somme;
        std::map<int, std::pair<QDate, QDate>> ultime;
        for (const auto& [chiave, d] : documenti)
            for (const auto& [codice, r] : d.righe) {
                // A line that neither loads nor unloads still creates the article's entry, and
                // leaves both dates unset.
                auto& u = ultime[misure[size_t(r.misura)].articolo];
                if (r.verso.carico && (!u.first.isValid() || d.data > u.first))
                    u.first = d.data;
                if (r.verso.scarico && (!u.second.isValid() || d.data > u.second))
                    u.second = d.data;
            }
        for (int i = 0; i < int(misure.size()); ++i) {
            const Misura& m = misure[size_t(i)];
            const auto [q, qa, qv] = attesa(i);
            // multipliedBy does Money's rounding: with 0,5 × 1,2345 it gives 0,6172, as the
            // rounding case shows.
            const std::array<Money, 6> attese{
                q, qa, qv, qa.multipliedBy(m.netto), qv.multipliedBy(m.scontato), q.multipliedBy(m.netto)};
            const Row r = reg.leggi(QStringLiteral("SELECT QUANTITA, QUANTITAACQ, QUANTITAVEN, VALOREACQ, VALOREVEN,"
                                                   " VALOREMAGAZZINO FROM ARTICOLI_DETT"
                                                   " WHERE C_ARTICOLO = :A AND CODICE = :M"),
                                    {{"A", m.articolo}, {"M", m.codice}});
            for (int c = 0; c < 6; ++c) {
                EXPECT_EQ(r.value(c).toMoney(), attese[size_t(c)])
                    << "size " << i << " column " << c << ": " << r.value(c).toMoney().toString(4).toStdString()
                    << " instead of " << attese[size_t(c)].toString(4).toStdString();
                // The article's expected values are sums of its sizes' expected values, each
                // already rounded, not one product of the summed quantity.
                somme[m.articolo][size_t(c)] += attese[size_t(c)];
            }
        }
        for (const auto& [art, s] : somme) {
            const Row r = reg.leggi(QStringLiteral("SELECT QUANTITA, QUANTITAACQ, QUANTITAVEN, VALOREACQ, VALOREVEN,"
                                                   " VALOREMAGAZZINO, DATAULTIMOACQUISTO, DATAULTIMAVENDITA"
                                                   " FROM ARTICOLI WHERE CODICE = :A"),
                                    {{"A", art}});
            for (int c = 0; c < 6; ++c)
                EXPECT_EQ(r.value(c).toMoney(), s[size_t(c)]) << "article " << art << " column " << c;
            // ultime[art] gives an unset date for an article with no loading line, so the check
            // expects the column to match an invalid QDate then.
            EXPECT_EQ(r.value(6).toDate(), ultime[art].first) << "latest load of article " << art;
            EXPECT_EQ(r.value(7).toDate(), ultime[art].second) << "latest unload of article " << art;
        }
    }

    // For each surviving document: header totals, the movement it mirrors (a movement is its own),
    // and each line against its mirror line. Then the counts of headers and movements and the
    // balances of supplier 1 and customer 1.
    void verificaDocumentiESpecchi()
    {
        Money fornitore, cliente;
        // Documents counted per type, to compare with the rows in each header table.
        std::map<Tipo, int> quanti;
        for (const auto& [chiave, d] : documenti) {
            const auto [tipo, codice] = chiave;
            const Tabelle& t = tabelle(tipo);
            ++quanti[tipo];
            SCOPED_TRACE(testing::Message() << t.testata << " " << codice);
            // Header sums over the lines, with blank boxes counted as zero.
            Money imponibile, imposta, totale, sconto, spese;
            for (const auto& [c, r] : d.righe) {
                imponibile += r.imponibile.value_or(Money());
                imposta += r.imposta.value_or(Money());
                totale += r.totale.value_or(Money());
                if (tipo == Tipo::Acquisto) {
                    sconto += r.sconto.value_or(Money());
                    spese += r.spese.value_or(Money());
                } else if (tipo == Tipo::Vendita && r.sconto && r.quantita) {
                    // A sale's discount is per unit, so it counts times the quantity, and only
                    // when neither box is blank.
                    sconto += r.sconto->multipliedBy(*r.quantita);
                }
            }
            // The header and its movement.
            const QString movimento =
                tipo == Tipo::Movimento ? QStringLiteral("H.CODICE") : QStringLiteral("H.C_MOV_MAG");
            // For a purchase or sale, M is the mirror movement named by C_MOV_MAG. For a movement,
            // H.CODICE joins the movement to itself. The sub-query counts the movement's lines.
            const Row h = reg.leggi(
                QStringLiteral("SELECT H.DATA, H.IMPONIBILE, H.IMPOSTA, H.TOTALE, M.CODICE, M.DATA, M.FLAG_CHI,"
                               " M.IMPONIBILE, M.IMPOSTA, M.TOTALE,"
                               " (SELECT COUNT(*) FROM MOVIMENTI_MAG_DETTAGLI R WHERE R.C_MOVIMENTO = M.CODICE)"
                               " FROM %1 H LEFT JOIN MOVIMENTI_MAG M ON M.CODICE = %2 WHERE H.CODICE = :C")
                    .arg(QLatin1String(t.testata), movimento),
                {{"C", codice}});
            // An ASSERT here returns from the whole check, not only from this document.
            ASSERT_FALSE(h.isEmpty());
            EXPECT_EQ(h.value(0).toDate(), d.data);
            EXPECT_EQ(h.value(1).toMoney(), imponibile);
            EXPECT_EQ(h.value(2).toMoney(), imposta);
            EXPECT_EQ(h.value(3).toMoney(), totale);
            // A null here means the document was left with no mirror, which the random operations
            // never do.
            ASSERT_FALSE(h.value(4).isNull()) << "the document has its movement";
            EXPECT_EQ(h.value(5).toDate(), d.data);
            EXPECT_EQ(h.value(6).toString(), QLatin1String(t.chi));
            EXPECT_EQ(h.value(7).toMoney(), imponibile) << "the mirror's totals are its document's";
            EXPECT_EQ(h.value(8).toMoney(), imposta);
            EXPECT_EQ(h.value(9).toMoney(), totale);
            // One mirror line per surviving line, none left over from deleted or changed lines.
            EXPECT_EQ(h.value(10).toInt(), int(d.righe.size())) << "one movement line per line";
            // Purchases also sum their discounts and transport costs into the header. Every
            // purchase's total is added to the supplier's expected balance, and every sale's to
            // the customer's.
            if (tipo == Tipo::Acquisto) {
                const Row x = reg.leggi(QStringLiteral("SELECT SCONTO, SPESE FROM ACQUISTI_MIS WHERE CODICE = :C"),
                                        {{"C", codice}});
                EXPECT_EQ(x.value(0).toMoney(), sconto);
                EXPECT_EQ(x.value(1).toMoney(), spese);
                fornitore += totale;
            } else if (tipo == Tipo::Vendita) {
                EXPECT_EQ(reg.leggi(QStringLiteral("SELECT SCONTO FROM VENDITE_MIS WHERE CODICE = :C"), {{"C", codice}})
                              .value(0)
                              .toMoney(),
                          sconto);
                cliente += totale;
            }
            // Each line and its movement line.
            for (const auto& [c, r] : d.righe) {
                const Misura& m = misure[size_t(r.misura)];
                // A purchase or sale line reaches its mirror line through C_MOVMAG_DETT; a
                // movement line is its own mirror line.
                const QString riga =
                    tipo == Tipo::Movimento ? QStringLiteral("L.CODICE") : QStringLiteral("L.C_MOVMAG_DETT");
                const Row l = reg.leggi(QStringLiteral("SELECT R.C_MOVIMENTO, R.C_ARTICOLO, R.C_MISURA, R.QUANTITA,"
                                                       " R.FLAG_CARICO, R.FLAG_SCARICO, R.IMPONIBILE, R.IMPOSTA,"
                                                       " R.TOTALE, R.DATA, R.C_CAUSALE, R.FLAG_CHI"
                                                       " FROM %1 L LEFT JOIN MOVIMENTI_MAG_DETTAGLI R"
                                                       " ON R.CODICE = %2 WHERE L.CODICE = :C")
                                            .arg(QLatin1String(t.righe), riga),
                                        {{"C", c}});
                SCOPED_TRACE(testing::Message() << "line " << c);
                ASSERT_FALSE(l.isEmpty());
                // Compares the Values, so the mirror line must sit in exactly the movement found
                // for its header.
                EXPECT_EQ(l.value(0), h.value(4)) << "in its document's movement";
                EXPECT_EQ(l.value(1).toInt(), m.articolo);
                EXPECT_EQ(l.value(2).toInt(), m.codice);
                EXPECT_EQ(l.value(3), valore(r.quantita));
                // FLAG_CARICO and FLAG_SCARICO hold "+" or "-".
                EXPECT_EQ(l.value(4).toString(), r.verso.carico ? "+" : "-");
                EXPECT_EQ(l.value(5).toString(), r.verso.scarico ? "+" : "-");
                EXPECT_EQ(l.value(6), valore(r.imponibile));
                EXPECT_EQ(l.value(7), valore(r.imposta));
                EXPECT_EQ(l.value(8), valore(r.totale));
                EXPECT_EQ(l.value(9).toDate(), d.data);
                // The resolved reason, whether it came from the line itself or from its document.
                EXPECT_EQ(l.value(10).toInt(), r.causale);
                EXPECT_EQ(l.value(11).toString(), QLatin1String(t.chi));
            }
        }
        // Counts and balances in one read: the movements tagged ACQ and VEN must match the
        // purchases and sales one to one.
        const Row n = reg.leggi(QStringLiteral("SELECT (SELECT COUNT(*) FROM ACQUISTI_MIS), (SELECT COUNT(*) FROM"
                                               " VENDITE_MIS), (SELECT COUNT(*) FROM MOVIMENTI_MAG),"
                                               " (SELECT COUNT(*) FROM MOVIMENTI_MAG WHERE FLAG_CHI = 'ACQ'),"
                                               " (SELECT COUNT(*) FROM MOVIMENTI_MAG WHERE FLAG_CHI = 'VEN'),"
                                               " (SELECT SALDOARTICOLI FROM FORNITORI WHERE CODICE = 1),"
                                               " (SELECT SALDOARTICOLI FROM CLIENTI WHERE CODICE = 1)"
                                               " FROM RDB$DATABASE"));
        EXPECT_EQ(n.value(0).toInt(), quanti[Tipo::Acquisto]);
        EXPECT_EQ(n.value(1).toInt(), quanti[Tipo::Vendita]);
        // Every purchase and sale has exactly one movement, and each direct movement is one more,
        // so the total is the sum of the three counts.
        EXPECT_EQ(n.value(2).toInt(), quanti[Tipo::Acquisto] + quanti[Tipo::Vendita] + quanti[Tipo::Movimento])
            << "documents and mirrors one to one";
        EXPECT_EQ(n.value(3).toInt(), quanti[Tipo::Acquisto]);
        EXPECT_EQ(n.value(4).toInt(), quanti[Tipo::Vendita]);
        EXPECT_EQ(n.value(5).toMoney(), fornitore) << "the supplier's balance of goods";
        EXPECT_EQ(n.value(6).toMoney(), cliente) << "the customer's balance of goods";
    }

    // The fixture whose helpers write every row; its lotto decides whether a write joins the
    // batch.
    Registro& reg;
    // Shared with the test, so one seed fixes both the operations and the batching.
    std::mt19937& caso;
    // A copy taken when the model is built, so it holds the codes of the archive in use then.
    Causali causali;
    // Flags of each reason code, filled in the constructor.
    std::map<int, Verso> versi;
    // Index order is the order preparaMisure inserted them; Riga::misura refers to it.
    std::vector<Misura> misure;
};

TEST_F(Registro, StockNeverDriftsOverThousandsOfRandomOperations)
{
    // The seed is printed; VELMORA_SEME repeats a run.
    const unsigned seme = qEnvironmentVariableIsSet("VELMORA_SEME") ? qEnvironmentVariable("VELMORA_SEME").toUInt()
                                                                    : std::random_device{}();
    // Printing the seed lets a failing run be repeated by setting the environment variable read
    // above.
    std::cout << "[ SEED     ] VELMORA_SEME=" << seme << std::endl;
    // The seed also goes into the test's recorded properties, cast to int.
    RecordProperty("seed", int(seme));
    SCOPED_TRACE(testing::Message() << "VELMORA_SEME=" << seme);
    // The only random source: the model and the batching below both draw from it.
    std::mt19937 caso(seme);
    Modello modello(*this, caso, causali);
    modello.preparaMisure();
    // Checks the starting state: every size holds the stock typed on it and there are no documents
    // yet.
    modello.verifica();
    // Operations are committed now and then one by one, mostly several together (a commit costs a write to the
    // disk): the triggers also meet the rows they write again within one transaction.
    Transaction tx(connection());
    // 3000 operations. Before each one there is a draw: 19 in 20 join the open batch and 1 in 20
    // runs in a transaction of its own. Batches are committed at random, one chance in 50 after
    // each operation, and always at each thousandth.
    for (int i = 1; i <= 3000; ++i) {
        const bool insieme = std::uniform_int_distribution<int>(0, 19)(caso) != 0;
        // The pending batch is committed before a lone operation, so the operation's own
        // transaction does not meet rows the batch still holds uncommitted.
        if (!insieme)
            tx.commit();
        // lotto points at the batch only for this one operation and is reset right after, so
        // writes outside passo never join it by accident.
        lotto = insieme ? &tx : nullptr;
        ASSERT_NO_FATAL_FAILURE(modello.passo()) << "operation " << i;
        lotto = nullptr;
        // Every thousandth operation commits too, because verifica reads through transactions of
        // its own and sees only committed rows.
        if (std::uniform_int_distribution<int>(0, 49)(caso) == 0 || i % 1000 == 0)
            tx.commit();
        if (i % 1000 == 0) {
            SCOPED_TRACE(testing::Message() << "after " << i << " operations");
            modello.verifica();
            // Stops at the first checkpoint with any failure, so later operations do not pile up
            // failures that stem from the first.
            if (HasFailure())
                return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Cases

TEST_F(Registro, Cases)
{
    // The date every case writes its documents on, unless it changes it.
    const QDate marzo(Anno, 3, 10);
    // Each case has a name, used as the trace, and a body; the loop below runs each body on a
    // fresh archive.
    const struct
    {
        const char* nome;
        std::function<void()> prova;
    } casi[] = {
        {"a document or line without reason takes the one tagged for it, found by its tag alone",
         [&] {
             // The tagged reasons renamed, and no default in the options: still found.
             esegui(QStringLiteral("UPDATE CAUSALI_MAGAZZINO SET DESCRIZIONE = 'ALTRO NOME' WHERE SIGLA IS NOT NULL"));
             // The defaults cleared from the options, so the reason can only be found through its
             // tag.
             esegui(QStringLiteral("UPDATE VALORIDEFAULT SET C_CAUSALE_ACQUISTO = NULL, C_CAUSALE_VENDITA = NULL"));
             const int art = articolo("MAGLIA");
             const int mis = misura(art, "S", "1", "2", "10");
             const int a = acquisto(marzo);
             rigaAcquisto(a, art, mis, "4");
             const int v = vendita(marzo);
             rigaVendita(v, art, mis, "1");
             EXPECT_EQ(leggi(QStringLiteral("SELECT C_CAUSALE FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", a}})
                           .value(0)
                           .toInt(),
                       causali.acquisto);
             EXPECT_EQ(leggi(QStringLiteral("SELECT C_CAUSALE FROM VENDITE_MIS_DETT WHERE C_VENDITA = :C"), {{"C", v}})
                           .value(0)
                           .toInt(),
                       causali.vendita);
             // A movement line without reason or flags takes its movement's.
             const int mov = movimento(marzo, causali.scarico);
             rigaMovimento(mov, art, mis, "2");
             // The reason's code and both flags joined into one string, for example the SCARICO
             // code followed by "-+".
             EXPECT_EQ(leggi(QStringLiteral("SELECT C_CAUSALE || FLAG_CARICO || FLAG_SCARICO FROM"
                                            " MOVIMENTI_MAG_DETTAGLI WHERE C_MOVIMENTO = :C"),
                             {{"C", mov}})
                           .value(0)
                           .toString(),
                       QStringLiteral("%1-+").arg(causali.scarico));
             // Typed 10, a purchase of 4 loads (14), a sale of 1 unloads (13), the SCARICO
             // movement of 2 unloads (11); bought 4, sold 1 + 2 = 3; values 4 × 1, 3 × 2 and 11 ×
             // 1.
             EXPECT_EQ(giacenza(art, mis), "11,0000|4,0000|3,0000|4,0000|6,0000|11,0000");
         }},
        {"with the option off a document gets no movement, and never one afterwards",
         [&] {
             const int art = articolo("MAGLIA");
             const int mis = misura(art, "S", "1", "1", "10");
             // With the option off, the purchase and its first line are written with no movement.
             esegui(QStringLiteral("UPDATE VALORIDEFAULT SET MOVIMENTI_MAGAZZINO = 'N'"));
             const int a = acquisto(marzo);
             const int riga = rigaAcquisto(a, art, mis, "4");
             esegui(QStringLiteral("UPDATE VALORIDEFAULT SET MOVIMENTI_MAGAZZINO = 'S'"));
             // Turning the option back on does not create a movement for the existing document,
             // even when a line is added or changed.
             rigaAcquisto(a, art, mis, "3");
             esegui(QStringLiteral("UPDATE ACQUISTI_MIS_DETT SET QUANTITA = 9 WHERE CODICE = :R"), {{"R", riga}});
             EXPECT_TRUE(leggi(QStringLiteral("SELECT C_MOV_MAG FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", a}})
                             .value(0)
                             .isNull());
             EXPECT_EQ(leggi(QStringLiteral("SELECT COUNT(*) FROM MOVIMENTI_MAG")).value(0).toInt(), 0);
             EXPECT_EQ(giacenza(art, mis), "10,0000|0,0000|0,0000|0,0000|0,0000|10,0000");
             // Two lines of 12.2 each: the header's total is still kept even without movements.
             EXPECT_EQ(leggi(QStringLiteral("SELECT TOTALE FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", a}})
                           .value(0)
                           .toMoney(),
                       money("24,4"))
                 << "the totals are kept all the same";
             // Deleting the document gives back no stock, because it never moved any.
             esegui(QStringLiteral("DELETE FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", a}});
             EXPECT_EQ(giacenza(art, mis), "10,0000|0,0000|0,0000|0,0000|0,0000|10,0000");
         }},
        {"a movement erased as the reset does leaves its document, whose lines then move no stock",
         [&] {
             const int art = articolo("MAGLIA");
             const int mis = misura(art, "S", "1", "1", "10");
             const int a = acquisto(marzo);
             const int prima = rigaAcquisto(a, art, mis, "4");
             const int seconda = rigaAcquisto(a, art, mis, "1");
             const Row h = leggi(QStringLiteral("SELECT C_MOV_MAG FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", a}});
             // One line's mirror erased: that line moves no stock any more, the other still does.
             const Value specchio =
                 leggi(QStringLiteral("SELECT C_MOVMAG_DETT FROM ACQUISTI_MIS_DETT WHERE CODICE = :R"),
                       {{"R", seconda}})
                     .value(0);
             {
                 // The context variable is set in the same transaction as the delete, since a
                 // USER_TRANSACTION variable lives only as long as that transaction; it marks the
                 // delete as a reset.
                 Transaction tx(connection());
                 (void)tx.selectOne(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI',"
                                                   " 'AZZ') FROM RDB$DATABASE"));
                 tx.execute(QStringLiteral("DELETE FROM MOVIMENTI_MAG_DETTAGLI WHERE CODICE = :R"), {{"R", specchio}});
                 tx.commit();
             }
             // Typed 10 plus loads of 4 and 1 was 15; with the second line's mirror gone, only its
             // 1 comes off: 14, bought 4.
             EXPECT_EQ(giacenza(art, mis), "14,0000|4,0000|0,0000|4,0000|0,0000|14,0000");
             esegui(QStringLiteral("UPDATE ACQUISTI_MIS_DETT SET QUANTITA = 6 WHERE CODICE = :R"), {{"R", seconda}});
             EXPECT_TRUE(leggi(QStringLiteral("SELECT C_MOVMAG_DETT FROM ACQUISTI_MIS_DETT WHERE CODICE = :R"),
                               {{"R", seconda}})
                             .value(0)
                             .isNull())
                 << "never a mirror again";
             // The first line still has its mirror, so 4 becoming 5 gives 15 and bought 5.
             esegui(QStringLiteral("UPDATE ACQUISTI_MIS_DETT SET QUANTITA = 5 WHERE CODICE = :R"), {{"R", prima}});
             EXPECT_EQ(giacenza(art, mis), "15,0000|5,0000|0,0000|5,0000|0,0000|15,0000");
             // The whole movement erased: the document stays, its lines move no stock.
             {
                 Transaction tx(connection());
                 (void)tx.selectOne(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ORIGINE_MOVIMENTI',"
                                                   " 'AZZ') FROM RDB$DATABASE"));
                 tx.execute(QStringLiteral("DELETE FROM MOVIMENTI_MAG WHERE CODICE = :M"), {{"M", h.value(0)}});
                 tx.commit();
             }
             EXPECT_TRUE(leggi(QStringLiteral("SELECT C_MOV_MAG FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", a}})
                             .value(0)
                             .isNull());
             // With the whole movement gone, only the typed 10 is left. The header's C_MOV_MAG was
             // emptied by the delete.
             EXPECT_EQ(giacenza(art, mis), "10,0000|0,0000|0,0000|0,0000|0,0000|10,0000");
             esegui(QStringLiteral("UPDATE ACQUISTI_MIS_DETT SET QUANTITA = 8 WHERE CODICE = :R"), {{"R", prima}});
             rigaAcquisto(a, art, mis, "2");
             esegui(QStringLiteral("UPDATE ACQUISTI_MIS SET DATA = :D WHERE CODICE = :C"),
                    {{"D", marzo.addDays(1)}, {"C", a}});
             // Neither changing a line, nor adding one, nor moving the date recreates a movement.
             EXPECT_EQ(leggi(QStringLiteral("SELECT COUNT(*) FROM MOVIMENTI_MAG")).value(0).toInt(), 0);
             EXPECT_EQ(giacenza(art, mis), "10,0000|0,0000|0,0000|0,0000|0,0000|10,0000");
             // Deleting the document then gives back nothing.
             esegui(QStringLiteral("DELETE FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", a}});
             EXPECT_EQ(giacenza(art, mis), "10,0000|0,0000|0,0000|0,0000|0,0000|10,0000");
         }},
        {"a mirror is written only through its document",
         [&] {
             const int art = articolo("MAGLIA");
             const int mis = misura(art, "S", "1", "1", "10");
             const int a = acquisto(marzo);
             rigaAcquisto(a, art, mis, "4");
             const int v = vendita(marzo);
             rigaVendita(v, art, mis, "1");
             const Value movA =
                 leggi(QStringLiteral("SELECT C_MOV_MAG FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", a}}).value(0);
             const Value movV =
                 leggi(QStringLiteral("SELECT C_MOV_MAG FROM VENDITE_MIS WHERE CODICE = :C"), {{"C", v}}).value(0);
             const QString daAcquisto =
                 QStringLiteral("Movimento creato dall'acquisto N° %1: modificarlo o cancellarlo dagli Acquisti")
                     .arg(a);
             const QString daVendita =
                 QStringLiteral("Movimento creato dalla vendita N° %1: modificarlo o cancellarlo dalle Vendite").arg(v);
             // Changing or deleting a mirrored movement or its lines, or adding a line to it, is
             // refused with a message naming the document to use.
             EXPECT_EQ(
                 rifiuto(QStringLiteral("UPDATE MOVIMENTI_MAG SET NOTEBREVI = 'X' WHERE CODICE = :M"), {{"M", movA}}),
                 daAcquisto);
             EXPECT_EQ(rifiuto(QStringLiteral("DELETE FROM MOVIMENTI_MAG WHERE CODICE = :M"), {{"M", movA}}),
                       daAcquisto);
             EXPECT_EQ(
                 rifiuto(QStringLiteral("UPDATE MOVIMENTI_MAG_DETTAGLI SET QUANTITA = 100 WHERE C_MOVIMENTO = :M"),
                         {{"M", movV}}),
                 daVendita);
             EXPECT_EQ(
                 rifiuto(QStringLiteral("DELETE FROM MOVIMENTI_MAG_DETTAGLI WHERE C_MOVIMENTO = :M"), {{"M", movV}}),
                 daVendita);
             EXPECT_EQ(rifiuto(QStringLiteral("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO,"
                                              " C_MISURA, QUANTITA) VALUES (2004, :D, :M, :A, :S, 7)"),
                               {{"D", marzo}, {"M", movV}, {"A", art}, {"S", mis}}),
                       daVendita);
             // Typed 10 + 4 bought - 1 sold = 13, after the five refused statements, each of which
             // left the stock as it was.
             EXPECT_EQ(giacenza(art, mis), "13,0000|4,0000|1,0000|4,0000|1,0000|13,0000") << "nothing moved";
             // Its origin is the database's to write, whatever a writer sends.
             const int mov = inserisci(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, FLAG_CHI)"
                                                      " VALUES (2004, :D, 'ACQ')"),
                                       {{"D", marzo}});
             // The writer's FLAG_CHI is ignored on insert and on update: a movement written
             // directly is always MAN.
             esegui(QStringLiteral("UPDATE MOVIMENTI_MAG SET FLAG_CHI = 'VEN', NOTEBREVI = 'MIO' WHERE CODICE = :M"),
                    {{"M", mov}});
             EXPECT_EQ(leggi(QStringLiteral("SELECT FLAG_CHI FROM MOVIMENTI_MAG WHERE CODICE = :M"), {{"M", mov}})
                           .value(0)
                           .toString(),
                       "MAN");
             // Deleting the document afterwards takes the stock back once.
             esegui(QStringLiteral("DELETE FROM ACQUISTI_MIS WHERE CODICE = :C"), {{"C", a}});
             // Deleting the purchase takes its 4 off once: 13 - 4 = 9, and bought goes back to 0.
             EXPECT_EQ(giacenza(art, mis), "9,0000|0,0000|1,0000|0,0000|1,0000|9,0000");
         }},
        {"a change of date alone moves the mirror and the latest dates, not the stock",
         [&] {
             const int art = articolo("MAGLIA");
             const int mis = misura(art, "S", "1", "1", "10");
             const int a = acquisto(marzo);
             rigaAcquisto(a, art, mis, "4");
             const auto date = [&] {
                 return leggi(QStringLiteral("SELECT M.DATA, (SELECT MIN(R.DATA) FROM MOVIMENTI_MAG_DETTAGLI R"
                                             " WHERE R.C_MOVIMENTO = M.CODICE), A.DATAULTIMOACQUISTO"
                                             " FROM ACQUISTI_MIS H JOIN MOVIMENTI_MAG M ON M.CODICE = H.C_MOV_MAG"
                                             " JOIN ARTICOLI A ON A.CODICE = :A WHERE H.CODICE = :C"),
                              {{"A", art}, {"C", a}});
             };
             // February comes before the document's March date and April after it, so the mirror
             // and the latest load must follow the date both back and forth.
             for (const QDate& d : {QDate(Anno, 2, 1), QDate(Anno, 4, 1)}) {
                 SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
                 esegui(QStringLiteral("UPDATE ACQUISTI_MIS SET DATA = :D WHERE CODICE = :C"), {{"D", d}, {"C", a}});
                 const Row r = date();
                 EXPECT_EQ(r.value(0).toDate(), d);
                 EXPECT_EQ(r.value(1).toDate(), d);
                 EXPECT_EQ(r.value(2).toDate(), d) << "the latest load, also when it moves back";
                 // The stock stays at 10 + 4 on every date.
                 EXPECT_EQ(giacenza(art, mis), "14,0000|4,0000|0,0000|4,0000|0,0000|14,0000");
             }
         }},
        {"values are rounded half to even, as Money rounds",
         [&] {
             const int art = articolo("NASTRO");
             const int mis = misura(art, "M", "1,2345", "1,2345");
             const int a = acquisto(marzo);
             rigaAcquisto(a, art, mis, "0,5");
             // 0,5 × 1,2345 = 0,61725. Rounding half to even keeps 0,6172, because the last kept
             // digit, 2, is even.
             EXPECT_EQ(giacenza(art, mis), "0,5000|0,5000|0,0000|0,6172|0,0000|0,6172");
             // The same product rounded by a plain cast to NUMERIC(18, 4) gives 0,6173.
             EXPECT_EQ(leggi(QStringLiteral("SELECT CAST(0.5 * 1.2345 AS NUMERIC(18, 4)) FROM RDB$DATABASE"))
                           .value(0)
                           .toMoney(),
                       money("0,6173"))
                 << "the engine alone rounds half away from zero";
             EXPECT_EQ(giacenza(art), "0,5000|0,5000|0,0000|0,6172|0,0000|0,6172");
         }},
        {"the first size made from the article's typed stock is not counted twice",
         [&] {
             const int art = inserisci(QStringLiteral("INSERT INTO ARTICOLI (DESCRIZIONE, PREZZOACQUISTONETTO,"
                                                      " PREZZOSCONTATO, QUANTITA, QUANTITAACQ) VALUES ('LANA', 2, 3,"
                                                      " 3.5, 3.5)"));
             // An article with no sizes yet holds its own typed stock: 3,5 valued at 2 is 7.
             EXPECT_EQ(giacenza(art), "3,5000|3,5000|0,0000|7,0000|0,0000|7,0000");
             // The procedure makes the article's first size from its typed stock; afterwards the
             // article must still read 3,5, not 7.
             esegui(QStringLiteral("EXECUTE PROCEDURE CREA_PRIMA_MISURA(:A)"), {{"A", art}});
             const int mis =
                 leggi(QStringLiteral("SELECT CODICE FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A"), {{"A", art}})
                     .value(0)
                     .toInt();
             EXPECT_EQ(giacenza(art, mis), "3,5000|3,5000|0,0000|7,0000|0,0000|7,0000");
             EXPECT_EQ(giacenza(art), "3,5000|3,5000|0,0000|7,0000|0,0000|7,0000");
             rigaVendita(vendita(marzo), art, mis, "1");
             // Selling 1 leaves 2,5. Sold 1 is valued at 3, and 2,5 × 2 = 5.
             EXPECT_EQ(giacenza(art), "2,5000|3,5000|1,0000|7,0000|3,0000|5,0000");
             // A second size adds its own.
             misura(art, "XL", "2", "3", "1");
             // The XL size adds its 1: 3,5 in all, valued 2,5 × 2 + 1 × 2 = 7.
             EXPECT_EQ(giacenza(art), "3,5000|3,5000|1,0000|7,0000|3,0000|7,0000");
         }},
        {"in plain mode a correction of the article reaches its one size once",
         [&] {
             // Plain mode: every article gets exactly one size, made together with it.
             esegui(QStringLiteral("UPDATE VALORIDEFAULT SET ARTICOLI_MISURE = 'N'"));
             const int art = inserisci(QStringLiteral("INSERT INTO ARTICOLI (DESCRIZIONE, PREZZOACQUISTONETTO,"
                                                      " PREZZOSCONTATO, QUANTITA) VALUES ('LANA', 2, 3, 1)"));
             const int mis =
                 leggi(QStringLiteral("SELECT CODICE FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A"), {{"A", art}})
                     .value(0)
                     .toInt();
             // The article's typed 1 reaches its size once, valued 1 × 2 = 2.
             EXPECT_EQ(giacenza(art, mis), "1,0000|0,0000|0,0000|0,0000|0,0000|2,0000");
             // The correction sets QUANTITA; the VALOREMAGAZZINO that was sent is replaced by 7 ×
             // 2 = 14.
             esegui(QStringLiteral("UPDATE ARTICOLI SET QUANTITA = 7, VALOREMAGAZZINO = 999 WHERE CODICE = :A"),
                    {{"A", art}});
             EXPECT_EQ(giacenza(art, mis), "7,0000|0,0000|0,0000|0,0000|0,0000|14,0000");
             EXPECT_EQ(giacenza(art), "7,0000|0,0000|0,0000|0,0000|0,0000|14,0000");
             // A CARICO of 2: 9, bought 2, values 2 × 2 = 4 and 9 × 2 = 18.
             rigaMovimento(movimento(marzo, causali.carico), art, mis, "2");
             EXPECT_EQ(giacenza(art), "9,0000|2,0000|0,0000|4,0000|0,0000|18,0000");
             // A new price reaches the size and its values.
             esegui(QStringLiteral("UPDATE ARTICOLI SET PREZZOACQUISTONETTO = 3 WHERE CODICE = :A"), {{"A", art}});
             // The new price 3 revalues everything: 2 × 3 = 6 and 9 × 3 = 27.
             EXPECT_EQ(giacenza(art, mis), "9,0000|2,0000|0,0000|6,0000|0,0000|27,0000");
             EXPECT_EQ(giacenza(art), "9,0000|2,0000|0,0000|6,0000|0,0000|27,0000");
             // An article left with two sizes is corrected size by size.
             misura(art, "XL", "3", "3", "1");
             // With two sizes the article's QUANTITA cannot be corrected directly, and the
             // statement is refused.
             EXPECT_EQ(rifiuto(QStringLiteral("UPDATE ARTICOLI SET QUANTITA = 1 WHERE CODICE = :A"), {{"A", art}}),
                       QStringLiteral("L'articolo ha più misure: la sua giacenza è la somma delle misure e si corregge "
                                      "misura per misura"));
             // 9 + 1 from XL, valued 27 + 1 × 3 = 30; the refused update changed nothing.
             EXPECT_EQ(giacenza(art), "10,0000|2,0000|0,0000|6,0000|0,0000|30,0000");
         }},
        {"in sizes mode the article's stock is the sum of its sizes, whatever a writer sends",
         [&] {
             const int art = articolo("MAGLIA");
             misura(art, "S", "1", "1", "2");
             misura(art, "M", "1", "1", "3");
             esegui(QStringLiteral("UPDATE ARTICOLI SET QUANTITA = 100, VALOREMAGAZZINO = 100 WHERE CODICE = :A"),
                    {{"A", art}});
             // The 100s that were sent are ignored: the sizes' 2 + 3 = 5, valued at 1.
             EXPECT_EQ(giacenza(art), "5,0000|0,0000|0,0000|0,0000|0,0000|5,0000");
         }},
    };
    // Each case gets a fresh archive, so no case sees rows, options or reasons left by another.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        nuovoArchivio();
        c.prova();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// An archive written before the ledger kept its stock

TEST_F(Registro, AnExistingArchiveIsAlignedOnceWithoutRecountingTheLedger)
{
    // Runs the same alignment in sizes mode and in plain mode, each on its own empty database.
    for (const bool semplice : {false, true}) {
        SCOPED_TRACE(semplice ? "plain mode" : "sizes mode");
        TestDatabase vecchio(TestDatabase::Content::Empty);
        const QList<SchemaRunner::Script> tutti = SchemaRunner::builtInScripts();
        qsizetype prima = 0;
        // Takes the leading built-in scripts whose version is below 8, so the database has the
        // schema as it stood before the ledger kept stock.
        while (prima < tutti.size() && tutti[prima].version < 8)
            ++prima;
        SchemaRunner(tutti.mid(0, prima)).upgrade(vecchio.connection());
        int art = 0;
        int mis = 0;
        {
            Transaction tx(vecchio.connection());
            tx.execute(QStringLiteral("INSERT INTO ANNO (ANNO) VALUES (2004)"));
            tx.execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
            // ARTICOLI_MISURE is set before any article is written, so the article insert below
            // follows the chosen mode.
            tx.execute(QStringLiteral("UPDATE VALORIDEFAULT SET ARTICOLI_MISURE = :M"), {{"M", semplice ? "N" : "S"}});
            // Stock as the archive holds it: typed on the sizes (or, in plain mode, corrected on the article after
            // its size was made), the article's own columns never kept.
            art = tx.selectOne(QStringLiteral("INSERT INTO ARTICOLI (DESCRIZIONE, PREZZOACQUISTONETTO, PREZZOSCONTATO)"
                                              " VALUES ('MAGLIA', 2, 3) RETURNING CODICE"))
                      ->value(0)
                      .toInt();
            // In plain mode the article's size is made with it; its stock is typed on the article
            // afterwards and read back through the size.
            if (semplice) {
                tx.execute(QStringLiteral("UPDATE ARTICOLI SET QUANTITA = 8, QUANTITAACQ = 1 WHERE CODICE = :A"),
                           {{"A", art}});
                mis =
                    tx.selectOne(QStringLiteral("SELECT CODICE FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A"), {{"A", art}})
                        ->value(0)
                        .toInt();
            } else {
                // Sizes mode: size S typed 8 with 1 bought and a VALOREMAGAZZINO of 999, size M
                // typed 0,5.
                mis = tx.selectOne(QStringLiteral("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, MISURA, PREZZOACQUISTONETTO,"
                                                  " PREZZOSCONTATO, QUANTITA, QUANTITAACQ, VALOREMAGAZZINO)"
                                                  " VALUES (:A, 'S', 2, 3, 8, 1, 999) RETURNING CODICE"),
                                   {{"A", art}})
                          ->value(0)
                          .toInt();
                tx.execute(QStringLiteral("INSERT INTO ARTICOLI_DETT (C_ARTICOLO, MISURA, PREZZOACQUISTONETTO,"
                                          " PREZZOSCONTATO, QUANTITA) VALUES (:A, 'M', 2, 3, 0.5)"),
                           {{"A", art}});
            }
            // A movement with flags and a line without, one with a reason only, and a document number.
            tx.execute(
                QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, FLAG_CARICO, FLAG_SCARICO,"
                               " NUMERODOCUMENTO, FLAG_CHI) VALUES (2004, '2004-05-02', 1, '-', '+', 123, 'XX')"));
            tx.execute(QStringLiteral("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, CODICE, C_ARTICOLO,"
                                      " C_MISURA, QUANTITA, TOTALE) VALUES (2004, '2004-05-02', 1, 101, :A, :M, 3, 7)"),
                       {{"A", art}, {"M", mis}});
            tx.execute(QStringLiteral("INSERT INTO MOVIMENTI_MAG (ANNO, DATA, CODICE, C_CAUSALE) SELECT 2004,"
                                      " '2004-01-20', 2, CODICE FROM CAUSALI_MAGAZZINO WHERE SIGLA = 'CARICO'"));
            tx.execute(
                QStringLiteral("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, CODICE, C_ARTICOLO,"
                               " C_MISURA, QUANTITA, TOTALE) VALUES (2004, '2004-01-20', 2, 102, :A, :M, 5, 4.5)"),
                {{"A", art}, {"M", mis}});
            tx.commit();
        }
        // Applies every built-in script, including those from version 8 onwards, on the same
        // archive.
        SchemaRunner().upgrade(vecchio.connection());

        Transaction tx(vecchio.connection(), {.readOnly = true});
        // Binds :A and :M only when the text names them. Decimals are shown with four decimals and
        // a comma, other values as their own text, joined with "|". An empty string means no row.
        const auto riga = [&](const QString& sql) {
            Params p;
            if (sql.contains(QStringLiteral(":A")))
                p.push_back({"A", art});
            if (sql.contains(QStringLiteral(":M")))
                p.push_back({"M", mis});
            const auto r = tx.selectOne(sql, p);
            QStringList parti;
            for (int i = 0; r && i < r->size(); ++i)
                parti << (r->value(i).type() == Value::Type::Decimal ? r->value(i).toMoney().toString(4, false)
                                                                     : r->value(i).toString());
            return parti.join(u'|');
        };
        const QString stock = QStringLiteral("SELECT QUANTITA, QUANTITAACQ, QUANTITAVEN, VALOREACQ, VALOREVEN,"
                                             " VALOREMAGAZZINO FROM ");
        // The ledger is not recounted: the size keeps its quantities, valued; the article sums its sizes.
        EXPECT_EQ(riga(stock + QStringLiteral("ARTICOLI_DETT WHERE C_ARTICOLO = :A AND CODICE = :M")),
                  "8,0000|1,0000|0,0000|2,0000|0,0000|16,0000");
        // In sizes mode the article sums S and M: 8 + 0,5 = 8,5, valued 8,5 × 2 = 17.
        EXPECT_EQ(riga(stock + QStringLiteral("ARTICOLI WHERE CODICE = :A")),
                  semplice ? "8,0000|1,0000|0,0000|2,0000|0,0000|16,0000"
                           : "8,5000|1,0000|0,0000|2,0000|0,0000|17,0000");
        // Each line holds the direction it was listed with; the movements are the shop's own, totalled.
        EXPECT_EQ(riga(QStringLiteral("SELECT LIST(FLAG_CARICO || FLAG_SCARICO || FLAG_CHI, ',') FROM"
                                      " (SELECT * FROM MOVIMENTI_MAG_DETTAGLI ORDER BY CODICE)")),
                  "-+MAN,+-MAN");
        // Each movement's total is its line's: 7 and 4,5. The kept document number 123 shows, and
        // the missing one shows "-" through COALESCE; the totals are concatenated as SQL text,
        // hence the dot.
        EXPECT_EQ(riga(QStringLiteral("SELECT LIST(FLAG_CHI || ' ' || TOTALE || ' ' || NUMERODOCUMENTO, ',') FROM"
                                      " (SELECT FLAG_CHI, TOTALE, COALESCE(NUMERODOCUMENTO, '-') AS NUMERODOCUMENTO"
                                      " FROM MOVIMENTI_MAG ORDER BY CODICE)")),
                  "MAN 7.0000 123,MAN 4.5000 -");
        // Latest load from the CARICO movement of 20 January, latest unload from the -+ movement
        // of 2 May.
        EXPECT_EQ(riga(QStringLiteral("SELECT DATAULTIMOACQUISTO, DATAULTIMAVENDITA FROM ARTICOLI WHERE CODICE = :A")),
                  "2004-01-20|2004-05-02");
        tx.commit();
        // From now on the database keeps it.
        Transaction scrittura(vecchio.connection());
        scrittura.execute(QStringLiteral("INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_ARTICOLO,"
                                         " C_MISURA, QUANTITA) VALUES (2004, '2004-01-20', 2, :A, :M, 1)"),
                          {{"A", art}, {"M", mis}});
        // The new line of 1 in the CARICO movement now moves stock: 8 + 1 = 9, bought 2, values 2
        // × 2 = 4 and 9 × 2 = 18.
        scrittura.commit();
        EXPECT_EQ(riga(stock + QStringLiteral("ARTICOLI_DETT WHERE C_ARTICOLO = :A AND CODICE = :M")),
                  "9,0000|2,0000|0,0000|4,0000|0,0000|18,0000");
    }
}

} // namespace
