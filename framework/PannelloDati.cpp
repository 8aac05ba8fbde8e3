/*
 * It only passes the title, help text and parent to FinestraDati.
 */
#include "PannelloDati.h"

PannelloDati::PannelloDati(const QString& titolo, const QString& aiuto, QWidget* parent)
    : FinestraDati(titolo, aiuto, parent)
{
}
