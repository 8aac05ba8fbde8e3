#pragma once

#include <QToolBar>

class AzioniDataset;

// The update bar: the edit, insert, delete, save and cancel actions of a dataset as buttons.
class BarraAggiornamento : public QToolBar
{
    Q_OBJECT

public:
    // SoloModifica: edit, save and cancel; ConfermaAnnullaRileggi: save, cancel and read again (read-only lists
    // whose criteria are typed in); ConfermaAnnulla: save and cancel (dialogs).
    enum Pulsanti { Tutti, SoloModifica, ConfermaAnnullaRileggi, ConfermaAnnulla };

    explicit BarraAggiornamento(QWidget* parent = nullptr, Pulsanti pulsanti = Tutti);
    // Follows another dataset's actions (bars that follow the page).
    void collega(AzioniDataset* azioni);
    [[nodiscard]] AzioniDataset* azioni() const { return m_azioni; }

private:
    Pulsanti m_pulsanti;
    AzioniDataset* m_azioni = nullptr;
};
