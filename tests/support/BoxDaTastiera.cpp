/*
 * Answers real modal message boxes from the keyboard: a 20 ms timer polls for the active modal
 * widget, and each new visible message box is recorded once and sent the next queued key, or
 * Return when the queue is empty. The constructor saves and switches off message recording, and
 * the destructor restores it.
 */
#include "BoxDaTastiera.h"

#include "Messaggi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

BoxDaTastiera::BoxDaTastiera()
{
    // Saved so that destruction puts back the earlier recording state instead of forcing it on.
    m_precedente = Messaggi::registrazioneAttiva();
    Messaggi::registra(false);
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &BoxDaTastiera::controlla);
    m_timer.start();
}

BoxDaTastiera::~BoxDaTastiera()
{
    m_timer.stop();
    Messaggi::registra(m_precedente);
}

void BoxDaTastiera::accoda(int tasto, Qt::KeyboardModifiers modificatori)
{
    m_tasti.append({tasto, modificatori});
}

QStringList BoxDaTastiera::testi() const
{
    QStringList out;
    for (const Visto& v : m_visti)
        out << v.testo;
    return out;
}

void BoxDaTastiera::controlla()
{
    // Pointers to boxes that have closed become null here and are dropped, so the list holds only
    // live boxes.
    m_gestiti.removeAll(QPointer<QMessageBox>());
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || m_gestiti.contains(box))
        return;
    // A box stays up across several ticks, so marking it keeps it from getting a second key.
    m_gestiti.append(box);
    QAbstractButton* predefinito = box->defaultButton();
    m_visti.append({box->icon(), box->text(), box->standardButtons(),
                    predefinito ? box->standardButton(predefinito) : QMessageBox::NoButton, box->windowTitle()});
    const Tasto t = m_tasti.isEmpty() ? Tasto{Qt::Key_Return, Qt::NoModifier} : m_tasti.takeFirst();
    // The key goes where the box put the focus, as a real key would.
    QWidget* bersaglio = QApplication::focusWidget();
    if (!bersaglio || bersaglio->window() != box)
        bersaglio = box;
    QTest::keyClick(bersaglio, Qt::Key(t.tasto), t.modificatori);
}
