#pragma once

#include "TCustPreview.h"

#include <QAction>
#include <QApplication>
#include <QList>

// With message recording on, TCustPreview::mostra() returns at once and leaves the preview open: these find it.
inline QList<TCustPreview*> anteprimeAperte()
{
    QList<TCustPreview*> aperte;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* anteprima = qobject_cast<TCustPreview*>(w); anteprima && anteprima->isVisible())
            aperte << anteprima;
    return aperte;
}

// Closes every open preview and lets them free themselves.
inline void chiudiAnteprime()
{
    for (TCustPreview* anteprima : anteprimeAperte())
        anteprima->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The tool-bar action with this hint.
inline QAction* azione(const TCustPreview& anteprima, const QString& suggerimento)
{
    for (QAction* a : anteprima.actions())
        if (a->toolTip() == suggerimento)
            return a;
    return nullptr;
}
