#pragma once

#include <functional>

class QWidget;

// The main window's area of child windows, for a window that opens one more child window of its own (the
// summaries of the articles window): the business areas sit below the shell and cannot reach that area, so the
// shell says here at start-up how a window is placed in it.
class FinestreFiglie
{
public:
    // How the area takes a window; empty: there is no area any more.
    using Apertura = std::function<void(QWidget* finestra)>;
    static void registra(Apertura apertura);
    [[nodiscard]] static bool registrata();

    // `finestra` (made by the caller, without a parent) becomes a new child window of the area, centred, active, not
    // modal, freed when it closes. Without an area it is shown as a window of its own, freed when it closes.
    static void apri(QWidget* finestra);
};
