/*
 * Keeps one process-wide opening routine in a function-local static; apri hands each window to it
 * when set, otherwise shows the window itself.
 */
#include "FinestreFiglie.h"

#include <QWidget>

namespace {

FinestreFiglie::Apertura& apertura()
{
    static FinestreFiglie::Apertura a;
    return a;
}

} // namespace

void FinestreFiglie::registra(Apertura a)
{
    apertura() = std::move(a);
}

bool FinestreFiglie::registrata()
{
    return bool(apertura());
}

void FinestreFiglie::apri(QWidget* finestra)
{
    if (apertura()) {
        apertura()(finestra);
        return;
    }
    // Deleted on close, so the caller never frees the window.
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    finestra->show();
    finestra->activateWindow();
}
