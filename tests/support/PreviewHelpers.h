#pragma once

#include "TCustPreview.h"

#include <QAction>
#include <QApplication>
#include <QList>
#include <gtest/gtest.h>
#include <optional>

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

// Runs a print call that opens a preview; the pages it shows (the preview then closed), or nothing when no preview
// opened, which the call's result must also say.
template<typename Stampa>
std::optional<PreparedReport> pagineStampate(Stampa&& stampa)
{
    const bool riuscita = stampa();
    const QList<TCustPreview*> aperte = anteprimeAperte();
    EXPECT_EQ(riuscita, aperte.size() == 1);
    if (aperte.size() != 1)
        return std::nullopt;
    PreparedReport pagine = aperte.first()->documento();
    chiudiAnteprime();
    return pagine;
}
