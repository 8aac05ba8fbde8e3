#include "AvvisoAttesa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Paints what is pending without taking the user's clicks and keys, which would reach a program in mid-work.
void lasciaDipingere()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

AvvisoAttesa::AvvisoAttesa(QWidget* finestra, const QString& testo)
    : QFrame(finestra ? finestra->window() : nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_testo(new QLabel(testo, this)), m_avanzamento(new QProgressBar(this))
{
    setObjectName(QStringLiteral("AvvisoAttesa"));
    setWindowModality(Qt::ApplicationModal);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(m_testo);
    layout->addWidget(m_avanzamento);
    m_testo->setAlignment(Qt::AlignCenter);
    QFont carattere = m_testo->font();
    carattere.setBold(true);
    m_testo->setFont(carattere);
    m_avanzamento->setTextVisible(false);
    m_avanzamento->hide();
}

QString AvvisoAttesa::testo() const
{
    return m_testo->text();
}

void AvvisoAttesa::centra()
{
    adjustSize();
    const QWidget* finestra = parentWidget();
    QRect riferimento;
    if (finestra && finestra->isVisible())
        riferimento = finestra->frameGeometry();
    else if (const QScreen* schermo = QGuiApplication::primaryScreen())
        riferimento = schermo->availableGeometry();
    if (riferimento.isValid())
        move(riferimento.center() - rect().center());
}

void AvvisoAttesa::mostra()
{
    centra();
    show();
    raise();
    // The window system maps a new window a moment later: wait for it briefly, so that the notice is on screen
    // before the work that blocks begins.
    QElapsedTimer attesa;
    attesa.start();
    while (windowHandle() && !windowHandle()->isExposed() && attesa.elapsed() < 500) {
        lasciaDipingere();
        QThread::msleep(5);
    }
    repaint();
    lasciaDipingere();
}

void AvvisoAttesa::avanza(int fatti, int totale)
{
    if (totale > 0) {
        if (m_avanzamento->isHidden()) {
            m_avanzamento->show();
            centra();
        }
        m_avanzamento->setRange(0, totale);
        m_avanzamento->setValue(qBound(0, fatti, totale));
    }
    lasciaDipingere();
}
