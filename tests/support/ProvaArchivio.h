#pragma once

#include "AreaFinestre.h"
#include "Messaggi.h"
#include "ProgrammaDiProva.h"
#include "Sessione.h"
#include "TestDatabase.h"
#include "TfrmMaster.h"
#include "Transaction.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The program started on a fresh archive, with the windows opened from its menu and driven by keys.
class ProvaArchivio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (TestDatabase::serverMode())
            GTEST_SKIP() << "windows are tested on the embedded database";
        Messaggi::registra(true);
    }
    void TearDown() override { Messaggi::registra(false); }

    // `ini`: the text of Opzioni.INI, when the test needs a working year of its own.
    void avvia(const QList<int>& anni = {}, const QString& ini = {})
    {
        programma = std::make_unique<ProgrammaDiProva>(anni);
        if (!ini.isEmpty())
            programma->scriviIni(ini);
        m = programma->avvia();
        m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
    }

    // The child window the menu command opened.
    template <typename Finestra> Finestra* apri(const QString& menu, const QString& voce)
    {
        QAction* a = m->azione(menu, voce);
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        QMdiSubWindow* sub = m->areaFinestre()->activeSubWindow();
        return sub ? qobject_cast<Finestra*>(sub->widget()) : nullptr;
    }

    // A key where the program left the focus; with no focus anywhere the key is lost, as it would be for a user.
    static void tasto(int k, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        // A real key comes through the event loop, after what the window system queued before it.
        QApplication::processEvents();
        QWidget* fuoco = QApplication::focusWidget();
        if (!fuoco) {
            ADD_FAILURE() << "no widget has the focus: key " << QKeySequence(int(mod) | k).toString().toStdString()
                          << " is lost";
            return;
        }
        QTest::keyClick(fuoco, Qt::Key(k), mod);
    }
    // Types text as a user would, accented letters included.
    static void scrivi(QWidget* w, const QString& testo)
    {
        for (QChar c : testo) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
    // A click where the widget is on screen, delivered as the window system would (a widget that lets clicks
    // through does not get it).
    static void clic(QWidget* w)
    {
        QWidget* finestra = w->window();
        QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          w->mapTo(finestra, w->rect().center()));
    }
    static QColor colore(QWidget* w) { return w->palette().color(QPalette::Base); }
    // Empties a text box with the keyboard.
    static void svuota(QWidget* w)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
    }

    void esegui(const QString& sql)
    {
        db::Transaction tx(m->sessione().connessione());
        tx.execute(sql);
        tx.commit();
    }
    db::Value leggi(const QString& sql)
    {
        db::Transaction tx(m->sessione().connessione(), {.readOnly = true});
        const auto riga = tx.selectOne(sql);
        return riga ? riga->value(0) : db::Value();
    }

    std::unique_ptr<ProgrammaDiProva> programma;
    std::unique_ptr<TfrmMaster> m;
};
