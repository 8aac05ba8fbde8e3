/*
 * Drives the program's windows the way a clerk would, with keys and clicks that go through the
 * event loop to whatever holds the focus or an open pop-up. The folder is prepared first, either
 * by prepara or lazily by percorso and avvia. The program then either runs as a window the fixture
 * owns (avvia and termina) or through its real start with comeMain. In both cases m points at the
 * running main window. Before the start, connessione uses a connection of the fixture's own, and
 * that connection is closed before the program opens the archive.
 */
#include "ProvaFinestre.h"

#include "Avvio.h"
#include "DialoghiFile.h"
#include "Modale.h"
#include "PreviewHelpers.h"
#include "Statement.h"
#include "TestDatabase.h"
#include "TfrmStampaAnagrafica.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <exception>

namespace {

// comeMain needs this because Avvio creates the main window, so the fixture has no pointer to it.
TfrmMaster* finestraPrincipale()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TfrmMaster*>(w); m && m->isVisible())
            return m;
    return nullptr;
}

QWidget* fuocoPerTasti()
{
    // A real key comes through the event loop, after what the window system queued before it, and goes to the
    // open pop-up (a drop-down list) when there is one.
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// The field has the keyboard: itself, a widget inside it, or the widget it hands the focus to.
bool haIlFuoco(const QWidget* campo)
{
    const QWidget* fuoco = QApplication::focusWidget();
    if (!fuoco)
        return false;
    // Follows the chain of focus proxies, so a field that hands the focus to an inner editor
    // counts as focused when that editor has it.
    for (const QWidget* w = campo; w; w = w->focusProxy())
        if (w == fuoco || w->isAncestorOf(fuoco))
            return true;
    return false;
}

} // namespace

void ProvaFinestre::SetUp()
{
    if (TestDatabase::serverMode())
        GTEST_SKIP() << "windows are tested on the embedded database";
    Messaggi::registra(true);
    allestisci();
}

void ProvaFinestre::TearDown()
{
    // The owned window is destroyed before the box helper and the archive connection are released,
    // and the global hooks are reset last so the next test inherits none of them.
    termina();
    m_box.reset();
    chiudiArchivio();
    Modale::impostaGestore({});
    DialoghiFile::registra(false);
    Messaggi::registra(false);
}

void ProvaFinestre::prepara(const QList<int>& anni, const QString& ini)
{
    // Replacing the folder under a running program would delete its archive, so this is reported
    // and the call ignored.
    if (m) {
        ADD_FAILURE() << "the program's folder is prepared before the program starts";
        return;
    }
    // Reassigning programma deletes the old temporary folder, so any connection to its archive is
    // closed first.
    chiudiArchivio();
    programma = std::make_unique<ProgrammaDiProva>(anni);
    if (!ini.isEmpty())
        programma->scriviIni(ini);
}

void ProvaFinestre::preparaSenzaArchivio()
{
    chiudiArchivio();
    // A folder with no Archivio.GDB, for tests of a start without an archive.
    programma = std::make_unique<ProgrammaDiProva>(QList<int>{}, false);
}

QString ProvaFinestre::percorso(const QString& nomeFile)
{
    // Paths can be asked for before the start; the default folder (no years, no ini) is then made.
    if (!programma)
        prepara();
    return programma->percorso(nomeFile);
}

void ProvaFinestre::avvia(const QList<int>& anni, const QString& ini)
{
    if (m) {
        ADD_FAILURE() << "the program is running already";
        return;
    }
    // Years and ini take effect only when avvia prepares the folder itself; passing them after
    // prepara is reported as a failure.
    if (!programma)
        prepara(anni, ini);
    else if (!anni.isEmpty() || !ini.isEmpty())
        ADD_FAILURE() << "the folder is prepared already: years and settings go to prepara()";
    // The fixture's own connection is closed so that it and the program do not hold the archive at
    // the same time.
    chiudiArchivio();
    m_principale = programma->avvia();
    // m is an alias of the owned window; termina clears it only while it still points there.
    m = m_principale.get();
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
}

void ProvaFinestre::termina()
{
    // After comeMain, m may point at a window the fixture does not own, which is why m is compared
    // with m_principale before it is cleared.
    if (m_principale && m == m_principale.get())
        m = nullptr;
    m_principale.reset();
}

// Runs the program's real start in its own event loop. The steps run once the main window is up
// and active, and the loop's exit code is returned, or -1 when the program is already running.
int ProvaFinestre::comeMain(const std::function<void()>& passi, Fine fine)
{
    if (m) {
        ADD_FAILURE() << "the program is running already";
        return -1;
    }
    if (!programma)
        prepara();
    chiudiArchivio();
    // The box helper exists before the start, so testiMessaggi reads from it and the guard can
    // report what the boxes said.
    box();
    Modale::impostaGestore({});

    // Tells the guard's message which phase hung, and lets the last check fail when the steps
    // never ran.
    bool iniziati = false;
    // Should the start or the end never come, the run is ended and the test says so instead of waiting forever.
    QTimer guardia;
    guardia.setSingleShot(true);
    // This fires after 60 s while the start is still running, or 30 s after the steps have
    // finished while waiting for the end.
    QObject::connect(&guardia, &QTimer::timeout, [&] {
        ADD_FAILURE() << (iniziati ? "the program did not end" : "the program's start did not finish")
                      << "; message boxes: " << box().testi().join(" | ").toStdString();
        if (TfrmMaster* principale = finestraPrincipale())
            principale->terminaSenzaDomande();
        QCoreApplication::exit(1);
    });
    QTimer attesa;
    attesa.setInterval(20);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        // The start has finished when the main window is up and active and no message box waits.
        TfrmMaster* principale = finestraPrincipale();
        if (!principale || QApplication::activeModalWidget() || QApplication::activeWindow() != principale)
            return;
        // Both timers stop before the steps: a slow step is not cut short by the start guard, and
        // the poll does not run the steps a second time.
        attesa.stop();
        guardia.stop();
        iniziati = true;
        m = principale;
        try {
            passi();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception: " << e.what();
        }
        // With Fine::Chiusura the window is closed as a user would close it. A refused close is
        // reported only if nothing else has failed; the program is then ended without questions
        // and the loop exits with 1.
        if (fine == Fine::Chiusura && m->isVisible() && !m->close()) {
            if (!HasFailure())
                ADD_FAILURE() << "the program refused to close; message boxes: "
                              << box().testi().join(" | ").toStdString();
            m->terminaSenzaDomande();
            QCoreApplication::exit(1);
        }
        // From here the program has 30 s to end its loop.
        guardia.start(30000);
    });
    attesa.start();
    guardia.start(60000);
    const int rc = Avvio::esegui(programma->cartella.path());
    // m pointed at the window the loop created, which no longer exists once esegui returns.
    m = nullptr;
    EXPECT_TRUE(iniziati);
    return rc;
}

BoxDaTastiera& ProvaFinestre::box()
{
    // Created on first use and kept until TearDown.
    if (!m_box)
        m_box = std::make_unique<BoxDaTastiera>();
    return *m_box;
}

QStringList ProvaFinestre::testiMessaggi() const
{
    // With no box helper, the texts come from what Messaggi recorded.
    return m_box ? m_box->testi() : Messaggi::testiMostrati();
}

std::optional<PreparedReport> ProvaFinestre::stampa(const std::function<void()>& apertura, bool procedi,
                                                    QString* conferma)
{
    int conferme = 0;
    PreparedReport documento;
    // The print confirmation is answered from inside the preview's watch, so a preview that opens
    // as a modal window is caught and its pages are copied out.
    int anteprime = conFinestra<TCustPreview>(
        [&] {
            conferme = conFinestra<TfrmStampaAnagrafica>(apertura, [&](TfrmStampaAnagrafica* d) {
                if (conferma)
                    *conferma = d->lblFiltro()->text() + " / " + d->lblRecord()->text();
                // Return goes ahead and Escape cancels; with procedi false no preview is expected,
                // and the result is nullopt.
                tasto(procedi ? Qt::Key_Return : Qt::Key_Escape);
            });
        },
        [&](TCustPreview* anteprima) { documento = anteprima->documento(); });
    // With messages recorded the preview has no loop of its own: it is found open.
    for (TCustPreview* anteprima : anteprimeAperte()) {
        // Previews are counted both ways; a total other than one gives nullopt.
        documento = anteprima->documento();
        ++anteprime;
    }
    chiudiAnteprime();
    EXPECT_EQ(conferme, 1) << "the print confirmation comes first";
    if (anteprime != 1)
        return std::nullopt;
    return documento;
}

bool ProvaFinestre::chiudi(QWidget* finestra)
{
    QPointer<QWidget> f = finestra;
    QWidget* cornice = finestra;
    // A child window sits inside a QMdiSubWindow, and closing that frame is what the user's close
    // button does.
    while (cornice && !qobject_cast<QMdiSubWindow*>(cornice))
        cornice = cornice->parentWidget();
    if (!(cornice ? cornice : finestra)->close())
        return false;
    // A close that returns true is not enough: this waits, by default for up to 5 s, until the
    // widget has been deleted.
    return QTest::qWaitFor([&] { return f.isNull(); });
}

// A 20 ms timer polls while apertura sits in the modal window's own loop. Each recognised window
// is worked once, and the number worked is returned.
int ProvaFinestre::conFinestraModale(const std::function<void()>& apertura,
                                     const std::function<bool(QWidget*)>& riconosci,
                                     const std::function<void(QWidget*)>& lavoro)
{
    int venute = 0;
    // QPointer turns to null when a window is deleted, so a new window at the same address is not
    // taken for one already seen.
    QList<QPointer<QWidget>> viste;
    QTimer attesa;
    attesa.setInterval(20);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // A clerk works the window once it is up and has the keyboard.
        if (!w || !riconosci(w) || viste.contains(w) || !w->isVisible() || QApplication::activeWindow() != w)
            return;
        viste.append(w);
        ++venute;
        QPointer<QWidget> finestra = w;
        lavoro(w);
        // The work already closed the window.
        if (!finestra || !finestra->isVisible())
            return;
        // A modal widget that is not a dialog is simply closed; a dialog is rejected, as Escape
        // would do.
        auto* dialogo = qobject_cast<QDialog*>(finestra.data());
        if (!dialogo) {
            finestra->close();
            return;
        }
        dialogo->reject();
        // When reject does not close the dialog, done() forces it closed and the test records the
        // refusal.
        if (finestra && finestra->isVisible()) {
            ADD_FAILURE() << finestra->metaObject()->className() << " refused to close";
            dialogo->done(QDialog::Rejected);
        }
    });
    attesa.start();
    // Blocks while the modal windows run; the timer stops when it is destroyed at return.
    apertura();
    return venute;
}

void ProvaFinestre::tasto(int k, Qt::KeyboardModifiers mod)
{
    QWidget* fuoco = fuocoPerTasti();
    if (!fuoco) {
        ADD_FAILURE() << "no widget has the focus: key " << QKeySequence(int(mod) | k).toString().toStdString()
                      << " is lost";
        return;
    }
    QTest::keyClick(fuoco, Qt::Key(k), mod);
}

void ProvaFinestre::scrivi(const QString& testo)
{
    for (QChar c : testo) {
        QWidget* fuoco = fuocoPerTasti();
        if (!fuoco) {
            ADD_FAILURE() << "no widget has the focus: \"" << testo.toStdString() << "\" is lost";
            return;
        }
        // Printable ASCII goes through QTest with real key codes; other characters are sent as
        // press and release events that carry only text, with key code 0.
        if (c.unicode() < 0x80 && c.isPrint()) {
            QTest::keyClick(fuoco, c.toLatin1());
        } else {
            // A letter no key of the test's keyboard carries (QTest::keyClick takes ASCII only).
            QKeyEvent premuto(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(fuoco, &premuto);
            QKeyEvent rilasciato(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(fuoco, &rilasciato);
        }
    }
}

void ProvaFinestre::portaInVista(QWidget* w)
{
    // Outer pages first: an inner tab shows only once the page holding it does.
    QList<QTabWidget*> pagine;
    // Walking up from w and prepending leaves the outermost tab widget first.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* schede = qobject_cast<QTabWidget*>(p))
            pagine.prepend(schede);
    for (QTabWidget* p : pagine)
        for (int i = 0; i < p->count(); ++i)
            if (p->widget(i)->isAncestorOf(w) && p->currentIndex() != i)
                clicPagina(p, p->widget(i));
}

void ProvaFinestre::raggiungi(QWidget* campo, QPoint dove)
{
    portaInVista(campo);
    clic(campo, dove);
    if (!haIlFuoco(campo))
        ADD_FAILURE() << campo->metaObject()->className() << " " << campo->objectName().toStdString()
                      << " did not take the focus";
}

void ProvaFinestre::scriviIn(QWidget* campo, const QString& testo)
{
    // Clicked past the end of its text, where the clerk clicks to add to it.
    if (!haIlFuoco(campo))
        raggiungi(campo, qobject_cast<QLineEdit*>(campo) ? QPoint(campo->width() - 4, campo->height() / 2) : QPoint());
    scrivi(testo);
}

void ProvaFinestre::svuota(QWidget* campo)
{
    if (!haIlFuoco(campo))
        raggiungi(campo);
    // Ctrl+A selects everything and Delete removes it.
    tasto(Qt::Key_A, Qt::ControlModifier);
    tasto(Qt::Key_Delete);
}

void ProvaFinestre::clic(QWidget* w, QPoint dove)
{
    // A click on a hidden widget would reach whatever lies at that spot, so it is reported and
    // skipped.
    if (!w->isVisible()) {
        ADD_FAILURE() << "a click on a hidden " << w->metaObject()->className() << " " << w->objectName().toStdString();
        return;
    }
    QWidget* finestra = w->window();
    // The click goes to the window handle at the mapped point, so the widget that is actually on
    // top there receives it.
    QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      w->mapTo(finestra, dove.isNull() ? w->rect().center() : dove));
}

void ProvaFinestre::doppioClicElenco(QAbstractItemView* elenco, int riga)
{
    // With a negative row the current index is used; otherwise the row is taken in the current
    // column, or in column 0 when there is no current index (max of -1 and 0).
    const QModelIndex indice =
        riga < 0 ? elenco->currentIndex() : elenco->model()->index(riga, std::max(elenco->currentIndex().column(), 0));
    // Without a valid index the point is 20 px in from the left and 5 px above the bottom of the
    // viewport.
    const QPoint dove = indice.isValid() ? elenco->visualRect(indice).center() : QPoint(20, elenco->viewport()->height() - 5);
    // A single click comes first, as a real double click delivers one before the double-click
    // event.
    QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {}, dove);
    QTest::mouseDClick(elenco->viewport(), Qt::LeftButton, {}, dove);
}

void ProvaFinestre::clicElenco(QAbstractItemView* elenco)
{
    QModelIndex corrente = elenco->currentIndex();
    // On a cell the clerk sees: the first shown column when the current one is hidden.
    if (auto* tabella = qobject_cast<QTableView*>(elenco);
        tabella && corrente.isValid() && tabella->isColumnHidden(corrente.column())) {
        for (int c = 0; c < elenco->model()->columnCount(); ++c)
            if (!tabella->isColumnHidden(c)) {
                corrente = elenco->model()->index(corrente.row(), c);
                break;
            }
    }
    // The current cell's centre is clicked when it is in view. Otherwise the click lands 2 px
    // below the last row, or 2 px from the top on an empty list, and this is reported when that
    // point is past the viewport.
    const QRect cella = corrente.isValid() ? elenco->visualRect(corrente) : QRect();
    if (cella.isValid() && elenco->viewport()->rect().contains(cella.center())) {
        clic(elenco->viewport(), cella.center());
        return;
    }
    const int righe = elenco->model()->rowCount();
    const QRect ultima = righe ? elenco->visualRect(elenco->model()->index(righe - 1, 0)) : QRect();
    const int sotto = ultima.isValid() ? ultima.bottom() + 2 : 2;
    if (sotto >= elenco->viewport()->height())
        ADD_FAILURE() << "the list's current row is out of sight";
    clic(elenco->viewport(), QPoint(4, sotto));
}

void ProvaFinestre::clicPagina(QTabWidget* pagine, QWidget* pagina)
{
    QTabBar* barra = pagine->tabBar();
    // The centre of the page's tab rectangle, in the tab bar's own coordinates.
    clic(barra, barra->tabRect(pagine->indexOf(pagina)).center());
}

QAbstractItemView* ProvaFinestre::apriTendina(QComboBox* casella)
{
    portaInVista(casella);
    clic(casella);
    QAbstractItemView* elenco = casella->view();
    // Waits until the list is shown; a timeout is reported and gives nullptr.
    if (!QTest::qWaitFor([elenco] { return elenco->isVisible(); })) {
        ADD_FAILURE() << "the drop-down of " << casella->objectName().toStdString() << " did not open";
        return nullptr;
    }
    return elenco;
}

bool ProvaFinestre::scegliInTendina(QComboBox* casella, const QString& testo)
{
    QAbstractItemView* elenco = casella->view();
    // The list is opened only when it is not already open.
    if (!elenco->isVisible() && !apriTendina(casella))
        return false;
    const int riga = casella->findText(testo);
    if (riga < 0) {
        // Escape closes the open list when the text is not in it.
        tasto(Qt::Key_Escape);
        return false;
    }
    // With the keys, which the open list takes: down or up to the item, then Enter.
    for (int r = elenco->currentIndex().isValid() ? elenco->currentIndex().row() : -1; r != riga;) {
        const int prima = r;
        tasto(r < riga ? Qt::Key_Down : Qt::Key_Up);
        r = elenco->currentIndex().row();
        // A key that does not move the row would loop forever, so the walk stops with a failure.
        if (r == prima) {
            ADD_FAILURE() << "the list of " << casella->objectName().toStdString() << " does not move with the keys";
            return false;
        }
    }
    tasto(Qt::Key_Return);
    // The choice succeeded when Return closed the list.
    return !elenco->isVisible();
}

void ProvaFinestre::clicTitolo(QTableView* elenco, int sezione)
{
    QHeaderView* h = elenco->horizontalHeader();
    // 4 px inside the section's left edge in viewport coordinates, so a scrolled header is clicked
    // on the right section.
    clic(h->viewport(), QPoint(h->sectionViewportPosition(sezione) + 4, h->height() / 2));
}

bool ProvaFinestre::fuocoIn(const QWidget* finestra)
{
    QWidget* fuoco = fuocoPerTasti();
    // Uses the pop-up-aware focus, so a key sent into an open drop-down still counts as inside its
    // window.
    return fuoco && (fuoco == finestra || finestra->isAncestorOf(fuoco));
}

void ProvaFinestre::riattiva()
{
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
}

QStringList ProvaFinestre::colonnaElenco(const QAbstractItemView* elenco, int colonna)
{
    return righeElenco(elenco, {colonna});
}

QStringList ProvaFinestre::titoli(const QAbstractItemView* elenco)
{
    QStringList out;
    // Each column of the model, hidden ones included, by display role.
    for (int c = 0; c < elenco->model()->columnCount(); ++c)
        out << elenco->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

QStringList ProvaFinestre::righeElenco(const QAbstractItemView* elenco, const QList<int>& colonne)
{
    const QAbstractItemModel* modello = elenco->model();
    QList<int> quali = colonne;
    // An empty list means every column. Each row's cells are joined with '|', for example "A|12".
    if (quali.isEmpty())
        for (int c = 0; c < modello->columnCount(); ++c)
            quali << c;
    QStringList righe;
    for (int r = 0; r < modello->rowCount(); ++r) {
        QStringList celle;
        for (int c : quali)
            celle << modello->index(r, c).data().toString();
        righe << celle.join('|');
    }
    return righe;
}

QString ProvaFinestre::piano(const QString& sql)
{
    db::Transaction tx(connessione(), {.readOnly = true});
    return db::Statement(tx, sql).plan();
}

db::Connection& ProvaFinestre::connessione()
{
    // With the program running, its session connection is used so reads see what it committed.
    if (m)
        return m->sessione().connessione();
    // Before the start, this connection is opened once and kept until chiudiArchivio; percorso
    // prepares the default folder when there is none.
    if (!m_archivio.isOpen()) {
        db::ConnectionProfile profilo;
        profilo.databasePath = percorso(QStringLiteral("Archivio.GDB"));
        m_archivio.open(profilo);
        // Rows written before the program starts meet the archive as its start leaves it (the options row, the
        // stock reasons, the current year in an archive without years); the program's start runs it again.
        db::Transaction tx(m_archivio);
        tx.execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
        tx.commit();
    }
    return m_archivio;
}

void ProvaFinestre::esegui(const QString& sql, const db::Params& parametri)
{
    // Each call has its own transaction, committed at once.
    db::Transaction tx(connessione());
    tx.execute(sql, parametri);
    tx.commit();
}

db::Value ProvaFinestre::leggi(const QString& sql, const db::Params& parametri)
{
    db::Transaction tx(connessione(), {.readOnly = true});
    const auto riga = tx.selectOne(sql, parametri);
    // The first column of the first row, or an empty Value when there is no row.
    return riga ? riga->value(0) : db::Value();
}

void ProvaFinestre::chiudiArchivio()
{
    if (m_archivio.isOpen())
        m_archivio.close();
}

bool ProvaFinestre::schermateRichieste()
{
    // Screenshots are on only when the variable is set to a non-empty folder; each shot is saved
    // there under its name.
    return !qEnvironmentVariable("VELMORA_SCREENSHOTS").isEmpty();
}

QString ProvaFinestre::fileSchermata(const QString& nome)
{
    // An empty path when screenshots are off.
    return schermateRichieste() ? QDir(qEnvironmentVariable("VELMORA_SCREENSHOTS")).filePath(nome) : QString();
}

void ProvaFinestre::schermata(QWidget* w, const QString& nome)
{
    if (schermateRichieste())
        w->grab().save(fileSchermata(nome));
}
