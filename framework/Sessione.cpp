#include "Sessione.h"

#include "AvvisoAttesa.h"
#include "DbError.h"
#include "Messaggi.h"
#include "SchemaRunner.h"
#include "Statement.h"
#include "Transaction.h"

#include <QDir>
#include <optional>

namespace {
Sessione* g_corrente = nullptr;
}

Sessione::Sessione(const QString& cartellaProgramma, QObject* parent)
    : QObject(parent), m_cartella(cartellaProgramma), m_impostazioni(cartellaProgramma), m_anni(this)
{
    m_annoEsercizio = m_impostazioni.anno();
    g_corrente = this;
    m_anni.impostaSql(QStringLiteral("SELECT * FROM ANNO"));
    m_anni.impostaChiavi({QStringLiteral("ANNO")});
    m_anni.impostaOrdinabili({QStringLiteral("ANNO"), QStringLiteral("INCREMENTALEFATTURE"),
                              QStringLiteral("INCREMENTALEDDT")});
    m_anni.impostaEtichetta(QStringLiteral("ANNO"), QStringLiteral("Anno"));
    m_anni.ordina(QStringLiteral("ANNO"));
    connect(&m_anni, &Dataset::rigaCambiata, this, &Sessione::rileggiOpzioni);
}

Sessione::~Sessione()
{
    m_anni.chiudi();
    m_tranLista.reset();
    m_tran.reset();
    m_connessione.close();
    if (g_corrente == this)
        g_corrente = nullptr;
}

QString Sessione::percorsoFile(const QString& percorso)
{
    if (percorso.isEmpty() || QDir::isAbsolutePath(QDir::fromNativeSeparators(percorso)))
        return percorso;
    const Sessione* s = corrente();
    return s ? QDir(s->cartellaProgramma()).filePath(QDir::fromNativeSeparators(percorso)) : percorso;
}

void Sessione::legaAnnoEsercizio(Dataset* dataset, const QString& parametro)
{
    if (Sessione* s = corrente())
        dataset->legaParametro(parametro, &s->Anni(), QStringLiteral("ANNO"));
    else
        dataset->impostaParametro(parametro, db::Value());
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
    if (m_connessione.isOpen())
        return true;
    static const QString messaggio = QStringLiteral("Impossibile connettersi all'archivio del programma!!!");
    // The settings are read again at every attempt: they may have changed.
    const db::ConnectionProfile profilo = m_impostazioni.profiloConnessione();
    db::SchemaRunner aggiornamento;
    int applicati = 0;
    try {
        apriConnessione(parent, profilo);
        // A newer program first brings the archive to its own version.
        applicati = aggiornaArchivio(parent, aggiornamento);
    } catch (const db::SchemaRunner::Error& e) {
        m_connessione.close();
        Messaggi::errore(parent, messaggio + u'\n' + e.reason());
        return false;
    } catch (const db::DbError& e) {
        m_connessione.close();
        const QString motivo = motivoConnessioneFallita(e, profilo);
        Messaggi::errore(parent, motivo.isEmpty() ? messaggio : messaggio + u'\n' + motivo);
        return false;
    }
    if (aggiornamento.restoredInterruptedUpgrade()) {
        const QString fine = applicati > 0 ? QStringLiteral(" e poi aggiornato di nuovo.") : QStringLiteral(".");
        Messaggi::informazione(parent, QStringLiteral("L'aggiornamento precedente dell'archivio si era interrotto: "
                                                      "l'archivio è stato ripristinato dalla copia salvata prima di "
                                                      "quell'aggiornamento") +
                                           fine);
    }
    ConnAfterConnect();
    emit connessioneAperta();
    return true;
}

void Sessione::apriConnessione(QWidget* parent, const db::ConnectionProfile& profilo)
{
    // Only a server can keep the program waiting here, up to the bound of the settings.
    std::optional<AvvisoAttesa> avviso;
    if (profilo.mode == db::ConnectionProfile::Mode::Server) {
        avviso.emplace(parent, QStringLiteral("Connessione all'archivio in corso..."));
        avviso->mostra();
    }
    m_connessione.open(profilo);
}

int Sessione::aggiornaArchivio(QWidget* parent, db::SchemaRunner& aggiornamento)
{
    // Shown from the first step of an upgrade until it ends, whichever way: a window that looks frozen in the
    // middle of an upgrade invites switching the computer off.
    std::optional<AvvisoAttesa> avviso;
    aggiornamento.setObserver([&](const db::SchemaRunner::Progress& passo) {
        if (!avviso) {
            avviso.emplace(parent, QStringLiteral("Aggiornamento dell'archivio in corso, non spegnere il computer..."));
            avviso->mostra();
        }
        avviso->avanza(passo.done, passo.total);
    });
    return aggiornamento.upgrade(m_connessione);
}

QString Sessione::motivoConnessioneFallita(const db::DbError& errore, const db::ConnectionProfile& profilo)
{
    // Codes of the client library: a server that accepted the connection and never answered within the bound,
    // one that cannot be reached at all, and a password it refused.
    constexpr qint64 connessioneRifiutata = 335544421;
    constexpr qint64 accessoNegato = 335544472;
    if (profilo.mode != db::ConnectionProfile::Mode::Server)
        return {};
    if (errore.hasCode(connessioneRifiutata))
        return QStringLiteral("Il server %1 non ha risposto entro %2 secondi.")
            .arg(profilo.host)
            .arg(profilo.connectTimeout);
    if (errore.hasCode(db::codes::NetworkError))
        return QStringLiteral("Il server %1 non è raggiungibile.").arg(profilo.host);
    if (errore.hasCode(accessoNegato))
        return QStringLiteral("Il server %1 non ha accettato la password: controllare PASSWORD nella sezione "
                              "[DATABASE] di Opzioni.INI o la variabile d'ambiente %2.")
            .arg(profilo.host, Impostazioni::variabilePassword());
    return {};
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
        m_tran->rollback();
    }
    try {
        m_anni.impostaTransazioni(m_tran.get(), m_tranLista.get());
        m_anni.apri();
        // An INI year that is not in the list leaves the list on its first row; AnnoEsercizio keeps its value.
        if (!m_anni.posiziona(QStringLiteral("ANNO"), m_annoEsercizio))
            m_anni.primo();
    } catch (const db::DbError&) {
        m_anni.chiudi();
    }
    // Another archive, perhaps: its own options.
    rileggiOpzioni();
    leggiBarraAiuto();
    m_statistiche.startIfDue();
}

db::Value Sessione::opzione(const QString& colonna)
{
    if (!m_connessione.isOpen())
        return {};
    if (!m_opzioni || m_commitOpzioni != m_connessione.commits()) {
        try {
            db::Transaction tx(m_connessione, {.readOnly = true});
            const quint64 commit = m_connessione.commits();
            m_opzioni = OpzioniArchivio::leggi(tx);
            m_commitOpzioni = commit;
        } catch (const db::DbError&) {
            // Nothing kept: the next use tries again.
            m_opzioni.reset();
            return {};
        }
    }
    return m_opzioni->valore(colonna);
}

void Sessione::leggiBarraAiuto()
{
    if (!m_connessione.isOpen())
        return;
    emit barraAiuto(opzione(QStringLiteral("BARRAAIUTO")).toString() == QStringLiteral("S"));
}

int Sessione::annoCorrente() const
{
    return m_anni.aperto() ? m_anni.valore(QStringLiteral("ANNO")).toInt() : 0;
}

void Sessione::Disconnetti()
{
    if (!m_connessione.isOpen())
        return;
    m_anni.chiudi();
    m_tranLista.reset();
    m_tran.reset();
    m_connessione.close();
    rileggiOpzioni();
    emit connessioneChiusa();
}
