#pragma once

#include <functional>

class QDialog;

// Shows modal windows. Tests install a handler that works the dialog and returns its result instead of
// entering a modal loop, so nothing blocks.
class Modale
{
public:
    using Gestore = std::function<int(QDialog*)>;

    static int esegui(QDialog* finestra);
    // An empty handler restores the real modal loop.
    static void impostaGestore(Gestore gestore);
};
