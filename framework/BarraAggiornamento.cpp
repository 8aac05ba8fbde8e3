/*
 * Fills a fixed, icon-only toolbar with a dataset's actions, picking them by the Pulsanti mode;
 * impostaPulsanti calls collega again with the remembered actions.
 */
#include "BarraAggiornamento.h"

#include "AzioniDataset.h"

BarraAggiornamento::BarraAggiornamento(QWidget* parent, Pulsanti pulsanti) : QToolBar(parent), m_pulsanti(pulsanti)
{
    setIconSize(QSize(16, 16));
    setFloatable(false);
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void BarraAggiornamento::collega(AzioniDataset* azioni)
{
    // Emptied first, so calling again never doubles the buttons; a null pointer leaves the bar
    // empty.
    clear();
    m_azioni = azioni;
    if (!azioni)
        return;
    const bool tutti = m_pulsanti == Tutti || m_pulsanti == TuttiERileggi;
    if (tutti || m_pulsanti == SoloModifica)
        addAction(azioni->edita());
    if (tutti) {
        addAction(azioni->nuovo());
        addAction(azioni->elimina());
    }
    // Save and cancel appear in every mode.
    addAction(azioni->aggiorna());
    addAction(azioni->cancella());
    if (m_pulsanti == ConfermaAnnullaRileggi || m_pulsanti == TuttiERileggi)
        addAction(azioni->rileggi());
}

void BarraAggiornamento::impostaPulsanti(Pulsanti pulsanti)
{
    m_pulsanti = pulsanti;
    collega(m_azioni);
}
