/*
 * A small tool window that finds one article by bar code or by description as the user types in
 * either search box, and shows its details and photo read-only. One window at a time is kept
 * through a guarded static pointer: mostra builds it on first use, once the session is connected,
 * and raises it on later calls, while aperta only reports it. Each box keeps its own last result.
 * cerca fills the result for its box, and mostraRiga shows the result of whichever box searched or
 * took the focus last.
 */
#include "TfrmInfoArticoli.h"

#include "DbError.h"
#include "FormatoValori.h"
#include "FotoArticolo.h"
#include "Messaggi.h"
#include "ServiziArticoli.h"
#include "Sessione.h"
#include "TestoMaiuscolo.h"
#include "Transaction.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The QPointer turns null by itself when the window, deleted on close, is destroyed, so the next
// mostra builds a fresh one.
QPointer<TfrmInfoArticoli>& istanza()
{
    static QPointer<TfrmInfoArticoli> finestra;
    return finestra;
}

// A search box: upper case as typed, on the aqua ground of the program's incremental searches.
QLineEdit* casellaRicerca(QWidget* parent, const char* nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setStyleSheet(QStringLiteral("QLineEdit { background-color: aqua; }"));
    maiuscoloMentreSiScrive(e);
    return e;
}

} // namespace

TfrmInfoArticoli::TfrmInfoArticoli(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Informazioni articoli"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_codiceBarre = casellaRicerca(this, "edtCodiceBarre");
    m_descrizione = casellaRicerca(this, "edtDescrizione");
    auto* ricerche = new QGridLayout;
    auto* etichettaCodice = new QLabel(QStringLiteral("Codice &Barre"), this);
    etichettaCodice->setBuddy(m_codiceBarre);
    auto* etichettaDescrizione = new QLabel(QStringLiteral("&Descrizione"), this);
    etichettaDescrizione->setBuddy(m_descrizione);
    ricerche->addWidget(etichettaCodice, 0, 0);
    ricerche->addWidget(m_codiceBarre, 0, 1);
    ricerche->addWidget(etichettaDescrizione, 1, 0);
    ricerche->addWidget(m_descrizione, 1, 1);

    m_pagine = new QTabWidget(this);
    auto* pagina = new QWidget(m_pagine);
    m_pagine->addTab(pagina, QStringLiteral("Informazioni"));
    auto* g = new QGridLayout(pagina);
    // Each column name is both the key read from the row the article services return and the
    // object name of its edit.
    const struct
    {
        const char* colonna;
        const char* etichetta;
    } voci[] = {{"DESCRIZIONE", "Descrizione"},      {"MISURA", "Misura"},
                {"CODICEBARRE", "Cod.Barre"},        {"CATEGORIA", "Categoria"},
                {"DES_FORNITORE", "Fornitore"},      {"PREZZOPUBBLICO", "Prezzo Vendita"},
                {"QUANTITA", "Quantità in magazzino"}};
    int riga = 0;
    for (const auto& v : voci) {
        auto* e = new QLineEdit(pagina);
        e->setObjectName(QString::fromLatin1(v.colonna));
        e->setReadOnly(true);
        // Tabbing skips these read-only edits; they take the focus only by a click.
        e->setFocusPolicy(Qt::ClickFocus);
        const QString colonna = QString::fromLatin1(v.colonna);
        if (colonna == QStringLiteral("PREZZOPUBBLICO") || colonna == QStringLiteral("QUANTITA"))
            e->setAlignment(Qt::AlignRight);
        g->addWidget(new QLabel(QString::fromUtf8(v.etichetta), pagina), riga, 0);
        g->addWidget(e, riga, 1);
        m_campi.insert(colonna, e);
        ++riga;
    }
    m_foto = new QLabel(pagina);
    m_foto->setObjectName(QStringLiteral("imgFoto"));
    m_foto->setFixedSize(150, 150);
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->setScaledContents(true);
    m_foto->setFrameShape(QFrame::StyledPanel);
    // The photo takes a third column spanning every field row, and the stretch on the row below
    // keeps the rows packed at the top.
    g->addWidget(m_foto, 0, 2, riga, 1, Qt::AlignTop);
    g->setColumnStretch(1, 1);
    g->setRowStretch(riga, 1);

    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addLayout(ricerche);
    corpo->addWidget(m_pagine, 1);

    // Every change to the text runs a new search, so the page follows the typing key by key.
    connect(m_codiceBarre, &QLineEdit::textChanged, this, [this] { cerca(true); });
    connect(m_descrizione, &QLineEdit::textChanged, this, [this] { cerca(false); });
    // The page shows the row of the box last given the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ora) {
        if (ora != m_codiceBarre && ora != m_descrizione)
            return;
        m_perCodice = ora == m_codiceBarre;
        mostraRiga();
    });
    resize(530, 366);
}

// Gives the open window or null, and never creates one.
TfrmInfoArticoli* TfrmInfoArticoli::aperta()
{
    return istanza();
}

TfrmInfoArticoli* TfrmInfoArticoli::mostra()
{
    if (!istanza()) {
        Sessione* s = Sessione::corrente();
        // With no session, or an archive that can't be connected, no window is made and callers
        // get nullptr.
        if (!s || (!s->connessa() && !s->ConnettiArchivio(nullptr)))
            return nullptr;
        auto* f = new TfrmInfoArticoli;
        f->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
        istanza() = f;
        // The window is centred on the primary screen only when it is created; later calls leave
        // it where the user put it.
        if (const QScreen* schermo = QGuiApplication::primaryScreen())
            f->move(schermo->availableGeometry().center() - f->rect().center());
    }
    TfrmInfoArticoli* f = istanza();
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

void TfrmInfoArticoli::cerca(bool perCodice)
{
    m_perCodice = perCodice;
    // The result is cleared first, so a failed search or a disconnected session leaves this box
    // with blank fields, not the previous article.
    std::optional<db::Row>& riga = perCodice ? m_rigaCodice : m_rigaDescrizione;
    riga.reset();
    // A short read-only transaction for each search: the window holds nothing open on the archive meanwhile.
    Sessione* s = Sessione::corrente();
    if (s && s->connessa()) {
        try {
            db::Transaction tx(s->connessione(), {.readOnly = true});
            ServiziArticoli servizi(tx);
            const QString testo = (perCodice ? m_codiceBarre : m_descrizione)->text();
            riga = perCodice ? servizi.informazioniPerCodiceBarre(testo) : servizi.informazioniPerDescrizione(testo);
            tx.commit();
        } catch (const db::DbError& e) {
            // After a database error the message is shown and the result stays empty.
            Messaggi::errore(this, e.userMessage());
        }
    }
    mostraRiga();
}

void TfrmInfoArticoli::mostraRiga()
{
    const std::optional<db::Row>& riga = m_perCodice ? m_rigaCodice : m_rigaDescrizione;
    for (auto it = m_campi.begin(); it != m_campi.end(); ++it) {
        // Without a row every field shows the text of an empty value.
        const db::Value v = riga ? riga->value(it.key()) : db::Value();
        db::ColumnInfo info;
        info.type = v.type();
        // Stock is counted in pieces: whole unless it has a fraction.
        info.scale = it.key() == QStringLiteral("QUANTITA") ? 0 : 4;
        it.value()->setText(FormatoValori::testo(v, info));
        it.value()->setCursorPosition(0);
    }
    // With no row the photo gets an empty path.
    mostraFotoArticolo(m_foto, riga ? riga->value(QStringLiteral("PERCORSOFOTO")).toString() : QString());
}
