#include "BoxDaTastiera.h"

#include "Messaggi.h"

#include <QPushButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

BoxDaTastiera::BoxDaTastiera()
{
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

void BoxDaTastiera::accoda(int tasto, Qt::KeyboardModifiers modificatori, int ritardo)
{
    m_tasti.append({tasto, modificatori, ritardo});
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
    m_gestiti.removeAll(QPointer<QMessageBox>());
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || m_gestiti.contains(box))
        return;
    m_gestiti.append(box);
    QAbstractButton* predefinito = box->defaultButton();
    m_visti.append({box->icon(), box->text(), box->standardButtons(),
                    predefinito ? box->standardButton(predefinito) : QMessageBox::NoButton, box->windowTitle()});
    const Tasto t = m_tasti.isEmpty() ? Tasto{Qt::Key_Return, Qt::NoModifier, 0} : m_tasti.takeFirst();
    if (!m_immagine.isEmpty()) {
        box->grab().save(m_immagine);
        m_immagine.clear();
    }
    if (t.ritardo > 0)
        QTimer::singleShot(t.ritardo, box, [this, box, t] { premi(box, t); });
    else
        premi(box, t);
}

void BoxDaTastiera::premi(QMessageBox* box, const Tasto& t)
{
    // The key goes where the box put the focus, as a real key would.
    QWidget* bersaglio = QApplication::focusWidget();
    if (!bersaglio || bersaglio->window() != box)
        bersaglio = box;
    QTest::keyClick(bersaglio, Qt::Key(t.tasto), t.modificatori);
}
