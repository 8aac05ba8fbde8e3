#pragma once

class QLineEdit;
class QString;

// The box's text put in upper case, the cursor where it was; false when it was upper case already.
bool rendiMaiuscolo(QLineEdit* casella, const QString& testo);
// Whatever is typed in the box turns upper case as it is typed.
void maiuscoloMentreSiScrive(QLineEdit* casella);
