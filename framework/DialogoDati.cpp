/*
 * Makes a PannelloDati the whole content of a dialog and forwards creation and closing to it. The
 * first show places the dialog once, centred on a visible owner or else on its screen.
 */
#include "DialogoDati.h"

#include "PannelloDati.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

DialogoDati::DialogoDati(const QString& titolo, const QString& aiuto, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(titolo);
    m_dati = new PannelloDati(titolo, aiuto, this);
    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->addWidget(m_dati);
}

bool DialogoDati::FormCreate()
{
    return m_dati->FormCreate();
}

void DialogoDati::done(int esito)
{
    // Only a non-accepted end asks the panel whether closing is allowed, while FormClose runs for
    // both outcomes.
    if (esito != QDialog::Accepted && !m_dati->FormCloseQuery())
        return;
    m_dati->FormClose();
    QDialog::done(esito);
}

void DialogoDati::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_posizionato)
        return;
    m_posizionato = true;
    // A hidden owner would give a meaningless centre, so it falls back to the screen.
    QWidget* proprietario = m_centroSchermo ? nullptr : parentWidget();
    if (proprietario && proprietario->isVisible()) {
        move(proprietario->mapToGlobal(proprietario->rect().center()) - rect().center());
        return;
    }
    if (const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen())
        move(schermo->availableGeometry().center() - rect().center());
}
