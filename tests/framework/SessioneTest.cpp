#include "Sessione.h"

#include "AvvisoAttesa.h"
#include "BoxDaTastiera.h"
#include "Impostazioni.h"
#include "SchemaRunner.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString Impossibile = QStringLiteral("Impossibile connettersi all'archivio del programma!!!");
const QString Connessione = QStringLiteral("Connessione all'archivio in corso...");
const QString Aggiornamento = QStringLiteral("Aggiornamento dell'archivio in corso, non spegnere il computer...");

// The busy notices as the user saw them: the text of every notice that was painted on screen.
class AvvisiDipinti : public QObject
{
public:
    AvvisiDipinti() { qApp->installEventFilter(this); }
    ~AvvisiDipinti() override { qApp->removeEventFilter(this); }
    QStringList testi;

    // After the work a notice must be gone, or it would keep the program modal.
    static int rimasti()
    {
        int quanti = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            quanti += qobject_cast<AvvisoAttesa*>(w) != nullptr;
        return quanti;
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            if (auto* avviso = qobject_cast<AvvisoAttesa*>(oggetto); avviso && !testi.contains(avviso->testo()))
                testi << avviso->testo();
        return false;
    }
};

// A TCP port on loopback. While it listens the system completes every connection by itself, and nobody ever
// answers on them; closed, nothing listens there.
class PortaMuta
{
public:
    PortaMuta() : m_socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in indirizzo{};
        indirizzo.sin_family = AF_INET;
        indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t lunghezza = sizeof indirizzo;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) == 0 &&
            listen(m_socket, 8) == 0 && getsockname(m_socket, reinterpret_cast<sockaddr*>(&indirizzo), &lunghezza) == 0)
            m_porta = ntohs(indirizzo.sin_port);
    }
    ~PortaMuta() { chiudi(); }
    PortaMuta(const PortaMuta&) = delete;
    PortaMuta& operator=(const PortaMuta&) = delete;

    [[nodiscard]] int porta() const { return m_porta; }
    void chiudi()
    {
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
    }

private:
    int m_socket;
    int m_porta = 0;
};

void scriviIni(const QTemporaryDir& cartella, const QString& testo)
{
    QFile f(cartella.filePath(Impostazioni::nomeFile()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testo.toUtf8());
}

TEST(ImpostazioniConnessione, TheWaitForTheServerIsASettingWithAFewSecondsByDefault)
{
    struct Caso
    {
        const char* riga;
        int secondi;
    };
    const Caso casi[] = {{"", 10},
                         {"ATTESA_CONNESSIONE=3", 3},
                         {"ATTESA_CONNESSIONE=0", 10},
                         {"ATTESA_CONNESSIONE=-5", 10},
                         {"ATTESA_CONNESSIONE=tanto", 10}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.riga);
        QTemporaryDir cartella;
        scriviIni(cartella, QStringLiteral("[DATABASE]\nMODALITA=SERVER\nSERVER=10.0.0.5\n%1\n").arg(caso.riga));
        const db::ConnectionProfile profilo = Impostazioni(cartella.path()).profiloConnessione();
        EXPECT_EQ(profilo.connectTimeout, caso.secondi);
        EXPECT_EQ(profilo.host, QStringLiteral("10.0.0.5"));
    }
}

// A server that takes the connection and never answers, and an address where nothing listens: the program says
// so within the bound instead of freezing for minutes, and shows that it is connecting meanwhile.
TEST(SessioneConnessione, AServerThatDoesNotAnswerFailsWithinTheBoundWithTheReason)
{
    struct Caso
    {
        const char* nome;
        bool ascolta;
        QString motivo;
    };
    const Caso casi[] = {
        {"accepts and never answers", true, QStringLiteral("Il server %1 non ha risposto entro 2 secondi.")},
        {"nothing listens", false, QStringLiteral("Il server %1 non è raggiungibile.")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        PortaMuta muta;
        ASSERT_NE(muta.porta(), 0);
        const QString server = QStringLiteral("127.0.0.1/%1").arg(muta.porta());
        if (!caso.ascolta)
            muta.chiudi();
        QTemporaryDir cartella;
        scriviIni(cartella, QStringLiteral("[DATABASE]\nMODALITA=SERVER\nSERVER=%1\nPERCORSO=/srv/Archivio.GDB\n"
                                           "ATTESA_CONNESSIONE=2\n")
                                .arg(server));
        Sessione sessione(cartella.path());
        AvvisiDipinti avvisi;
        BoxDaTastiera tastiera;
        tastiera.accoda(Qt::Key_Return);

        QElapsedTimer durata;
        durata.start();
        EXPECT_FALSE(sessione.ConnettiArchivio());
        // A guard, not a measure: without the bound the client library waits about three minutes.
        EXPECT_LT(durata.elapsed(), 20000);

        EXPECT_FALSE(sessione.connessa());
        ASSERT_EQ(tastiera.visti().size(), 1);
        EXPECT_EQ(tastiera.visti().first().icona, QMessageBox::Critical);
        EXPECT_EQ(tastiera.visti().first().testo, Impossibile + u'\n' + caso.motivo.arg(server));
        EXPECT_EQ(avvisi.testi, QStringList{Connessione});
        EXPECT_EQ(AvvisiDipinti::rimasti(), 0);
    }
}

// An archive left by an older program, upgraded at connect: the notice is on screen while the scripts run; when a
// previous upgrade was interrupted half-way, its copy is put back first and the shop is told.
TEST(SessioneConnessione, UpgradeShowsThatItRunsAndAnInterruptedOneIsPutBackAndSaid)
{
    if (TestDatabase::serverMode())
        GTEST_SKIP() << "the program folder's archive is embedded";
    struct Caso
    {
        const char* nome;
        bool interrotto;
    };
    const Caso casi[] = {{"a plain upgrade", false}, {"after an upgrade cut short half-way", true}};
    const QList<db::SchemaRunner::Script> tutti = db::SchemaRunner::builtInScripts();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir cartella;
        const QString archivio = cartella.filePath(Impostazioni::nomeArchivio());
        {
            TestDatabase vecchio(TestDatabase::Content::Empty);
            db::SchemaRunner(tutti.mid(0, 1)).upgrade(vecchio.connection());
            db::Transaction tx(vecchio.connection());
            tx.execute(QStringLiteral("INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (7, 'FORLÌ')"));
            tx.commit();
            vecchio.connection().close();
            ASSERT_TRUE(QFile::copy(vecchio.filePath(), archivio));
        }
        if (caso.interrotto) {
            // Stopped as a crash would stop it: nothing after that statement runs, nothing is put back.
            struct Interruzione
            {
            };
            db::Connection connessione;
            connessione.open(Impostazioni(cartella.path()).profiloConnessione());
            db::SchemaRunner aggiornamento;
            aggiornamento.setObserver([](const db::SchemaRunner::Progress& p) {
                if (p.stage == db::SchemaRunner::Progress::Stage::StatementApplied && p.done == p.total / 2)
                    throw Interruzione{};
            });
            EXPECT_THROW(aggiornamento.upgrade(connessione), Interruzione);
            connessione.close();
        }

        Sessione sessione(cartella.path());
        AvvisiDipinti avvisi;
        BoxDaTastiera tastiera;
        ASSERT_TRUE(sessione.ConnettiArchivio());

        EXPECT_EQ(avvisi.testi, QStringList{Aggiornamento});
        EXPECT_EQ(AvvisiDipinti::rimasti(), 0);
        if (caso.interrotto) {
            ASSERT_EQ(tastiera.visti().size(), 1);
            EXPECT_EQ(tastiera.visti().first().icona, QMessageBox::Information);
            EXPECT_EQ(tastiera.visti().first().testo,
                      QStringLiteral("L'aggiornamento precedente dell'archivio si era interrotto: l'archivio è stato "
                                     "ripristinato dalla copia salvata prima di quell'aggiornamento e poi aggiornato "
                                     "di nuovo."));
        } else {
            EXPECT_TRUE(tastiera.visti().isEmpty());
        }
        EXPECT_EQ(db::SchemaRunner::installedVersion(sessione.connessione()), tutti.last().version);
        db::Transaction tx(sessione.connessione(), {.readOnly = true});
        const auto riga = tx.selectOne(QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE CODICE = 7"));
        ASSERT_TRUE(riga.has_value());
        EXPECT_EQ(riga->value(0).toString(), QStringLiteral("FORLÌ"));
        EXPECT_FALSE(QFileInfo::exists(db::SchemaRunner::copyPath(sessione.profilo(), tutti.first().version)));
    }
}

} // namespace
