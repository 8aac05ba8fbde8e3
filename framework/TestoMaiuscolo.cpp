/*
 * Turns line-edit text to upper case as the user types.
 */
#include "TestoMaiuscolo.h"

#include <QLineEdit>

bool rendiMaiuscolo(QLineEdit* casella, const QString& testo)
{
    const QString alto = testo.toUpper();
    if (alto == testo)
        return false;
    // setText moves the cursor to the end, so its position is saved and put back.
    const int cursore = casella->cursorPosition();
    casella->setText(alto);
    casella->setCursorPosition(cursore);
    return true;
}

void maiuscoloMentreSiScrive(QLineEdit* casella)
{
    QObject::connect(casella, &QLineEdit::textEdited, casella,
                     [casella](const QString& testo) { rendiMaiuscolo(casella, testo); });
}
