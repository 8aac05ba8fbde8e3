#include "UscitaCampo.h"

#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

UscitaCampo::UscitaCampo(QWidget* campo) : QObject(campo), m_campo(campo)
{
    campo->installEventFilter(this);
}

bool UscitaCampo::eventFilter(QObject* oggetto, QEvent* event)
{
    if (oggetto == m_campo && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            // Judged once the click is over: by then a focus only borrowed is back.
            QTimer::singleShot(0, this, [this] {
                if (!m_campo->hasFocus())
                    emit uscito();
            });
    }
    return QObject::eventFilter(oggetto, event);
}
