/*
 * Runs a dialog through the handler kept in a function-local static when one is set, and through
 * QDialog::exec() otherwise.
 */
#include "Modale.h"

#include <QDialog>

namespace {
Modale::Gestore& gestore()
{
    static Modale::Gestore g;
    return g;
}
} // namespace

int Modale::esegui(QDialog* finestra)
{
    if (gestore())
        return gestore()(finestra);
    return finestra->exec();
}

void Modale::impostaGestore(Gestore g)
{
    gestore() = std::move(g);
}
