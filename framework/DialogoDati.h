#pragma once

#include <QDialog>

class PannelloDati;

// A data window that is a dialog: a PannelloDati is its whole content (transactions, opening, key help, Enter
// between fields, list layouts) and the dialog's own widgets go on it. Closing (Esc, the close box, reject) is
// refused while a row is pending, with the warning every data window gives; the list layouts are written however
// the dialog ends, accepted or not. Shown, it stands centred on its owner, or on the screen.
class DialogoDati : public QDialog
{
    Q_OBJECT

public:
    DialogoDati(const QString& titolo, const QString& aiuto, QWidget* parent = nullptr);

    // Connects when needed and opens the datasets; false, with the message shown, when it cannot (the dialog is
    // then not shown).
    bool FormCreate();
    [[nodiscard]] PannelloDati* dati() const { return m_dati; }
    // Centred on the screen even with an owner.
    void impostaCentroSchermo(bool schermo) { m_centroSchermo = schermo; }

    void done(int esito) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    PannelloDati* m_dati;
    bool m_centroSchermo = false;
    bool m_posizionato = false;
};
