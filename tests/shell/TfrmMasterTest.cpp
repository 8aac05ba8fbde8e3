/*
 * Tests the main window's command dispatcher and menu guard, year selection, navigator, help
 * panel, settings file and closing. Commands are built with comando and registered on m before
 * their menu action is triggered. The Finta and FintaModale windows count live instances in static
 * counters, and Finta can refuse to close. The MainWindow fixture's allestisci installs a Modale
 * handler that counts modal windows and accepts them without a loop, so triggering a modal command
 * returns at once. The year-selection test clears that handler to get a really modal window.
 */
#include "BarraNavigazione.h"
#include "ControlloChiusura.h"
#include "FileIni.h"
#include "GrigliaDati.h"
#include "Modale.h"
#include "ProvaFinestre.h"
#include "TfrmSelezioneAnno.h"

#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>

namespace {

// Shown each time the archive cannot be reached, at start and again when a window tries to
// reconnect.
const QString Impossibile = QStringLiteral("Impossibile connettersi all'archivio del programma!!!");
// The refusal of the year-selection command while a child window is open.
const QString ChiudereTutte = QStringLiteral("Chiudere tutte le finestre attive");

// A child window that counts its instances and may refuse to close.
class Finta : public QWidget, public ControlloChiusura
{
public:
    explicit Finta(const QString& titolo, QWidget* parent = nullptr) : QWidget(parent)
    {
        setWindowTitle(titolo);
        // Paired with the decrement in the destructor, so vive counts live instances across all
        // tests. Tests compare it with a value taken beforehand.
        ++vive;
    }
    ~Finta() override { --vive; }
    // Shows the message only when refusing, so each refused close attempt yields exactly one box.
    // The return value tells the caller whether closing may go on.
    bool FormCloseQuery() override
    {
        if (!chiudibile)
            Messaggi::avviso(this,
                             QStringLiteral("Per chiudere la finestra è necessario completare l'operazione in corso"));
        return chiudibile;
    }
    // Routes Qt close requests through FormCloseQuery, so both close() and the program's own close
    // checks get the same answer.
    void closeEvent(QCloseEvent* e) override
    {
        if (FormCloseQuery())
            e->accept();
        else
            e->ignore();
    }
    // Set by tests to make the window refuse, and set back to let the program close.
    bool chiudibile = true;
    static inline int vive = 0;
};

class FintaModale : public QDialog
{
public:
    // Counted so tests can show that every modal instance is destroyed once its command returns.
    explicit FintaModale(QWidget* parent) : QDialog(parent) { ++vive; }
    ~FintaModale() override { --vive; }
    static inline int vive = 0;
};

// The main window with commands of its own: modal windows are counted and accepted without a loop.
class MainWindow : public ProvaFinestre
{
protected:
    void allestisci() override
    {
        // Every modal window passes through this handler instead of a real exec. It is counted and
        // reported as Accepted.
        Modale::impostaGestore([this](QDialog*) {
            ++modaliMostrate;
            return int(QDialog::Accepted);
        });
    }
    // Builds a Comando with only menu, entry and mode set; each test adds crea or azione before
    // registering it.
    static Comando comando(const QString& menu, const QString& voce, Comando::Modo modo)
    {
        Comando c;
        c.menu = menu;
        c.voce = voce;
        c.modo = modo;
        return c;
    }
    int modaliMostrate = 0;
};

TEST_F(MainWindow, DispatcherOpensEachKindOfWindowAsItsMenuEntrySays)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    int modiCambiati = 0;

    auto figlia = comando("Archivi", "Comuni", Comando::Modo::Figlia);
    figlia.crea = [](QWidget*) { return new Finta("Comuni"); };
    m->registraComando(figlia);
    auto massimizzata = comando("Archivi", "Clienti", Comando::Modo::FigliaMassimizzata);
    massimizzata.crea = [](QWidget*) { return new Finta("Clienti"); };
    m->registraComando(massimizzata);
    auto modale = comando("Magazzino +", "Azzera Movimenti", Comando::Modo::Modale);
    // A non-null sentinel, so the later check for nullptr proves the creator ran and was given a
    // null parent.
    QWidget* genitoreModale = reinterpret_cast<QWidget*>(1);
    modale.crea = [&](QWidget* p) {
        genitoreModale = p;
        return new FintaModale(p);
    };
    m->registraComando(modale);
    auto posseduta = comando("Magazzino +", "Movimenti Rapidi", Comando::Modo::ModaleDiPrincipale);
    QWidget* genitorePosseduta = nullptr;
    posseduta.crea = [&](QWidget* p) {
        genitorePosseduta = p;
        return new FintaModale(p);
    };
    m->registraComando(posseduta);
    auto strumento = comando("Magazzino +", "Informazioni Articoli", Comando::Modo::Strumento);
    int strumentiCreati = 0;
    strumento.crea = [&](QWidget* p) {
        ++strumentiCreati;
        return new QWidget(p);
    };
    m->registraComando(strumento);
    auto conModo = comando("Magazzino +", "Statistiche", Comando::Modo::FigliaMassimizzata);
    conModo.crea = [](QWidget*) { return new Finta("Statistiche"); };
    // Counted once per show, including shows of the instance that already exists.
    conModo.primaDiMostrare = [&](QWidget*) { ++modiCambiati; };
    m->registraComando(conModo);

    // A lasting child: one instance, brought forward when asked again.
    m->azione("Archivi", "Comuni")->trigger();
    // A plain Figlia opens not maximised.
    EXPECT_FALSE(m->areaFinestre()->activeSubWindow()->isMaximized());
    m->azione("Archivi", "Clienti")->trigger();
    ASSERT_EQ(m->finestreFiglie().size(), 2);
    m->azione("Archivi", "Comuni")->trigger();
    // The second trigger of Comuni reuses its instance and activates it instead of adding a third
    // window.
    EXPECT_EQ(m->finestreFiglie().size(), 2);
    EXPECT_EQ(m->areaFinestre()->activeSubWindow()->widget()->windowTitle(), "Comuni");
    EXPECT_EQ(m->didascaliaAbout()->text(), "Comuni") << "the information panel shows the active window";

    // Maximised after every show, also after being restored by the user.
    QMdiSubWindow* clienti = nullptr;
    for (auto* s : m->areaFinestre()->subWindowList())
        if (s->widget()->windowTitle() == "Clienti")
            clienti = s;
    ASSERT_TRUE(clienti);
    // Restores the window as a user would, before triggering it again.
    clienti->showNormal();
    m->azione("Archivi", "Clienti")->trigger();
    EXPECT_TRUE(clienti->isMaximized());

    // Modal kinds: a fresh instance each time, freed afterwards; the owned one belongs to the main window.
    m->azione("Magazzino +", "Azzera Movimenti")->trigger();
    m->azione("Magazzino +", "Azzera Movimenti")->trigger();
    EXPECT_EQ(modaliMostrate, 2);
    // Both Modale instances were freed after their command, and each had a null parent.
    EXPECT_EQ(FintaModale::vive, 0);
    EXPECT_EQ(genitoreModale, nullptr);
    m->azione("Magazzino +", "Movimenti Rapidi")->trigger();
    // ModaleDiPrincipale gets the main window as parent, and is also freed afterwards.
    EXPECT_EQ(genitorePosseduta, m);
    EXPECT_EQ(FintaModale::vive, 0);

    // The tool window lasts and stays on top.
    m->azione("Magazzino +", "Informazioni Articoli")->trigger();
    m->azione("Magazzino +", "Informazioni Articoli")->trigger();
    // The second trigger only shows the existing tool window.
    EXPECT_EQ(strumentiCreati, 1);
    const Comando* info = m->comando("Magazzino +", "Informazioni Articoli");
    ASSERT_TRUE(info->istanza);
    EXPECT_TRUE(info->istanza->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(info->istanza->isVisible());

    // The mode switch runs before every show.
    m->azione("Magazzino +", "Statistiche")->trigger();
    m->azione("Magazzino +", "Statistiche")->trigger();
    EXPECT_EQ(modiCambiati, 2);

    // A closed child frees its global reference: the next command creates it again.
    const int prima = Finta::vive;
    // Closes the window that holds the child. Deletion happens later, hence QTRY_COMPARE.
    m->comando("Archivi", "Comuni")->istanza->parentWidget()->close();
    QTRY_COMPARE(Finta::vive, prima - 1);
    // The command's istanza is cleared, so the next trigger creates a new Finta.
    EXPECT_FALSE(m->comando("Archivi", "Comuni")->istanza);
    m->azione("Archivi", "Comuni")->trigger();
    EXPECT_EQ(Finta::vive, prima);
    EXPECT_TRUE(Messaggi::mostrati().isEmpty());
}

TEST_F(MainWindow, EntriesWithoutTheirWindowArePresentAndDisabled)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    // A menu entry whose window is not registered exists but stays disabled.
    QAction* ddt = m->azione("Fatturazione", "DDT");
    ASSERT_TRUE(ddt);
    EXPECT_FALSE(ddt->isEnabled());
    EXPECT_TRUE(m->azione("Magazzino +", "Articoli")->isEnabled());
    EXPECT_TRUE(m->azione("Strumenti", "Selez. Esercizio")->isEnabled());
    EXPECT_TRUE(m->azione("Finestre", "In cascata")->isEnabled());
}

TEST_F(MainWindow, CommandsAreIgnoredWhileAnotherRunsAndTheGuardClearsOnFailure)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    int aperture = 0;
    auto c = comando("Archivi", "Comuni", Comando::Modo::Azione);
    // Tries to trigger Esercizi while Comuni is still running; the count of 0 shows it was
    // ignored.
    c.azione = [&] {
        ++aperture;
        // A command started from inside another one (a click during a long operation) does nothing.
        m->azione("Archivi", "Esercizi")->trigger();
    };
    m->registraComando(c);
    int esercizi = 0;
    auto e = comando("Archivi", "Esercizi", Comando::Modo::Azione);
    e.azione = [&] {
        ++esercizi;
        // Throws to check the dispatcher's handling of a failing command.
        throw std::runtime_error("guasto");
    };
    m->registraComando(e);

    m->azione("Archivi", "Comuni")->trigger();
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(esercizi, 0);
    // MenuOccupato guards against nested commands and must be false again once the command
    // returns.
    EXPECT_FALSE(m->MenuOccupato);

    // While CopiaInCorso is set, any command is ignored.
    m->CopiaInCorso = true;
    m->azione("Archivi", "Comuni")->trigger();
    EXPECT_EQ(aperture, 1) << "nothing runs while a restore is copying";
    m->CopiaInCorso = false;

    m->azione("Archivi", "Esercizi")->trigger();
    EXPECT_EQ(esercizi, 1);
    // The exception is caught, its text is shown as a message, and the guard is cleared as well.
    EXPECT_FALSE(m->MenuOccupato) << "a failed command still clears the guard";
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{"guasto"});
    m->azione("Archivi", "Comuni")->trigger();
    EXPECT_EQ(aperture, 2) << "the menu keeps working";
}

TEST_F(MainWindow, ClosedCommandsAreRefusedWithAChildOpenAndTheYearIsReadAgainAllTheSame)
{
    const int anno = QDate::currentDate().year();
    // The years given become rows of ANNO; the current year is among them, so it becomes the
    // working year.
    ASSERT_NO_FATAL_FAILURE(avvia({anno - 1, anno}));
    ASSERT_EQ(m->sessione().AnnoEsercizio(), anno);
    auto c = comando("Archivi", "Comuni", Comando::Modo::Figlia);
    c.crea = [](QWidget*) { return new Finta("Comuni"); };
    m->registraComando(c);
    m->azione("Archivi", "Comuni")->trigger();

    // Some other path moved the year list meanwhile: the command re-reads it even though it is refused.
    m->sessione().Anni().posiziona("ANNO", anno - 1);
    // Refused because a child is open, but the year is read again from the moved list, giving anno
    // - 1.
    m->azione("Strumenti", "Selez. Esercizio")->trigger();
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{ChiudereTutte});
    // No modal window was shown: the refusal came before the selection window.
    EXPECT_EQ(modaliMostrate, 0);
    EXPECT_EQ(m->sessione().AnnoEsercizio(), anno - 1);
}

// The window really modal, worked with the keys where it leaves the focus.
TEST_F(MainWindow, YearSelectionTakesTheRowUnderTheCursorHoweverItCloses)
{
    // An empty handler brings back real modal windows, which conFinestra works through.
    Modale::impostaGestore({});
    const int anno = QDate::currentDate().year();
    ASSERT_NO_FATAL_FAILURE(avvia({anno - 2, anno - 1, anno}));
    EXPECT_EQ(m->statoEsercizio()->text(), QStringLiteral("Esercizio : %1").arg(anno));

    // conFinestra triggers the menu entry and runs lavoro on the window that opens; it must return
    // 1 each time.
    const auto selezione = [this](const std::function<void(TfrmSelezioneAnno*)>& lavoro) {
        EXPECT_EQ(
            conFinestra<TfrmSelezioneAnno>([this] { m->azione("Strumenti", "Selez. Esercizio")->trigger(); }, lavoro),
            1);
    };
    selezione([&](TfrmSelezioneAnno* frm) {
        ASSERT_TRUE(fuocoIn(frm->griglia()));
        // The cursor starts on anno, the last row; Up moves it to anno - 1.
        tasto(Qt::Key_Up);
        // The status bar follows the cursor at once.
        EXPECT_EQ(m->statoEsercizio()->text(), QStringLiteral("Esercizio : %1").arg(anno - 1));
        tasto(Qt::Key_Up);
        // Closing with the window's close button gives Rejected, yet the year under the cursor,
        // anno - 2, is still taken.
        frm->close(); // the window's close button
        EXPECT_EQ(frm->result(), int(QDialog::Rejected));
    });
    EXPECT_EQ(m->sessione().AnnoEsercizio(), anno - 2);
    EXPECT_EQ(m->statoEsercizio()->text(), QStringLiteral("Esercizio : %1").arg(anno - 2));

    // Enter in the grid selects.
    selezione([&](TfrmSelezioneAnno* frm) {
        ASSERT_TRUE(fuocoIn(frm->griglia()));
        // From anno - 2, Down moves to anno - 1, and Return in the grid accepts.
        tasto(Qt::Key_Down);
        tasto(Qt::Key_Return);
        EXPECT_FALSE(frm->isVisible());
        EXPECT_EQ(frm->result(), int(QDialog::Accepted));
    });
    EXPECT_EQ(m->sessione().AnnoEsercizio(), anno - 1);
}

TEST_F(MainWindow, NavigatorItemsRunTheMenuCommandOfTheSameCaption)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    int clienti = 0;
    auto c = comando("Archivi", "Clienti", Comando::Modo::Azione);
    c.azione = [&] { ++clienti; };
    m->registraComando(c);
    // The menu caption gains an accelerator, so a match on the plain caption must ignore the
    // ampersand.
    m->azione("Archivi", "Clienti")->setText(QStringLiteral("C&lienti"));

    // Each case gives the navigator group and item clicked, and how many times the Clienti command
    // must run.
    const struct
    {
        const char* gruppo;
        const char* voce;
        int attese;
    } casi[] = {
        {"Archivi", "Clienti", 1},  // the accelerator in the menu caption is ignored
        {"&archivi", "Clienti", 1}, // group: case and accelerators ignored
        {"Archivi", "clienti", 0},  // item: compared exactly
        {"Fatturazione", "Clienti", 0},
    };
    for (const auto& caso : casi) {
        clienti = 0;
        m->OutlookItemClick(QString::fromUtf8(caso.gruppo), QString::fromUtf8(caso.voce));
        EXPECT_EQ(clienti, caso.attese) << caso.gruppo << " / " << caso.voce;
    }

    // The navigator shows the four groups, the first open.
    ASSERT_EQ(m->Outlook()->numeroGruppi(), 4);
    // Group 0 is open; group 1 holds 6 items, the first being Articoli, with 32 by 32 icons.
    EXPECT_EQ(m->Outlook()->gruppoAperto(), 0);
    EXPECT_EQ(m->Outlook()->elementi(1)->count(), 6);
    EXPECT_EQ(m->Outlook()->elementi(1)->item(0)->text(), "Articoli");
    EXPECT_EQ(m->Outlook()->elementi(1)->iconSize(), QSize(32, 32));
}

TEST_F(MainWindow, DoubleClickOnTheStatusBarOrHelpPanelTogglesTheHelpPanel)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    // The help panel starts 24 high. A double click on the status bar shrinks it to 6, and one on
    // the panel restores 24.
    ASSERT_EQ(m->pnlHelp()->height(), 24);
    QTest::mouseDClick(m->statoEsercizio(), Qt::LeftButton);
    EXPECT_EQ(m->pnlHelp()->height(), 6);
    QTest::mouseDClick(m->pnlHelp(), Qt::LeftButton);
    EXPECT_EQ(m->pnlHelp()->height(), 24);
    EXPECT_TRUE(m->pnlHelp()->isVisible()) << "BARRAAIUTO is S in a new archive";
}

TEST_F(MainWindow, FirstRunWithoutSettingsAndTheYearWrittenAtClose)
{
    const int anno = QDate::currentDate().year();
    // The current year exists: it is the working year.
    ASSERT_NO_FATAL_FAILURE(avvia({anno - 3, anno}));
    EXPECT_EQ(m->statoEsercizio()->text(), QStringLiteral("Esercizio : %1").arg(anno));
    // Ends the run so prepara can set up a new folder with its own years and settings.
    termina();

    // The settings hold only a DATABASE section, with no stored ANNO.
    prepara({2019, 2021}, QStringLiteral("; postazione di prova\n[DATABASE]\nSERVER=127.0.0.1\n"));
    ASSERT_NO_FATAL_FAILURE(avvia());
    // Not in ANNO: the lowest year is shown, the stored one is kept until the user chooses.
    EXPECT_EQ(m->statoEsercizio()->text(), QStringLiteral("Esercizio : 2019"));
    // The session keeps the current year even though the status bar shows 2019.
    EXPECT_EQ(m->sessione().AnnoEsercizio(), anno);
    ASSERT_TRUE(m->close());
    FileIni ini(percorso(QStringLiteral("Opzioni.INI")));
    // Closing writes the kept year into GENERALI while leaving the DATABASE section as it was.
    EXPECT_EQ(ini.intero("GENERALI", "ANNO", 0), anno);
    EXPECT_EQ(ini.valore("DATABASE", "SERVER"), "127.0.0.1") << "the rest of the file is kept";
    EXPECT_FALSE(m->sessione().connessa());
}

TEST_F(MainWindow, StoredYearIsLocatedAndAnEmptyYearTableShowsNoYear)
{
    // The stored ANNO=2021 is found among the three years and shown.
    ASSERT_NO_FATAL_FAILURE(avvia({2020, 2021, 2022}, QStringLiteral("[GENERALI]\nANNO=2021\n")));
    EXPECT_EQ(m->statoEsercizio()->text(), QStringLiteral("Esercizio : 2021"));
    esegui("DELETE FROM ANNO");
    m->sessione().Anni().riapri();
    // Once ANNO is empty and reopened, the label shows only its prefix, with no year.
    EXPECT_EQ(m->statoEsercizio()->text(), QStringLiteral("Esercizio : "));
}

TEST_F(MainWindow, MissingArchiveGivesTheMessageAndTheProgramStaysUsable)
{
    preparaSenzaArchivio();
    ASSERT_NO_FATAL_FAILURE(avvia());
    EXPECT_EQ(Messaggi::testiMostrati(), QStringList{Impossibile});
    EXPECT_FALSE(m->sessione().connessa());
    EXPECT_FALSE(QFile::exists(percorso("Archivio.GDB"))) << "the program never creates one";

    // A window opened later tries again, gives the message again and is not shown; the menu still works.
    auto c = comando("Archivi", "Comuni", Comando::Modo::Figlia);
    // crea returns nullptr when reconnecting fails, so no child is created and no window is added.
    c.crea = [&](QWidget*) -> QWidget* { return m->sessione().ConnettiArchivio() ? new Finta("Comuni") : nullptr; };
    m->registraComando(c);
    m->azione("Archivi", "Comuni")->trigger();
    EXPECT_EQ(Messaggi::testiMostrati(), (QStringList{Impossibile, Impossibile}));
    EXPECT_TRUE(m->finestreFiglie().isEmpty());
    // The failed creation still clears the menu guard.
    EXPECT_FALSE(m->MenuOccupato);
}

// As main() runs the program: the refusals in real message boxes, answered by key.
TEST_F(MainWindow, ClosingAsksEveryChildAndCloseAllKeepsTheOneThatRefuses)
{
    // The text Finta::FormCloseQuery shows on refusal, as seen in the real box.
    const QString Completare = QStringLiteral("Per chiudere la finestra è necessario completare l'operazione in corso");
    comeMain([&] {
        Finta* ferma = nullptr;
        for (const char* voce : {"Esercizi", "Comuni", "Clienti"}) {
            auto c = comando("Archivi", voce, Comando::Modo::Figlia);
            // voce is copied into the lambda because the loop variable changes, while ferma is
            // captured by reference so it can be set from inside crea.
            c.crea = [&, voce](QWidget*) {
                auto* f = new Finta(voce);
                if (QString::fromUtf8(voce) == "Comuni")
                    ferma = f;
                return f;
            };
            m->registraComando(c);
            m->azione("Archivi", voce)->trigger();
        }
        ASSERT_TRUE(ferma);
        // Refusal is switched on only after all three windows are open.
        ferma->chiudibile = false;

        // Every child is asked, and the single refusal keeps all three open. The box appears once,
        // and no settings file is written.
        EXPECT_FALSE(m->close()) << "one refusal keeps the program open";
        EXPECT_EQ(box().testi(), QStringList{Completare});
        EXPECT_EQ(m->finestreFiglie().size(), 3);
        EXPECT_FALSE(QFile::exists(percorso("Opzioni.INI")));

        m->azione("Finestre", "Chiudi Tutte")->trigger();
        // Chiudi Tutte closes the two that agree and keeps Comuni, with a second refusal box; the
        // wait allows for deferred closes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->finestreFiglie().size() == 1; }));
        EXPECT_EQ(m->finestreFiglie().first()->windowTitle(), "Comuni");
        EXPECT_EQ(box().testi(), (QStringList{Completare, Completare}));

        ferma->chiudibile = true;
        EXPECT_TRUE(m->close());
        // With every child agreeing, the close shows no further box.
        EXPECT_EQ(box().visti().size(), 2);
    });
    EXPECT_TRUE(QFile::exists(percorso("Opzioni.INI")));
}

TEST_F(MainWindow, LogoSitsWhereTheTruncatingFormulaPutsIt)
{
    const struct
    {
        int w, h, x, y;
    } casi[] = {{1280, 800, 340, 329}, {601, 142, 0, 0}, {599, 140, 0, 0}, {300, 100, -150, -20}};
    for (const auto& c : casi)
        EXPECT_EQ(AreaFinestre::posizioneLogo(c.w, c.h, QSize(500, 50), 100, 41), QPoint(c.x, c.y))
            << c.w << "x" << c.h;
}

} // namespace
