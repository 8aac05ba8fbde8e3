/*
 * A search box that repositions its dataset, held through a QPointer, on each edit and keeps Enter
 * for itself.
 */
#include "RicercaIncrementale.h"

#include "Dataset.h"
#include "DbError.h"
#include "TestoMaiuscolo.h"

#include <QKeyEvent>

RicercaIncrementale::RicercaIncrementale(Dataset* dataset, QWidget* parent) : QLineEdit(parent), m_dataset(dataset)
{
    setPlaceholderText(QStringLiteral("Cerca..."));
    setToolTip(QStringLiteral("Ricerca veloce sulla colonna di ordinamento"));
    // textEdited fires only for the user's own edits, not for setText, so the upper-case rewrite
    // does not start a second search; text() is read after the rewrite.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& testo) {
        rendiMaiuscolo(this, testo);
        if (!m_dataset)
            return;
        try {
            m_dataset->posizionaPrefisso(text());
        } catch (const db::DbError&) {
            // A search that cannot run leaves the list where it is.
        }
    });
}

void RicercaIncrementale::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    // Accepting Enter keeps it from propagating to the parent window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}
