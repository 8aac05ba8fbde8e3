#pragma once

#include <QDialog>

class Dataset;
class GrigliaDati;

// "Selezione Esercizio": the year list of the main window in a grid. Moving the cursor moves the main
// window's year row directly; however the window closes, the row under the cursor is the new working year.
class TfrmSelezioneAnno : public QDialog
{
    Q_OBJECT

public:
    TfrmSelezioneAnno(Dataset& anni, QWidget* parent = nullptr);
    [[nodiscard]] GrigliaDati* griglia() const { return m_griglia; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    GrigliaDati* m_griglia;
};
