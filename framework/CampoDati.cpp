/*
 * Keeps a widget and one dataset column in step both ways. Dataset signals call aggiorna, which
 * shows the value or search criterion, sets editability and colours the widget. scriviValore and
 * scriviCriterio push what the user typed into the dataset. While either direction runs,
 * m_aggiornando makes the other return at once, so a redraw never writes back and a write never
 * redraws.
 */
#include "CampoDati.h"

#include "ColoriStato.h"

#include <QLabel>
#include <QWidget>

void CampoDati::collega(Dataset* dataset, const QString& colonna)
{
    for (const QMetaObject::Connection& c : std::as_const(m_legami))
        QObject::disconnect(c);
    m_legami.clear();
    m_dataset = dataset;
    m_colonna = colonna.toUpper();
    QWidget* w = widget();
    // The widget is the context, so the connections end with it; their handles let a later collega
    // cut them.
    m_legami << QObject::connect(dataset, &Dataset::rigaCambiata, w, [this] { aggiorna(); })
             << QObject::connect(dataset, &Dataset::statoCambiato, w, [this] { aggiorna(); })
             << QObject::connect(dataset, &Dataset::righeAzzerate, w, [this] { aggiorna(); })
             << QObject::connect(dataset, &Dataset::valoreCambiato, w, [this](const QString& c) {
                    if (c == m_colonna)
                        aggiorna();
                });
    aggiorna();
}

void CampoDati::impostaSolaLettura(bool sola)
{
    m_solaLettura = sola;
    aggiorna();
}

bool CampoDati::inRicerca() const
{
    return m_dataset && m_dataset->stato() == Dataset::Stato::Ricerca;
}

bool CampoDati::inModifica() const
{
    return m_dataset &&
           (m_dataset->stato() == Dataset::Stato::Modifica || m_dataset->stato() == Dataset::Stato::Inserimento);
}

db::ColumnInfo CampoDati::infoColonna() const
{
    return m_dataset ? m_dataset->infoColonna(m_colonna) : db::ColumnInfo();
}

void CampoDati::aggiorna()
{
    if (!m_dataset || m_aggiornando)
        return;
    m_aggiornando = true;
    // The field shows the dataset's value again: an unreadable text it held is gone.
    if (!m_valido && m_dataset)
        m_dataset->segnaIlleggibile(m_colonna, QString(), false);
    m_valido = true;
    if (inRicerca()) {
        mostraCriterio(m_dataset->criterio(m_colonna));
        impostaModificabile(!m_solaLettura);
    } else {
        mostraValore(m_dataset->valore(m_colonna));
        impostaModificabile(!m_solaLettura && inModifica());
    }
    colora();
    m_aggiornando = false;
}

void CampoDati::scriviValore(const db::Value& valore)
{
    // Ignored outside edit or insert, on read-only fields and during a redraw, so filling the
    // widget in mostraValore never reaches the dataset.
    if (m_aggiornando || !m_dataset || !inModifica() || m_solaLettura)
        return;
    m_aggiornando = true;
    m_dataset->impostaValore(m_colonna, valore);
    m_aggiornando = false;
}

void CampoDati::scriviCriterio(const QString& criterio)
{
    if (m_aggiornando || !m_dataset || !inRicerca())
        return;
    m_aggiornando = true;
    m_dataset->impostaCriterio(m_colonna, criterio);
    m_aggiornando = false;
}

QString CampoDati::didascalia()
{
    QWidget* w = widget();
    // Takes the first label in the window whose buddy is this widget; "&Codice:" becomes "Codice".
    for (const QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) {
            QString testo = l->text().remove(u'&').trimmed();
            if (testo.endsWith(u':'))
                testo.chop(1);
            if (!testo.isEmpty())
                return testo.trimmed();
        }
    // Without a naming label, the column's label, or the bare column name with no dataset.
    return m_dataset ? m_dataset->etichetta(m_colonna) : m_colonna;
}

void CampoDati::segnaIlleggibile(bool illeggibile)
{
    if (m_dataset)
        m_dataset->segnaIlleggibile(m_colonna, illeggibile ? didascalia() : QString(), illeggibile);
    coloraValido(!illeggibile);
}

void CampoDati::coloraValido(bool valido)
{
    m_valido = valido;
    colora();
}

void CampoDati::colora()
{
    QWidget* w = widget();
    QPalette pal = w->palette();
    QColor colore = ColoriStato::sfondoNormale();
    if (m_dataset) {
        const QColor stato = ColoriStato::perStato(m_dataset->stato());
        // Read-only or unreadable fields take the read-only colour; otherwise the state's colour
        // if valid, else the normal background.
        if (m_solaLettura || !m_valido)
            colore = ColoriStato::solaLettura();
        else if (stato.isValid())
            colore = stato;
    }
    pal.setColor(QPalette::Base, colore);
    // Drop-down boxes paint their face with the button colour.
    if (w->inherits("QComboBox"))
        pal.setColor(QPalette::Button, colore);
    pal.setColor(QPalette::Text, Qt::black);
    w->setPalette(pal);
}
