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
    clear();
    m_azioni = azioni;
    if (!azioni)
        return;
    if (m_pulsanti == Tutti || m_pulsanti == SoloModifica)
        addAction(azioni->edita());
    if (m_pulsanti == Tutti) {
        addAction(azioni->nuovo());
        addAction(azioni->elimina());
    }
    addAction(azioni->aggiorna());
    addAction(azioni->cancella());
    if (m_pulsanti == ConfermaAnnullaRileggi)
        addAction(azioni->rileggi());
}

void BarraAggiornamento::impostaPulsanti(Pulsanti pulsanti)
{
    m_pulsanti = pulsanti;
    collega(m_azioni);
}
