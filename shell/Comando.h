#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;

// One command of the main menu, as the dispatcher carries it out.
struct Comando
{
    enum class Modo {
        Figlia,            // a lasting child window, created on first use, brought forward afterwards
        FigliaMassimizzata, // the same, set maximised after every show
        Modale,            // a fresh instance shown modally and freed when it closes
        ModaleDiPrincipale, // the same, owned by the main window
        Strumento,         // a lasting tool window, always on top (not a child window)
        IstanzaAvvio,      // the instance created at start-up, shown modally
        Azione,            // a procedure of its own
    };

    QString menu;
    QString voce;
    Modo modo = Modo::Figlia;
    // Refused with "Chiudere tutte le finestre attive" while any child window is open.
    bool chiuso = false;
    // Creates the window (parent given for the owned kinds); empty while the window is not part of the program.
    std::function<QWidget*(QWidget* principale)> crea;
    // Runs before every show (a window switched to a mode first).
    std::function<void(QWidget*)> primaDiMostrare;
    // The procedure of an Azione.
    std::function<void()> azione;
    // Runs when the command ends, whether the window was shown or refused.
    std::function<void()> dopo;

    // The window's global reference: empty while no instance exists.
    QPointer<QWidget> istanza;
    QAction* action = nullptr;

    [[nodiscard]] bool disponibile() const { return crea || azione; }
};
