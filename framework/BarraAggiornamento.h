#pragma once

#include <QToolBar>

class AzioniDataset;

// The update bar: the edit, insert, delete, save and cancel actions of a dataset as buttons.
class BarraAggiornamento : public QToolBar
{
    Q_OBJECT

public:
    // TuttiERileggi: every button and read again (lists other workstations add to while the window is open);
    // SoloModifica: edit, save and cancel; ConfermaAnnullaRileggi: save, cancel and read again (read-only lists
    // whose criteria are typed in); ConfermaAnnulla: save and cancel (dialogs).
    enum Pulsanti { Tutti, TuttiERileggi, SoloModifica, ConfermaAnnullaRileggi, ConfermaAnnulla };

    explicit BarraAggiornamento(QWidget* parent = nullptr, Pulsanti pulsanti = Tutti);
    // Follows another dataset's actions (bars that follow the page).
    void collega(AzioniDataset* azioni);
    // The buttons shown from now on, for whichever dataset the bar follows (a window whose bar the framework made
    // with every button, and whose lists are only browsed and searched).
    void impostaPulsanti(Pulsanti pulsanti);
    [[nodiscard]] Pulsanti pulsanti() const { return m_pulsanti; }
    [[nodiscard]] AzioniDataset* azioni() const { return m_azioni; }

private:
    Pulsanti m_pulsanti;
    AzioniDataset* m_azioni = nullptr;
};
