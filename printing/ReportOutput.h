#pragma once

#include "PreparedReport.h"

#include <QString>

class QPrinter;

// Sends prepared pages somewhere without a preview, as documents printed in a batch are: straight to a printer,
// or into a file.
class ReportOutput
{
public:
    // On `printer`, or on the system's default printer when null; the job takes the report's title.
    // False when nothing could be printed.
    static bool toPrinter(const PreparedReport& report, QPrinter* printer = nullptr);
    // A PDF when the path ends in ".pdf" (in any letter case), otherwise the program's saved-printout format
    // (QrpFile), whatever the extension. False, with `error` set to a sentence for the user, when the file
    // cannot be written.
    static bool toFile(const PreparedReport& report, const QString& path, QString* error = nullptr);
    [[nodiscard]] static bool isPdfPath(const QString& path);
};
