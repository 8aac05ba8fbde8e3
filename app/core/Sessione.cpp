/*
 * Holds the program's connection to the archive, its settings and the dataset of years, and
 * publishes the latest instance through corrente(). ConnettiArchivio opens the connection and
 * upgrades the schema. ConnAfterConnect then creates a read-write and a read-only transaction,
 * runs the archive's initialisation procedure, opens the years on the working year and reads the
 * help-bar flag. Disconnetti and the destructor take this down in reverse order: first the years,
 * then the transactions, then the connection. The working year is copied in from the settings by
 * LeggiOpzioni and written back by ScriviOpzioni.
 */
#include "Sessione.h"

#include "DbError.h"
#include "Messaggi.h"
#include "SchemaRunner.h"
#include "Statement.h"
#include "Transaction.h"

namespace {
Sessione* g_corrente = nullptr;
}

Sessione::Sessione(const QString& cartellaProgramma, QObject* parent)
    : QObject(parent), m_cartella(cartellaProgramma), m_impostazioni(cartellaProgramma), m_anni(this)
{
    m_annoEsercizio = m_impostazioni.anno();
    // The last Sessione constructed becomes the current one; the destructor clears the pointer
    // only if it still points at this instance.
    g_corrente = this;
    m_anni.impostaSql(QStringLiteral("SELECT * FROM ANNO"));
    m_anni.impostaChiavi({QStringLiteral("ANNO")});
    m_anni.impostaOrdinabili({QStringLiteral("ANNO"), QStringLiteral("INCREMENTALEFATTURE"),
                              QStringLiteral("INCREMENTALEDDT")});
    m_anni.impostaEtichetta(QStringLiteral("ANNO"), QStringLiteral("Anno"));
    // SQL, key, sortable columns and order are fixed here once; the dataset is opened only after a
    // connection exists.
    m_anni.ordina(QStringLiteral("ANNO"));
}

Sessione::~Sessione()
{
    // The dataset uses the transactions and the transactions use the connection, so they are
    // released in that order.
    m_anni.chiudi();
    m_tranLista.reset();
    m_tran.reset();
    m_connessione.close();
    if (g_corrente == this)
        g_corrente = nullptr;
}

Sessione* Sessione::corrente()
{
    return g_corrente;
}

void Sessione::LeggiOpzioni()
{
    m_impostazioni.leggi();
    m_annoEsercizio = m_impostazioni.anno();
}

bool Sessione::ScriviOpzioni()
{
    m_impostazioni.impostaAnno(m_annoEsercizio);
    return m_impostazioni.scrivi();
}

bool Sessione::ConnettiArchivio(QWidget* parent)
{
    // An open connection returns true at once, with no new schema upgrade and no connessioneAperta
    // signal.
    if (m_connessione.isOpen())
        return true;
    static const QString messaggio = QStringLiteral("Impossibile connettersi all'archivio del programma!!!");
    try {
        // The path is taken again at every attempt: the settings may have changed.
        m_connessione.open(m_impostazioni.profiloConnessione());
        // A newer program first brings the archive to its own version.
        db::SchemaRunner().upgrade(m_connessione);
    } catch (const db::SchemaRunner::Error& e) {
        // On failure the connection is closed again, so the next attempt starts from scratch; the
        // schema runner's reason is appended to the message.
        m_connessione.close();
        Messaggi::errore(parent, messaggio + u'\n' + e.reason());
        return false;
    } catch (const db::DbError&) {
        m_connessione.close();
        Messaggi::errore(parent, messaggio);
        return false;
    }
    ConnAfterConnect();
    emit connessioneAperta();
    return true;
}

void Sessione::ConnAfterConnect()
{
    // The archive brings itself up to date; the program relies on nothing it returns, so errors are ignored.
    m_tran = std::make_unique<db::Transaction>(m_connessione);
    m_tranLista = std::make_unique<db::Transaction>(m_connessione, db::TransactionOptions{.readOnly = true});
    try {
        m_tran->execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
        m_tran->commit();
    } catch (const db::DbError&) {
        // A failing initialisation procedure is rolled back and the connection goes on regardless.
        m_tran->rollback();
    }
    try {
        m_anni.impostaTransazioni(m_tran.get(), m_tranLista.get());
        m_anni.apri();
        // An INI year that is not in the list leaves the list on its first row; AnnoEsercizio keeps its value.
        if (!m_anni.posiziona(QStringLiteral("ANNO"), m_annoEsercizio))
            m_anni.primo();
    } catch (const db::DbError&) {
        // A database error while opening the years leaves them closed, so annoCorrente returns 0,
        // while the connection stays open.
        m_anni.chiudi();
    }
    leggiBarraAiuto();
}

void Sessione::leggiBarraAiuto()
{
    if (!m_connessione.isOpen())
        return;
    try {
        db::Transaction tx(m_connessione, {.readOnly = true});
        const auto riga = tx.selectOne(QStringLiteral("SELECT BARRAAIUTO FROM VALORIDEFAULT"));
        // Only exactly "S" turns the bar on; no row, any other value or an error turns it off.
        emit barraAiuto(riga && riga->value(0).toString() == QStringLiteral("S"));
    } catch (const db::DbError&) {
        emit barraAiuto(false);
    }
}

int Sessione::annoCorrente() const
{
    return m_anni.aperto() ? m_anni.valore(QStringLiteral("ANNO")).toInt() : 0;
}

void Sessione::Disconnetti()
{
    // When already disconnected, nothing is closed and connessioneChiusa is not emitted.
    if (!m_connessione.isOpen())
        return;
    m_anni.chiudi();
    m_tranLista.reset();
    m_tran.reset();
    m_connessione.close();
    emit connessioneChiusa();
}
