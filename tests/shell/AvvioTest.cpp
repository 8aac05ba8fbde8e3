// The program started as main() starts it, on a folder with or without its archive, and ended by the user or by
// the system (logout, shutdown).
#include "AreaFinestre.h"
#include "Avvio.h"
#include "BoxDaTastiera.h"
#include "Dataset.h"
#include "Messaggi.h"
#include "ProgrammaDiProva.h"
#include "SchemaRunner.h"
#include "Sessione.h"
#include "TfrmAbout.h"
#include "TfrmComuni.h"
#include "TfrmMaster.h"
#include "Transaction.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString SenzaArchivio = QStringLiteral("Impossibile connettersi all'archivio del programma!!!");

TfrmMaster* principale()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TfrmMaster*>(w); m && m->isVisible())
            return m;
    return nullptr;
}

// Runs `passo` once the program's main window is up and its start has finished, inside the program's loop.
void quandoAvviato(std::function<void(TfrmMaster*)> passo)
{
    auto* attesa = new QTimer;
    attesa->setInterval(50);
    QObject::connect(attesa, &QTimer::timeout, [attesa, passo] {
        TfrmMaster* m = principale();
        if (!m || QApplication::activeModalWidget())
            return;
        attesa->stop();
        attesa->deleteLater();
        passo(m);
    });
    attesa->start();
}

class Avvio_ : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (TestDatabase::serverMode())
            GTEST_SKIP() << "the program is started on its embedded archive";
    }
};

TEST_F(Avvio_, WithoutAnArchiveTheProgramStaysUsableAndTriesAgainAtEachWindow)
{
    ProgrammaDiProva programma({}, false);
    BoxDaTastiera box;
    // The clerk reads the message slowly: the splash's timer frees the splash meanwhile.
    box.accoda(Qt::Key_Return, Qt::NoModifier, 3500);
    box.accoda(Qt::Key_Return);
    bool aperta = false;
    quandoAvviato([&](TfrmMaster* m) {
        EXPECT_FALSE(m->sessione().connessa());
        EXPECT_TRUE(TfrmAbout::frmAbout.isNull()) << "the splash freed itself";
        m->azione("Archivi", "Comuni")->trigger();
        aperta = m->areaFinestre()->activeSubWindow() != nullptr;
        m->close();
    });
    // Closing the main window ends the run; should it not, the test still ends and says so.
    bool bloccato = false;
    QTimer::singleShot(30000, [&bloccato] {
        bloccato = true;
        QCoreApplication::exit(1);
    });
    const int rc = Avvio::esegui(programma.cartella.path());
    EXPECT_FALSE(bloccato) << "closing the main window must end the program";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(box.testi(), (QStringList{SenzaArchivio, SenzaArchivio})) << "again when a window is opened";
    EXPECT_FALSE(aperta);
    EXPECT_FALSE(QFile::exists(programma.percorso("Archivio.GDB"))) << "the program never creates an archive";
}

TEST_F(Avvio_, ATerminationSignalDropsPendingRowsAndEndsInOrder)
{
    ProgrammaDiProva programma;
    Messaggi::registra(true);
    quandoAvviato([&](TfrmMaster* m) {
        // As the system does at logout: the signal arrives while a row is pending (and also when a step failed).
        struct Segnale
        {
            ~Segnale() { std::raise(SIGTERM); }
        } segnale;
        m->azione("Archivi", "Comuni")->trigger();
        auto* f = qobject_cast<TfrmComuni*>(m->areaFinestre()->activeSubWindow()->widget());
        ASSERT_TRUE(f);
        // Keys come through the event loop, after the window's activation.
        QApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        ASSERT_EQ(f->Comuni->stato(), Dataset::Stato::Inserimento);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PROVA"));
    });
    bool bloccato = false;
    QTimer::singleShot(30000, [&bloccato] {
        bloccato = true;
        QCoreApplication::exit(1);
    });
    const int rc = Avvio::esegui(programma.cartella.path());
    EXPECT_FALSE(bloccato) << "the signal must end the program";
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(Messaggi::mostrati().isEmpty()) << Messaggi::testiMostrati().join('|').toStdString();
    Messaggi::registra(false);
    EXPECT_EQ(principale(), nullptr);
    EXPECT_TRUE(QFile::exists(programma.percorso("Opzioni.INI"))) << "the working year is written";

    // Nothing of the pending row reached the archive, and the archive is free.
    db::ConnectionProfile profilo;
    profilo.databasePath = programma.percorso("Archivio.GDB");
    db::Connection c;
    c.open(profilo);
    db::Transaction tx(c, {.readOnly = true});
    EXPECT_EQ(tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM COMUNI"))->value(0).toInt(), 0);
}

// The real program in a process of its own, as the system ends it.
class ProgrammaReale : public Avvio_
{
protected:
    void SetUp() override
    {
        Avvio_::SetUp();
        if (IsSkipped())
            return;
        eseguibile = programma.percorso(QStringLiteral("velmora"));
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

    ProgrammaDiProva programma{{}, false};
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
    EXPECT_TRUE(QFile::exists(programma.percorso("Opzioni.INI")));
}

TEST_F(ProgrammaReale, EndsInOrderWithItsArchiveOpen)
{
    ProgrammaDiProva conArchivio;
    ASSERT_TRUE(QFile::copy(conArchivio.percorso("Archivio.GDB"), programma.percorso("Archivio.GDB")));
    ASSERT_NO_FATAL_FAILURE(terminaDopo(2500));
    EXPECT_EQ(uscita, QProcess::NormalExit) << errori.toStdString();
    EXPECT_EQ(codice, 0);
    QFile ini(programma.percorso("Opzioni.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("ANNO=")));
}

TEST_F(ProgrammaReale, ATerminationSignalDuringTheFirstUpgradeEndsInOrder)
{
    // An archive as the setup command creates it: empty, every script still to apply when the program connects. The
    // signal arrives at several moments, during the upgrade or after it.
    for (const int attesa : {50, 150, 300, 600, 1200}) {
        SCOPED_TRACE(attesa);
        QFile::remove(programma.percorso("Archivio.GDB"));
        QFile::remove(programma.percorso("Opzioni.INI"));
        {
            TestDatabase vuoto(TestDatabase::Content::Empty);
            vuoto.connection().close();
            ASSERT_TRUE(QFile::copy(vuoto.filePath(), programma.percorso("Archivio.GDB")));
        }
        ASSERT_NO_FATAL_FAILURE(terminaDopo(attesa));
        EXPECT_EQ(uscita, QProcess::NormalExit) << errori.toStdString();
        EXPECT_EQ(codice, 0);
        EXPECT_FALSE(errori.contains(QStringLiteral("shutdown"), Qt::CaseInsensitive)) << errori.toStdString();
    }
    // However it was interrupted, the archive opens and is complete.
    db::ConnectionProfile profilo;
    profilo.databasePath = programma.percorso("Archivio.GDB");
    db::Connection c;
    c.open(profilo);
    db::SchemaRunner().upgrade(c);
    db::Transaction tx(c, {.readOnly = true});
    EXPECT_TRUE(tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM VALORIDEFAULT")));
}

} // namespace
