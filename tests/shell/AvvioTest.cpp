// The program started as main() starts it, on a folder with or without its archive, and ended by the user or by
// the system (logout, shutdown).
#include "Dataset.h"
#include "ProvaFinestre.h"
#include "SchemaRunner.h"
#include "SegnaliTerminazione.h"
#include "TfrmAbout.h"
#include "TfrmComuni.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <csignal>

namespace {

const QString SenzaArchivio = QStringLiteral("Impossibile connettersi all'archivio del programma!!!");

using Avvio_ = ProvaFinestre;

TEST_F(Avvio_, WithoutAnArchiveTheProgramStaysUsableAndTriesAgainAtEachWindow)
{
    preparaSenzaArchivio();
    // The clerk reads the message slowly: the splash's timer frees the splash meanwhile.
    box().accoda(Qt::Key_Return, Qt::NoModifier, 3500);
    box().accoda(Qt::Key_Return);
    bool aperta = false;
    // Closing the main window ends the run.
    const int rc = comeMain([&] {
        EXPECT_FALSE(m->sessione().connessa());
        EXPECT_TRUE(TfrmAbout::frmAbout.isNull()) << "the splash freed itself";
        m->azione("Archivi", "Comuni")->trigger();
        aperta = m->areaFinestre()->activeSubWindow() != nullptr;
        m->close();
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(box().testi(), (QStringList{SenzaArchivio, SenzaArchivio})) << "again when a window is opened";
    EXPECT_FALSE(aperta);
    EXPECT_FALSE(QFile::exists(percorso("Archivio.GDB"))) << "the program never creates an archive";
}

TEST(SegnaliTerminazione, ASignalArrivedBeforeTheProgramIsReadyWaitsForItInsteadOfKillingIt)
{
    // As main() does first; the signal comes while the program is still starting.
    SegnaliTerminazione::trattieni();
    std::raise(SIGTERM);
    SegnaliTerminazione segnali;
    QSignalSpy richieste(&segnali, &SegnaliTerminazione::terminazioneRichiesta);
    ASSERT_TRUE(richieste.wait(2000));
    EXPECT_TRUE(segnali.ricevuto());
    EXPECT_EQ(segnali.segnale(), SIGTERM);
}

TEST_F(Avvio_, ATerminationSignalDropsPendingRowsAndEndsInOrder)
{
    const int rc = comeMain(
        [&] {
            // As the system does at logout: the signal arrives while a row is pending (and also when a step failed).
            struct Segnale
            {
                ~Segnale() { std::raise(SIGTERM); }
            } segnale;
            auto* f = apri<TfrmComuni>("Archivi", "Comuni");
            ASSERT_TRUE(f);
            tasto(Qt::Key_F3);
            ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Inserimento);
            scrivi(QStringLiteral("PROVA"));
        },
        Fine::DalProgramma);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(box().visti().isEmpty()) << box().testi().join('|').toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmMaster*>(w) && w->isVisible()) << "the main window is gone";
    EXPECT_TRUE(QFile::exists(percorso("Opzioni.INI"))) << "the working year is written";

    // Nothing of the pending row reached the archive, and the archive is free.
    EXPECT_EQ(leggi("SELECT COUNT(*) FROM COMUNI").toInt(), 0);
}

// The real program in a process of its own, as the system ends it.
class ProgrammaReale : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        preparaSenzaArchivio();
        eseguibile = percorso(QStringLiteral("velmora"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_PROGRAMMA), eseguibile));
    }
    // Starts the program, lets it run `attesa` ms, sends SIGTERM and waits for it to end.
    void terminaDopo(int attesa)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(eseguibile, {});
        ASSERT_TRUE(p.waitForStarted());
        QTest::qWait(attesa);
        ASSERT_EQ(p.state(), QProcess::Running);
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(20000));
        uscita = p.exitStatus();
        codice = p.exitCode();
        errori = QString::fromUtf8(p.readAllStandardError());
    }

    QString eseguibile;
    QProcess::ExitStatus uscita = QProcess::CrashExit;
    int codice = -1;
    QString errori;
};

TEST_F(ProgrammaReale, EndsInOrderWhileTheMissingArchiveMessageWaits)
{
    // The message waits for an answer; the splash's 3 s timer fires meanwhile.
    ASSERT_NO_FATAL_FAILURE(terminaDopo(4000));
    EXPECT_EQ(uscita, QProcess::NormalExit) << errori.toStdString();
    EXPECT_EQ(codice, 0);
    EXPECT_TRUE(QFile::exists(percorso("Opzioni.INI")));
}

TEST_F(ProgrammaReale, EndsInOrderWithItsArchiveOpen)
{
    ProgrammaDiProva conArchivio;
    ASSERT_TRUE(QFile::copy(conArchivio.percorso("Archivio.GDB"), percorso("Archivio.GDB")));
    ASSERT_NO_FATAL_FAILURE(terminaDopo(2500));
    EXPECT_EQ(uscita, QProcess::NormalExit) << errori.toStdString();
    EXPECT_EQ(codice, 0);
    QFile ini(percorso("Opzioni.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("ANNO=")));
}

TEST_F(ProgrammaReale, ATerminationSignalDuringTheFirstUpgradeEndsInOrder)
{
    // An archive as the setup command creates it: empty, every script still to apply when the program connects. The
    // signal arrives at several moments, during the upgrade or after it.
    for (const int attesa : {50, 150, 300, 600, 1200}) {
        SCOPED_TRACE(attesa);
        QFile::remove(percorso("Archivio.GDB"));
        QFile::remove(percorso("Opzioni.INI"));
        {
            TestDatabase vuoto(TestDatabase::Content::Empty);
            vuoto.connection().close();
            ASSERT_TRUE(QFile::copy(vuoto.filePath(), percorso("Archivio.GDB")));
        }
        ASSERT_NO_FATAL_FAILURE(terminaDopo(attesa));
        EXPECT_EQ(uscita, QProcess::NormalExit) << errori.toStdString();
        EXPECT_EQ(codice, 0);
        EXPECT_FALSE(errori.contains(QStringLiteral("shutdown"), Qt::CaseInsensitive)) << errori.toStdString();
    }
    // However it was interrupted, the archive opens and is complete.
    db::ConnectionProfile profilo;
    profilo.databasePath = percorso("Archivio.GDB");
    db::Connection c;
    c.open(profilo);
    db::SchemaRunner().upgrade(c);
    db::Transaction tx(c, {.readOnly = true});
    EXPECT_TRUE(tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM VALORIDEFAULT")));
}

} // namespace
