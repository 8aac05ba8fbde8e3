#pragma once

#include <QDialog>

class ElencoAnni;
class QTableView;

// "Selezione Esercizio": the year list of the main window in a grid. Moving the cursor moves the main
// window's year row directly; however the window closes, the row under the cursor is the new working year.
class TfrmSelezioneAnno : public QDialog
{
    Q_OBJECT

public:
    TfrmSelezioneAnno(ElencoAnni& anni, QWidget* parent = nullptr);
    [[nodiscard]] QTableView* griglia() const { return m_griglia; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void seguiElenco();
    ElencoAnni& m_anni;
    QTableView* m_griglia;
};
