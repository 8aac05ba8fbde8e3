/*
 * Sends a prepared report either to a printer or to a file, without showing a preview. The path
 * decides the file format: a name ending in .pdf makes PageRenderer write a PDF, and any other
 * name goes to QrpFile.
 */
#include "ReportOutput.h"

#include "PageRenderer.h"
#include "QrpFile.h"

#include <QDir>
#include <QPrinter>

bool ReportOutput::toPrinter(const PreparedReport& report, QPrinter* printer)
{
    if (printer)
        return PageRenderer::print(report, *printer);
    // A high-resolution printer that is not given a name prints on the system's default printer.
    QPrinter standard(QPrinter::HighResolution);
    return PageRenderer::print(report, standard);
}

bool ReportOutput::toFile(const PreparedReport& report, const QString& path, QString* error)
{
    // Every path that is not a PDF goes to QrpFile, which reports its own errors through `error`.
    if (!isPdfPath(path))
        return QrpFile::save(report, path, error);
    if (PageRenderer::writePdf(report, path))
        return true;
    if (error)
        *error =
            QStringLiteral("Impossibile salvare il documento nel file \"%1\".").arg(QDir::toNativeSeparators(path));
    return false;
}

bool ReportOutput::isPdfPath(const QString& path)
{
    // "REPORT.PDF" matches; "report.pdfx" does not.
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}
