#include "UscitaCampo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

UscitaCampo::UscitaCampo(QWidget* campo) : QObject(campo), m_campo(campo)
{
    campo->installEventFilter(this);
}

bool UscitaCampo::eventFilter(QObject* oggetto, QEvent* event)
{
    if (oggetto != m_campo || event->type() != QEvent::FocusOut)
        return QObject::eventFilter(oggetto, event);
    // Another window or a dialog took over: the field was not left.
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
        return false;
    // The focus has already moved when the field hears it left. A container that took it for a click gives it
    // back: that is judged once the click is over.
    const bool avanti = motivo == Qt::TabFocusReason;
    QWidget* ora = QApplication::focusWidget();
    if (ora && ora->isAncestorOf(m_campo))
        QTimer::singleShot(0, this, [this, avanti] {
            if (!m_campo->hasFocus())
                emit uscito(avanti);
        });
    else
        emit uscito(avanti);
    return false;
}
