/*
 * Builds and runs the main window: a caption panel with a scrolling title, a navigator column, the
 * window area and a help strip. Every menu entry becomes a Comando, created from the static tables
 * with a disabled action until a registraComando call gives it a mode and behaviour. Navigator
 * items find their command by group and caption and trigger the same menu action. Clicks end in
 * mnuComuniClick, which blocks reentry and dispatches by mode to child, modal, tool,
 * startup-instance or plain-action handling. Closing asks every child first, then closes them
 * newest first, saves the options and disconnects the session.
 */
#include "TfrmMaster.h"

#include "AreaFinestre.h"
#include "BarraNavigazione.h"
#include "ControlloChiusura.h"
#include "DbError.h"
#include "Icone.h"
#include "Messaggi.h"
#include "Modale.h"
#include "FinestreFiglie.h"
#include "ModuliStampa.h"
#include "RegistroFinestre.h"
#include "Sessione.h"
#include "StileMenu.h"
#include "TestoScorrevole.h"
#include "TfrmAbout.h"
#include "TfrmAiuto.h"
#include "TfrmSelezioneAnno.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// One menu bar row: the menu it belongs to, the caption, and the sigla passed to Icone::icona for
// its icon.
struct VoceMenu
{
    const char* menu;
    const char* voce; // nullptr: a separator
    const char* sigla;
};

// The menu bar, in order. Captions are the commands' names; the menu titles carry the accelerators.
const VoceMenu vociMenu[] = {
    {"Archivi", "Esercizi", "Es"},
    {"Archivi", "Comuni", "Co"},
    {"Archivi", "Clienti", "Cl"},
    {"Magazzino +", "Informazioni Articoli", "iA"},
    {"Magazzino +", "Gestione Articoli", "GA"},
    {"Magazzino +", nullptr, nullptr},
    {"Magazzino +", "Magazzini", "Mg"},
    {"Magazzino +", "Fornitori", "Fo"},
    {"Magazzino +", "Categorie", "Ca"},
    {"Magazzino +", "Famiglie", "Fa"},
    {"Magazzino +", "Unità misura", "UM"},
    {"Magazzino +", nullptr, nullptr},
    {"Magazzino +", "Articoli", "Ar"},
    {"Magazzino +", nullptr, nullptr},
    {"Magazzino +", "Acquisti", "Ac"},
    {"Magazzino +", "Vendite", "Ve"},
    {"Magazzino +", "Sospesi", "So"},
    {"Magazzino +", "Carico Scarico", "CS"},
    {"Magazzino +", nullptr, nullptr},
    {"Magazzino +", "Movimenti", "Mo"},
    {"Magazzino +", "Movimenti Rapidi", "MR"},
    {"Magazzino +", "Azzera Movimenti", "AM"},
    {"Magazzino +", nullptr, nullptr},
    {"Magazzino +", "Sotto scorta", "SS"},
    {"Magazzino +", "Inventario", "In"},
    {"Magazzino +", "Statistiche", "St"},
    {"Fatturazione", "Causali", "Ca"},
    {"Fatturazione", "Condizioni Pagamento", "CP"},
    {"Fatturazione", "Note Documenti", "ND"},
    {"Fatturazione", "Porti", "Po"},
    {"Fatturazione", "Spese/Sconti", "SS"},
    {"Fatturazione", "Vettori", "Vt"},
    {"Fatturazione", nullptr, nullptr},
    {"Fatturazione", "DDT", "DDT"},
    {"Fatturazione", "Fatture Immediate", "FI"},
    {"Fatturazione", "Fatture Differite", "FD"},
    {"Fatturazione", "Preventivi", "Pr"},
    {"Fatturazione", nullptr, nullptr},
    {"Fatturazione", "Statistiche", "St"},
    {"Strumenti", "Selez. Esercizio", "Es"},
    {"Strumenti", "Opzioni", "Op"},
    {"Strumenti", nullptr, nullptr},
    {"Strumenti", "Crea copia sicurezza", "CC"},
    {"Strumenti", "Ripristina copia sicurezza", "RC"},
    {"Strumenti", nullptr, nullptr},
    {"Strumenti", "Controllo coerenza", "Ck"},
    {"Finestre", "Sistema", "Si"},
    {"Finestre", "In cascata", "Ca"},
    {"Finestre", "Sistema Icone", "Ic"},
    {"Finestre", "Chiudi Tutte", "CT"},
    {"Finestre", nullptr, nullptr},
    {"Finestre", "Minimizza tutte", "Mi"},
    {"?", "Help", "?"},
    {"?", nullptr, nullptr},
    {"?", "Informazioni", "i"},
};

// Internal menu names paired with their shown titles. This order is the menu bar's order, and
// every menu named in vociMenu must appear here or creaMenu finds no menu for it.
const std::pair<const char*, const char*> titoliMenu[] = {{"Archivi", "&Archivi"},
                                                          {"Magazzino +", "&Magazzino +"},
                                                          {"Fatturazione", "&Fatturazione"},
                                                          {"Strumenti", "&Strumenti"},
                                                          {"Finestre", "Fi&nestre"},
                                                          {"?", "&?"}};

// One navigator page. Its group name must equal a menu name, and its captions must equal that
// menu's entries so that the icon and enabled state can be found.
struct GruppoNavigatore
{
    const char* gruppo;
    std::vector<const char*> voci;
};

const GruppoNavigatore gruppiNavigatore[] = {
    {"Archivi", {"Clienti"}},
    {"Magazzino +", {"Articoli", "Acquisti", "Vendite", "Carico Scarico", "Sospesi", "Inventario"}},
    {"Fatturazione", {"DDT", "Fatture Immediate", "Fatture Differite", "Preventivi"}},
    {"Strumenti", {"Selez. Esercizio", "Opzioni"}},
};

// Maps a menu name to its icon area. Any other name, including "?", falls to Aiuto.
Icone::Area areaDi(const QString& menu)
{
    if (menu == u"Archivi")
        return Icone::Area::Archivi;
    if (menu == u"Magazzino +")
        return Icone::Area::Magazzino;
    if (menu == u"Fatturazione")
        return Icone::Area::Fatturazione;
    if (menu == u"Strumenti")
        return Icone::Area::Strumenti;
    if (menu == u"Finestre")
        return Icone::Area::Finestre;
    return Icone::Area::Aiuto;
}

// Drops every ampersand so that shown titles compare with internal names; for example, "Fi&nestre"
// becomes "Finestre".
QString senzaAcceleratori(QString testo)
{
    return testo.remove(u'&');
}

} // namespace

// The steps run in a fixed order. The panels create m_outlook and m_area, the menu creates the
// commands, and the navigator reads their icons. The year window must exist before
// registraComandiPropri stores it as a command instance.
TfrmMaster::TfrmMaster(const QString& cartellaProgramma, QWidget* parent)
    : QMainWindow(parent), m_sessione(new Sessione(cartellaProgramma, this))
{
    setWindowTitle(titoloApplicazione());
    // The report objects that live for the whole run, in their order.
    ModuliStampa::crea([s = m_sessione] { return s->profilo(); }, this);
    creaPannelli();
    creaMenu();
    creaNavigatore();
    m_frmSelezioneAnno = new TfrmSelezioneAnno(m_sessione->Anni(), this);
    registraComandiPropri();
    registraFinestre(*this);

    // FormCreate: the whole screen, from the top-left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    // Any row change or reset in the years dataset refreshes the year shown in the status bar.
    connect(&m_sessione->Anni(), &Dataset::rigaCambiata, this, &TfrmMaster::aggiornaStatoEsercizio);
    connect(&m_sessione->Anni(), &Dataset::righeAzzerate, this, &TfrmMaster::aggiornaStatoEsercizio);
    connect(m_sessione, &Sessione::barraAiuto, m_pnlHelp, &QWidget::setVisible);
    connect(m_sessione, &Sessione::testoAiuto, m_pnlHelp, &QLabel::setText);
    connect(m_sessione, &Sessione::testoInformazioni, m_didascaliaAbout, &QLabel::setText);
    // A null sub (no active window left) leaves the caption unchanged.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && sub->widget())
            m_didascaliaAbout->setText(sub->widget()->windowTitle());
    });
    // Windows that open a child window of their own (the summaries) place it in this area.
    FinestreFiglie::registra([this](QWidget* finestra) { apriFigliaAggiunta(finestra); });
}

// Clearing the callback stops any later child from being placed into an area that is being torn
// down. The disconnects stop the area and session from calling back into this half-destroyed
// window.
TfrmMaster::~TfrmMaster()
{
    FinestreFiglie::registra({});
    // Child windows go first: they still talk to the session while they are destroyed.
    m_area->disconnect(this);
    m_sessione->disconnect(this);
    m_sessione->Anni().disconnect(this);
    qDeleteAll(m_area->subWindowList());
    ModuliStampa::distruggi();
    // Tool windows created on demand are deleted here; the pointer test skips any instance that is
    // already empty.
    for (Comando& c : m_comandi)
        if (c.istanza && c.modo == Comando::Modo::Strumento)
            delete c.istanza.data();
}

// Lays out a vertical column: the 41-pixel caption panel, then a row with the 100-pixel navigator
// beside the stretching window area, then the 24-pixel help strip. The status bar holds the year
// label.
void TfrmMaster::creaPannelli()
{
    auto* centrale = new QWidget(this);
    auto* colonna = new QVBoxLayout(centrale);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);

    m_pnlAbout = new QFrame(centrale);
    m_pnlAbout->setObjectName(QStringLiteral("pnlAbout"));
    m_pnlAbout->setFixedHeight(41);
    m_pnlAbout->setFrameShape(QFrame::Panel);
    m_pnlAbout->setFrameShadow(QFrame::Raised);
    m_pnlAbout->setAutoFillBackground(true);
    QPalette pal = m_pnlAbout->palette();
    pal.setColor(QPalette::Window, QColor(210, 210, 210));
    m_pnlAbout->setPalette(pal);
    QFont grassetto(QStringLiteral("Arial"));
    grassetto.setBold(true);
    grassetto.setPixelSize(14);
    m_pnlAbout->setFont(grassetto);
    auto* rigaAbout = new QHBoxLayout(m_pnlAbout);
    rigaAbout->setContentsMargins(6, 0, 6, 0);
    m_didascaliaAbout = new QLabel(m_pnlAbout);
    m_didascaliaAbout->setAlignment(Qt::AlignCenter);
    rigaAbout->addWidget(m_didascaliaAbout);
    // The scrolling title is a child of the panel but not in its layout. pnlAboutResize positions
    // it by hand on each resize caught by the event filter.
    m_scrTxt = new TestoScorrevole(m_pnlAbout);
    m_scrTxt->impostaTesto(titoloApplicazione());
    m_pnlAbout->installEventFilter(this);
    colonna->addWidget(m_pnlAbout);

    auto* riga = new QHBoxLayout;
    riga->setSpacing(0);
    m_outlook = new BarraNavigazione(centrale);
    m_outlook->setObjectName(QStringLiteral("Outlook"));
    m_outlook->setFixedWidth(100);
    riga->addWidget(m_outlook);
    m_area = new AreaFinestre(centrale);
    riga->addWidget(m_area, 1);
    colonna->addLayout(riga, 1);

    m_pnlHelp = new QLabel(centrale);
    m_pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
    m_pnlHelp->setFixedHeight(24);
    m_pnlHelp->setFrameShape(QFrame::Panel);
    m_pnlHelp->setFrameShadow(QFrame::Sunken);
    m_pnlHelp->setFont(QFont(QStringLiteral("Arial"), 9));
    m_pnlHelp->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pnlHelp->setIndent(6);
    m_pnlHelp->installEventFilter(this);
    colonna->addWidget(m_pnlHelp);
    setCentralWidget(centrale);

    m_statoEsercizio = new QLabel(QStringLiteral("Esercizio :"), this);
    m_statoEsercizio->setMinimumWidth(100);
    statusBar()->addWidget(m_statoEsercizio);
    statusBar()->setSizeGripEnabled(false);
    // The help strip, status bar and year label are all filtered, so a double click on any of them
    // toggles the help strip.
    statusBar()->installEventFilter(this);
    m_statoEsercizio->installEventFilter(this);
}

// Creates each menu with the shared style, which is parented to this window so it lives as long as
// the menus. Then it turns every table row into an action backed by a Comando; separators get no
// command.
void TfrmMaster::creaMenu()
{
    QHash<QString, QMenu*> menu;
    auto* stile = new StileMenu;
    stile->setParent(this);
    for (const auto& [nome, titolo] : titoliMenu) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(titolo));
        m->setStyle(stile);
        m->setObjectName(QString::fromUtf8(nome));
        menu.insert(QString::fromUtf8(nome), m);
    }
    for (const VoceMenu& v : vociMenu) {
        const QString nomeMenu = QString::fromUtf8(v.menu);
        QMenu* m = menu.value(nomeMenu);
        if (!v.voce) {
            m->addSeparator();
            continue;
        }
        Comando c;
        c.menu = nomeMenu;
        c.voce = QString::fromUtf8(v.voce);
        c.action = m->addAction(Icone::icona(areaDi(nomeMenu), QString::fromUtf8(v.sigla)), c.voce);
        // Stays disabled until registraComando gives the command its behaviour.
        c.action->setEnabled(false);
        QAction* action = c.action;
        m_comandi.push_back(std::move(c));
        // The lambda captures the action, not the Comando, so the command is looked up by action
        // at click time.
        connect(action, &QAction::triggered, this, [this, action] { mnuComuniClick(action); });
    }
    // This separator, added after the fixed entries, marks where aggiornaElencoFinestre starts the
    // list of open windows.
    m_menuFinestre = menu.value(QStringLiteral("Finestre"));
    m_separatoreFinestre = m_menuFinestre->addSeparator();
    connect(m_menuFinestre, &QMenu::aboutToShow, this, &TfrmMaster::aggiornaElencoFinestre);
}

// Builds one icon list per group, taking icons from the menu commands, so it must run after
// creaMenu. Each click is forwarded by group and caption to OutlookItemClick.
void TfrmMaster::creaNavigatore()
{
    for (const GruppoNavigatore& g : gruppiNavigatore) {
        const QString gruppo = QString::fromUtf8(g.gruppo);
        auto* elenco = new QListWidget(m_outlook);
        elenco->setViewMode(QListView::IconMode);
        elenco->setIconSize(QSize(32, 32));
        elenco->setFlow(QListView::TopToBottom);
        elenco->setWrapping(false);
        elenco->setWordWrap(true);
        elenco->setSpacing(10);
        elenco->setMovement(QListView::Static);
        elenco->setResizeMode(QListView::Adjust);
        // Every item as wide as the column and tall enough for a caption wrapped on two lines.
        elenco->setGridSize(QSize(94, 76));
        elenco->setTextElideMode(Qt::ElideNone);
        elenco->setEditTriggers(QAbstractItemView::NoEditTriggers);
        elenco->setFrameShape(QFrame::NoFrame);
        elenco->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        elenco->setContentsMargins(0, 4, 0, 0);
        for (const char* voce : g.voci) {
            const QString testo = QString::fromUtf8(voce);
            QIcon icona;
            // An item with no matching command gets an empty icon and is disabled by
            // aggiornaNavigatore.
            if (Comando* c = comando(gruppo, testo))
                icona = c->action->icon();
            auto* item = new QListWidgetItem(icona, testo, elenco);
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            item->setSizeHint(QSize(90, 72));
        }
        connect(elenco, &QListWidget::itemClicked, this,
                [this, gruppo](QListWidgetItem* item) { OutlookItemClick(gruppo, item->text()); });
        m_outlook->aggiungiGruppo(gruppo, elenco);
    }
    // Opens group 0, the first one added.
    m_outlook->apriGruppo(0);
}

// Fills in the commands this window handles itself: year selection, window arrangement and the two
// help entries. The year command reuses the window built in the constructor and is refused while
// any child is open (chiuso). Afterwards it reapplies the current year if the dataset is open.
void TfrmMaster::registraComandiPropri()
{
    Comando anno;
    anno.menu = QStringLiteral("Strumenti");
    anno.voce = QStringLiteral("Selez. Esercizio");
    anno.modo = Comando::Modo::IstanzaAvvio;
    anno.chiuso = true;
    anno.istanza = m_frmSelezioneAnno;
    anno.crea = [this](QWidget*) -> QWidget* { return m_frmSelezioneAnno; };
    anno.dopo = [this] {
        if (m_sessione->Anni().aperto())
            m_sessione->impostaAnnoEsercizio(m_sessione->annoCorrente());
    };
    registraComando(std::move(anno));

    auto azione = [this](const char* voce, std::function<void()> f) {
        Comando c;
        c.menu = QStringLiteral("Finestre");
        c.voce = QString::fromUtf8(voce);
        c.modo = Comando::Modo::Azione;
        c.azione = std::move(f);
        registraComando(std::move(c));
    };
    azione("Sistema", [this] { m_area->tileSubWindows(); });
    azione("In cascata", [this] { m_area->cascadeSubWindows(); });
    azione("Sistema Icone", [this] { m_area->sistemaIcone(); });
    azione("Chiudi Tutte", [this] { chiudiTutte(); });
    azione("Minimizza tutte", [this] { minimizzaTutte(); });

    Comando help;
    help.menu = QStringLiteral("?");
    help.voce = QStringLiteral("Help");
    help.modo = Comando::Modo::Azione;
    help.azione = [this] { apriAiuto(); };
    registraComando(std::move(help));

    Comando info;
    info.menu = QStringLiteral("?");
    info.voce = QStringLiteral("Informazioni");
    info.modo = Comando::Modo::Azione;
    // Only one information card at a time: while frmAbout still points at one, the command does
    // nothing.
    info.azione = [] {
        if (TfrmAbout::frmAbout)
            return;
        auto* about = new TfrmAbout;
        about->show();
    };
    registraComando(std::move(info));
}

// Replaces the table entry with the same menu and caption, keeping its QAction so the menu
// connection stays valid. It then enables the action according to disponibile and resyncs the
// navigator. A command with no table entry is dropped without notice.
void TfrmMaster::registraComando(Comando comando)
{
    Comando* esistente = this->comando(comando.menu, comando.voce);
    if (!esistente)
        return;
    QAction* action = esistente->action;
    *esistente = std::move(comando);
    esistente->action = action;
    action->setEnabled(esistente->disponibile());
    aggiornaNavigatore();
}

void TfrmMaster::aggiornaNavigatore()
{
    // An item is usable exactly when its menu entry is.
    for (int g = 0; g < m_outlook->numeroGruppi(); ++g) {
        QListWidget* elenco = m_outlook->elementi(g);
        for (int i = 0; i < elenco->count(); ++i) {
            QListWidgetItem* item = elenco->item(i);
            const Comando* c = comando(m_outlook->titoloGruppo(g), item->text());
            const bool attivo = c && c->disponibile();
            // Only the enabled flag changes; all other item flags are kept.
            item->setFlags(attivo ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
        }
    }
}

// Linear search that returns the first match as a pointer into m_comandi, or null.
Comando* TfrmMaster::comando(const QString& menu, const QString& voce)
{
    for (Comando& c : m_comandi)
        if (c.menu == menu && c.voce == voce)
            return &c;
    return nullptr;
}

QAction* TfrmMaster::azione(const QString& menu, const QString& voce)
{
    Comando* c = comando(menu, voce);
    return c ? c->action : nullptr;
}

// The content widgets of the area's windows, in creation order, skipping any window without one.
QList<QWidget*> TfrmMaster::finestreFiglie() const
{
    QList<QWidget*> out;
    for (QMdiSubWindow* sub : m_area->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget())
            out << sub->widget();
    return out;
}

// Ignores the click while a command is running or CopiaInCorso is set, and for an action with no
// available command.
void TfrmMaster::mnuComuniClick(QAction* action)
{
    if (MenuOccupato || CopiaInCorso)
        return;
    Comando* c = nullptr;
    for (Comando& candidato : m_comandi)
        if (candidato.action == action)
            c = &candidato;
    if (!c || !c->disponibile())
        return;
    MenuOccupato = true;
    // Cleared however the command ends.
    struct Libera
    {
        bool& flag;
        ~Libera() { flag = false; }
    } libera{MenuOccupato};
    try {
        eseguiComando(*c);
    } catch (const db::DbError& e) {
        Messaggi::errore(this, e.text());
    } catch (const std::exception& e) {
        Messaggi::errore(this, QString::fromUtf8(e.what()));
    }
    if (c->dopo)
        c->dopo();
}

void TfrmMaster::eseguiComando(Comando& c)
{
    // A chiuso command refuses to run while any child window is open.
    if (c.chiuso && !m_area->subWindowList().isEmpty()) {
        Messaggi::avviso(this, QStringLiteral("Chiudere tutte le finestre attive"));
        return;
    }
    switch (c.modo) {
    case Comando::Modo::Figlia:
    case Comando::Modo::FigliaMassimizzata:
        mostraFiglia(c);
        break;
    case Comando::Modo::Modale:
    case Comando::Modo::ModaleDiPrincipale: {
        // ModaleDiPrincipale passes this window as the parent; plain Modale passes none.
        QWidget* w = c.crea(c.modo == Comando::Modo::ModaleDiPrincipale ? this : nullptr);
        if (!w)
            return;
        // The widget is owned here and deleted when this case ends, so each modal run gets a fresh
        // instance.
        std::unique_ptr<QWidget> proprietario(w);
        if (c.primaDiMostrare)
            c.primaDiMostrare(w);
        if (auto* dialog = qobject_cast<QDialog*>(w))
            Modale::esegui(dialog);
        break;
    }
    case Comando::Modo::Strumento:
        if (!c.istanza) {
            QWidget* w = c.crea(this);
            if (!w)
                return;
            // Changing the window flags hides the widget, which is why show, raise and activate
            // follow. The instance is kept and reused on later clicks.
            w->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
            c.istanza = w;
        }
        if (c.primaDiMostrare)
            c.primaDiMostrare(c.istanza);
        c.istanza->show();
        c.istanza->raise();
        c.istanza->activateWindow();
        break;
    case Comando::Modo::IstanzaAvvio:
        // The year command arrives with its instance already set, so crea is only a fallback.
        if (!c.istanza)
            c.istanza = c.crea(this);
        if (c.primaDiMostrare)
            c.primaDiMostrare(c.istanza);
        if (auto* dialog = qobject_cast<QDialog*>(c.istanza.data()))
            Modale::esegui(dialog);
        break;
    case Comando::Modo::Azione:
        c.azione();
        break;
    }
}

// Opens the command's window once and afterwards only brings it back. The instance is looked up
// among the area's windows, and if it is no longer there nothing happens.
void TfrmMaster::mostraFiglia(Comando& c)
{
    QMdiSubWindow* sub = nullptr;
    if (!c.istanza) {
        QWidget* w = c.crea(nullptr);
        if (!w)
            return; // the window could not open (its own message was shown)
        // A window opens at the size it was designed for.
        const QSize progetto = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
        sub = m_area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        if (progetto.isValid())
            sub->resize(progetto + (sub->size() - w->size()).expandedTo(QSize(0, 0)));
        sub->setWindowIcon(c.action->icon());
        c.istanza = w;
    } else {
        for (QMdiSubWindow* s : m_area->subWindowList())
            if (s->widget() == c.istanza)
                sub = s;
    }
    if (!sub)
        return;
    if (c.primaDiMostrare)
        c.primaDiMostrare(c.istanza);
    // A window shown for the first time is also pulled inside the visible area.
    if (!sub->isVisible()) {
        sub->show();
        tieniNellArea(sub);
    }
    m_area->setActiveSubWindow(sub);
    sub->raise();
    if (c.modo == Comando::Modo::FigliaMassimizzata)
        sub->showMaximized();
    // A window that was already active keeps its place, but the keyboard comes back to it from the menu or the
    // navigator: its field that last had the focus, or the window itself.
    const QWidget* fuoco = QApplication::focusWidget();
    if (!fuoco || !sub->isAncestorOf(fuoco)) {
        QWidget* ultimo = c.istanza->focusWidget();
        (ultimo && ultimo->isVisible() && ultimo->isEnabled() ? ultimo : c.istanza.data())
            ->setFocus(Qt::OtherFocusReason);
    }
}

// Places a window handed over by another window through FinestreFiglie. Without an explicit size
// it uses its size hint, then it is centred in the visible area, kept inside it and given the
// focus.
void TfrmMaster::apriFigliaAggiunta(QWidget* finestra)
{
    const QSize progetto = finestra->testAttribute(Qt::WA_Resized) ? finestra->size() : finestra->sizeHint();
    QMdiSubWindow* sub = m_area->addSubWindow(finestra);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(progetto + (sub->size() - finestra->size()).expandedTo(QSize(0, 0)));
    // Centred in the area.
    const QRect area = m_area->viewport()->rect();
    sub->move(area.center() - QPoint(sub->width() / 2, sub->height() / 2));
    sub->show();
    tieniNellArea(sub);
    m_area->setActiveSubWindow(sub);
    sub->raise();
    finestra->setFocus(Qt::OtherFocusReason);
}

void TfrmMaster::tieniNellArea(QMdiSubWindow* sub)
{
    // The area places new windows in cascade: the third and later ones could end partly outside it.
    const QRect area = m_area->viewport()->rect();
    // An empty viewport, not yet laid out, leaves the window where it is.
    if (area.isEmpty())
        return;
    // Shrinks the window to fit, then slides it back inside. In a 1000-wide area, a 400-wide
    // window at x = 700 ends at right 1099, so it moves to left 600.
    QRect g = sub->geometry();
    g.setSize(g.size().boundedTo(area.size()));
    if (g.right() > area.right())
        g.moveRight(area.right());
    if (g.bottom() > area.bottom())
        g.moveBottom(area.bottom());
    if (g.left() < area.left())
        g.moveLeft(area.left());
    if (g.top() < area.top())
        g.moveTop(area.top());
    if (g != sub->geometry())
        sub->setGeometry(g);
}

// Finds the top-level menu whose title, without ampersands and ignoring case, equals the group,
// then the first entry with exactly this caption. It triggers that entry only when enabled, so a
// disabled command does nothing from the navigator either. Only the first matching menu is
// searched.
void TfrmMaster::OutlookItemClick(const QString& gruppo, const QString& voce)
{
    const QString gruppoPulito = senzaAcceleratori(gruppo);
    for (QAction* top : menuBar()->actions()) {
        if (senzaAcceleratori(top->text()).compare(gruppoPulito, Qt::CaseInsensitive) != 0 || !top->menu())
            continue;
        // Entries with sub-entries are searched one level down; the first exact match wins.
        for (QAction* entry : top->menu()->actions()) {
            const QList<QAction*> candidati = entry->menu() ? entry->menu()->actions() : QList<QAction*>{entry};
            for (QAction* a : candidati) {
                if (a->isSeparator())
                    continue;
                if (senzaAcceleratori(a->text()) == voce) {
                    if (a->isEnabled())
                        a->trigger();
                    return;
                }
            }
        }
        return;
    }
}

void TfrmMaster::pnlHelpDblClick()
{
    // Toggles between the full height of 24 and a 6-pixel strip; any height above 23 counts as
    // full.
    m_pnlHelp->setFixedHeight(m_pnlHelp->height() > 23 ? 6 : 24);
}

void TfrmMaster::pnlAboutResize()
{
    // Places the text 20 pixels from the right edge, vertically centred. In the 41-pixel panel the
    // 18-pixel text sits at y = 11; at width 1000, x = 779.
    m_scrTxt->move(m_pnlAbout->width() - m_scrTxt->width() - 20, (m_pnlAbout->height() - m_scrTxt->height()) / 2);
}

void TfrmMaster::aggiornaStatoEsercizio()
{
    const int anno = m_sessione->annoCorrente();
    // A year of zero or less shows only the bare label.
    m_statoEsercizio->setText(QStringLiteral("Esercizio : ") + (anno > 0 ? QString::number(anno) : QString()));
}

// Rebuilt each time the menu opens. Entries after the marker separator are removed and deleted
// later, then one numbered, checkable entry per window is added, with the number as its
// accelerator ("&1" followed by the title).
void TfrmMaster::aggiornaElencoFinestre()
{
    const QList<QAction*> azioni = m_menuFinestre->actions();
    const int inizio = int(azioni.indexOf(m_separatoreFinestre));
    for (int i = inizio + 1; i < azioni.size(); ++i) {
        m_menuFinestre->removeAction(azioni[i]);
        azioni[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> finestre = m_area->subWindowList(QMdiArea::CreationOrder);
    // The separator shows only when at least one window is listed.
    m_separatoreFinestre->setVisible(!finestre.isEmpty());
    int numero = 1;
    for (QMdiSubWindow* sub : finestre) {
        QAction* a = m_menuFinestre->addAction(QStringLiteral("&%1 %2").arg(numero++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == m_area->activeSubWindow());
        // The guarded pointer lets a window that closed after the menu was built be ignored.
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub) {
                if (sub->isMinimized())
                    sub->showNormal();
                m_area->setActiveSubWindow(sub);
            }
        });
    }
}

// Newest first. Each window may refuse; a refusing window stays open and the rest are still asked.
void TfrmMaster::chiudiTutte()
{
    const QList<QMdiSubWindow*> finestre = m_area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = finestre.rbegin(); it != finestre.rend(); ++it)
        (*it)->close();
}

void TfrmMaster::minimizzaTutte()
{
    const QList<QMdiSubWindow*> finestre = m_area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = finestre.rbegin(); it != finestre.rend(); ++it)
        (*it)->showMinimized();
}

// A single help window for Aiuto.html in the program folder, created on first use with this window
// as parent. Later calls only bring it forward.
void TfrmMaster::apriAiuto()
{
    if (!m_aiuto)
        m_aiuto = new TfrmAiuto(QDir(m_sessione->cartellaProgramma()).filePath(QStringLiteral("Aiuto.html")), this);
    m_aiuto->show();
    m_aiuto->raise();
    m_aiuto->activateWindow();
}

// First-show setup: clears both busy flags, appends the version to the title, reads the options,
// connects the archive and shows the current year.
void TfrmMaster::FormShow()
{
    MenuOccupato = false;
    CopiaInCorso = false;
    setWindowTitle(titoloApplicazione() + versione());
    m_sessione->LeggiOpzioni();
    m_sessione->ConnettiArchivio(this);
    aggiornaStatoEsercizio();
}

void TfrmMaster::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The setup runs only on the first show. The caption panel's text is placed just before it.
    if (!m_mostrata) {
        m_mostrata = true;
        pnlAboutResize();
        FormShow();
    }
}

// Closing runs in two passes so that a refusal leaves nothing half closed. After
// terminaSenzaDomande the close is accepted at once.
void TfrmMaster::closeEvent(QCloseEvent* event)
{
    if (m_terminata) {
        event->accept();
        return;
    }
    // Every child window is asked first; one refusal keeps the program open and every window as it was.
    for (QWidget* figlia : finestreFiglie()) {
        if (auto* controllo = dynamic_cast<ControlloChiusura*>(figlia); controllo && !controllo->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    // Then each window closes as its own close button would: list layouts written, transactions ended.
    if (!chiudiFiglie()) {
        event->ignore();
        return;
    }
    // A failed save of the options is reported but does not stop the program from closing.
    if (!m_sessione->ScriviOpzioni())
        Messaggi::errore(this, QStringLiteral("Impossibile salvare il file delle impostazioni:\n%1\n"
                                              "L'esercizio di lavoro non sarà ricordato al prossimo avvio.")
                                   .arg(QDir::toNativeSeparators(m_sessione->impostazioni().percorsoFile())));
    m_sessione->Disconnetti();
    event->accept();
    // Emitted only after the close has been accepted.
    emit chiusa();
}

// Closes and deletes the windows newest first, stopping at the first refusal. delete destroys each
// one at once instead of waiting for the deferred deletion that WA_DeleteOnClose schedules.
bool TfrmMaster::chiudiFiglie()
{
    const QList<QMdiSubWindow*> finestre = m_area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = finestre.rbegin(); it != finestre.rend(); ++it) {
        if (!(*it)->close())
            return false;
        delete *it;
    }
    return true;
}

// Closes the program without asking. Children are told to abandon, closed and then deleted
// regardless, and the options are saved without checking the result. m_terminata is set before
// close so that closeEvent accepts straight away. A second call does nothing.
void TfrmMaster::terminaSenzaDomande()
{
    if (m_terminata)
        return;
    for (QWidget* figlia : finestreFiglie())
        if (auto* controllo = dynamic_cast<ControlloChiusura*>(figlia))
            controllo->abbandonaOperazioni();
    chiudiFiglie();
    // A window that still refused goes anyway: its transaction rolls back as it is destroyed.
    qDeleteAll(m_area->subWindowList());
    m_sessione->ScriviOpzioni();
    m_sessione->Disconnetti();
    m_terminata = true;
    close();
}

// Consumes double clicks on the help strip, status bar or year label and toggles the help strip.
// Resizes of the caption panel reposition the scrolling text and are passed on.
bool TfrmMaster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == m_pnlHelp || watched == statusBar() || watched == m_statoEsercizio)) {
        pnlHelpDblClick();
        return true;
    }
    if (watched == m_pnlAbout && event->type() == QEvent::Resize)
        pnlAboutResize();
    return QMainWindow::eventFilter(watched, event);
}
