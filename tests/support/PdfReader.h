#pragma once

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

// A PDF read back as the user would meet it, through the poppler tools: the text of each page, where each word
// sits, and the pictures it holds. Positions are in millimetres from the page's top-left corner.
struct PdfDocument
{
    struct Word
    {
        int page; // from 1
        QString text;
        double left, top;
    };
    struct Picture
    {
        int page;
        int width, height; // pixels
        double widthMm;    // as drawn on paper
    };

    bool ok = false;
    QStringList pages; // pdftotext -layout, one text per page
    QList<Word> words;
    QList<Picture> pictures;

    static QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(30000);
        if (exitCode)
            *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static PdfDocument read(const QString& path)
    {
        PdfDocument pdf;
        if (!QFileInfo(path).isFile())
            return pdf;
        int exitCode = 0;
        pdf.pages = run("pdftotext", {"-layout", path, "-"}, &exitCode).split(u'\f');
        if (!pdf.pages.isEmpty() && pdf.pages.last().trimmed().isEmpty())
            pdf.pages.removeLast();
        pdf.ok = exitCode == 0;

        constexpr double MmPerPoint = 25.4 / 72;
        QXmlStreamReader xml(run("pdftotext", {"-bbox", path, "-"}));
        int page = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"page") {
                ++page;
            } else if (xml.name() == u"word") {
                const auto a = xml.attributes();
                const double left = a.value("xMin").toDouble() * MmPerPoint;
                const double top = a.value("yMin").toDouble() * MmPerPoint;
                pdf.words.append({page, xml.readElementText(), left, top});
            }
        }

        // "page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio"
        const QStringList list = run("pdfimages", {"-list", path}).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : list.mid(2)) {
            const QStringList f = line.simplified().split(u' ');
            if (f.size() >= 14 && f[2] == "image")
                pdf.pictures.append({f[0].toInt(), f[3].toInt(), f[4].toInt(), f[3].toInt() / f[12].toDouble() * 25.4});
        }
        return pdf;
    }

    // The first word with this text, on `page` (any page when 0).
    [[nodiscard]] const Word* word(const QString& text, int page = 0) const
    {
        for (const Word& w : words)
            if (w.text == text && (page == 0 || w.page == page))
                return &w;
        return nullptr;
    }

    // Checks that page `page` (from 1) has lines matching the patterns, in this order.
    void expectLines(int page, const QStringList& patterns) const
    {
        ASSERT_LE(page, pages.size()) << "no page " << page;
        const QStringList lines = pages[page - 1].split(u'\n');
        int from = 0;
        for (const QString& pattern : patterns) {
            const QRegularExpression re(pattern);
            int found = -1;
            for (int i = from; i < lines.size() && found < 0; ++i)
                if (re.match(lines[i]).hasMatch())
                    found = i;
            EXPECT_GE(found, 0) << "page " << page << ": no line matching " << pattern.toStdString() << " after line "
                                << from << " in\n"
                                << pages[page - 1].toStdString();
            if (found >= 0)
                from = found + 1;
        }
    }
};

// The EAN-13 codes zbarimg reads on page `page` of the PDF rasterised at `dpi`.
inline QStringList decodeEan13(const QString& pdf, int page, int dpi)
{
    const QString prefix = QFileInfo(pdf).absoluteDir().filePath(QStringLiteral("pagina%1").arg(page));
    PdfDocument::run("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", "-f", QString::number(page), "-l",
                                  QString::number(page), pdf, prefix});
    return PdfDocument::run("zbarimg", {"-q", "--raw", "-Sdisable", "-Sean13.enable", prefix + ".png"})
        .split(u'\n', Qt::SkipEmptyParts);
}
