/*
 * Builds an example shop archive in a folder: towns, suppliers, customers, warehouses with shelf
 * plans, articles with their sizes and prices, then a stretch of days of sales, purchases and
 * stock movements, and finally checks that the archive adds up. The public crea() checks the
 * parameters and drives Stato::crea, which runs archivioVuoto, registri, soggetti,
 * magazziniScaffali, articoli and attivita in that order; each step uses the codes and lists the
 * earlier ones left in Stato. All the work goes into a provisional file, which is renamed to the
 * archive only after the incoerenze checks find nothing. On any failure that file and every
 * picture written are removed. Stato keeps each size's stock in memory, so sales never take a size
 * below zero and orders go to the suppliers whose sizes ran low.
 */
#include "NegozioEsempio.h"

#include "CalcoloPrezzi.h"
#include "Casuale.h"
#include "Connection.h"
#include "DatiEsempio.h"
#include "DbError.h"
#include "Impostazioni.h"
#include "IndexStatistics.h"
#include "PianteEsempio.h"
#include "SchemaRunner.h"
#include "ServiziArticoli.h"
#include "Statement.h"
#include "Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Pictures are written in this subfolder of the shop's folder, and the archive stores their paths
// relative to that folder.
const QString CartellaImmagini = QStringLiteral("Immagini");

// How big a shop is.
struct Dimensioni
{
    int articoli;
    int fornitori;
    int clienti;
    int misureMinime; // sizes per article
    int misureMassime;
    // The average number of sales a day; giornata turns the fraction into one more sale with that
    // chance and varies the rate by weekday and month.
    double venditePerGiorno;
    // An upper bound applied to the random line count that vendita draws for a sale.
    int righeVenditaMassime;
    // Together with righeScaricoMassime, sets how many direct load and unload movements giornata
    // writes each day and how many lines each can have.
    double scarichiPerGiorno; // direct movements
    int righeScaricoMassime;
    // A supplier gets an order on a working day only when at least this many of its sizes are
    // under their minimum stock (see sottoScorta).
    int fabbisognoAcquisto; // sizes under their minimum that make a supplier's order
    // The number of document and movement lines written between two commits (see rigaScritta);
    // p.lotto can override it.
    int lotto;
};

// The demo shop has fixed sizes. The scale shop multiplies its base counts by fattore, each at
// least 1: for fattore 0.1 that gives 10,000 articles, 200 suppliers and 2,000 customers, and over
// 780 open days 52,000 / 780 ≈ 66.7 sales and about 1.15 direct movements a day. The max with 1 on
// giorniAperti keeps an empty period from dividing by zero. The floors of 0.5 and 0.2 keep a tiny
// factor from producing no documents at all.
Dimensioni dimensioni(const ParametriNegozio& p, int giorniAperti)
{
    if (p.tipo == ParametriNegozio::Tipo::Dimostrativo)
        return {300, 15, 40, 1, 6, 5.5, 4, 0.35, 3, 3, 5000};
    const double f = p.fattore;
    const auto quanti = [f](double n) { return std::max(1, int(std::lround(n * f))); };
    // About 200,000 sales a year of 2.5 lines and the rest of two million lines in loads and direct movements.
    // Four sizes an article on average: at least four where the kind has them, up to eight.
    return {quanti(100000),
            quanti(2000),
            quanti(20000),
            4,
            8,
            std::max(0.5, 520000.0 * f / std::max(1, giorniAperti)),
            4,
            std::max(0.2, 9000.0 * f / std::max(1, giorniAperti)),
            20,
            8,
            20000};
}

// The VAT number of a firm: seven digits, an office code, and the check digit of the Luhn kind the revenue office
// uses.
QString partitaIva(Casuale& caso)
{
    // Ten digits: a seven-digit draw and a three-digit draw, each padded with zeros on the left,
    // so a first draw of 42 becomes 0000042.
    QString cifre = QStringLiteral("%1%2")
                        .arg(caso.intero(1, 9999999), 7, 10, QLatin1Char('0'))
                        .arg(caso.intero(1, 100), 3, 10, QLatin1Char('0'));
    int somma = 0;
    // Luhn-style sum: the digits in the second, fourth, ... positions are doubled and lose 9 when
    // the result exceeds 9, so 7 counts as 5 and 4 counts as 8. The other digits count as they
    // are.
    for (int i = 0; i < 10; ++i) {
        int c = cifre.at(i).digitValue();
        if (i % 2 == 1) {
            c *= 2;
            if (c > 9)
                c -= 9;
        }
        somma += c;
    }
    // The check digit brings the sum up to a multiple of ten: a sum of 37 gives 3, and the outer %
    // 10 makes a sum of 40 give 0 rather than 10.
    return cifre + QString::number((10 - somma % 10) % 10);
}

QString telefono(Casuale& caso, const QString& prefisso)
{
    // Ten characters in all, counting the prefix: a four-character prefix leaves six digits. The
    // first digit is drawn from 2 upwards, so the number part never starts with 0 or 1. A blank
    // separates the prefix from the number.
    const int cifre = 10 - int(prefisso.size());
    QString numero;
    for (int i = 0; i < cifre; ++i)
        numero += QChar(u'0' + (i == 0 ? caso.intero(2, 9) : caso.intero(0, 9)));
    return prefisso + u' ' + numero;
}

QString cellulare(Casuale& caso)
{
    // A mobile number is one of these three-digit prefixes, a blank, then seven random digits.
    static const QStringList prefissi = {"320", "328", "331", "333", "335", "338", "340", "347", "349", "366", "392"};
    QString numero;
    for (int i = 0; i < 7; ++i)
        numero += QChar(u'0' + caso.intero(0, 9));
    return caso.scegli(prefissi) + u' ' + numero;
}

// A name as an e-mail address takes it: no blanks, apostrophes or accents.
QString perPosta(QString s)
{
    // Decomposing first splits an accented letter into its base letter and a combining mark. The
    // filter below keeps only a-z, 0-9 and dots, so the mark is dropped and an accented E becomes
    // e, and D'ANNUNZIO becomes dannunzio.
    s = s.toLower().normalized(QString::NormalizationForm_D);
    QString fatto;
    for (const QChar c : s)
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.')
            fatto += c;
    return fatto;
}

bool festivo(const QDate& d)
{
    // Holidays are stored as (day, month) pairs, so only dates that fall on the same day every
    // year are in the list; every Sunday is closed as well.
    static const QList<QPair<int, int>> feste = {{1, 1},  {6, 1},  {25, 4}, {1, 5},   {2, 6},
                                                 {15, 8}, {1, 11}, {8, 12}, {25, 12}, {26, 12}};
    return d.dayOfWeek() == 7 || feste.contains({d.day(), d.month()});
}

// The shop's own town in the list.
int negozio(const QList<DatiEsempio::Comune>& comuni)
{
    // Returns the position of PARMA in the towns list, which is also the position of its code in
    // Stato::comuni. Every caller indexes the lists with the result, so the list must contain that
    // town.
    return int(
        std::find_if(comuni.begin(), comuni.end(), [](const auto& c) { return c.nome == QLatin1String("PARMA"); }) -
        comuni.begin());
}

Money quantitaPer(Money prezzo, int quantita)
{
    // The amount of a line: the unit price times a whole quantity, computed in Money; for example,
    // 4.50 at quantity 3 gives 13.50.
    return prezzo.multipliedBy(Money::fromInt(quantita));
}

} // namespace

// All the state of one run: the parameters, the random source, the connection and write
// transaction, and in-memory mirrors of what has been written. The lists follow the database rows
// by position: comuni[i] holds the code of datiComuni[i], fornitori and clienti keep each code
// with its name, and misure holds every size with a stock counter that follows the movements
// written. This lets later steps pick rows by index without reading the database back.
struct NegozioEsempio::Stato
{
    ParametriNegozio p;
    Casuale caso;
    Dimensioni dim{};
    QDate inizio;
    QDate fine;
    QString cartella;
    // The final archive path, and the provisional file that the whole run writes into before the
    // rename.
    QString archivio;
    QString provvisorio;
    // Every picture written; the public crea removes each of them again if creation fails.
    QStringList fileScritti;
    db::Connection conn;
    // The write transaction for the whole run; it is reached through t() so that it starts again
    // after each commit.
    std::unique_ptr<db::Transaction> tx;
    QElapsedTimer orologio;
    // righeScritta counts all document and movement lines written, for progress; righeLotto counts
    // those since the last commit.
    qint64 righeScritte = 0;
    qint64 righeLotto = 0;

    // The registries as written, for the documents.
    struct Soggetto
    {
        int codice;
        QString nome;
    };
    struct Misura
    {
        // The codes of the article and of the size row (ARTICOLI_DETT), as returned by their
        // inserts.
        int articolo;
        int codice;
        QString descrizione;
        QString nome;
        PrezziMisura prezzi;
        int fornitore; // index in fornitori
        int magazzino; // index in magazzini
        // The size's stock in memory. It starts at 0 and changes only through muovi, which keeps
        // sottoScorta correct.
        int giacenza = 0;
        int minima = 0;
    };
    QList<int> comuni;
    QList<DatiEsempio::Comune> datiComuni;
    QList<Soggetto> fornitori;
    QList<QList<int>> fornitoriCategoria;
    QList<Soggetto> clienti;
    std::vector<Misura> misure;
    std::vector<int> popolarita; // sizes by how often they sell, the best first
    // For each supplier, the indexes into misure of its sizes, in the order the sizes were
    // created; acquisto scans this list to build an order.
    std::vector<std::vector<int>> misureFornitore;
    // muovi keeps each entry equal to the number of the supplier's sizes with giacenza < minima; a
    // size with giacenza equal to its minimum is not counted.
    std::vector<int> sottoScorta;               // per supplier, sizes under their minimum
    QList<QPair<int, QString>> magazzini;       // code, plan file
    QList<QList<QPair<int, QString>>> scaffali; // per warehouse: code, name
    // The purchase and sale causali read from VALORIDEFAULT, carried by every purchase and sale
    // document written.
    int causaleAcquisto = 0;
    int causaleVendita = 0;
    struct Causale
    {
        int codice;
        QString descrizione;
        QString carico;
        QString scarico;
    };
    // Causali keyed by their SIGLA; movimentoDiretto looks up INVENTARIO, CARICO and SCARICO here.
    QHash<QString, Causale> causali;
    QHash<QString, int> codiciCategorie;
    QHash<QString, int> codiciSottocategorie; // "CATEGORIA|SOTTOCATEGORIA"
    QHash<QString, int> codiciUnita;
    QList<int> codiciFamiglie;
    QHash<QString, QString> fotoCategorie; // relative path of the category's picture
    // Prepared once in attivita and reused for every document of the period. Each use binds every
    // parameter, so no value carries over from the previous document.
    std::unique_ptr<db::Statement> acquistoTestata, acquistoRiga, venditaTestata, venditaRiga, movimentoTestata,
        movimentoRiga;
    // Each supplier's numbers start at its own random point between 20 and 400; the list is
    // indexed like fornitori.
    QList<int> numeriFornitori; // the next document number of each supplier

    // caso is seeded from p.seme. This works because p is declared before caso and is therefore
    // initialised first.
    explicit Stato(ParametriNegozio parametri) : p(std::move(parametri)), caso(p.seme) {}

    // Reports only when the caller gave a callback, with the seconds since creation began
    // right-aligned in five places, for example "[   42 s] ...".
    void avanza(const QString& testo)
    {
        if (p.avanzamento)
            p.avanzamento(QStringLiteral("[%1 s] %2").arg(orologio.elapsed() / 1000, 5).arg(testo));
    }

    // Every statement goes through here: after a commit, the same Transaction object starts again
    // on its next use, so each step can commit between batches.
    db::Transaction& t()
    {
        tx->ensureStarted();
        return *tx;
    }

    // One more line of a document or movement; a full batch is committed and reported.
    void rigaScritta(const QDate& data)
    {
        ++righeScritte;
        // With a batch of 5000, the commit comes on the 5000th line, then the 10000th, and so on.
        // A batch can end inside a document, so a header and its first lines may be committed
        // before its last lines.
        if (++righeLotto < dim.lotto)
            return;
        tx->commit();
        righeLotto = 0;
        avanza(QStringLiteral("%1: %2 righe di documenti e movimenti")
                   .arg(data.toString(QStringLiteral("dd/MM/yyyy")), QLocale().toString(righeScritte)));
    }

    void crea();
    void archivioVuoto();
    void anni();
    void registri();
    void soggetti();
    void magazziniScaffali();
    void articoli();
    void attivita();
    void inventarioIniziale();
    void giornata(const QDate& d);
    void vendita(const QDate& d, bool ultimiGiorni);
    void acquisto(const QDate& d, int fornitore);
    // righe are indexes into misure and quantita holds the matching counts. A magazzino other than
    // -1 adds that warehouse's name to the note.
    void movimentoDiretto(const QDate& d, const QString& sigla, const QList<int>& righe, const QList<int>& quantita,
                          const QString& nota, int magazzino = -1);
    void muovi(int misura, int delta);
    void opzioniProgramma();
};

NegozioEsempio::NegozioEsempio(ParametriNegozio parametri) : m(std::make_unique<Stato>(std::move(parametri))) {}

// Defined here, where Stato is a complete type, so that the unique_ptr member can destroy it.
NegozioEsempio::~NegozioEsempio() = default;

QString NegozioEsempio::percorsoArchivio(const QString& cartella)
{
    // The absolute path of the archive in a folder, with the file name that Impostazioni gives for
    // it.
    return QDir(cartella).absoluteFilePath(Impostazioni::nomeArchivio());
}

QString NegozioEsempio::crea()
{
    Stato& s = *m;
    s.cartella = QDir(s.p.cartella).absolutePath();
    s.archivio = percorsoArchivio(s.cartella);
    // Refuses to overwrite: an archive already in the folder stops creation before anything is
    // written.
    if (QFileInfo::exists(s.archivio))
        throw ErroreNegozio(QStringLiteral("Archivio già presente: %1").arg(QDir::toNativeSeparators(s.archivio)));
    if (!QDir().mkpath(s.cartella))
        throw ErroreNegozio(
            QStringLiteral("Impossibile creare la cartella %1").arg(QDir::toNativeSeparators(s.cartella)));
    // Without a date the period ends today. A factor of zero or less is refused, because
    // dimensioni would scale every count down to its floor.
    if (!s.p.data.isValid())
        s.p.data = QDate::currentDate();
    if (s.p.fattore <= 0)
        throw ErroreNegozio(QStringLiteral("Il fattore di scala deve essere maggiore di zero"));
    // Built under another name and renamed when complete; the leftover of a run that was killed goes first.
    s.provvisorio = QDir(s.cartella).absoluteFilePath(QStringLiteral("Archivio.GDB.in-creazione"));
    QFile::remove(s.provvisorio);
    // Starts the clock that avanza prints as elapsed seconds.
    s.orologio.start();
    try {
        s.crea();
        // The transaction is released before the connection it was made on is closed.
        s.tx.reset();
        s.conn.close();
        // One more opening with forcedWrites set, closed straight away. This switches synchronous
        // writes back on for the file before it becomes the archive.
        db::ConnectionProfile sincrono;
        sincrono.databasePath = s.provvisorio;
        sincrono.forcedWrites = true;
        s.conn.open(sincrono);
        s.conn.close();
        // Checked again just before the rename, since an archive may have appeared in the folder
        // during the run; QFile::rename does not replace an existing file.
        if (QFileInfo::exists(s.archivio))
            throw ErroreNegozio(QStringLiteral("Archivio già presente: %1").arg(QDir::toNativeSeparators(s.archivio)));
        if (!QFile::rename(s.provvisorio, s.archivio))
            throw ErroreNegozio(
                QStringLiteral("Impossibile rinominare %1 in %2")
                    .arg(QDir::toNativeSeparators(s.provvisorio), QDir::toNativeSeparators(s.archivio)));
    } catch (...) {
        // Cleanup for any exception: nothing of a failed run stays in the folder, neither the
        // provisional database nor the pictures.
        s.tx.reset();
        s.conn.close();
        QFile::remove(s.provvisorio);
        for (const QString& f : std::as_const(s.fileScritti))
            QFile::remove(f);
        // Rethrowing inside a nested try sorts the exception by type. Shop errors pass through as
        // they are, database and standard errors become an ErroreNegozio carrying their text, and
        // any other exception leaves unchanged.
        try {
            throw;
        } catch (const ErroreNegozio&) {
            throw;
        } catch (const db::DbError& e) {
            throw ErroreNegozio(QStringLiteral("Creazione dell'archivio non riuscita: %1").arg(e.text()));
        } catch (const std::exception& e) {
            throw ErroreNegozio(
                QStringLiteral("Creazione dell'archivio non riuscita: %1").arg(QString::fromLocal8Bit(e.what())));
        }
    }
    // The program settings are written only after the archive exists, and only for the demo shop.
    if (s.p.tipo == ParametriNegozio::Tipo::Dimostrativo)
        s.opzioniProgramma();
    s.avanza(QStringLiteral("Archivio creato: %1").arg(QDir::toNativeSeparators(s.archivio)));
    return s.archivio;
}

void NegozioEsempio::Stato::crea()
{
    // The demo covers the year that ends on the date: ending on some day of year Y, it starts the
    // day after that day of Y−1. The scale shop starts on 1 January two years before the end's
    // year, so it spans up to three calendar years.
    if (p.tipo == ParametriNegozio::Tipo::Dimostrativo) {
        fine = p.data;
        inizio = fine.addYears(-1).addDays(1);
    } else {
        fine = p.data;
        inizio = QDate(fine.year() - 2, 1, 1);
    }
    // Open days divide the scale shop's totals in dimensioni, so its number of documents stays
    // about the same whatever the length of the period.
    int giorniAperti = 0;
    for (QDate d = inizio; d <= fine; d = d.addDays(1))
        giorniAperti += festivo(d) ? 0 : 1;
    dim = dimensioni(p, giorniAperti);
    if (p.lotto > 0)
        dim.lotto = p.lotto;

    // The order matters: towns come before suppliers, warehouses and shelves before articles, and
    // suppliers before articles, and attivita needs every size already in misure.
    archivioVuoto();
    registri();
    soggetti();
    magazziniScaffali();
    articoli();
    attivita();
    // Index statistics are recomputed only for the large scale archive, after all its rows are in.
    if (p.tipo == ParametriNegozio::Tipo::Scala) {
        avanza(QStringLiteral("Ricalcolo delle statistiche degli indici..."));
        db::IndexStatistics::recomputeAll(conn);
    }
    avanza(QStringLiteral("Controllo di coerenza dell'archivio..."));
    // The check reads through its own read-only transaction. Up to five messages go into the
    // error, and the throw reaches the public crea's cleanup, which deletes the provisional file.
    db::Transaction controllo(conn, {.readOnly = true});
    const QStringList errori = NegozioEsempio::incoerenze(controllo);
    if (!errori.isEmpty())
        throw ErroreNegozio(
            QStringLiteral("L'archivio creato non è coerente: %1").arg(errori.mid(0, 5).join(QStringLiteral("; "))));
    // Reports the row count of each table, in the order conteggi lists them.
    for (const auto& [tabella, righe] : NegozioEsempio::conteggi(controllo))
        avanza(QStringLiteral("%1: %2").arg(tabella, QLocale().toString(righe)));
    controllo.commit();
}

void NegozioEsempio::Stato::archivioVuoto()
{
    avanza(QStringLiteral("Creazione dell'archivio e delle sue tabelle..."));
    db::ConnectionProfile profilo;
    profilo.databasePath = provvisorio;
    // The file is created with the plain profile; the profile is then changed before the
    // connection used for the writing is opened.
    db::Connection::createDatabase(profilo, 8192);
    // Nobody else sees the file until it is renamed: it is written without waiting for the disk at every page and
    // with a cache that holds the indexes being filled (a small cache writes the same pages over and over), and the
    // database's forced writes are turned on again before the rename.
    profilo.pageBuffers = 50000;
    profilo.forcedWrites = false;
    conn.open(profilo);
    // The program's own runner, as at its first connection.
    db::SchemaRunner().upgrade(conn);
    // The write transaction that lives for the whole run; t() starts it when it is first used.
    tx = std::make_unique<db::Transaction>(conn);
    // The fiscal years of the work come first: the initialisation would otherwise open the calendar year of the
    // machine's clock, which the day of creation need not be in.
    for (int anno = inizio.year(); anno <= fine.year(); ++anno)
        t().execute(
            QStringLiteral("INSERT INTO ANNO (ANNO, INCREMENTALEDDT, INCREMENTALEFATTURE, INCREMENTALEPREVENTIVI)"
                           " VALUES (:ANNO, 1, 1, 1)"),
            {{"ANNO", anno}});
    // Runs after the years are inserted, so that the initialisation finds them.
    t().execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
    tx->commit();
    // Only causali with a SIGLA are kept, keyed by it, for movimentoDiretto.
    for (const db::Row& r : t().select(QStringLiteral("SELECT CODICE, DESCRIZIONE, FLAG_CARICO, FLAG_SCARICO, SIGLA"
                                                      " FROM CAUSALI_MAGAZZINO WHERE SIGLA IS NOT NULL")))
        causali.insert(r.value("SIGLA").toString(),
                       {r.value("CODICE").toInt(), r.value("DESCRIZIONE").toString(), r.value("FLAG_CARICO").toString(),
                        r.value("FLAG_SCARICO").toString()});
    // The result of selectOne is dereferenced directly, so VALORIDEFAULT must hold a row once the
    // initialisation has run.
    const auto opzioni =
        t().selectOne(QStringLiteral("SELECT C_CAUSALE_ACQUISTO, C_CAUSALE_VENDITA FROM VALORIDEFAULT"));
    causaleAcquisto = opzioni->value("C_CAUSALE_ACQUISTO").toInt();
    causaleVendita = opzioni->value("C_CAUSALE_VENDITA").toInt();
}

void NegozioEsempio::Stato::registri()
{
    avanza(QStringLiteral("Comuni, categorie, famiglie, unità di misura e dati del negozio..."));
    datiComuni = DatiEsempio::comuni();
    // One prepared insert reused for every town, each returning its new CODICE.
    db::Statement comune(t(), QStringLiteral("INSERT INTO COMUNI (DESCRIZIONE, SIGLAPROVINCIA, CAP)"
                                             " VALUES (:DESCRIZIONE, :SIGLAPROVINCIA, :CAP) RETURNING CODICE"));
    for (const auto& c : std::as_const(datiComuni)) {
        comune.bind("DESCRIZIONE", c.nome);
        comune.bind("SIGLAPROVINCIA", c.provincia);
        comune.bind("CAP", c.cap);
        comune.execute();
        comune.next();
        // Codes are appended in datiComuni order, which keeps comuni parallel to datiComuni.
        comuni << comune.value(0).toInt();
    }
    // Runs a one-row INSERT ... RETURNING and gives back the new code. Each call uses a fresh
    // statement, which suits registries written only a few times.
    const auto unoConCodice = [this](const QString& sql, const db::Params& parametri) {
        db::Statement st(t(), sql);
        for (const auto& [nome, valore] : parametri)
            st.bind(nome, valore);
        st.execute();
        st.next();
        return st.value(0).toInt();
    };
    // Pieces (PZ) reuse the default unit of measure already in VALORIDEFAULT. PAIA and CONF are
    // inserted, and articles find all three by the catalogue's unita text.
    codiciUnita.insert(QStringLiteral("PZ"),
                       t().selectOne(QStringLiteral("SELECT C_UNITAMISURA FROM VALORIDEFAULT"))->value(0).toInt());
    codiciUnita.insert(
        QStringLiteral("PAIA"),
        unoConCodice(
            QStringLiteral(
                "INSERT INTO UNITAMISURA (DESCRIZIONE, VALORE, NOTE) VALUES ('PAIA', 1, 'Paia') RETURNING CODICE"),
            {}));
    codiciUnita.insert(QStringLiteral("CONF"),
                       unoConCodice(QStringLiteral("INSERT INTO UNITAMISURA (DESCRIZIONE, VALORE, NOTE) VALUES "
                                                   "('CONF', 1, 'Confezioni') RETURNING CODICE"),
                                    {}));
    for (const QString& f : DatiEsempio::famiglie())
        codiciFamiglie << unoConCodice(
            QStringLiteral("INSERT INTO FAMIGLIE (DESCRIZIONE) VALUES (:D) RETURNING CODICE"), {{"D", f}});
    // The category's position, passed to fotoCategoria together with its name.
    int indice = 0;
    for (const auto& c : DatiEsempio::categorie()) {
        const int codice =
            unoConCodice(QStringLiteral("INSERT INTO CATEGORIE (DESCRIZIONE, NOTE) VALUES (:D, :N) RETURNING CODICE"),
                         {{"D", c.nome}, {"N", QStringLiteral("Ricarico abituale %1%").arg(c.ricarico)}});
        codiciCategorie.insert(c.nome, codice);
        // Subcategory codes are keyed as "CATEGORIA|SOTTOCATEGORIA", because the same subcategory
        // name can appear under two categories.
        for (const QString& sotto : c.sottocategorie)
            codiciSottocategorie.insert(
                c.nome + u'|' + sotto,
                unoConCodice(QStringLiteral("INSERT INTO CATEGORIE_DETT (C_CATEGORIA, DESCRIZIONE)"
                                            " VALUES (:C, :D) RETURNING CODICE"),
                             {{"C", codice}, {"D", sotto}}));
        // The category's picture, for the photos of its articles.
        const QString relativo = CartellaImmagini + u'/' + QStringLiteral("categoria-%1.png").arg(c.nome.toLower());
        // The absolute path is used for writing and the relative one goes into fotoCategorie; a
        // category named X gives Immagini/categoria-x.png.
        const QString file = QDir(cartella).absoluteFilePath(relativo);
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!PianteEsempio::fotoCategoria(c.nome, indice++).save(file))
            throw ErroreNegozio(
                QStringLiteral("Impossibile scrivere l'immagine %1").arg(QDir::toNativeSeparators(file)));
        // Listed so that a failed run removes the picture again.
        fileScritti << file;
        fotoCategorie.insert(c.nome, relativo);
    }

    // The shop's own data, so that printouts carry a heading.
    const int parma = negozio(datiComuni);
    // A generator of its own, seeded from the same seed, so the shop's VAT number and phone take
    // no draws from caso and the later choices stay as they are.
    Casuale casoNegozio(p.seme ^ 0x5A5A);
    // The demo shop and the scale shop get different firm names; both use the address and data of
    // PARMA.
    t().execute(
        QStringLiteral("UPDATE VALORIDEFAULT SET RAGIONESOCIALE = :R, INDIRIZZO = :I, CAP = :CAP, COMUNE = :COMUNE,"
                       " SIGLAPROVINCIA = :PR, PIVACODFISC = :PIVA, TELEFONO = :TEL, C_COMUNE = :C_COMUNE"
                       " WHERE CODICE = 1"),
        {{"R", p.tipo == ParametriNegozio::Tipo::Dimostrativo ? QStringLiteral("EMPORIO MARTINI DI MARTINI ANNA")
                                                              : QStringLiteral("GRANDI MAGAZZINI MARTINI S.P.A.")},
         {"I", QStringLiteral("VIA GARIBALDI 24")},
         {"CAP", datiComuni.at(parma).cap},
         {"COMUNE", datiComuni.at(parma).nome},
         {"PR", datiComuni.at(parma).provincia},
         {"PIVA", partitaIva(casoNegozio)},
         {"TEL", telefono(casoNegozio, datiComuni.at(parma).prefisso)},
         {"C_COMUNE", comuni.at(parma)}});
    tx->commit();
}

void NegozioEsempio::Stato::soggetti()
{
    avanza(QStringLiteral("Fornitori e clienti..."));
    const QStringList cognomi = DatiEsempio::cognomi();
    const QStringList maschili = DatiEsempio::nomiMaschili();
    const QStringList femminili = DatiEsempio::nomiFemminili();
    const QStringList vie = DatiEsempio::vie();
    const QStringList forme = DatiEsempio::formeSocietarie();
    const auto categorie = DatiEsempio::categorie();
    // Trade words for each category position. The row used is the supplier's category index, so
    // the array needs a row for each category in categorie().
    static const QStringList attivita[] = {
        {"TESSILE", "CONFEZIONI", "ABBIGLIAMENTO"}, {"CALZATURIFICIO", "CALZATURE"},
        {"CASALINGHI", "ARTICOLI PER LA CASA"},     {"FERRAMENTA", "UTENSILERIA", "FORNITURE INDUSTRIALI"},
        {"CARTOTECNICA", "FORNITURE PER UFFICIO"},  {"ALIMENTARI", "DISTRIBUZIONE ALIMENTARE", "PASTIFICIO"}};
    const auto indirizzo = [&] { return caso.scegli(vie) + u' ' + QString::number(caso.intero(1, 180)); };

    db::Statement fornitore(
        t(),
        QStringLiteral(
            "INSERT INTO FORNITORI (ATTIVO, SIGLA, RAGIONESOCIALE, INDIRIZZO, C_COMUNE, CAP, CODFISCPIVA, RIFERIMENTO,"
            " TELEFONO1, FAX, EMAIL) VALUES ('S', :SIGLA, :RAGIONESOCIALE, :INDIRIZZO, :C_COMUNE, :CAP, :CODFISCPIVA,"
            " :RIFERIMENTO, :TELEFONO1, :FAX, :EMAIL) RETURNING CODICE"));
    // One list per category of indexes into fornitori, filled as the suppliers are written;
    // articoli draws each article's supplier from it.
    fornitoriCategoria.resize(categorie.size());
    QSet<QString> nomiUsati;
    for (int i = 0; i < dim.fornitori; ++i) {
        // Suppliers go to the categories in turn: with six categories, the seventh supplier (i =
        // 6) goes back to the first.
        const int categoria = i % int(categorie.size());
        const int comune = caso.intero(0, int(comuni.size()) - 1);
        QString nome;
        // Draws until the name is unused. A taken name first gets a number appended; if even that
        // is taken, the whole name is drawn again.
        do {
            const QString cognome = caso.scegli(cognomi);
            const QString cosa = caso.scegli(attivita[categoria]);
            nome = (caso.evento(0.5) ? cosa + u' ' + cognome : cognome + u' ' + cosa) + u' ' + caso.scegli(forme);
            if (nomiUsati.contains(nome))
                nome += u' ' + QString::number(caso.intero(2, 999));
        } while (nomiUsati.contains(nome));
        nomiUsati.insert(nome);
        const QString tel = telefono(caso, datiComuni.at(comune).prefisso);
        // SIGLA follows the position: F0001 for the first supplier, F0123 for the 123rd.
        fornitore.bind("SIGLA", QStringLiteral("F%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        fornitore.bind("RAGIONESOCIALE", nome);
        fornitore.bind("INDIRIZZO", indirizzo());
        fornitore.bind("C_COMUNE", comuni.at(comune));
        fornitore.bind("CAP", datiComuni.at(comune).cap);
        fornitore.bind("CODFISCPIVA", partitaIva(caso));
        fornitore.bind("RIFERIMENTO",
                       caso.scegli(caso.evento(0.5) ? maschili : femminili) + u' ' + caso.scegli(cognomi));
        fornitore.bind("TELEFONO1", tel);
        // The fax is the phone number with its last digit drawn again, so it may equal the phone
        // number.
        fornitore.bind("FAX", tel.left(tel.size() - 1) + QString::number(caso.intero(0, 9)));
        fornitore.bind(
            "EMAIL",
            QStringLiteral("ordini@%1.esempio.it").arg(perPosta(nome.section(u' ', 0, 1).replace(u' ', u'-'))));
        fornitore.execute();
        fornitore.next();
        fornitori << Soggetto{fornitore.value(0).toInt(), nome};
        // The index just appended to fornitori, not the database code.
        fornitoriCategoria[categoria] << int(fornitori.size()) - 1;
    }

    db::Statement cliente(t(), QStringLiteral("INSERT INTO CLIENTI (SIGLA, NOMINATIVO, INDIRIZZO, C_COMUNE, CAP, "
                                              "CODFISCPIVA, ATTIVO, TELEFONO1, TELEFONO2,"
                                              " EMAIL, NOTEBREVI) VALUES (:SIGLA, :NOMINATIVO, :INDIRIZZO, :C_COMUNE, "
                                              ":CAP, :CODFISCPIVA, 'S', :TELEFONO1,"
                                              " :TELEFONO2, :EMAIL, :NOTEBREVI) RETURNING CODICE"));
    const int parma = negozio(datiComuni);
    static const QStringList imprese = {"BAR", "STUDIO", "PARRUCCHIERIA", "ASILO", "ALBERGO", "OSTERIA", "PALESTRA"};
    for (int i = 0; i < dim.clienti; ++i) {
        // The shop's customers are mostly people of the shop's town and of the towns nearby (the five from Parma
        // on in the list); some are businesses.
        const int c = caso.evento(0.6) ? parma + caso.intero(0, 4) : caso.intero(0, int(comuni.size()) - 1);
        const QString cognome = caso.scegli(cognomi);
        const bool donna = caso.evento(0.55);
        const QString nome = caso.scegli(donna ? femminili : maschili);
        // One customer in five is a business. A business gets a VAT number, no mobile and an info@
        // address; a person gets a mobile and a personal address.
        const bool impresa = caso.evento(0.2);
        const QString nominativo =
            impresa ? caso.scegli(imprese) + u' ' + cognome + u' ' + caso.scegli(forme) : cognome + u' ' + nome;
        // SIGLA follows the position: C00001, C00002, and so on.
        cliente.bind("SIGLA", QStringLiteral("C%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        cliente.bind("NOMINATIVO", nominativo);
        cliente.bind("INDIRIZZO", indirizzo());
        cliente.bind("C_COMUNE", comuni.at(c));
        cliente.bind("CAP", datiComuni.at(c).cap);
        cliente.bind("CODFISCPIVA", impresa ? db::Value(partitaIva(caso)) : db::Value());
        cliente.bind("TELEFONO1", telefono(caso, datiComuni.at(c).prefisso));
        cliente.bind("TELEFONO2", impresa ? db::Value() : db::Value(cellulare(caso)));
        cliente.bind("EMAIL", impresa
                                  ? QStringLiteral("info@%1.esempio.it").arg(perPosta(cognome))
                                  : QStringLiteral("%1.%2@posta.esempio.it").arg(perPosta(nome), perPosta(cognome)));
        cliente.bind("NOTEBREVI", caso.evento(0.15) ? db::Value(QStringLiteral("Cliente abituale")) : db::Value());
        cliente.execute();
        cliente.next();
        clienti << Soggetto{cliente.value(0).toInt(), nominativo};
        // Commits every 5000 customers, so the scale shop's registry is not held in one
        // transaction.
        if ((i + 1) % 5000 == 0)
            tx->commit();
    }
    tx->commit();
}

void NegozioEsempio::Stato::magazziniScaffali()
{
    avanza(QStringLiteral("Magazzini, piante e scaffali..."));
    // A warehouse's picture path is stored relative to the folder, like the category pictures.
    db::Statement magazzino(t(), QStringLiteral("INSERT INTO MAGAZZINI (DESCRIZIONE, NOTEBREVI, PERCORSOIMMAGINE)"
                                                " VALUES (:D, :N, :P) RETURNING CODICE"));
    db::Statement scaffale(
        t(), QStringLiteral("INSERT INTO SCAFFALI (C_MAGAZZINO, DESCRIZIONE, SINISTRA, ALTO, DESTRA, BASSO,"
                            " TIPOFORMA) VALUES (:M, :D, :S, :A, :DX, :B, 1) RETURNING CODICE"));
    for (const auto& m : PianteEsempio::magazzini()) {
        // Stored relative to the program's folder, which may move with its archive.
        const QString relativo = CartellaImmagini + u'/' + m.file;
        const QString file = QDir(cartella).absoluteFilePath(relativo);
        QDir().mkpath(QFileInfo(file).absolutePath());
        // The plan picture is written before the row, and listed for removal in case the run
        // fails.
        if (!PianteEsempio::pianta(m).save(file))
            throw ErroreNegozio(
                QStringLiteral("Impossibile scrivere l'immagine %1").arg(QDir::toNativeSeparators(file)));
        fileScritti << file;
        magazzino.bind("D", m.nome);
        magazzino.bind("N", m.note);
        magazzino.bind("P", relativo);
        magazzino.execute();
        magazzino.next();
        const int codice = magazzino.value(0).toInt();
        // magazzini follows the order of PianteEsempio::magazzini(); movimentoDiretto relies on
        // that order to find a warehouse's name by its index.
        magazzini << qMakePair(codice, relativo);
        QList<QPair<int, QString>> suoi;
        // Shelf i takes rectangle i, so rettangoli needs at least as many entries as scaffali. It
        // is stored as left, top, right and bottom: a rectangle at (10, 20) of size 30 by 5 gives
        // 10, 20, 40, 25.
        for (int i = 0; i < m.scaffali.size(); ++i) {
            const QRectF& r = m.rettangoli.at(i);
            scaffale.bind("M", codice);
            scaffale.bind("D", m.scaffali.at(i));
            scaffale.bind("S", r.left());
            scaffale.bind("A", r.top());
            scaffale.bind("DX", r.left() + r.width());
            scaffale.bind("B", r.top() + r.height());
            scaffale.execute();
            scaffale.next();
            suoi << qMakePair(scaffale.value(0).toInt(), m.scaffali.at(i));
        }
        // scaffali is parallel to magazzini, one list of (code, name) pairs per warehouse.
        scaffali << suoi;
    }
    tx->commit();
}

void NegozioEsempio::Stato::articoli()
{
    avanza(QStringLiteral("Articoli, misure, codici a barre e prezzi..."));
    const auto catalogo = DatiEsempio::catalogo();
    // Category positions follow categorie(), the same order soggetti used for fornitoriCategoria.
    QHash<QString, double> ricarichi;
    QHash<QString, int> indiceCategoria;
    for (const auto& c : DatiEsempio::categorie()) {
        indiceCategoria.insert(c.nome, int(indiceCategoria.size()));
        ricarichi.insert(c.nome, c.ricarico);
    }
    const QStringList colori = DatiEsempio::colori();
    const QStringList linee = DatiEsempio::linee();

    QString colonneArticolo =
        QStringLiteral("ATTIVO, SIGLA, DESCRIZIONE, C_CATEGORIA, C_CATEGORIA_DETT, C_FAMIGLIA, C_MAGAZZINO,"
                       " C_SCAFFALE, RIPIANO, POSIZIONE, C_FORNITORE, C_UNITAMISURA, DATAULTIMAMODIFICA,"
                       " SCORTAMINIMA, PERCORSOFOTO, FLAG_FOTO_MODIFICATA, AGGIORNAMENTOPREZZI");
    QString valoriArticolo =
        QStringLiteral("'S', :SIGLA, :DESCRIZIONE, :C_CATEGORIA, :C_CATEGORIA_DETT, :C_FAMIGLIA, :C_MAGAZZINO,"
                       " :C_SCAFFALE, :RIPIANO, :POSIZIONE, :C_FORNITORE, :C_UNITAMISURA, :DATAULTIMAMODIFICA,"
                       " :SCORTAMINIMA, :PERCORSOFOTO, 'S', 'S'");
    QString colonneMisura = QStringLiteral("C_ARTICOLO, SIGLA, MISURA, CODICEBARRE, AGGIORNAMENTOPREZZI, SCORTAMINIMA");
    QString valoriMisura = QStringLiteral(":C_ARTICOLO, :SIGLA, :MISURA, :CODICEBARRE, 'S', :SCORTAMINIMA");
    // The price columns come from PrezziMisura and are added to both inserts, so the loops over
    // valori() below can bind each of them by name.
    for (const QString& c : PrezziMisura::colonne()) {
        colonneArticolo += QStringLiteral(", ") + c;
        valoriArticolo += QStringLiteral(", :") + c;
        colonneMisura += QStringLiteral(", ") + c;
        valoriMisura += QStringLiteral(", :") + c;
    }
    db::Statement articolo(
        t(),
        QStringLiteral("INSERT INTO ARTICOLI (%1) VALUES (%2) RETURNING CODICE").arg(colonneArticolo, valoriArticolo));
    db::Statement misura(
        t(),
        QStringLiteral("INSERT INTO ARTICOLI_DETT (%1) VALUES (%2) RETURNING CODICE").arg(colonneMisura, valoriMisura));

    // CalcoloPrezzi gets the write transaction and a separate read-only one. The read-only one
    // stays open through the whole loop and is committed after it.
    db::Transaction lettura(conn, {.readOnly = true});
    CalcoloPrezzi prezzi(*tx, lettura);
    QSet<QString> descrizioni;
    const bool demo = p.tipo == ParametriNegozio::Tipo::Dimostrativo;
    int misureFatte = 0;
    for (int i = 0; i < dim.articoli; ++i) {
        // The demo walks the catalogue in order, wrapping round; the scale shop picks a catalogue
        // entry at random for each article.
        const auto& voce =
            demo ? catalogo.at(i % catalogo.size()) : catalogo.at(caso.intero(0, int(catalogo.size()) - 1));
        QString descrizione;
        // Draws until the description is new. The demo first tries noun, variant and colour, and
        // adds a line word only after eight failed tries. The scale shop always adds a line word
        // and a number from 100 to 999.
        for (int tentativo = 0; descrizione.isEmpty() || descrizioni.contains(descrizione); ++tentativo) {
            descrizione = voce.articolo + u' ' + caso.scegli(voce.varianti);
            if (voce.colori)
                descrizione += u' ' + caso.scegli(colori);
            if (!demo || tentativo > 8)
                descrizione += u' ' + caso.scegli(linee);
            if (!demo)
                descrizione += u' ' + QString::number(caso.intero(100, 999));
        }
        descrizioni.insert(descrizione);
        const int categoria = indiceCategoria.value(voce.categoria);
        const QList<int>& suoiFornitori = fornitoriCategoria.at(categoria);
        // The supplier comes from the category's suppliers, or from all suppliers when the
        // category has none.
        const int fornitore =
            suoiFornitori.isEmpty() ? caso.intero(0, int(fornitori.size()) - 1) : caso.scegli(suoiFornitori);
        const double dove = caso.reale();
        // The first warehouse gets 60% of the articles, the second 25% and the third 15%; a draw
        // of 0.7 lands in the second. At least three warehouses are needed.
        const int mag = dove < 0.6 ? 0 : dove < 0.85 ? 1 : 2;
        const auto& scaffale = caso.scegli(scaffali.at(mag));

        // The sizes: a run of the kind's names, one unnamed size for an article of one size.
        const QStringList nomi = DatiEsempio::misure(voce.misure);
        QStringList scelte;
        if (nomi.isEmpty()) {
            scelte << QString();
        } else {
            // The number of sizes is between misureMinime and the smaller of the kind's name count
            // and misureMassime, and never more than the names available.
            const int massimo = std::min(int(nomi.size()), dim.misureMassime);
            int quante = caso.intero(std::min(massimo, dim.misureMinime), massimo);
            if (!demo) {
                // The shop at scale holds four sizes an article: an article of a kind with fewer names leaves a debt
                // that the next ones of longer kinds pay, one size more or less at random.
                const int dovute = 4 * (i + 1) - misureFatte;
                // A worked case: at the tenth article (i = 9), with 34 sizes made so far, dovute =
                // 40 − 34 = 6. A draw of 7 gives 7 % 3 = 1, so 6 − 1 + 1 = 6. The clamp to
                // 1..massimo keeps a short kind within its names, and the rest of the debt carries
                // on.
                quante = std::clamp(dovute - 1 + quante % 3, 1, massimo);
            }
            // A run of consecutive names: with eight names and three sizes, primo falls between 0
            // and 5.
            const int primo = caso.intero(0, int(nomi.size()) - quante);
            scelte = nomi.mid(primo, quante);
        }
        // An unnamed size counts as one size toward the average.
        misureFatte += int(scelte.size());
        // The catalogue gives cents; multiplying by 100 gives Money units, so one cent is 100
        // units here.
        const Money acquisto = Money::fromUnits(qint64(caso.intero(voce.prezzoMinimo, voce.prezzoMassimo)) * 100);
        // Half the articles have no first discount, a quarter have 5% and a quarter 10%. One
        // article in five has a second discount of 3%.
        const double sconto1 = caso.evento(0.5) ? 0 : caso.evento(0.5) ? 5 : 10;
        const double sconto2 = caso.evento(0.8) ? 0 : 3;
        const bool crescenti = DatiEsempio::misureCrescenti(voce.misure);
        QList<PrezziMisura> prezziMisure;
        for (int k = 0; k < scelte.size(); ++k) {
            if (k == 0 || crescenti) {
                const Money a =
                    k == 0 ? acquisto : Money::fromUnits((acquisto.units() * (10 + 3 * k) / 10 + 50) / 100 * 100);
                prezziMisure << prezzi.calcola(a, sconto1, sconto2, ricarichi.value(voce.categoria), voce.iva);
            } else {
                // Kinds whose sizes don't grow in cost give every size the first size's prices.
                prezziMisure << prezziMisure.first();
            }
        }
        QList<int> minime;
        int minimaArticolo = 0;
        for (int k = 0; k < scelte.size(); ++k) {
            // Minimum stock is 1 or 2 per size for clothing and shoes and 2 to 5 for other
            // categories; the article's minimum is the sum over its sizes.
            minime << (voce.categoria == QLatin1String("ABBIGLIAMENTO") || voce.categoria == QLatin1String("CALZATURE")
                           ? caso.intero(1, 2)
                           : caso.intero(2, 5));
            minimaArticolo += minime.last();
        }

        // The first three letters of the category plus the article's position. The 12th article of
        // a category starting with CAS gives CAS0012 in the demo and CAS000012 at scale.
        const QString sigla =
            voce.categoria.left(3) + QStringLiteral("%1").arg(i + 1, demo ? 4 : 6, 10, QLatin1Char('0'));
        articolo.bind("SIGLA", sigla);
        articolo.bind("DESCRIZIONE", descrizione);
        articolo.bind("C_CATEGORIA", codiciCategorie.value(voce.categoria));
        articolo.bind("C_CATEGORIA_DETT", codiciSottocategorie.value(voce.categoria + u'|' + voce.sottocategoria));
        articolo.bind("C_FAMIGLIA", caso.scegli(codiciFamiglie));
        articolo.bind("C_MAGAZZINO", magazzini.at(mag).first);
        articolo.bind("C_SCAFFALE", scaffale.first);
        articolo.bind("RIPIANO", caso.intero(1, 5));
        articolo.bind("POSIZIONE",
                      QStringLiteral("%1-%2").arg(scaffale.second).arg(caso.intero(1, 40), 2, 10, QLatin1Char('0')));
        articolo.bind("C_FORNITORE", fornitori.at(fornitore).codice);
        articolo.bind("C_UNITAMISURA", codiciUnita.value(voce.unita));
        articolo.bind("DATAULTIMAMODIFICA",
                      QDateTime(inizio.addDays(-30 + i % 28), QTime(8, 30).addSecs((i * 37) % 30000)));
        articolo.bind("SCORTAMINIMA", Money::fromInt(minimaArticolo));
        articolo.bind("PERCORSOFOTO", fotoCategorie.value(voce.categoria));
        for (const auto& [colonna, valore] : prezziMisure.first().valori())
            articolo.bind(colonna, valore);
        articolo.execute();
        articolo.next();
        const int codiceArticolo = articolo.value(0).toInt();

        // A new service on the current transaction for each article, since the transaction can be
        // committed every 2000 articles.
        ServiziArticoli servizi(t());
        for (int k = 0; k < scelte.size(); ++k) {
            const QString codiceBarre = servizi.nuovoCodiceBarre();
            misura.bind("C_ARTICOLO", codiceArticolo);
            // A named size takes the article's SIGLA plus -1, -2, and so on; an unnamed size takes
            // the article's own SIGLA and a null MISURA.
            misura.bind("SIGLA", scelte.at(k).isEmpty() ? sigla : sigla + u'-' + QString::number(k + 1));
            misura.bind("MISURA", scelte.at(k).isEmpty() ? db::Value() : db::Value(scelte.at(k)));
            misura.bind("CODICEBARRE", codiceBarre);
            misura.bind("SCORTAMINIMA", Money::fromInt(minime.at(k)));
            for (const auto& [colonna, valore] : prezziMisure.at(k).valori())
                misura.bind(colonna, valore);
            misura.execute();
            misura.next();
            // The first size's barcode is also given to the article.
            if (k == 0)
                servizi.aggiornaCodiceBarreArticolo(codiceArticolo, codiceBarre);
            // The mirror of the size, with its stock at 0 and its supplier and warehouse as
            // indexes into the in-memory lists.
            Misura m{
                codiceArticolo, misura.value(0).toInt(), descrizione, scelte.at(k), prezziMisure.at(k), fornitore, mag};
            m.minima = minime.at(k);
            misure.push_back(m);
        }
        // Commits and reports progress every 2000 articles.
        if ((i + 1) % 2000 == 0) {
            tx->commit();
            avanza(
                QStringLiteral("%1 articoli di %2").arg(QLocale().toString(i + 1), QLocale().toString(dim.articoli)));
        }
    }
    tx->commit();
    lettura.commit();

    // The order in which sizes sell: a shuffle, so that the popular ones are spread over categories and suppliers.
    popolarita.resize(misure.size());
    for (size_t i = 0; i < misure.size(); ++i)
        popolarita[i] = int(i);
    // Fisher–Yates: from the end, each position swaps with a random position at or before it, so
    // every order of the sizes can come out.
    for (size_t i = misure.size(); i > 1; --i)
        std::swap(popolarita[i - 1], popolarita[size_t(caso.intero(0, int(i) - 1))]);
    misureFornitore.assign(size_t(fornitori.size()), {});
    // Each size's index goes to its supplier's list, in creation order.
    for (size_t i = 0; i < misure.size(); ++i)
        misureFornitore[size_t(misure[i].fornitore)].push_back(int(i));
    // Every size starts with giacenza 0 and a minimum of at least 1, so before the opening
    // inventory each size is counted under its supplier.
    sottoScorta.assign(size_t(fornitori.size()), 0);
    for (const auto& m : misure)
        if (m.giacenza < m.minima)
            ++sottoScorta[size_t(m.fornitore)];
}

void NegozioEsempio::Stato::muovi(int indice, int delta)
{
    Misura& m = misure[size_t(indice)];
    // Only a crossing of the minimum changes the count. With a minimum of 3, stock going from 3 to
    // 2 adds one, 2 to 5 takes one back, and 5 to 4 changes nothing.
    const bool primaSotto = m.giacenza < m.minima;
    m.giacenza += delta;
    const bool dopoSotto = m.giacenza < m.minima;
    if (primaSotto != dopoSotto)
        sottoScorta[size_t(m.fornitore)] += dopoSotto ? 1 : -1;
}

void NegozioEsempio::Stato::attivita()
{
    avanza(QStringLiteral("Un periodo di lavoro dal %1 al %2...")
               .arg(inizio.toString(QStringLiteral("dd/MM/yyyy")), fine.toString(QStringLiteral("dd/MM/yyyy"))));
    // The columns each window assigns; the database adds movements, stock and totals.
    acquistoTestata = std::make_unique<db::Statement>(
        t(), QStringLiteral("INSERT INTO ACQUISTI_MIS (ANNO, DATA, C_FORNITORE, DES_FORNITORE, TIPODOCUMENTO, "
                            "NUMERODOCUMENTO, DATADOCUMENTO,"
                            " C_CAUSALE, NOTEBREVI) VALUES (:ANNO, :DATA, :C_FORNITORE, :DES_FORNITORE, "
                            ":TIPODOCUMENTO, :NUMERODOCUMENTO,"
                            " :DATADOCUMENTO, :C_CAUSALE, :NOTEBREVI) RETURNING CODICE"));
    acquistoRiga = std::make_unique<db::Statement>(
        t(),
        QStringLiteral(
            "INSERT INTO ACQUISTI_MIS_DETT (ANNO, DATA, C_ACQUISTO, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA, "
            "QUANTITA,"
            " PREZZO, SCONTO1, SCONTO2, SCONTO3, SPESETRASPORTO, TOTSCONTO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE,"
            " C_FORNITORE, C_CAUSALE) VALUES (:ANNO, :DATA, :C_ACQUISTO, :C_ARTICOLO, :C_MISURA, :DES_ARTICOLO, "
            ":DES_MISURA,"
            " :QUANTITA, :PREZZO, :SCONTO1, :SCONTO2, :SCONTO3, :SPESETRASPORTO, :TOTSCONTO, :IMPONIBILE, :ALIQUOTAIVA,"
            " :IMPOSTA, :TOTALE, :C_FORNITORE, :C_CAUSALE)"));
    venditaTestata = std::make_unique<db::Statement>(
        t(),
        QStringLiteral(
            "INSERT INTO VENDITE_MIS (ANNO, DATA, C_CLIENTE, DES_CLIENTE, TIPOPAGAMENTO, FLAG_PAGATO, FLAG_SOSPESO, "
            "C_CAUSALE,"
            " NOTEBREVI) VALUES (:ANNO, :DATA, :C_CLIENTE, :DES_CLIENTE, :TIPOPAGAMENTO, :FLAG_PAGATO, :FLAG_SOSPESO,"
            " :C_CAUSALE, :NOTEBREVI) RETURNING CODICE"));
    venditaRiga = std::make_unique<db::Statement>(
        t(), QStringLiteral(
                 "INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, C_ARTICOLO, C_MISURA, DES_ARTICOLO, DES_MISURA, "
                 "QUANTITA,"
                 " PREZZOVENDITA, PERC_SCONTO, SCONTO, PREZZONETTO, IMPONIBILE, IMPOSTA, TOTALE, ALIQUOTAIVA, "
                 "C_CLIENTE, C_CAUSALE)"
                 " VALUES (:ANNO, :DATA, :C_VENDITA, :C_ARTICOLO, :C_MISURA, :DES_ARTICOLO, :DES_MISURA, :QUANTITA,"
                 " :PREZZOVENDITA, :PERC_SCONTO, :SCONTO, :PREZZONETTO, :IMPONIBILE, :IMPOSTA, :TOTALE, :ALIQUOTAIVA, "
                 ":C_CLIENTE,"
                 " :C_CAUSALE)"));
    movimentoTestata = std::make_unique<db::Statement>(
        t(),
        QStringLiteral(
            "INSERT INTO MOVIMENTI_MAG (ANNO, DATA, C_CAUSALE, DES_CAUSALE, FLAG_CARICO, FLAG_SCARICO, C_CLIENTE, "
            "DES_CLIENTE,"
            " C_FORNITORE, DES_FORNITORE, NOTEBREVI) VALUES (:ANNO, :DATA, :C_CAUSALE, :DES_CAUSALE, :FLAG_CARICO,"
            " :FLAG_SCARICO, :C_CLIENTE, :DES_CLIENTE, :C_FORNITORE, :DES_FORNITORE, :NOTEBREVI) RETURNING CODICE"));
    movimentoRiga = std::make_unique<db::Statement>(
        t(), QStringLiteral(
                 "INSERT INTO MOVIMENTI_MAG_DETTAGLI (ANNO, DATA, C_MOVIMENTO, C_CAUSALE, FLAG_CARICO, FLAG_SCARICO, "
                 "C_ARTICOLO,"
                 " C_MISURA, DES_ARTICOLO, DES_MISURA, QUANTITA, PREZZO, IMPONIBILE, ALIQUOTAIVA, IMPOSTA, TOTALE) "
                 "VALUES (:ANNO,"
                 " :DATA, :C_MOVIMENTO, :C_CAUSALE, :FLAG_CARICO, :FLAG_SCARICO, :C_ARTICOLO, :C_MISURA, :DES_ARTICOLO,"
                 " :DES_MISURA, :QUANTITA, :PREZZO, :IMPONIBILE, :ALIQUOTAIVA, :IMPOSTA, :TOTALE)"));
    // Each supplier's document numbers start at its own point between 20 and 400.
    for (int i = 0; i < fornitori.size(); ++i)
        numeriFornitori << caso.intero(20, 400);

    // The stock goes in first, so the first day's sales find goods; then every calendar day of the
    // period runs, holidays included, because giornata itself skips work on them.
    inventarioIniziale();
    for (QDate d = inizio; d <= fine; d = d.addDays(1))
        giornata(d);
    // Commits the last batch, which is usually shorter than lotto.
    tx->commit();
}

void NegozioEsempio::Stato::inventarioIniziale()
{
    // The stock found on the shelves when the period opens, loaded warehouse by warehouse.
    for (int mag = 0; mag < magazzini.size(); ++mag) {
        QList<int> righe;
        QList<int> quantita;
        // Writes the lines collected so far as one INVENTARIO movement of that warehouse, then
        // empties the lists; with nothing collected it writes no movement.
        const auto scrivi = [&] {
            if (!righe.isEmpty())
                movimentoDiretto(inizio, QStringLiteral("INVENTARIO"), righe, quantita,
                                 QStringLiteral("INVENTARIO DI APERTURA"), mag);
            righe.clear();
            quantita.clear();
        };
        for (size_t i = 0; i < misure.size(); ++i) {
            if (misure[i].magazzino != mag)
                continue;
            righe << int(i);
            // The minimum plus 1 to 6 puts every size above its minimum, so after the inventory
            // sottoScorta is 0 for every supplier.
            quantita << misure[i].minima + caso.intero(1, 6);
            // At most 500 lines per inventory movement; a warehouse with 1200 sizes gets three
            // movements of 500, 500 and 200 lines.
            if (righe.size() == 500)
                scrivi();
        }
        scrivi();
    }
}

void NegozioEsempio::Stato::giornata(const QDate& d)
{
    const bool demo = p.tipo == ParametriNegozio::Tipo::Dimostrativo;
    if (!festivo(d)) {
        // Busier on Saturdays and in December, quieter in August.
        double ritmo = dim.venditePerGiorno * (0.6 + 0.8 * caso.reale());
        if (d.dayOfWeek() == 6)
            ritmo *= 1.4;
        if (d.month() == 12)
            ritmo *= 1.5;
        if (d.month() == 8)
            ritmo *= 0.6;
        // The fraction becomes one more sale with that chance: 11.55 gives 11 sales, plus a 12th
        // with chance 0.55.
        const int vendite = int(ritmo) + (caso.evento(ritmo - std::floor(ritmo)) ? 1 : 0);
        // Sales in the last 30 days of the period can stay unpaid (see vendita).
        const bool ultimiGiorni = d > fine.addDays(-30);
        for (int i = 0; i < vendite; ++i)
            vendita(d, ultimiGiorni);

        const double diretti = dim.scarichiPerGiorno;
        const int movimenti = int(diretti) + (caso.evento(diretti - std::floor(diretti)) ? 1 : 0);
        static const QStringList noteScarico = {"MERCE DANNEGGIATA", "OMAGGIO A CLIENTE", "USO INTERNO",
                                                "MERCE SMARRITA"};
        static const QStringList noteCarico = {"RESO DA CLIENTE", "MERCE RITROVATA", "CAMPIONATURA FORNITORE"};
        for (int i = 0; i < movimenti; ++i) {
            // One direct movement in four is a load; the rest are unloads.
            const bool carico = caso.evento(0.25);
            QList<int> righe;
            QList<int> quantita;
            const int quante = caso.intero(1, dim.righeScaricoMassime);
            // At most three tries per wanted line; a repeated size is skipped, so a movement can
            // have fewer lines than drawn.
            for (int k = 0; k < quante * 3 && righe.size() < quante; ++k) {
                const int m = popolarita[size_t(caso.popolare(int(popolarita.size())))];
                // An unload skips sizes with no stock, so the mirrored stock never goes below
                // zero; a load can take any size.
                if (righe.contains(m) || (!carico && misure[size_t(m)].giacenza < 1))
                    continue;
                righe << m;
                quantita << 1;
            }
            if (!righe.isEmpty())
                movimentoDiretto(d, carico ? QStringLiteral("CARICO") : QStringLiteral("SCARICO"), righe, quantita,
                                 caso.scegli(carico ? noteCarico : noteScarico));
        }
    }
    // Orders go out on working days to the suppliers with enough sizes under their minimum stock.
    if (d.dayOfWeek() <= 5 && !festivo(d)) {
        int ordini = 0;
        for (int f = 0; f < fornitori.size(); ++f) {
            // A supplier needs at least fabbisognoAcquisto sizes under their minimum; the demo
            // writes at most two orders a day.
            if (sottoScorta[size_t(f)] < dim.fabbisognoAcquisto || (demo && ordini >= 2))
                continue;
            // Nearly all: a shop lets some sizes run low before it orders again.
            if (!caso.evento(demo ? 0.5 : 0.8))
                continue;
            acquisto(d, f);
            ++ordini;
        }
    }
}

void NegozioEsempio::Stato::vendita(const QDate& d, bool ultimiGiorni)
{
    const double r = caso.reale();
    // The line count: 35% of sales have 1 line, 25% 2, 20% 3, 13% 4 and 7% 5, then the count is
    // capped at righeVenditaMassime.
    const int quante = std::min(dim.righeVenditaMassime, r < 0.35 ? 1 : r < 0.6 ? 2 : r < 0.8 ? 3 : r < 0.93 ? 4 : 5);
    QList<int> righe;
    QList<int> quantita;
    // Up to four tries per wanted line. Repeated sizes and sizes with no stock are skipped, so a
    // sale may end up with fewer lines.
    for (int k = 0; k < quante * 4 && righe.size() < quante; ++k) {
        const int m = popolarita[size_t(caso.popolare(int(popolarita.size())))];
        if (righe.contains(m) || misure[size_t(m)].giacenza < 1)
            continue;
        righe << m;
        // A line takes 2 pieces in 12% of cases, and only when at least 2 are in stock, which
        // keeps the stock from going below zero.
        quantita << (misure[size_t(m)].giacenza >= 2 && caso.evento(0.12) ? 2 : 1);
    }
    // When no size with stock was found, no document is written at all.
    if (righe.isEmpty())
        return;
    const bool conCliente = caso.evento(0.3);
    const int cliente = conCliente ? caso.intero(0, int(clienti.size()) - 1) : -1;
    // Goods taken and not yet paid: recent sales of known customers.
    const bool sospesa = conCliente && ultimiGiorni && caso.evento(0.45);
    // Repeated entries weight the draw: C comes out 5 times in 12, B 3, CC 2, A and AL once each.
    static const QStringList pagamenti = {"C", "C", "C", "C", "C", "B", "B", "B", "CC", "CC", "A", "AL"};
    db::Statement& h = *venditaTestata;
    h.bind("ANNO", d.year());
    h.bind("DATA", d);
    h.bind("C_CLIENTE", conCliente ? db::Value(clienti.at(cliente).codice) : db::Value());
    h.bind("DES_CLIENTE", conCliente ? db::Value(clienti.at(cliente).nome) : db::Value());
    h.bind("TIPOPAGAMENTO", sospesa ? db::Value() : db::Value(caso.scegli(pagamenti)));
    h.bind("FLAG_PAGATO", sospesa ? QStringLiteral("N") : QStringLiteral("S"));
    h.bind("FLAG_SOSPESO", sospesa ? QStringLiteral("S") : QStringLiteral("N"));
    h.bind("C_CAUSALE", causaleVendita);
    h.bind("NOTEBREVI", sospesa ? db::Value(QStringLiteral("DA SALDARE")) : db::Value());
    h.execute();
    h.next();
    const int codice = h.value(0).toInt();
    // A single customer discount for the whole sale: 10% on 30% of the sales with a customer. It
    // replaces each size's own sale discount.
    const double percSconto = conCliente && caso.evento(0.3) ? 10 : 0;
    db::Statement& l = *venditaRiga;
    for (int k = 0; k < righe.size(); ++k) {
        const Misura& m = misure[size_t(righe.at(k))];
        // As the sales window makes a line of a size: its wholesale price and sale discount (or the customer's
        // discount typed over it), the discount off the unit price, then quantity and VAT.
        const Money prezzo = m.prezzi.vendita;
        const double percentuale = percSconto > 0 ? percSconto : m.prezzi.scontoVendita;
        // Reading percent(p) as p percent of the amount, as the discount chain in acquisto uses
        // it: a price of 10.00 at 10% gives a discount of 1.00 and a net of 9.00. Quantity 2 gives
        // 18.00, VAT at 22% gives 3.96, and the total is 21.96.
        const Money sconto = prezzo.percent(percentuale);
        const Money netto = prezzo - sconto;
        const Money imponibile = quantitaPer(netto, quantita.at(k));
        const Money imposta = imponibile.percent(m.prezzi.iva);
        const Money totale = imponibile + imposta;
        l.bind("ANNO", d.year());
        l.bind("DATA", d);
        l.bind("C_VENDITA", codice);
        l.bind("C_ARTICOLO", m.articolo);
        l.bind("C_MISURA", m.codice);
        l.bind("DES_ARTICOLO", m.descrizione);
        l.bind("DES_MISURA", m.nome.isEmpty() ? db::Value() : db::Value(m.nome));
        l.bind("QUANTITA", Money::fromInt(quantita.at(k)));
        l.bind("PREZZOVENDITA", prezzo);
        l.bind("PERC_SCONTO", percentuale);
        l.bind("SCONTO", sconto);
        l.bind("PREZZONETTO", netto);
        l.bind("IMPONIBILE", imponibile);
        l.bind("IMPOSTA", imposta);
        l.bind("TOTALE", totale);
        l.bind("ALIQUOTAIVA", m.prezzi.iva);
        l.bind("C_CLIENTE", conCliente ? db::Value(clienti.at(cliente).codice) : db::Value());
        l.bind("C_CAUSALE", causaleVendita);
        l.execute();
        // The mirror follows each line as soon as it is written, then the batch counter may
        // commit.
        muovi(righe.at(k), -quantita.at(k));
        rigaScritta(d);
    }
}

void NegozioEsempio::Stato::acquisto(const QDate& d, int f)
{
    QList<int> righe;
    // Takes the sizes at or below their minimum, at most 25, in the supplier's creation order. A
    // size exactly at its minimum is ordered too, although sottoScorta did not count it.
    for (const int i : misureFornitore[size_t(f)]) {
        if (misure[size_t(i)].giacenza <= misure[size_t(i)].minima)
            righe << i;
        if (righe.size() == 25)
            break;
    }
    // With nothing to order, no document is written and the supplier's number is not used.
    if (righe.isEmpty())
        return;
    const int numero = numeriFornitori[f]++;
    const bool fattura = caso.evento(0.3);
    db::Statement& h = *acquistoTestata;
    h.bind("ANNO", d.year());
    h.bind("DATA", d);
    h.bind("C_FORNITORE", fornitori.at(f).codice);
    h.bind("DES_FORNITORE", fornitori.at(f).nome);
    // The codes of the purchases window's choice: F invoice, TP delivery note.
    h.bind("TIPODOCUMENTO", fattura ? QStringLiteral("F") : QStringLiteral("TP"));
    // The supplier's number, a slash and the last two digits of the year: number 57 in a year
    // ending in 07 gives 57/07.
    h.bind("NUMERODOCUMENTO", QStringLiteral("%1/%2").arg(numero).arg(d.year() % 100, 2, 10, QLatin1Char('0')));
    // The supplier's document is dated 0 to 3 days before it arrives.
    h.bind("DATADOCUMENTO", d.addDays(-caso.intero(0, 3)));
    h.bind("C_CAUSALE", causaleAcquisto);
    h.bind("NOTEBREVI", db::Value());
    h.execute();
    h.next();
    const int codice = h.value(0).toInt();
    db::Statement& l = *acquistoRiga;
    for (const int i : std::as_const(righe)) {
        const Misura& m = misure[size_t(i)];
        // Brings the stock back to about twice the minimum: with a minimum of 3, a stock of 1 and
        // a draw of 2, the quantity is 6 − 1 + 2 = 7, leaving 8 in stock.
        const int quantita = std::max(1, 2 * m.minima - m.giacenza + caso.intero(1, 4));
        // As the purchases window works a line out: the gross amount, its discounts, transport, VAT.
        const Money lordo = quantitaPer(m.prezzi.acquisto, quantita);
        // Each discount applies to what the one before it left: 10 × 5.00 = 50.00 at 10% and no
        // other discount gives 45.00, and TOTSCONTO gets 5.00.
        const Money netto =
            lordo.percent(100.0 - m.prezzi.sconto1).percent(100.0 - m.prezzi.sconto2).percent(100.0 - m.prezzi.sconto3);
        // Transport is added once per line, not once per piece.
        const Money imponibile = m.prezzi.trasporto + netto;
        const Money imposta = imponibile.percent(m.prezzi.iva);
        l.bind("ANNO", d.year());
        l.bind("DATA", d);
        l.bind("C_ACQUISTO", codice);
        l.bind("C_ARTICOLO", m.articolo);
        l.bind("C_MISURA", m.codice);
        l.bind("DES_ARTICOLO", m.descrizione);
        l.bind("DES_MISURA", m.nome.isEmpty() ? db::Value() : db::Value(m.nome));
        l.bind("QUANTITA", Money::fromInt(quantita));
        l.bind("PREZZO", m.prezzi.acquisto);
        l.bind("SCONTO1", m.prezzi.sconto1);
        l.bind("SCONTO2", m.prezzi.sconto2);
        l.bind("SCONTO3", m.prezzi.sconto3);
        l.bind("SPESETRASPORTO", m.prezzi.trasporto);
        l.bind("TOTSCONTO", lordo - netto);
        l.bind("IMPONIBILE", imponibile);
        l.bind("ALIQUOTAIVA", m.prezzi.iva);
        l.bind("IMPOSTA", imposta);
        l.bind("TOTALE", imponibile + imposta);
        l.bind("C_FORNITORE", fornitori.at(f).codice);
        l.bind("C_CAUSALE", causaleAcquisto);
        l.execute();
        muovi(i, quantita);
        rigaScritta(d);
    }
}

void NegozioEsempio::Stato::movimentoDiretto(const QDate& d, const QString& sigla, const QList<int>& righe,
                                             const QList<int>& quantita, const QString& nota, int magazzino)
{
    // The causale is looked up by its SIGLA, and its FLAG_CARICO decides whether the lines add
    // stock or take it away.
    const Causale c = causali.value(sigla);
    const bool carico = c.carico == QLatin1String("+");
    db::Statement& h = *movimentoTestata;
    h.bind("ANNO", d.year());
    h.bind("DATA", d);
    h.bind("C_CAUSALE", c.codice);
    h.bind("DES_CAUSALE", c.descrizione);
    h.bind("FLAG_CARICO", c.carico);
    h.bind("FLAG_SCARICO", c.scarico);
    // Customer and supplier are cleared on every movement, because the statement is reused and
    // only some notes set them.
    h.bind("C_CLIENTE", db::Value());
    h.bind("DES_CLIENTE", db::Value());
    h.bind("C_FORNITORE", db::Value());
    h.bind("DES_FORNITORE", db::Value());
    // A return names its customer, a sample its supplier.
    if (nota == QLatin1String("RESO DA CLIENTE") || nota == QLatin1String("OMAGGIO A CLIENTE")) {
        const auto& cliente = clienti.at(caso.intero(0, int(clienti.size()) - 1));
        h.bind("C_CLIENTE", cliente.codice);
        h.bind("DES_CLIENTE", cliente.nome);
    } else if (nota == QLatin1String("CAMPIONATURA FORNITORE")) {
        // A supplier sample names the supplier of the first line's size.
        const auto& fornitore = fornitori.at(misure[size_t(righe.first())].fornitore);
        h.bind("C_FORNITORE", fornitore.codice);
        h.bind("DES_FORNITORE", fornitore.nome);
    }
    // Inventory movements name their warehouse, for example "INVENTARIO DI APERTURA - " followed
    // by the warehouse name; the index follows the order of PianteEsempio::magazzini().
    h.bind("NOTEBREVI",
           magazzino >= 0 ? QStringLiteral("%1 - %2").arg(nota, PianteEsempio::magazzini().at(magazzino).nome) : nota);
    h.execute();
    h.next();
    const int codice = h.value(0).toInt();
    db::Statement& l = *movimentoRiga;
    for (int k = 0; k < righe.size(); ++k) {
        const Misura& m = misure[size_t(righe.at(k))];
        // The load and unload window's prices: the net purchase price to load, the sale price to unload.
        const Money prezzo = carico ? m.prezzi.netto : m.prezzi.vendita;
        const Money imponibile = quantitaPer(prezzo, quantita.at(k));
        const Money imposta = imponibile.percent(m.prezzi.iva);
        l.bind("ANNO", d.year());
        l.bind("DATA", d);
        l.bind("C_MOVIMENTO", codice);
        l.bind("C_CAUSALE", c.codice);
        l.bind("FLAG_CARICO", c.carico);
        l.bind("FLAG_SCARICO", c.scarico);
        l.bind("C_ARTICOLO", m.articolo);
        l.bind("C_MISURA", m.codice);
        l.bind("DES_ARTICOLO", m.descrizione);
        l.bind("DES_MISURA", m.nome.isEmpty() ? db::Value() : db::Value(m.nome));
        l.bind("QUANTITA", Money::fromInt(quantita.at(k)));
        l.bind("PREZZO", prezzo);
        l.bind("IMPONIBILE", imponibile);
        l.bind("ALIQUOTAIVA", m.prezzi.iva);
        l.bind("IMPOSTA", imposta);
        l.bind("TOTALE", imponibile + imposta);
        l.execute();
        // Loads add to the mirrored stock and unloads take from it, with the same quantities as
        // the lines written.
        muovi(righe.at(k), carico ? quantita.at(k) : -quantita.at(k));
        rigaScritta(d);
    }
}

void NegozioEsempio::Stato::opzioniProgramma()
{
    // Only a new folder: settings someone already has are never changed.
    if (fine.month() > 3 || QFileInfo::exists(QDir(cartella).absoluteFilePath(Impostazioni::nomeFile())))
        return;
    // Reached only when the period ends between January and March and the folder has no settings
    // file. The working year becomes the one before the end's year, so Y−1 for an end in February
    // of Y.
    Impostazioni impostazioni(cartella);
    impostazioni.leggi();
    impostazioni.impostaAnno(fine.year() - 1);
    if (impostazioni.scrivi())
        avanza(QStringLiteral("Esercizio di lavoro impostato al %1 in %2")
                   .arg(fine.year() - 1)
                   .arg(Impostazioni::nomeFile()));
}

// Needs no NegozioEsempio object: it reads through the caller's transaction, and crea uses it on
// the new archive before the rename.
QStringList NegozioEsempio::incoerenze(db::Transaction& tx)
{
    // Each query names what does not add up; together they return nothing on a consistent archive.
    static const QStringList controlli = {
        // A size's stock and counters against its movement lines, and its values against its prices.
        QStringLiteral(
            "SELECT 'Misura ' || D.C_ARTICOLO || '/' || D.CODICE || ': giacenza ' || D.QUANTITA || ', carichi '"
            " || COALESCE(M.CARICHI, 0) || ', scarichi ' || COALESCE(M.SCARICHI, 0)"
            " FROM ARTICOLI_DETT D LEFT JOIN (SELECT R.C_ARTICOLO, R.C_MISURA,"
            "   SUM(IIF(R.FLAG_CARICO = '+', COALESCE(R.QUANTITA, 0), 0)) AS CARICHI,"
            "   SUM(IIF(R.FLAG_SCARICO = '+', COALESCE(R.QUANTITA, 0), 0)) AS SCARICHI"
            "   FROM MOVIMENTI_MAG_DETTAGLI R GROUP BY R.C_ARTICOLO, R.C_MISURA) M"
            "   ON M.C_ARTICOLO = D.C_ARTICOLO AND M.C_MISURA = D.CODICE"
            " WHERE D.QUANTITA <> COALESCE(M.CARICHI, 0) - COALESCE(M.SCARICHI, 0)"
            "    OR D.QUANTITAACQ <> COALESCE(M.CARICHI, 0) OR D.QUANTITAVEN <> COALESCE(M.SCARICHI, 0)"
            "    OR D.VALOREACQ <> PRODOTTO_IMPORTI(D.QUANTITAACQ, COALESCE(D.PREZZOACQUISTONETTO, 0))"
            "    OR D.VALOREVEN <> PRODOTTO_IMPORTI(D.QUANTITAVEN, COALESCE(D.PREZZOSCONTATO, 0))"
            "    OR D.VALOREMAGAZZINO <> PRODOTTO_IMPORTI(D.QUANTITA, COALESCE(D.PREZZOACQUISTONETTO, 0))"),
        // An article against the sums of its sizes.
        QStringLiteral(
            "SELECT 'Articolo ' || A.CODICE || ': giacenza ' || A.QUANTITA || ', somma delle misure ' || S.Q"
            " FROM ARTICOLI A JOIN (SELECT C_ARTICOLO, SUM(QUANTITA) AS Q, SUM(QUANTITAACQ) AS QA, SUM(QUANTITAVEN) AS "
            "QV,"
            "   SUM(VALOREACQ) AS VA, SUM(VALOREVEN) AS VV, SUM(VALOREMAGAZZINO) AS VM FROM ARTICOLI_DETT GROUP BY "
            "C_ARTICOLO) S"
            "   ON S.C_ARTICOLO = A.CODICE"
            " WHERE A.QUANTITA <> S.Q OR A.QUANTITAACQ <> S.QA OR A.QUANTITAVEN <> S.QV OR A.VALOREACQ <> S.VA"
            "    OR A.VALOREVEN <> S.VV OR A.VALOREMAGAZZINO <> S.VM"),
        // Document lines and their mirrors, one to one.
        QStringLiteral(
            "SELECT 'Riga di acquisto ' || R.CODICE || ': movimento mancante o diverso' FROM ACQUISTI_MIS_DETT R"
            " JOIN ACQUISTI_MIS H ON H.CODICE = R.C_ACQUISTO"
            " LEFT JOIN MOVIMENTI_MAG_DETTAGLI M ON M.CODICE = R.C_MOVMAG_DETT"
            " WHERE M.CODICE IS NULL OR M.C_MOVIMENTO IS DISTINCT FROM H.C_MOV_MAG OR M.C_ARTICOLO <> R.C_ARTICOLO"
            "    OR M.C_MISURA <> R.C_MISURA OR M.QUANTITA IS DISTINCT FROM R.QUANTITA OR M.TOTALE IS DISTINCT FROM "
            "R.TOTALE"
            "    OR M.FLAG_CARICO <> '+' OR M.DATA <> R.DATA"),
        QStringLiteral(
            "SELECT 'Riga di vendita ' || R.CODICE || ': movimento mancante o diverso' FROM VENDITE_MIS_DETT R"
            " JOIN VENDITE_MIS H ON H.CODICE = R.C_VENDITA"
            " LEFT JOIN MOVIMENTI_MAG_DETTAGLI M ON M.CODICE = R.C_MOVMAG_DETT"
            " WHERE M.CODICE IS NULL OR M.C_MOVIMENTO IS DISTINCT FROM H.C_MOV_MAG OR M.C_ARTICOLO <> R.C_ARTICOLO"
            "    OR M.C_MISURA <> R.C_MISURA OR M.QUANTITA IS DISTINCT FROM R.QUANTITA OR M.TOTALE IS DISTINCT FROM "
            "R.TOTALE"
            "    OR M.FLAG_SCARICO <> '+' OR M.DATA <> R.DATA"),
        QStringLiteral("SELECT 'Riga di movimento ' || M.CODICE || ': non corrisponde a una sola riga di documento'"
                       " FROM MOVIMENTI_MAG_DETTAGLI M WHERE (M.FLAG_CHI = 'ACQ'"
                       "   AND (SELECT COUNT(*) FROM ACQUISTI_MIS_DETT R WHERE R.C_MOVMAG_DETT = M.CODICE) <> 1)"
                       "  OR (M.FLAG_CHI = 'VEN' AND (SELECT COUNT(*) FROM VENDITE_MIS_DETT R WHERE R.C_MOVMAG_DETT = "
                       "M.CODICE) <> 1)"),
        QStringLiteral("SELECT 'Riga di movimento ' || M.CODICE || ': di documento ma in un movimento non di documento'"
                       " FROM MOVIMENTI_MAG_DETTAGLI M JOIN MOVIMENTI_MAG H ON H.CODICE = M.C_MOVIMENTO"
                       " WHERE M.FLAG_CHI IS DISTINCT FROM H.FLAG_CHI"),
        // Header totals against their lines, each header's lines read through its key.
        QStringLiteral(
            "SELECT 'Acquisto ' || X.CODICE || ': totale ' || X.TOTALE || ', righe ' || X.T FROM (SELECT H.CODICE, "
            "H.IMPONIBILE, H.IMPOSTA, H.TOTALE, H.SCONTO, H.SPESE, H.C_MOV_MAG, COALESCE((SELECT "
            "SUM(COALESCE(R.IMPONIBILE, 0)) FROM ACQUISTI_MIS_DETT R WHERE R.ANNO = H.ANNO AND R.DATA = H.DATA AND "
            "R.C_ACQUISTO = H.CODICE), 0) AS I, COALESCE((SELECT SUM(COALESCE(R.IMPOSTA, 0)) FROM ACQUISTI_MIS_DETT R "
            "WHERE R.ANNO = H.ANNO AND R.DATA = H.DATA AND R.C_ACQUISTO = H.CODICE), 0) AS V, COALESCE((SELECT "
            "SUM(COALESCE(R.TOTALE, 0)) FROM ACQUISTI_MIS_DETT R WHERE R.ANNO = H.ANNO AND R.DATA = H.DATA AND "
            "R.C_ACQUISTO = H.CODICE), 0) AS T, COALESCE((SELECT SUM(COALESCE(R.TOTSCONTO, 0)) FROM ACQUISTI_MIS_DETT "
            "R "
            "WHERE R.ANNO = H.ANNO AND R.DATA = H.DATA AND R.C_ACQUISTO = H.CODICE), 0) AS S, COALESCE((SELECT "
            "SUM(COALESCE(R.SPESETRASPORTO, 0)) FROM ACQUISTI_MIS_DETT R WHERE R.ANNO = H.ANNO AND R.DATA = H.DATA AND "
            "R.C_ACQUISTO = H.CODICE), 0) AS SP FROM ACQUISTI_MIS H) X WHERE X.IMPONIBILE <> X.I OR X.IMPOSTA <> X.V "
            "OR "
            "X.TOTALE <> X.T OR X.SCONTO <> X.S OR X.SPESE <> X.SP OR X.C_MOV_MAG IS NULL"),
        QStringLiteral(
            "SELECT 'Vendita ' || X.CODICE || ': totale ' || X.TOTALE || ', righe ' || X.T FROM (SELECT H.CODICE, "
            "H.IMPONIBILE, H.IMPOSTA, H.TOTALE, H.C_MOV_MAG, COALESCE((SELECT SUM(COALESCE(R.IMPONIBILE, 0)) FROM "
            "VENDITE_MIS_DETT R WHERE R.ANNO = H.ANNO AND R.DATA = H.DATA AND R.C_VENDITA = H.CODICE), 0) AS I, "
            "COALESCE((SELECT SUM(COALESCE(R.IMPOSTA, 0)) FROM VENDITE_MIS_DETT R WHERE R.ANNO = H.ANNO AND R.DATA = "
            "H.DATA AND R.C_VENDITA = H.CODICE), 0) AS V, COALESCE((SELECT SUM(COALESCE(R.TOTALE, 0)) FROM "
            "VENDITE_MIS_DETT R WHERE R.ANNO = H.ANNO AND R.DATA = H.DATA AND R.C_VENDITA = H.CODICE), 0) AS T FROM "
            "VENDITE_MIS H) X WHERE X.IMPONIBILE <> X.I OR X.IMPOSTA <> X.V OR X.TOTALE <> X.T OR X.C_MOV_MAG IS NULL"),
        QStringLiteral(
            "SELECT 'Movimento ' || X.CODICE || ': totale ' || X.TOTALE || ', righe ' || X.T FROM (SELECT H.CODICE, "
            "H.IMPONIBILE, H.IMPOSTA, H.TOTALE, COALESCE((SELECT SUM(COALESCE(R.IMPONIBILE, 0)) FROM "
            "MOVIMENTI_MAG_DETTAGLI R WHERE R.ANNO = H.ANNO AND R.DATA = H.DATA AND R.C_MOVIMENTO = H.CODICE), 0) AS "
            "I, "
            "COALESCE((SELECT SUM(COALESCE(R.IMPOSTA, 0)) FROM MOVIMENTI_MAG_DETTAGLI R WHERE R.ANNO = H.ANNO AND "
            "R.DATA = "
            "H.DATA AND R.C_MOVIMENTO = H.CODICE), 0) AS V, COALESCE((SELECT SUM(COALESCE(R.TOTALE, 0)) FROM "
            "MOVIMENTI_MAG_DETTAGLI R WHERE R.ANNO = H.ANNO AND R.DATA = H.DATA AND R.C_MOVIMENTO = H.CODICE), 0) AS T "
            "FROM MOVIMENTI_MAG H) X WHERE X.IMPONIBILE <> X.I OR X.IMPOSTA <> X.V OR X.TOTALE <> X.T"),
    };
    QStringList errori;
    // Each check becomes a derived table whose single column is renamed ERRORE, and FIRST 20 keeps
    // at most twenty messages from it, so the nine checks return at most 180.
    for (const QString& sql : controlli)
        for (const db::Row& r : tx.select(QStringLiteral("SELECT FIRST 20 E.ERRORE FROM (%1) E (ERRORE)").arg(sql)))
            errori << r.value(0).toString();
    return errori;
}

QList<QPair<QString, qint64>> NegozioEsempio::conteggi(db::Transaction& tx)
{
    // The fixed order of the report. The last entries count subsets: suspended sales, and movement
    // lines whose FLAG_CHI is MAN, the direct ones.
    static const QList<QPair<QString, QString>> tabelle = {
        {"Comuni", "SELECT COUNT(*) FROM COMUNI"},
        {"Fornitori", "SELECT COUNT(*) FROM FORNITORI"},
        {"Clienti", "SELECT COUNT(*) FROM CLIENTI"},
        {"Magazzini", "SELECT COUNT(*) FROM MAGAZZINI"},
        {"Scaffali", "SELECT COUNT(*) FROM SCAFFALI"},
        {"Articoli", "SELECT COUNT(*) FROM ARTICOLI"},
        {"Misure", "SELECT COUNT(*) FROM ARTICOLI_DETT"},
        {"Acquisti", "SELECT COUNT(*) FROM ACQUISTI_MIS"},
        {"Righe di acquisto", "SELECT COUNT(*) FROM ACQUISTI_MIS_DETT"},
        {"Vendite", "SELECT COUNT(*) FROM VENDITE_MIS"},
        {"Vendite sospese", "SELECT COUNT(*) FROM VENDITE_MIS WHERE FLAG_SOSPESO = 'S'"},
        {"Righe di vendita", "SELECT COUNT(*) FROM VENDITE_MIS_DETT"},
        {"Movimenti di magazzino", "SELECT COUNT(*) FROM MOVIMENTI_MAG"},
        {"Righe dei movimenti", "SELECT COUNT(*) FROM MOVIMENTI_MAG_DETTAGLI"},
        {"Righe dei movimenti diretti", "SELECT COUNT(*) FROM MOVIMENTI_MAG_DETTAGLI WHERE FLAG_CHI = 'MAN'"},
    };
    QList<QPair<QString, qint64>> fatto;
    for (const auto& [nome, sql] : tabelle)
        fatto << qMakePair(nome, tx.selectOne(sql)->value(0).toLongLong());
    return fatto;
}
