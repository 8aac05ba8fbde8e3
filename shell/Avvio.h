#pragma once

#include <QString>

class QApplication;

// The program's start and end as main() runs them, so tests start the program the same way.
class Avvio
{
public:
    // Italian for the whole run: style, names, locale with the decimal comma, Qt's own Italian texts.
    static void preparaApplicazione(QApplication& app);
    // The splash, the main window on the program's folder and the event loop; a termination signal (logout,
    // shutdown) ends the run in order. Returns the exit status.
    static int esegui(const QString& cartellaProgramma);
};
