#pragma once

#include "AreaFinestre.h"
#include "BoxDaTastiera.h"
#include "CampoDati.h"
#include "CampoTesto.h"
#include "Comando.h"
#include "FinestraDati.h"
#include "Messaggi.h"
#include "PreparedReport.h"
#include "ProgrammaDiProva.h"
#include "Sessione.h"
#include "TfrmMaster.h"
#include "Transaction.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class QAbstractItemView;
class QComboBox;
class QTabWidget;
class QTableView;

// The base of every window test: the program on a fresh archive of its own, its windows opened from the menu
// through the dispatcher, keys sent where the program leaves the focus, fields found by the column they show.
//
// The program runs one of two ways:
// - avvia(): the main window built and shown in the test, as the start-up code builds it; every message box is
//   recorded and answered from Messaggi's queue. The many cases go this way.
// - comeMain(passi): the program run by Avvio::esegui, as main() runs it (splash, main window, event loop). The
//   steps run inside that loop; every message box is real and answered by key (box()), every modal window is
//   really modal. Each window's main path goes this way, so that what only real dialogs and the program's own
//   focus show is caught.
//
// A fixture prepares its archive in allestisci(): rows written before the program starts go through a connection
// of the test's own to an archive as the program's first start leaves it (the initialisation procedure run), closed
// when the program starts; afterwards esegui() and leggi() use the program's connection.
//
// A new window test: a fixture deriving from this one, its rows in allestisci(), the window from apri<T>(menu,
// voce), keys with tasto() and scrivi(), fields from campo(finestra, "COLONNA"), and its main path inside comeMain().
class ProvaFinestre : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // What the fixture does before each test (its archive's rows, the program's start, a window opened).
    virtual void allestisci() {}

    // The program's folder: an archive with the years `anni` (none: the archive holds the current year only) and,
    // when given, Opzioni.INI with `ini`. Made before the program starts; without it the defaults are taken.
    void prepara(const QList<int>& anni = {}, const QString& ini = {});
    // A program folder without its archive.
    void preparaSenzaArchivio();
    [[nodiscard]] QString percorso(const QString& nomeFile);

    // The main window built and shown in the test, active; message boxes answered from Messaggi's queue.
    void avvia(const QList<int>& anni = {}, const QString& ini = {});
    // Destroys the main window started by avvia(), as a run that ends without asking anything.
    void termina();

    enum class Fine
    {
        Chiusura,     // after the steps the main window is closed, as the clerk closes it
        DalProgramma, // the steps themselves make the program end (a termination signal)
    };
    // Runs the program as main() does, on the prepared folder, and `passi` inside its event loop once its start
    // has finished (with `m` the program's main window). Message boxes are real, answered by the keys queued in
    // box() (Return when none is queued). Returns the program's exit status.
    int comeMain(const std::function<void()>& passi, Fine fine = Fine::Chiusura);
    // The real message boxes seen so far and the keys queued for the next ones (message recording goes off).
    BoxDaTastiera& box();
    // The texts of the message boxes shown so far: the real ones once box() is in use, else the recorded ones.
    [[nodiscard]] QStringList testiMessaggi() const;

    // The window the menu command opens, through the dispatcher; the program starts first if it is not running.
    // The new window must have the keyboard: a key typed next reaches it.
    template <typename Finestra> Finestra* apri(const QString& menu, const QString& voce)
    {
        if (!m)
            avvia();
        if (!m)
            return nullptr;
        QAction* a = m->azione(menu, voce);
        if (!a || !a->isEnabled()) {
            ADD_FAILURE() << "no usable menu entry " << menu.toStdString() << " > " << voce.toStdString();
            return nullptr;
        }
        a->trigger();
        QMdiSubWindow* sub = m->areaFinestre()->activeSubWindow();
        auto* f = sub ? dynamic_cast<Finestra*>(sub->widget()) : nullptr;
        if (f) {
            EXPECT_TRUE(fuocoIn(f)) << voce.toStdString() << ": the keys of a new window must work";
        }
        return f;
    }
    // A window of the test's own (a framework test's), opened through the dispatcher from the customers' menu entry
    // and maximised as the customers' window is: it lives in the program as the program's windows do.
    template <typename Finestra> Finestra* apriFinestraDiProva()
    {
        if (!m)
            avvia();
        if (!m)
            return nullptr;
        if (m_finestraDiProvaIn != m) {
            Comando c;
            c.menu = QStringLiteral("Archivi");
            c.voce = QStringLiteral("Clienti");
            c.modo = Comando::Modo::FigliaMassimizzata;
            c.crea = [](QWidget*) -> QWidget* { return FinestraDati::crea<Finestra>(); };
            m->registraComando(std::move(c));
            m_finestraDiProvaIn = m;
        }
        return apri<Finestra>(QStringLiteral("Archivi"), QStringLiteral("Clienti"));
    }
    // Closes the window as its close button does; true when it closed and was freed.
    static bool chiudi(QWidget* finestra);

    // Runs `apertura` and works every modal window of kind D that comes up meanwhile, once it is active: `lavoro`
    // runs inside the window's own loop; a window the work left open is then cancelled. Returns how many came up.
    template <typename D> int conFinestra(const std::function<void()>& apertura, const std::function<void(D*)>& lavoro)
    {
        return conFinestraModale(
            apertura, [](QWidget* w) { return qobject_cast<D*>(w) != nullptr; },
            [&lavoro](QWidget* w) {
                if (lavoro)
                    lavoro(qobject_cast<D*>(w));
            });
    }

    // A printout asked by `apertura`: the print confirmation, its two lines kept in `conferma`, answered by key
    // (Return proceeds, Escape cancels), then the preview's pages, whether the preview is modal (as main() runs the
    // program) or stays open (messages recorded), and the preview closed. Empty when no single preview came up.
    std::optional<PreparedReport> stampa(const std::function<void()>& apertura, bool procedi = true,
                                         QString* conferma = nullptr);

    // The field bound to `colonna` (of `dataset`, when the window binds the column more than once).
    template <typename Campo = CampoTesto>
    static Campo* campo(const QWidget* finestra, const QString& colonna, const Dataset* dataset = nullptr)
    {
        Campo* trovato = nullptr;
        int quanti = 0;
        for (Campo* w : finestra->findChildren<Campo*>()) {
            const auto* c = dynamic_cast<const CampoDati*>(w);
            if (c && c->colonna() == colonna && (!dataset || c->dataset() == dataset)) {
                trovato = w;
                ++quanti;
            }
        }
        if (quanti != 1)
            ADD_FAILURE() << quanti << " fields of " << Campo::staticMetaObject.className() << " bound to "
                          << colonna.toStdString();
        return quanti == 1 ? trovato : nullptr;
    }

    // A key where the program left the focus (in the open pop-up, when there is one); with no focus anywhere the
    // key is lost, as it would be for a user.
    static void tasto(int k, Qt::KeyboardModifiers mod = Qt::NoModifier);
    // Text typed where the keys go, key by key, accented letters included.
    static void scrivi(const QString& testo);
    // The clerk reaches a field: the pages holding it brought forward by their tabs, then a click into it (at `dove`,
    // else at its centre).
    static void raggiungi(QWidget* campo, QPoint dove = {});
    // A click into the field after its text (unless it has the focus already), then the text typed.
    static void scriviIn(QWidget* campo, const QString& testo);
    // The field reached, then everything in it selected and deleted with the keyboard.
    static void svuota(QWidget* campo);
    // A click at `dove` in the widget (its centre when not given), delivered as the window system delivers it: a
    // control that takes no focus leaves the focus where it was.
    static void clic(QWidget* w, QPoint dove = {});
    // A click on the current row of a list (below its rows when it has none).
    static void clicElenco(QAbstractItemView* elenco);
    // A double click on a row of a list (its current row when not given; below its rows when it has none), as the
    // mouse gives it: press, release, then the second press.
    static void doppioClicElenco(QAbstractItemView* elenco, int riga = -1);
    static void clicPagina(QTabWidget* pagine, QWidget* pagina);
    // A drop-down opened with a click (its page brought forward first), as the clerk opens it; its list once it
    // shows (null if it does not).
    static QAbstractItemView* apriTendina(QComboBox* casella);
    // The item with that text chosen in the drop-down (opened first if it is not) with the keys, as the clerk
    // chooses; false when the list does not hold it.
    static bool scegliInTendina(QComboBox* casella, const QString& testo);
    static void clicTitolo(QTableView* elenco, int sezione);
    // The focus is inside the window, so the keys typed now reach it.
    [[nodiscard]] static bool fuocoIn(const QWidget* finestra);
    // After a dialog the main window is active again, as the window system makes it.
    void riattiva();

    // A list as it reads on screen: the texts of a column, the titles, whole rows joined by '|' (`colonne` empty:
    // every column).
    [[nodiscard]] static QStringList colonnaElenco(const QAbstractItemView* elenco, int colonna);
    [[nodiscard]] static QStringList titoli(const QAbstractItemView* elenco);
    [[nodiscard]] static QStringList righeElenco(const QAbstractItemView* elenco, const QList<int>& colonne = {});
    [[nodiscard]] static QColor colore(const QWidget* w) { return w->palette().color(QPalette::Base); }

    // Writes to the archive and commits; reads the first column of the first row.
    void esegui(const QString& sql, const db::Params& parametri = {});
    db::Value leggi(const QString& sql, const db::Params& parametri = {});
    // The program's connection while it runs, else the test's own on the program's archive.
    db::Connection& connessione();
    // The optimiser's plan of `sql` on that connection.
    [[nodiscard]] QString piano(const QString& sql);

    // Pictures for the documentation go to the folder VELMORA_SCREENSHOTS names, when it names one: the file for
    // `nome` there (empty when none is asked), and a picture of the widget saved as `nome`.
    [[nodiscard]] static bool schermateRichieste();
    [[nodiscard]] static QString fileSchermata(const QString& nome);
    static void schermata(QWidget* w, const QString& nome);

    std::unique_ptr<ProgrammaDiProva> programma;
    // The running program's main window.
    TfrmMaster* m = nullptr;

private:
    int conFinestraModale(const std::function<void()>& apertura, const std::function<bool(QWidget*)>& riconosci,
                          const std::function<void(QWidget*)>& lavoro);
    void chiudiArchivio();
    // The pages holding the widget brought forward by their tabs.
    static void portaInVista(QWidget* w);

    std::unique_ptr<TfrmMaster> m_principale;
    std::unique_ptr<BoxDaTastiera> m_box;
    db::Connection m_archivio;
    QPointer<TfrmMaster> m_finestraDiProvaIn;
};
