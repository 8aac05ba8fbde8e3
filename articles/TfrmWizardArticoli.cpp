/*
 * A modal dialog that creates one article with one size: the constructor builds six entries and
 * two buttons on the data panel, and salva checks them, runs the INSERISCI_ARTICOLO procedure on
 * the transaction given by ImpostaTransazione, commits and accepts. mostra clears NuovoArticolo
 * and NuovaMisura before showing the window, so a true result means salva stored the codes
 * returned during this showing. A save starts from the Salva button or when focus leaves the
 * public price going forwards. Every failure shows the same message and leaves the entries as
 * typed.
 */
#include "TfrmWizardArticoli.h"

#include "AzioniDataset.h"
#include "DbError.h"
#include "Messaggi.h"
#include "Modale.h"
#include "PannelloDati.h"
#include "RoutineComuni.h"
#include "Sessione.h"
#include "Statement.h"
#include "TestoMaiuscolo.h"
#include "Transaction.h"
#include "UscitaCampo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

TfrmWizardArticoli::TfrmWizardArticoli(QWidget* parent)
    : DialogoDati(QStringLiteral("Inserimento rapido articoli"), QString(), parent)
{
    PannelloDati* dati = this->dati();
    // Enter moves to the next entry, Shift+Enter to the previous one.
    dati->impostaInvioTraCampi(true);
    // Builds one entry on the data panel with an object name to find it by; numeric entries are
    // right aligned, text entries are turned upper case while typed.
    const auto voce = [dati](const char* nome, bool numero) {
        auto* e = new QLineEdit(dati);
        e->setObjectName(QString::fromLatin1(nome));
        if (numero)
            e->setAlignment(Qt::AlignRight);
        else
            maiuscoloMentreSiScrive(e);
        return e;
    };
    m_descrizione = voce("edtDescrizione", false);
    m_descrizione->setMaxLength(60);
    m_misura = voce("edtMisura", false);
    m_codiceBarre = voce("edtCodiceBarre", false);
    m_prezzoAcquistoNetto = voce("edtPrezzoAcquistoNetto", true);
    m_prezzoVendita = voce("edtPrezzoVendita", true);
    m_prezzoPubblico = voce("edtPrezzoPubblico", true);

    auto* modulo = new QFormLayout;
    modulo->addRow(QStringLiteral("Descrizione articolo"), m_descrizione);
    modulo->addRow(QStringLiteral("Misura"), m_misura);
    modulo->addRow(QStringLiteral("Codice a barre"), m_codiceBarre);
    modulo->addRow(QStringLiteral("Prz acq. netto"), m_prezzoAcquistoNetto);
    modulo->addRow(QStringLiteral("Prz vendita"), m_prezzoVendita);
    modulo->addRow(QStringLiteral("Prezzo pubblico"), m_prezzoPubblico);

    m_annulla = new QPushButton(QStringLiteral("&Annulla"), dati);
    m_salva = new QPushButton(QStringLiteral("&Salva"), dati);
    // With auto-default off, Enter in an entry presses no button, leaving Enter to the panel's
    // move between entries.
    for (QPushButton* b : {m_annulla, m_salva})
        b->setAutoDefault(false);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_annulla);
    pulsanti->addWidget(m_salva);

    auto* corpo = new QVBoxLayout(dati);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->addLayout(modulo);
    corpo->addLayout(pulsanti);

    connect(m_annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salva, &QPushButton::clicked, this, &TfrmWizardArticoli::salva);
    // Leaving the public price forwards saves; going back with Shift, or clicking elsewhere, does not.
    // The save runs once the focus has settled on the next control: a message box must not come up in the middle
    // of the focus change.
    connect(new UscitaCampo(m_prezzoPubblico), &UscitaCampo::uscito, this, [this](bool avanti) {
        if (avanti)
            QTimer::singleShot(0, this, [this] {
                // The window may already be closed when the timer fires, by Annulla or by an
                // earlier save that accepted, so a hidden window is not saved again.
                if (isVisible())
                    salva();
            });
    });
    setMinimumWidth(380);
}

bool TfrmWizardArticoli::mostra()
{
    // Cleared first so codes left from an earlier showing cannot make this one look successful.
    NuovoArticolo = 0;
    NuovaMisura = 0;
    // Both are needed: an accepted dialog and a nonzero article code from salva.
    return Modale::esegui(this) == QDialog::Accepted && NuovoArticolo != 0;
}

void TfrmWizardArticoli::errore()
{
    Messaggi::errore(this, QStringLiteral("Errore nei dati inseriti"));
}

bool TfrmWizardArticoli::salva()
{
    const QString descrizione = m_descrizione->text().trimmed();
    // Without a transaction nothing can be written, so this is reported like bad input.
    if (descrizione.isEmpty() || !m_tx) {
        errore();
        return false;
    }
    const QString codice = m_codiceBarre->text().trimmed();
    if (!codice.isEmpty()) {
        // The first twelve characters followed by their check digit must give the whole code back.
        try {
            // Codes shorter than twelve characters go whole to CheckDigitEAN; an invalid_argument
            // it throws rejects the code just as a mismatch does.
            if (CheckDigitEAN(codice.left(12)) != codice) {
                errore();
                return false;
            }
        } catch (const std::invalid_argument&) {
            errore();
            return false;
        }
    }
    // All three prices must read as money; one that gives no value rejects the whole save.
    const std::optional<Money> netto = LeggiValuta(m_prezzoAcquistoNetto->text());
    const std::optional<Money> vendita = LeggiValuta(m_prezzoVendita->text());
    const std::optional<Money> pubblico = LeggiValuta(m_prezzoPubblico->text());
    if (!netto || !vendita || !pubblico) {
        errore();
        return false;
    }
    const QString misura = m_misura->text().trimmed();
    try {
        db::Statement st(*m_tx, QStringLiteral("SELECT * FROM INSERISCI_ARTICOLO(:DESCRIZIONE, :MISURA, :CODICEBARRE, "
                                               ":PREZZOACQUISTONETTO, :PREZZOVENDITA, :PREZZOPUBBLICO)"));
        st.bind(QStringLiteral("DESCRIZIONE"), descrizione.left(50));
        // An empty size or bar code is bound as NULL rather than an empty string; the description
        // is cut to 50 characters, size and code to 20.
        st.bind(QStringLiteral("MISURA"), misura.isEmpty() ? db::Value() : db::Value(misura.left(20)));
        st.bind(QStringLiteral("CODICEBARRE"), codice.isEmpty() ? db::Value() : db::Value(codice.left(20)));
        st.bind(QStringLiteral("PREZZOACQUISTONETTO"), *netto);
        st.bind(QStringLiteral("PREZZOVENDITA"), *vendita);
        st.bind(QStringLiteral("PREZZOPUBBLICO"), *pubblico);
        st.execute();
        // The procedure must return a row with the new codes; no row is raised as a database error
        // so the rollback below runs.
        if (!st.next())
            throw db::DbError(QStringLiteral("L'articolo non è stato creato."));
        const int articolo = st.value(QStringLiteral("C_ARTICOLO")).toInt();
        const int taglia = st.value(QStringLiteral("C_ARTICOLO_DETT")).toInt();
        // The values are read and the cursor closed before the commit.
        st.closeCursor();
        // Committed at once: the caller's lists read through another transaction.
        m_tx->commit();
        NuovoArticolo = articolo;
        NuovaMisura = taglia;
    } catch (const db::DbError& e) {
        // Rolls back so nothing half-done stays pending in the caller's transaction, then shows
        // the database error followed by the generic message.
        m_tx->rollback();
        AzioniDataset::mostraErrore(this, e, false);
        errore();
        return false;
    }
    // Marks the session's articles as changed.
    if (Sessione* s = Sessione::corrente())
        s->ArticoliModificati = true;
    accept();
    return true;
}
