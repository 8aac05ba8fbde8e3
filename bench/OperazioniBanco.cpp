/*
 * Drives the program's own windows with scripted keystrokes, clicks and menu actions, and times
 * each task against a bare sequence of database statements that reads the same data. The results
 * are collected in a Banco. esegui first opens the archive on a connection of its own: it writes a
 * working-year settings file if none exists and recomputes index statistics when they are due. It
 * then runs operation 10, which builds its own main window, creates the shared main window, and
 * runs the other numbered operations. Each operation opens its window through apri, fills a
 * Banco::Operazione with prepare, run and cleanup lambdas for the program ("nostro") and for
 * direct statements ("nudo"), hands it to m_banco->misura and closes the window with chiudi. Every
 * check throws through verifica, and esegui turns a throw into an error row so the next operation
 * still runs.
 */
#include "OperazioniBanco.h"

#include "AreaFinestre.h"
#include "AzioniDataset.h"
#include "BarraNavigazioneDati.h"
#include "CampoDati.h"
#include "CampoLookup.h"
#include "Dataset.h"
#include "DbError.h"
#include "FinestraDocumentoMagazzino.h"
#include "FinestraElencoDettagli.h"
#include "GrigliaDati.h"
#include "IndexStatistics.h"
#include "InserimentoRapidoRighe.h"
#include "LettureTabelle.h"
#include "Messaggi.h"
#include "Money.h"
#include "RicercaIncrementale.h"
#include "Sessione.h"
#include "Statement.h"
#include "TfrmAbout.h"
#include "TfrmArticoli.h"
#include "TfrmClienti.h"
#include "TfrmMaster.h"
#include "TfrmVenditeMis.h"
#include "Transaction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

// Every failed check of the bench ends here, and the passo lambda in esegui turns the exception
// into a "non eseguita" row that carries this text as its note.
[[noreturn]] void fallisce(const QString& perche)
{
    throw std::runtime_error(perche.toStdString());
}

// The message describes what was expected, so it reads as the reason the operation could not be
// measured.
void verifica(bool condizione, const QString& perche)
{
    if (!condizione)
        fallisce(perche);
}

// Two passes, so that events posted while the first pass runs, such as a repaint or a queued
// signal raised by a handler, are also delivered before the caller goes on.
void eventi()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// Text typed key by key where the keys go.
void scrivi(const QString& testo)
{
    // Events are processed before each key, so a popup opened by the previous key is already
    // showing and receives the next one.
    for (QChar c : testo) {
        QApplication::processEvents();
        // An open popup such as a lookup's list takes the keyboard, so its focused child is
        // preferred over the application's focus widget.
        QWidget* fuoco = QApplication::activePopupWidget() && QApplication::activePopupWidget()->focusWidget()
                             ? QApplication::activePopupWidget()->focusWidget()
                             : QApplication::focusWidget();
        verifica(fuoco, QStringLiteral("nessun controllo ha il fuoco"));
        // Each character is sent as its Latin-1 key code to whichever widget holds the focus at
        // that moment.
        QTest::keyClick(fuoco, c.toLatin1());
    }
}

// The process's resident high-water mark, in MB.
double piccoMemoria()
{
    // The mark comes from the Linux process status file; without that file, or without a VmHWM
    // line, the result is 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith("VmHWM:"))
            return riga.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs a prepared statement with its parameters and reads every row it returns.
qint64 leggi(db::Statement& s, const db::Params& parametri = {})
{
    // The same prepared statement is reused across calls by perOgniTasto and the move loops, so
    // earlier bindings are cleared before the given parameters are bound.
    s.clearBindings();
    for (const auto& [nome, valore] : parametri)
        s.bind(nome, valore);
    s.execute();
    // The count of rows fetched is the result; the rows themselves are read and dropped, so the
    // full fetch cost is paid.
    qint64 n = 0;
    while (s.next())
        ++n;
    return n;
}

// Finds the tool button that shows the navigation action with the given text. Bars that are not
// visible, such as those on hidden pages or panels, are skipped. If no match is found it throws;
// fallisce never returns, so no return statement follows.
QToolButton* pulsanteNavigazione(QWidget* finestra, const QString& testo)
{
    for (auto* barra : finestra->findChildren<BarraNavigazioneDati*>())
        for (QAction* a : barra->actions())
            if (a->text() == testo && barra->isVisible())
                if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
                    return b;
    fallisce(QStringLiteral("pulsante %1 non trovato").arg(testo));
}


} // namespace

namespace {

// Counts the widgets painted while `lavoro` runs (each widget's paint event once per painting).
class ContaPitture : public QObject
{
public:
    // Paint events seen since the filter was installed, over all widgets of the application.
    qint64 pitture = 0;

protected:
    // Only paint events delivered to widgets are counted. Returning false lets every event go on
    // to its target, so counting does not change what is drawn.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType())
            ++pitture;
        return false;
    }
};

// Installed on the application, the filter sees paints delivered while lavoro runs, including
// those handled by lavoro's own processEvents calls. Paints still pending when lavoro returns are
// not counted.
qint64 pittureDurante(const std::function<void()>& lavoro)
{
    ContaPitture conta;
    qApp->installEventFilter(&conta);
    lavoro();
    qApp->removeEventFilter(&conta);
    return conta.pitture;
}

} // namespace

// Clicks "Successivo" the given number of times and processes events after each click, so every
// move finishes its reads and repaints before the next one. The dataset must end exactly that many
// rows further on, so hitting the last row early fails the check. The result is the number of rows
// fetched by the window's datasets during the moves.
qint64 OperazioniBanco::mosseSuccessivo(QWidget* finestra, const Dataset* principale, int mosse)
{
    const qint64 prima = prese(finestra);
    QToolButton* successivo = pulsanteNavigazione(finestra, QStringLiteral("Successivo"));
    const int da = principale->rigaCorrente();
    for (int i = 0; i < mosse; ++i) {
        QTest::mouseClick(successivo, Qt::LeftButton);
        QApplication::processEvents();
    }
    verifica(principale->rigaCorrente() == da + mosse, QStringLiteral("le mosse non sono arrivate"));
    return prese(finestra) - prima;
}

// Runs the program side once more, outside any timing, with its own prepare and cleanup, to note
// paints per step, records read and the plans of the queries prepared during the run. For 1200
// paints over 100 moves the note reads "12 widgets painted per move". std::max keeps a zero step
// count from dividing by zero.
void OperazioniBanco::annotaPitture(const Banco::Operazione& o, int passi, const QString& passo)
{
    if (o.nostro.prepara)
        o.nostro.prepara();
    const auto prima = lettureFinora(connessione());
    // The run prepares every query it needs again, so the kept ones afterwards are its own.
    connessione().forgetPrepared();
    const qint64 pitture = pittureDurante([&] { (void)o.nostro.esegui(); });
    // The plans are taken before the cleanup lambda runs, so queries issued by the cleanup do not
    // show up among them.
    const auto piani = connessione().keptPlans();
    const auto lette = lettureTra(prima, lettureFinora(connessione()));
    if (o.nostro.dopo)
        o.nostro.dopo();
    m_banco->annota(QStringLiteral("%1 widgets painted per %2; records read: %3")
                        .arg(double(pitture) / std::max(passi, 1), 0, 'f', 0)
                        .arg(passo, descriviLetture(lette)));
    for (const auto& [testo, piano] : piani) {
        QString breve = QString::fromUtf8(testo).simplified();
        // Longer statement texts are cut to 137 characters plus "...", so every line of the note
        // holds at most 140 characters of SQL.
        if (breve.size() > 140)
            breve = breve.left(137) + QStringLiteral("...");
        m_banco->annota(QStringLiteral("  %1  <- %2").arg(piano.simplified(), breve));
    }
}

// Reproduces what typing costs the database when each key runs the query again. For "Ros" it
// executes with P bound to "R", "Ro" and "Ros" in turn and adds up the rows. One read-only
// transaction and one prepared statement serve every key.
qint64 OperazioniBanco::perOgniTasto(const QString& sql, const QString& testo)
{
    db::Transaction tx(connessione(), {.readOnly = true});
    db::Statement s(tx, sql);
    qint64 righe = 0;
    for (int i = 1; i <= testo.size(); ++i)
        righe += leggi(s, {{"P", testo.left(i)}});
    return righe;
}

// Common tail of the typing operations: the timed measure, the paint and read note per key, and
// the floor of the same keys typed into a plain box. The floor needs the window, which is still
// open, as its parent; the window is closed only after all three.
void OperazioniBanco::misuraDigitazione(const Banco::Operazione& o, QWidget* finestra, const QString& numero,
                                        const QString& testo)
{
    m_banco->misura(o);
    annotaPitture(o, int(testo.size()), QStringLiteral("key"));
    pavimentoTasti(finestra, numero, testo);
    chiudi(finestra);
}

// m_banco is built from m_opzioni after the move, so this only works while m_opzioni is declared
// before m_banco.
OperazioniBanco::OperazioniBanco(Opzioni opzioni)
    : m_opzioni(std::move(opzioni)), m_banco(std::make_unique<Banco>(m_opzioni.riscaldamento, m_opzioni.ripetizioni))
{
}

OperazioniBanco::~OperazioniBanco() = default;

// An empty list of chosen numbers means every operation runs.
bool OperazioniBanco::scelta(int numero) const
{
    return m_opzioni.solo.isEmpty() || m_opzioni.solo.contains(numero);
}

// The main window's session connection. It exists only after avviaPrincipale, which is why
// operation 10, run before it, works on connections of its own.
db::Connection& OperazioniBanco::connessione()
{
    return m_principale->sessione().connessione();
}

// Adds up the rows read so far by every Dataset under the window. The totals only grow, so callers
// take a reading before and after and subtract.
qint64 OperazioniBanco::prese(const QObject* finestra)
{
    qint64 n = 0;
    for (const Dataset* d : finestra->findChildren<Dataset*>())
        n += d->righeLette();
    return n;
}

// The action must open and activate its subwindow before trigger returns, because the window is
// taken to be whichever subwindow is active afterwards. A disabled or missing menu item fails
// before anything opens.
QWidget* OperazioniBanco::apri(const QString& menu, const QString& voce)
{
    QAction* a = m_principale->azione(menu, voce);
    verifica(a && a->isEnabled(), QStringLiteral("voce di menu %1 > %2 non disponibile").arg(menu, voce));
    a->trigger();
    QMdiSubWindow* sub = m_principale->areaFinestre()->activeSubWindow();
    verifica(sub && sub->widget(), QStringLiteral("%1 non si è aperta").arg(voce));
    return sub->widget();
}

// Opens a document window from the "Magazzino +" menu and moves its main dataset to the last
// document. It fails when the year has no documents, then shows the details page, where the quick
// line entry sits.
FinestraDocumentoMagazzino* OperazioniBanco::apriUltimoDocumento(const QString& voce)
{
    auto* f = dynamic_cast<FinestraDocumentoMagazzino*>(apri(QStringLiteral("Magazzino +"), voce));
    verifica(f, QStringLiteral("finestra %1 non aperta").arg(voce));
    f->principale()->ultimo();
    verifica(!f->principale()->vuoto(), QStringLiteral("nessun documento nell'esercizio in %1").arg(voce));
    f->pagine()->setCurrentWidget(f->paginaDettagli());
    eventi();
    return f;
}

qint64 OperazioniBanco::numeroMisure()
{
    // A negative value means the sizes have not been counted yet; once counted, later calls return
    // the cached number without querying.
    if (m_misure < 0) {
        db::Transaction tx(connessione(), {.readOnly = true});
        m_misure = tx.selectOne(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_DETT"))->value(0).toLongLong();
    }
    return m_misure;
}

// Returns the column of the size at a zero-based position in key order, C_ARTICOLO then CODICE.
// For 1000 sizes, position 500 skips 500 rows and returns the 501st. Past the end no row comes
// back and the result is a null Value.
db::Value OperazioniBanco::misuraAlPunto(db::Transaction& lettura, const QString& colonna, qint64 posizione)
{
    const auto riga = lettura.selectOne(
        QStringLiteral("SELECT FIRST 1 SKIP %1 %2 FROM ARTICOLI_DETT ORDER BY C_ARTICOLO, CODICE").arg(posizione).arg(colonna));
    return riga ? riga->value(0) : db::Value();
}

void OperazioniBanco::chiudi(QWidget* finestra)
{
    // A null window is accepted, so cleanup lambdas can pass a QPointer that has already gone
    // null.
    if (!finestra)
        return;
    QPointer<QWidget> f(finestra);
    // A window shown in the MDI area is closed through its subwindow, so the frame goes with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()))
        sub->close();
    else
        finestra->close();
    // Objects scheduled with deleteLater are destroyed now, so their destruction is not counted in
    // the next measure.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    eventi();
}

void OperazioniBanco::controllaMessaggi(const QString& operazione)
{
    // Reports the message boxes the program showed during an operation, then clears the record for
    // the next one.
    const QStringList testi = Messaggi::testiMostrati();
    if (testi.isEmpty())
        return;
    // Each text once, with how many times it came (the confirmation of a line deleted after each run).
    QStringList diversi;
    for (const QString& t : testi)
        if (!diversi.contains(t))
            diversi << t;
    // For the texts "A", "A" and "B" the printed list is "A (2 volte) | B (1 volte)".
    for (QString& t : diversi)
        t = QStringLiteral("%1 (%2 volte)").arg(t).arg(testi.count(t));
    std::printf("%s: messaggi mostrati: %s\n", qPrintable(operazione), qPrintable(diversi.join(QStringLiteral(" | "))));
    Messaggi::azzera();
}

// A floor for the typing operations: the same text typed key by key into a plain QLineEdit placed
// on the window, with warm-up runs dropped and the median of the rest reported.
void OperazioniBanco::pavimentoTasti(QWidget* finestra, const QString& operazione, const QString& testo)
{
    auto* casella = new QLineEdit(finestra);
    casella->show();
    casella->setFocus();
    eventi();
    std::vector<double> tempi;
    for (int i = 0; i < m_opzioni.riscaldamento + m_opzioni.ripetizioni; ++i) {
        // The box is emptied before each run, so every run types the same keys into the same empty
        // box.
        casella->clear();
        QElapsedTimer t;
        t.start();
        scrivi(testo);
        if (i >= m_opzioni.riscaldamento)
            tempi.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    delete casella;
    std::sort(tempi.begin(), tempi.end());
    Banco::Risultato r;
    r.nome = QStringLiteral("%1 (the same %2 keys into a plain box)").arg(operazione).arg(testo.size());
    // With 5 timed runs the sorted index 2 is the median. With an even count, size()/2 picks the
    // upper of the two middle times.
    r.valore = QStringLiteral("%1 ms").arg(tempi[tempi.size() / 2], 0, 'f', 2);
    m_banco->aggiungi(r);
}

// The floor for the move operations: the same number of clicks on a plain QToolButton. It reports
// the median of the timed runs, then does one more untimed run to note paints per click.
void OperazioniBanco::pavimentoClic(QWidget* finestra, const QString& operazione, int clic)
{
    auto* pulsante = new QToolButton(finestra);
    pulsante->show();
    eventi();
    std::vector<double> tempi;
    for (int i = 0; i < m_opzioni.riscaldamento + m_opzioni.ripetizioni; ++i) {
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < clic; ++k) {
            QTest::mouseClick(pulsante, Qt::LeftButton);
            QApplication::processEvents();
        }
        if (i >= m_opzioni.riscaldamento)
            tempi.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // The paint count comes from its own run, after the timed ones, so the filter adds nothing to
    // the times.
    const qint64 pitture = pittureDurante([&] {
        for (int k = 0; k < clic; ++k) {
            QTest::mouseClick(pulsante, Qt::LeftButton);
            QApplication::processEvents();
        }
    });
    delete pulsante;
    std::sort(tempi.begin(), tempi.end());
    Banco::Risultato r;
    r.nome = QStringLiteral("%1 (the same %2 clicks on a plain button)").arg(operazione).arg(clic);
    r.valore = QStringLiteral("%1 ms").arg(tempi[tempi.size() / 2], 0, 'f', 2);
    r.nota = QStringLiteral("%1 widgets painted per click").arg(double(pitture) / clic, 0, 'f', 0);
    m_banco->aggiungi(r);
}

// The main window is activated so that menu actions, the active subwindow and keyboard focus
// behave as they do for a user. The session's connection is handed to Banco once it is known to be
// connected.
void OperazioniBanco::avviaPrincipale()
{
    m_principale = std::make_unique<TfrmMaster>(m_opzioni.cartella);
    m_principale->show();
    m_principale->activateWindow();
    eventi();
    verifica(m_principale->sessione().connessa(), QStringLiteral("il programma non si è connesso all'archivio"));
    m_banco->impostaConnessione(&m_principale->sessione().connessione());
}

bool OperazioniBanco::esegui()
{
    // Message recording is switched on before any window opens; controllaMessaggi reads it back
    // and clears it after each operation.
    Messaggi::registra(true);
    // A shop's archive keeps its index statistics current (the program recomputes them when they are a week old);
    // a pass from the event loop in the middle of a measure would measure the recompute instead.
    {
        // This connection is separate from the program's and is closed before the main window
        // opens its own.
        db::ConnectionProfile profilo;
        profilo.databasePath = QDir(m_opzioni.cartella).absoluteFilePath(QStringLiteral("Archivio.GDB"));
        db::Connection c;
        c.open(profilo);
        // A shop made by the archive command has no settings yet: the working year is its last, where the work is.
        const QString ini = QDir(m_opzioni.cartella).filePath(QStringLiteral("Opzioni.INI"));
        // The settings file is written only when it is absent. If the ANNO table is empty or the
        // file cannot be created, nothing is written.
        if (!QFileInfo::exists(ini)) {
            db::Transaction tx(c, {.readOnly = true});
            const auto anno = tx.selectOne(QStringLiteral("SELECT MAX(ANNO) FROM ANNO"));
            QFile f(ini);
            if (anno && !anno->value(0).isNull() && f.open(QIODevice::WriteOnly))
                f.write(QStringLiteral("[GENERALI]\nANNO=%1\n").arg(anno->value(0).toInt()).toUtf8());
        }
        if (db::IndexStatistics::isDue(c)) {
            std::printf("Ricalcolo delle statistiche degli indici...\n");
            std::fflush(stdout);
            db::IndexStatistics::recomputeAll(c);
        }
        c.close();
    }

    // Runs one numbered operation if it was chosen. A std::exception becomes an error row named
    // "<number> (non eseguita)" with "-" as value. The message check and the progress line follow
    // either way; exceptions of other types are not caught here.
    const auto passo = [this](int numero, void (OperazioniBanco::*operazione)()) {
        if (!scelta(numero))
            return;
        try {
            (this->*operazione)();
        } catch (const std::exception& e) {
            // A database error carries its text in Italian; any other says what the bench expected.
            const auto* errore = dynamic_cast<const db::DbError*>(&e);
            Banco::Risultato r;
            r.nome = QStringLiteral("%1 (non eseguita)").arg(numero);
            r.errore = true;
            r.valore = QStringLiteral("-");
            // A db::DbError gives its own text; any other exception gives the what() string that
            // fallisce built from the bench's message.
            r.nota = errore ? errore->text() : QString::fromUtf8(e.what());
            m_banco->aggiungi(r);
        }
        controllaMessaggi(QString::number(numero));
        std::printf("operazione %d misurata\n", numero);
        std::fflush(stdout);
    };

    // Start-up runs first because it builds and destroys its own main window; every later
    // operation works on the main window that avviaPrincipale creates, and a failure there is not
    // caught by passo.
    passo(10, &OperazioniBanco::avvio);
    avviaPrincipale();
    passo(9, &OperazioniBanco::memoria);
    passo(1, &OperazioniBanco::codiceBarre);
    passo(2, &OperazioniBanco::selettore);
    passo(3, &OperazioniBanco::elencoArticoli);
    passo(4, &OperazioniBanco::posizioneArticoli);
    passo(5, &OperazioniBanco::movimentoArticoli);
    passo(6, &OperazioniBanco::rigaVendita);
    passo(7, &OperazioniBanco::movimentoVendite);
    passo(8, &OperazioniBanco::ricercaClienti);

    // Child windows are closed one by one, flushing deferred deletes each time, before the main
    // window is closed and destroyed. The result reports whether Banco recorded no errors.
    for (QWidget* f : m_principale->finestreFiglie())
        chiudi(f);
    m_principale->close();
    m_principale.reset();
    std::printf("\n%s", qPrintable(m_banco->tabella()));
    return m_banco->senzaErrori();
}

// 10. From nothing to the main window with the working year placed, as main() starts it (the splash, the main
// window, its connection, the schema check, the initialisation procedure and the year list). Bare: the connection,
// the schema's version, the same procedure and the year list.
void OperazioniBanco::avvio()
{
    // Each slot is shared by the lambdas copied into the operation, so what esegui creates in one
    // run is seen by connessione and cleared by dopo in that same run.
    auto avviata = std::make_shared<std::unique_ptr<TfrmMaster>>();
    auto nuda = std::make_shared<std::unique_ptr<db::Connection>>();
    auto lettureAvvio = std::make_shared<QString>();
    db::ConnectionProfile profilo;
    profilo.databasePath = QDir(m_opzioni.cartella).absoluteFilePath(QStringLiteral("Archivio.GDB"));

    Banco::Operazione o;
    o.nome = QStringLiteral("10 start-up to the main window");
    o.obiettivo = QStringLiteral("report; no big-table read");
    // The objective is only "report", so this start-up result is shown rather than judged against
    // a ratio.
    o.rapportoMassimo = 0;
    o.nostro.esegui = [this, avviata, lettureAvvio] {
        // The splash is held by a QPointer because it may be destroyed before the end of the run.
        // Deleting through the pointer then deletes null, which does nothing.
        QPointer<TfrmAbout> splash = new TfrmAbout;
        splash->show();
        // repaint paints the splash at once, so its cost falls inside the run as it does when the
        // program starts.
        splash->repaint();
        QApplication::processEvents();
        *avviata = std::make_unique<TfrmMaster>(m_opzioni.cartella);
        TfrmMaster& m = **avviata;
        m.show();
        if (splash)
            splash->raise();
        QApplication::processEvents();
        const int anno = m.sessione().annoCorrente();
        // Start-up counts as done only when the session is connected, the working year is positive
        // and the status label ends with that year's number.
        verifica(m.sessione().connessa() && anno > 0 && m.statoEsercizio()->text().endsWith(QString::number(anno)),
                 QStringLiteral("la finestra principale non mostra l'esercizio"));
        delete splash.data();
        // The rows the session's year dataset read stand as this run's records read.
        return m.sessione().Anni().righeLette();
    };
    o.nostro.connessione = [avviata]() -> db::Connection* {
        // Between runs the slot is empty and no connection is offered.
        return *avviata ? &(*avviata)->sessione().connessione() : nullptr;
    };
    // After each run the tables read since the connection opened, by sequential or indexed reads,
    // are listed, then the window is destroyed. Each run overwrites the note, so it reflects the
    // last run.
    o.nostro.dopo = [avviata, lettureAvvio] {
        // The tables the start read, for the note: a big one here would be a missed target.
        QStringList l;
        for (const auto& [tabella, t] : lettureFinora((*avviata)->sessione().connessione()))
            if (t.sequenziali + t.indicizzate > 0)
                l << QStringLiteral("%1 %2").arg(tabella).arg(t.sequenziali + t.indicizzate);
        *lettureAvvio = QStringLiteral("tables read by the start: ") + l.join(QStringLiteral(", "));
        (*avviata)->close();
        avviata->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    o.nudo.esegui = [nuda, profilo] {
        *nuda = std::make_unique<db::Connection>();
        (*nuda)->open(profilo);
        // A read-write transaction, since the initialisation procedure runs in it; it is committed
        // before the year list is read in a read-only one.
        db::Transaction tx(**nuda);
        (void)tx.selectOne(QStringLiteral("SELECT MAX(VERSIONE) FROM VERSIONE_ARCHIVIO"));
        tx.execute(QStringLiteral("EXECUTE PROCEDURE INIZIALIZZA_DB"));
        tx.commit();
        db::Transaction lettura(**nuda, {.readOnly = true});
        return qint64(lettura.select(QStringLiteral("SELECT * FROM ANNO ORDER BY ANNO")).size());
    };
    o.nudo.connessione = [nuda]() -> db::Connection* { return nuda->get(); };
    o.nudo.dopo = [nuda] {
        (*nuda)->close();
        nuda->reset();
    };
    Banco::Risultato r = m_banco->misura(o);
    Q_UNUSED(r);
    // The note exists only if the cleanup ran at least once, that is, if at least one program run
    // completed.
    if (!lettureAvvio->isEmpty()) {
        Banco::Risultato nota;
        nota.nome = QStringLiteral("10 (tables read)");
        nota.valore = QStringLiteral("-");
        nota.nota = *lettureAvvio;
        m_banco->aggiungi(nota);
    }
}

// 9. The resident high-water mark of the process with the articles window open on the whole archive, then after
// its list was scrolled page by page from the first row to the last.
void OperazioniBanco::memoria()
{
    // The first reading is taken right after the articles window opens and its events settle.
    auto* f = dynamic_cast<TfrmArticoli*>(apri(QStringLiteral("Magazzino +"), QStringLiteral("Articoli")));
    verifica(f, QStringLiteral("finestra articoli non aperta"));
    eventi();
    Banco::Risultato aperta;
    aperta.nome = QStringLiteral("9 peak memory, articles open");
    aperta.valore = QStringLiteral("%1 MB").arg(piccoMemoria(), 0, 'f', 0);
    aperta.obiettivo = QStringLiteral("< 300 MB");
    aperta.rispettato = piccoMemoria() < 300;
    m_banco->aggiungi(aperta);

    GrigliaDati* g = f->griglia();
    f->pagine()->setCurrentWidget(f->paginaElenco());
    g->setFocus();
    eventi();
    QScrollBar* barra = g->verticalScrollBar();
    int pagine = 0;
    // Steps down a page at a time. An unchanged position alone does not end the loop, because
    // fetching more rows can lengthen the range on a later pass; it ends only when the position
    // stays put and the model has nothing more to fetch. The final step that moves nothing is also
    // counted as a page.
    for (;;) {
        const int prima = barra->value();
        barra->setValue(prima + barra->pageStep());
        QApplication::processEvents();
        ++pagine;
        if (barra->value() == prima && !g->model()->canFetchMore({}))
            break;
    }
    // The articles dataset must report no further rows, or the list did not reach the last row.
    verifica(!f->Articoli->altreRighe(), QStringLiteral("l'elenco non è arrivato all'ultima riga"));
    Banco::Risultato scorsa;
    scorsa.nome = QStringLiteral("9 peak memory, list scrolled to the end");
    scorsa.valore = QStringLiteral("%1 MB").arg(piccoMemoria(), 0, 'f', 0);
    scorsa.obiettivo = QStringLiteral("< 300 MB");
    scorsa.rispettato = piccoMemoria() < 300;
    scorsa.nota = QStringLiteral("%1 pages scrolled, %2 rows held at the end, %3 rows read by the list")
                      .arg(pagine)
                      .arg(f->Articoli->righeCaricate())
                      .arg(f->Articoli->righeLette());
    m_banco->aggiungi(scorsa);
    chiudi(f);
}

// 1. A bar code scanned into the line entry: 13 characters into the box, the size found, shown in the selector and
// copied into the line (the selector's wait before the copy is not counted). Bare: the first size in
// DESCRIZIONE_MISURA order with that code, led by the code's index, and the size's row the copy needs.
void OperazioniBanco::codiceBarre()
{
    FinestraDocumentoMagazzino* f = apriUltimoDocumento(QStringLiteral("Acquisti"));
    InserimentoRapidoRighe* r = f->inserimentoRapido();

    db::Transaction lettura(connessione(), {.readOnly = true});
    const qint64 n = numeroMisure();
    const auto codiceA = [&](const QString& dove) {
        // With 1000 sizes, "start", "middle" and "end" skip 0, 500 and 999 rows; any other word
        // means the end.
        const qint64 salto = dove == u"start" ? 0 : dove == u"middle" ? n / 2 : n - 1;
        return misuraAlPunto(lettura, QStringLiteral("CODICEBARRE"), salto).toString();
    };
    QList<QPair<QString, QString>> codici;
    for (const char* dove : {"start", "middle", "end"})
        codici.append({QString::fromLatin1(dove), codiceA(QString::fromLatin1(dove))});
    // A bar code held by more than one size, if the archive has one, is measured as the shared
    // case.
    const auto condiviso = lettura.selectOne(QStringLiteral(
        "SELECT FIRST 1 CODICEBARRE FROM ARTICOLI_DETT WHERE CODICEBARRE IS NOT NULL GROUP BY CODICEBARRE"
        " HAVING COUNT(*) > 1"));
    // An archive whose codes are all unique (the shop at scale) lends one for the measure: a size three quarters
    // down the table takes the code of the size a quarter down, and gets its own back afterwards.
    std::optional<db::Row> prestito;
    if (condiviso) {
        codici.append({QStringLiteral("shared by two sizes"), condiviso->value(0).toString()});
    } else {
        // With no shared code, the size at three quarters takes the code of the size at a quarter.
        // With 1000 sizes, the size at row 750 takes the code of row 250, and its own key and code
        // are kept for the guard to restore.
        prestito = lettura.selectOne(QStringLiteral("SELECT FIRST 1 SKIP %1 C_ARTICOLO, CODICE, CODICEBARRE"
                                                    " FROM ARTICOLI_DETT ORDER BY C_ARTICOLO, CODICE")
                                         .arg(n * 3 / 4));
        const db::Value quarto = misuraAlPunto(lettura, QStringLiteral("CODICEBARRE"), n / 4);
        // The loan is made only when both rows exist; otherwise the shared case is not measured at
        // all.
        if (prestito && !quarto.isNull()) {
            db::Transaction tx(connessione());
            tx.execute(QStringLiteral("UPDATE ARTICOLI_DETT SET CODICEBARRE = :C WHERE C_ARTICOLO = :A AND CODICE = :M"),
                       {{"C", quarto}, {"A", prestito->value(0)}, {"M", prestito->value(1)}});
            tx.commit();
            codici.append({QStringLiteral("shared by two sizes"), quarto.toString()});
        }
    }
    // The lent code goes back whatever happens below.
    const auto restituisci = qScopeGuard([this, &prestito] {
        if (!prestito)
            return;
        db::Transaction tx(connessione());
        tx.execute(QStringLiteral("UPDATE ARTICOLI_DETT SET CODICEBARRE = :C WHERE C_ARTICOLO = :A AND CODICE = :M"),
                   {{"C", prestito->value(2)}, {"A", prestito->value(0)}, {"M", prestito->value(1)}});
        tx.commit();
    });

    // Concatenating an empty string and adding 0 turn the sort columns into expressions no index
    // can serve, so only the CODICEBARRE index drives the search and the few matches are sorted
    // afterwards.
    const QString primaMisura = QStringLiteral(
        "SELECT FIRST 1 D.C_ARTICOLO, D.CODICE FROM ARTICOLI_DETT D WHERE D.CODICEBARRE = :C"
        " ORDER BY D.DESCRIZIONE_MISURA || '', D.C_ARTICOLO + 0, D.CODICE + 0");
    const QString rigaMisura =
        QStringLiteral("SELECT * FROM ARTICOLI_MISURE WHERE C_ARTICOLO = :A AND C_ARTICOLO_DETT = :M");
    for (const auto& [dove, codice] : codici) {
        // Every code must have 13 characters, including the lent one, before it is typed.
        verifica(codice.size() == 13, QStringLiteral("codice a barre %1 non di 13 cifre: %2").arg(dove, codice));
        const auto attesa = lettura.selectOne(primaMisura, {{"C", codice}});
        verifica(attesa.has_value(), QStringLiteral("codice %1 senza misura").arg(codice));
        const int articolo = attesa->value(0).toInt();
        const int misura = attesa->value(1).toInt();

        Banco::Operazione o;
        o.nome = QStringLiteral("1 bar code, %1").arg(dove);
        o.obiettivo = QStringLiteral("ratio <= 1.5");
        // Each run starts a new line and puts the focus in the bar code box, so typing reaches the
        // scanner field.
        o.nostro.prepara = [f, r] {
            verifica(f->azioniRighe()->eseguiInserimento(), QStringLiteral("nuova riga non iniziata"));
            r->eCodBarre->setFocus();
            eventi();
        };
        o.nostro.esegui = [f, r, codice, articolo, misura] {
            const qint64 prima = prese(f);
            scrivi(codice);
            // The copy into the line is completed directly, so the selector's wait before the copy
            // stays outside the time.
            r->completaCopia();
            // The line must end up with the article and size the same query found, the first by
            // DESCRIZIONE_MISURA among sizes with that code.
            verifica(f->Righe->valore("C_ARTICOLO").toInt() == articolo &&
                         f->Righe->valore("C_MISURA").toInt() == misura,
                     QStringLiteral("il codice %1 non ha dato la misura attesa").arg(codice));
            return prese(f) - prima;
        };
        // The line begun for the run is cancelled, so the document is left as it was.
        o.nostro.dopo = [f] { f->azioniRighe()->eseguiAnnulla(); };
        o.nudo.esegui = [this, codice, primaMisura, rigaMisura] {
            db::Transaction tx(connessione(), {.readOnly = true});
            db::Statement s(tx, primaMisura);
            s.bind(QStringLiteral("C"), codice);
            s.execute();
            verifica(s.next(), QStringLiteral("codice non trovato"));
            const db::Row trovata = s.row();
            db::Statement riga(tx, rigaMisura);
            // One row for the size found plus the rows of its ARTICOLI_MISURE record.
            return 1 + leggi(riga, {{"A", trovata.value(0)}, {"M", trovata.value(1)}});
        };
        m_banco->misura(o);
    }

    // What the keys cost by themselves, the part of the time no query can take away.
    pavimentoTasti(f, QStringLiteral("1"), codici.first().second);
    chiudi(f);
}

// 2. The article-and-size selector of the line entry: a description prefix typed key by key over every size, each
// key placing the list on the nearest row with its first page. Bare: the indexed STARTING WITH on
// DESCRIZIONE_MISURA, one page per key.
void OperazioniBanco::selettore()
{
    FinestraDocumentoMagazzino* f = apriUltimoDocumento(QStringLiteral("Acquisti"));
    InserimentoRapidoRighe* r = f->inserimentoRapido();

    db::Transaction lettura(connessione(), {.readOnly = true});
    // The prefix is taken from the description of the size in the middle of the key order.
    const QString descrizione =
        misuraAlPunto(lettura, QStringLiteral("DESCRIZIONE_MISURA"), numeroMisure() / 2).toString();
    // The words a clerk types before the list shows the article: up to 15 characters, cut at a word.
    QString prefisso = descrizione.left(15);
    // For "CAMICIA UOMO COTONE", the first 15 characters are "CAMICIA UOMO CO"; the last space is
    // at index 12, so 14 characters remain: "CAMICIA UOMO C", which keeps the first letter of the
    // cut word. Descriptions of 15 characters or fewer are typed whole.
    if (descrizione.size() > 15 && prefisso.contains(u' '))
        prefisso = prefisso.left(prefisso.lastIndexOf(u' ') + 2);
    // Rows read per key by the bare side, one page of the list.
    const int pagina = 12;

    Banco::Operazione o;
    o.nome = QStringLiteral("2 size selector, \"%1\" typed").arg(prefisso);
    o.obiettivo = QStringLiteral("ratio <= 1.5");
    o.nostro.prepara = [f, r] {
        verifica(f->azioniRighe()->eseguiInserimento(), QStringLiteral("nuova riga non iniziata"));
        // The focus is given as a mouse focus and the text is selected, so the first key replaces
        // whatever the box shows.
        r->LUArticoliMisure->setFocus(Qt::MouseFocusReason);
        r->LUArticoliMisure->lineEdit()->selectAll();
        eventi();
    };
    o.nostro.esegui = [f, r, prefisso] {
        const qint64 prima = prese(f);
        scrivi(prefisso);
        QTableView* elenco = r->LUArticoliMisure->elenco();
        // The list must hold rows and stand on one whose text starts with the typed prefix.
        verifica(elenco && elenco->model()->rowCount() > 0 &&
                     elenco->currentIndex().data().toString().startsWith(prefisso),
                 QStringLiteral("il selettore non mostra le misure che iniziano con %1").arg(prefisso));
        return prese(f) - prima;
    };
    o.nostro.dopo = [f] {
        // The selector's popup is closed before the line is cancelled, so the next run starts with
        // no popup open.
        if (QWidget* p = QApplication::activePopupWidget())
            p->close();
        f->azioniRighe()->eseguiAnnulla();
        eventi();
    };
    o.nudo.esegui = [this, prefisso, pagina] {
        // One page of sizes per key, in description order, through STARTING WITH on each longer
        // prefix.
        return perOgniTasto(QStringLiteral("SELECT FIRST %1 * FROM ARTICOLI_MISURE WHERE DESCRIZIONE_MISURA"
                                           " STARTING WITH :P ORDER BY DESCRIZIONE_MISURA")
                                .arg(pagina),
                            prefisso);
    };
    misuraDigitazione(o, f, QStringLiteral("2"), prefisso);
}

// 3. The articles list opened from the menu until its first 100 rows are in the grid's model, by description.
// Bare: the first 100 articles by description.
void OperazioniBanco::elencoArticoli()
{
    // The window opened in a run is held by a shared QPointer, so the cleanup can close it; if the
    // window is already gone, the pointer is null and chiudi ignores it.
    auto finestra = std::make_shared<QPointer<TfrmArticoli>>();
    Banco::Operazione o;
    o.nome = QStringLiteral("3 articles list opened, 100 rows");
    o.obiettivo = QStringLiteral("ratio <= 1.5");
    o.nostro.esegui = [this, finestra] {
        auto* f = dynamic_cast<TfrmArticoli*>(apri(QStringLiteral("Magazzino +"), QStringLiteral("Articoli")));
        verifica(f, QStringLiteral("finestra articoli non aperta"));
        *finestra = f;
        // Up to 100 event passes let the grid's model fill; the check after the loop fails if 100
        // rows never arrived.
        for (int i = 0; i < 100 && f->griglia()->model()->rowCount() < 100; ++i)
            QApplication::processEvents();
        verifica(f->griglia()->model()->rowCount() >= 100, QStringLiteral("meno di 100 righe nell'elenco"));
        verifica(f->Articoli->colonnaOrdine() == u"DESCRIZIONE", QStringLiteral("elenco non per descrizione"));
        // The window is new, so everything its datasets read counts as this run's records read.
        return prese(f);
    };
    o.nostro.dopo = [finestra] { chiudi(*finestra); };
    o.nudo.esegui = [this] {
        db::Transaction tx(connessione(), {.readOnly = true});
        db::Statement s(tx, QStringLiteral("SELECT FIRST 100 * FROM ARTICOLI ORDER BY DESCRIZIONE"));
        return leggi(s);
    };
    m_banco->misura(o);

    // What opening builds besides reading: the window's widgets, bound fields and datasets.
    if (auto* f = dynamic_cast<TfrmArticoli*>(apri(QStringLiteral("Magazzino +"), QStringLiteral("Articoli")))) {
        const QList<QWidget*> widget = f->findChildren<QWidget*>();
        const auto campi = std::count_if(widget.begin(), widget.end(),
                                         [](QWidget* w) { return dynamic_cast<CampoDati*>(w) != nullptr; });
        m_banco->annota(QStringLiteral("the window opened builds %1 widgets, %2 of them bound fields, %3 pages, %4 datasets")
                            .arg(widget.size())
                            .arg(campi)
                            .arg(f->pagine()->count())
                            .arg(f->findChildren<Dataset*>().size()));
        chiudi(f);
    }
}

// 4. The articles list placed on a key near its end (the return from a selection window, or after a save), then
// Ctrl+End in the grid. Bare: the row by key with its neighbours on both sides, then the last 100 rows.
void OperazioniBanco::posizioneArticoli()
{
    auto* f = dynamic_cast<TfrmArticoli*>(apri(QStringLiteral("Magazzino +"), QStringLiteral("Articoli")));
    verifica(f, QStringLiteral("finestra articoli non aperta"));
    db::Transaction lettura(connessione(), {.readOnly = true});
    // The key of the 21st article from the end in description order, close enough to the end to
    // need rows on both sides.
    const int chiave =
        lettura.selectOne(QStringLiteral("SELECT FIRST 1 SKIP 20 CODICE FROM ARTICOLI ORDER BY DESCRIZIONE DESC"))
            ->value(0)
            .toInt();
    // Ctrl+End must land on the article with the greatest description.
    const QString ultima =
        lettura.selectOne(QStringLiteral("SELECT MAX(DESCRIZIONE) FROM ARTICOLI"))->value(0).toString();

    Banco::Operazione o;
    o.nome = QStringLiteral("4 articles: key near the end, Ctrl+End");
    o.obiettivo = QStringLiteral("ratio <= 1.5");
    // Each run starts from the first article with the grid focused, so Ctrl+End goes to the grid.
    o.nostro.prepara = [f] {
        f->pagine()->setCurrentWidget(f->paginaElenco());
        f->Articoli->primo();
        f->griglia()->setFocus();
        eventi();
    };
    o.nostro.esegui = [f, chiave, ultima] {
        const qint64 prima = prese(f);
        verifica(f->Articoli->posizionaCorrispondenza({{QStringLiteral("CODICE"), QString::number(chiave)}}),
                 QStringLiteral("articolo %1 non raggiunto").arg(chiave));
        QApplication::processEvents();
        QTest::keyClick(f->griglia(), Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        verifica(f->Articoli->valore("DESCRIZIONE").toString() == ultima,
                 QStringLiteral("Ctrl+Fine non ha raggiunto l'ultimo articolo"));
        return prese(f) - prima;
    };
    o.nudo.esegui = [this, chiave] {
        db::Transaction tx(connessione(), {.readOnly = true});
        db::Statement perChiave(tx, QStringLiteral("SELECT * FROM ARTICOLI WHERE CODICE = :K"));
        perChiave.bind(QStringLiteral("K"), chiave);
        perChiave.execute();
        verifica(perChiave.next(), QStringLiteral("articolo non trovato"));
        const db::Value descrizione = perChiave.value(QStringLiteral("DESCRIZIONE"));
        // The 50 rows from the key's description onwards, the key's row included, and the 50
        // before it, then the last 100.
        db::Statement dopo(tx, QStringLiteral("SELECT FIRST 50 * FROM ARTICOLI WHERE DESCRIZIONE >= :D"
                                              " ORDER BY DESCRIZIONE"));
        db::Statement prima(tx, QStringLiteral("SELECT FIRST 50 * FROM ARTICOLI WHERE DESCRIZIONE < :D"
                                               " ORDER BY DESCRIZIONE DESC"));
        db::Statement fine(tx, QStringLiteral("SELECT FIRST 100 * FROM ARTICOLI ORDER BY DESCRIZIONE DESC"));
        return 1 + leggi(dopo, {{"D", descrizione}}) + leggi(prima, {{"D", descrizione}}) + leggi(fine);
    };
    m_banco->misura(o);
    chiudi(f);
}

// 5. 100 moves through the articles with the button "Record successivo": first with "&Dettagli" and the sizes
// panel showing, then with "&Movimenti". Bare: what a minimal program reads to show each row: its sizes, or its
// movements' page, and the names of what it refers to, by key.
void OperazioniBanco::movimentoArticoli()
{
    auto* f = dynamic_cast<TfrmArticoli*>(apri(QStringLiteral("Magazzino +"), QStringLiteral("Articoli")));
    verifica(f, QStringLiteral("finestra articoli non aperta"));
    const int anno = m_principale->sessione().annoCorrente();
    constexpr int mosse = 100;

    const auto nudo = [this, anno](bool movimenti) {
        return [this, anno, movimenti] {
            db::Transaction tx(connessione(), {.readOnly = true});
            // One row more than the moves, because the first row is where the list stands before
            // the first click.
            db::Statement elenco(tx, QStringLiteral("SELECT FIRST %1 * FROM ARTICOLI ORDER BY DESCRIZIONE").arg(mosse + 1));
            db::Statement misure(tx, QStringLiteral("SELECT * FROM ARTICOLI_DETT WHERE C_ARTICOLO = :A ORDER BY CODICE"));
            db::Statement pagina(
                tx, QStringLiteral(
                        "SELECT R.DATA, R.C_MOVIMENTO, R.DES_ARTICOLO, R.C_MISURA, R.DES_MISURA,"
                        " M.DES_CAUSALE, R.FLAG_CARICO, R.FLAG_SCARICO, COALESCE(M.DES_CLIENTE, M.DES_FORNITORE),"
                        " R.QUANTITA, R.PREZZO, R.TOTALE, R.NOTEBREVI FROM MOVIMENTI_MAG_DETTAGLI R"
                        " LEFT JOIN MOVIMENTI_MAG M ON M.ANNO = R.ANNO AND M.DATA = R.DATA AND M.CODICE = R.C_MOVIMENTO"
                        " WHERE R.C_ARTICOLO = :A AND R.ANNO = :Y ORDER BY R.DATA, R.C_MOVIMENTO, R.CODICE"));
            const QList<QPair<QString, QString>> nomi = {
                {QStringLiteral("C_FORNITORE"), QStringLiteral("SELECT RAGIONESOCIALE FROM FORNITORI WHERE CODICE = :C")},
                {QStringLiteral("C_UNITAMISURA"), QStringLiteral("SELECT DESCRIZIONE FROM UNITAMISURA WHERE CODICE = :C")},
                {QStringLiteral("C_CATEGORIA"), QStringLiteral("SELECT DESCRIZIONE FROM CATEGORIE WHERE CODICE = :C")},
                {QStringLiteral("C_FAMIGLIA"), QStringLiteral("SELECT DESCRIZIONE FROM FAMIGLIE WHERE CODICE = :C")},
                {QStringLiteral("C_MAGAZZINO"), QStringLiteral("SELECT DESCRIZIONE FROM MAGAZZINI WHERE CODICE = :C")},
            };
            std::vector<std::unique_ptr<db::Statement>> perNome;
            // The name lookups are prepared only for the details page; the movements page needs
            // only the movement query.
            if (!movimenti)
                for (const auto& n : nomi)
                    perNome.push_back(std::make_unique<db::Statement>(tx, n.second));
            elenco.execute();
            qint64 righe = 0;
            for (int i = 0; elenco.next(); ++i) {
                ++righe;
                if (i == 0)
                    continue; // the row the list stands on before the first move
                const db::Row articolo = elenco.row();
                const db::Value codice = articolo.value(QStringLiteral("CODICE"));
                if (movimenti) {
                    righe += leggi(pagina, {{"A", codice}, {"Y", anno}});
                    continue;
                }
                righe += leggi(misure, {{"A", codice}});
                // Each reference that is not null is read by key, as a field that shows its name
                // would read it.
                for (size_t k = 0; k < perNome.size(); ++k)
                    if (const db::Value v = articolo.value(nomi[int(k)].first); !v.isNull())
                        righe += leggi(*perNome[k], {{"C", v}});
            }
            return righe;
        };
    };

    for (const bool movimenti : {false, true}) {
        Banco::Operazione o;
        o.nome = movimenti ? QStringLiteral("5 articles: 100 moves, Movimenti")
                           : QStringLiteral("5 articles: 100 moves, Dettagli + sizes");
        o.obiettivo = QStringLiteral("ratio <= 1.5");
        o.nostro.prepara = [f, movimenti] {
            f->Articoli->primo();
            // For the details page the sizes panel is switched on if it is hidden, so every move
            // also fills it.
            f->pagine()->setCurrentWidget(movimenti ? f->paginaMovimenti() : f->paginaDettagli());
            if (!movimenti && f->interruttore(2) && !f->pannello(2)->isVisible())
                f->interruttore(2)->click();
            eventi();
        };
        o.nostro.esegui = [f] { return mosseSuccessivo(f, f->Articoli, mosse); };
        o.nudo.esegui = nudo(movimenti);
        m_banco->misura(o);
        // The paint and read note comes from an extra run after the measure, one step per move.
        annotaPitture(o, mosse, QStringLiteral("move"));
    }
    // The floor clicks a plain button as many times as there are moves.
    pavimentoClic(f, QStringLiteral("5"), mosse);
    chiudi(f);
}

// 8. The customers' incremental search: a surname typed key by key, the list placed on the first customer whose
// name begins with it. Bare: the indexed STARTING WITH on NOMINATIVO, first rows, for each key.
void OperazioniBanco::ricercaClienti()
{
    auto* f = dynamic_cast<TfrmClienti*>(apri(QStringLiteral("Archivi"), QStringLiteral("Clienti")));
    verifica(f, QStringLiteral("finestra clienti non aperta"));
    RicercaIncrementale* ricerca = f->ricercaIncrementale();
    verifica(ricerca, QStringLiteral("la finestra clienti non ha la ricerca veloce"));
    db::Transaction lettura(connessione(), {.readOnly = true});
    const qint64 n = lettura.selectOne(QStringLiteral("SELECT COUNT(*) FROM CLIENTI"))->value(0).toLongLong();
    // The customer in the middle of the name order; only the first word of the name is typed.
    const QString nome = lettura
                             .selectOne(QStringLiteral("SELECT FIRST 1 SKIP %1 NOMINATIVO FROM CLIENTI"
                                                       " ORDER BY NOMINATIVO")
                                            .arg(n / 2))
                             ->value(0)
                             .toString();
    const QString cognome = nome.section(u' ', 0, 0);

    Banco::Operazione o;
    o.nome = QStringLiteral("8 customers: \"%1\" typed").arg(cognome);
    o.obiettivo = QStringLiteral("ratio <= 1.5");
    o.nostro.prepara = [f, ricerca] {
        f->pagine()->setCurrentWidget(f->paginaElenco());
        // The search box is emptied and the list put back on its first row, so every run searches
        // from the same start.
        ricerca->clear();
        f->Clienti->primo();
        ricerca->setFocus();
        eventi();
    };
    o.nostro.esegui = [f, cognome] {
        const qint64 prima = prese(f);
        scrivi(cognome);
        // The current customer's name must begin with the typed text.
        verifica(f->Clienti->valore("NOMINATIVO").toString().startsWith(cognome),
                 QStringLiteral("la ricerca non ha raggiunto %1").arg(cognome));
        return prese(f) - prima;
    };
    o.nudo.esegui = [this, cognome] {
        // Twenty customers per key through STARTING WITH on each longer prefix.
        return perOgniTasto(QStringLiteral("SELECT FIRST 20 * FROM CLIENTI WHERE NOMINATIVO STARTING WITH :P"
                                           " ORDER BY NOMINATIVO"),
                            cognome);
    };
    misuraDigitazione(o, f, QStringLiteral("8"), cognome);
}

// 6. A sale line as the till posts it, on the last sale of the working year: the bar code scanned, the quantity
// typed into the box the scan leaves the focus in, the line saved (the database's triggers mirror it as a stock
// movement, move the stock and keep the header's totals) and the header read again by the window. Bare: the same
// statements issued directly (the size by its code and its row, the insert, the commit, the header by key).
// The line goes again after each run, outside the time, so the year stays as it was.
void OperazioniBanco::rigaVendita()
{
    auto* f = dynamic_cast<TfrmVenditeMis*>(apriUltimoDocumento(QStringLiteral("Vendite")));
    verifica(f, QStringLiteral("finestra vendite non aperta"));
    InserimentoRapidoRighe* r = f->inserimentoRapido();
    // The keys of the last sale, and its customer, are taken before any run, so the bare side can
    // insert into the same sale.
    const db::Value anno = f->Vendite->valore("ANNO");
    const db::Value data = f->Vendite->valore("DATA");
    const db::Value vendita = f->Vendite->valore("CODICE");
    const db::Value cliente = f->Vendite->valore("C_CLIENTE");

    db::Transaction lettura(connessione(), {.readOnly = true});
    // The bar code of the size a third of the way through the key order.
    const QString codice = misuraAlPunto(lettura, QStringLiteral("CODICEBARRE"), numeroMisure() / 3).toString();
    const qint64 vendite = lettura.selectOne(QStringLiteral("SELECT COUNT(*) FROM VENDITE_MIS WHERE ANNO = :A"),
                                             {{"A", anno}})
                               ->value(0)
                               .toLongLong();
    // The read transaction ends here, before any line is written.
    lettura.commit();

    // Holds the key generated for the bare line, so the bare cleanup can delete that row.
    auto rigaNuda = std::make_shared<db::Value>();
    Banco::Operazione o;
    o.nome = QStringLiteral("6 sale line posted (%1 sales in the year)").arg(vendite);
    o.obiettivo = QStringLiteral("ratio <= 1.5");
    o.nostro.prepara = [f, r] {
        verifica(f->azioniRighe()->eseguiInserimento(), QStringLiteral("nuova riga non iniziata"));
        r->eCodBarre->setFocus();
        eventi();
    };
    o.nostro.esegui = [f, r, codice] {
        const qint64 prima = prese(f);
        scrivi(codice);
        r->completaCopia();
        // The quantity goes into whatever box holds the focus after the scan.
        scrivi(QStringLiteral("2"));
        verifica(f->azioniRighe()->eseguiConferma(), QStringLiteral("riga non salvata"));
        return prese(f) - prima;
    };
    o.nostro.dopo = [this, f, anno, data, vendita] {
        // The window shows the totals the database keeps for the sale, the saved line among them.
        db::Transaction tx(connessione(), {.readOnly = true});
        const auto totale = tx.selectOne(
            QStringLiteral("SELECT TOTALE FROM VENDITE_MIS WHERE ANNO = :A AND DATA = :D AND CODICE = :C"),
            {{"A", anno}, {"D", data}, {"C", vendita}});
        // After saving, the window's total must equal the one the database keeps for the sale, and
        // the current line must hold quantity 2.
        verifica(totale && totale->value(0).toMoney() == f->Vendite->valore("TOTALE").toMoney() &&
                     f->Righe->valore("QUANTITA").toMoney() == Money::fromInt(2),
                 QStringLiteral("la finestra non mostra la riga salvata e i totali della vendita"));
        // The saved line is deleted and the deletion confirmed, so the sale's lines and totals
        // return to what they were before the run.
        verifica(f->azioniRighe()->eseguiCancellazione() && f->azioniRighe()->eseguiConferma(),
                 QStringLiteral("riga non cancellata"));
        eventi();
    };
    o.nudo.esegui = [this, codice, anno, data, vendita, cliente, rigaNuda] {
        db::Transaction tx(connessione());
        db::Statement perCodice(tx, QStringLiteral("SELECT FIRST 1 D.C_ARTICOLO, D.CODICE FROM ARTICOLI_DETT D"
                                                   " WHERE D.CODICEBARRE = :C ORDER BY D.DESCRIZIONE_MISURA || '',"
                                                   " D.C_ARTICOLO + 0, D.CODICE + 0"));
        perCodice.bind(QStringLiteral("C"), codice);
        perCodice.execute();
        verifica(perCodice.next(), QStringLiteral("codice non trovato"));
        const db::Row chiave = perCodice.row();
        const auto misura = tx.selectOne(
            QStringLiteral("SELECT * FROM ARTICOLI_MISURE WHERE C_ARTICOLO = :A AND C_ARTICOLO_DETT = :M"),
            {{"A", chiave.value(0)}, {"M", chiave.value(1)}});
        verifica(misura.has_value(), QStringLiteral("misura non trovata"));
        const Money prezzo = misura->value(QStringLiteral("PREZZOVENDITA")).toMoney();
        // The line is priced at two units with no discount and zero tax, so its taxable amount and
        // total are both twice the sale price.
        const Money totale = prezzo * 2;
        *rigaNuda = tx.nextValue(QStringLiteral("GEN_VENDITE_MIS_DETT"));
        tx.execute(QStringLiteral("INSERT INTO VENDITE_MIS_DETT (ANNO, DATA, C_VENDITA, CODICE, C_ARTICOLO,"
                                  " C_MISURA, DES_ARTICOLO, DES_MISURA, QUANTITA, PREZZOVENDITA, PERC_SCONTO, SCONTO,"
                                  " PREZZONETTO, IMPONIBILE, IMPOSTA, TOTALE, ALIQUOTAIVA, C_CLIENTE) VALUES (:ANNO,"
                                  " :DATA, :VENDITA, :CODICE, :ARTICOLO, :MISURA, :DES, :DESMIS, 2, :PREZZO, 0, 0,"
                                  " :PREZZO, :TOTALE, 0, :TOTALE, :IVA, :CLIENTE)"),
                   {{"ANNO", anno},
                    {"DATA", data},
                    {"VENDITA", vendita},
                    {"CODICE", *rigaNuda},
                    {"ARTICOLO", chiave.value(0)},
                    {"MISURA", chiave.value(1)},
                    {"DES", misura->value(QStringLiteral("DESCRIZIONE"))},
                    {"DESMIS", misura->value(QStringLiteral("MISURA"))},
                    {"PREZZO", prezzo},
                    {"TOTALE", totale},
                    {"IVA", misura->value(QStringLiteral("PERC_IVA"))},
                    {"CLIENTE", cliente}});
        tx.commit();
        db::Transaction rilettura(connessione(), {.readOnly = true});
        const auto testata = rilettura.selectOne(
            QStringLiteral("SELECT * FROM VENDITE_MIS WHERE ANNO = :A AND DATA = :D AND CODICE = :C"),
            {{"A", anno}, {"D", data}, {"C", vendita}});
        verifica(testata.has_value(), QStringLiteral("testata non riletta"));
        // Three rows read: the size found by its code, its ARTICOLI_MISURE row and the sale's
        // header.
        return qint64(3);
    };
    o.nudo.dopo = [this, rigaNuda] {
        db::Transaction tx(connessione());
        // The bare line is removed by its generated key after each bare run.
        tx.execute(QStringLiteral("DELETE FROM VENDITE_MIS_DETT WHERE CODICE = :C"), {{"C", *rigaNuda}});
        tx.commit();
    };
    m_banco->misura(o);
    // The bare lines went behind the window's back: it reads the sale again before it closes.
    f->Vendite->rileggiCorrente();
    chiudi(f);
}

// 7. 100 moves through the sales of the working year with "&Dettagli" showing the sale's customer through its
// lookup over every customer (and the sale's lines). Bare: the header rows in the list's order and each customer's
// name by key.
void OperazioniBanco::movimentoVendite()
{
    auto* f = dynamic_cast<TfrmVenditeMis*>(apri(QStringLiteral("Magazzino +"), QStringLiteral("Vendite")));
    verifica(f, QStringLiteral("finestra vendite non aperta"));
    const int anno = m_principale->sessione().annoCorrente();
    // The bare side sorts the headers by the same column as the window's dataset, so both walk the
    // sales in the same order.
    const QString ordine = f->Vendite->colonnaOrdine();
    constexpr int mosse = 100;

    Banco::Operazione o;
    o.nome = QStringLiteral("7 sales: 100 moves, Dettagli");
    o.obiettivo = QStringLiteral("ratio <= 1.5");
    o.nostro.prepara = [f] {
        f->Vendite->primo();
        f->pagine()->setCurrentWidget(f->paginaDettagli());
        eventi();
    };
    o.nostro.esegui = [f] { return mosseSuccessivo(f, f->Vendite, mosse); };
    o.nudo.esegui = [this, anno, ordine] {
        db::Transaction tx(connessione(), {.readOnly = true});
        // One header more than the moves, because the first one is where the list stands before
        // the first click.
        db::Statement testate(tx, QStringLiteral("SELECT FIRST %1 * FROM VENDITE_MIS WHERE ANNO = :Y ORDER BY %2")
                                      .arg(mosse + 1)
                                      .arg(ordine));
        db::Statement nome(tx, QStringLiteral("SELECT NOMINATIVO FROM CLIENTI WHERE CODICE = :C"));
        testate.bind(QStringLiteral("Y"), anno);
        testate.execute();
        qint64 righe = 0;
        for (int i = 0; testate.next(); ++i) {
            ++righe;
            if (i == 0)
                continue;
            // Each header's customer name is read by key, as the lookup on the details page shows
            // it; headers without a customer read nothing more.
            if (const db::Value c = testate.value(QStringLiteral("C_CLIENTE")); !c.isNull())
                righe += leggi(nome, {{"C", c}});
        }
        return righe;
    };
    m_banco->misura(o);
    annotaPitture(o, mosse, QStringLiteral("move"));
    // The floor clicks a plain button as many times as there are moves, with the sales window as
    // its parent.
    pavimentoClic(f, QStringLiteral("7"), mosse);
    chiudi(f);
}
