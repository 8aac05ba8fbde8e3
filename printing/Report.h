#pragma once

#include "PreparedReport.h"
#include "ReportBand.h"

#include <QDateTime>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

class ReportDataSource;

// A banded report: page set-up, bands and their elements. prepare() lays the data out into pages.
// Geometry is in millimetres; ReportUnits converts report pixels.
class Report
{
public:
    // Told of each page as soon as it is complete; returning false stops the laying out there.
    using PageReady = std::function<bool(const ReportPage& page, int pageNumber)>;
    // Called as each page starts, before its page header (fill the box a page shows).
    using PageStart = std::function<void(const ReportContext& context)>;

    static QString defaultTitle() { return QStringLiteral("Stampa Quintaro"); }

    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The paper, A4 unless told otherwise, and its orientation.
    void setPaperSize(const QSizeF& portraitSizeMm) { m_paper = portraitSizeMm; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    [[nodiscard]] QPageLayout::Orientation orientation() const { return m_orientation; }
    // The oriented page size.
    [[nodiscard]] QSizeF pageSize() const;
    // 10 mm on every side unless set.
    [[nodiscard]] const QMarginsF& margins() const { return m_margins; }
    void setMargins(const QMarginsF& margins) { m_margins = margins; }
    // The width of the bands: the page between the left and right margins.
    [[nodiscard]] double bandWidth() const;

    // Columns of the page (label sheets): how many, each one's width (0: the band width shared out) and the
    // space between two of them. One column unless set.
    void setColumns(int count, double widthMm = 0, double gapMm = 0);
    [[nodiscard]] int columnCount() const { return m_columnCount; }
    [[nodiscard]] double columnWidth() const;
    [[nodiscard]] double columnGap() const { return m_columnGap; }

    // The print job's name, "Stampa Quintaro" unless set.
    [[nodiscard]] const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // The time printed as the print time; by default the moment prepare() starts.
    void setPrintTime(const QDateTime& time) { m_printTime = time; }

    // Whether bands must know the page count while they print (ReportContext::pageCount, isLastPage()): the
    // report is then laid out twice, the first time only to count the pages, and the hooks run in both passes.
    // Elements printing the page count and page headers left out of the last page ask for it themselves; a
    // report whose hooks look at the count sets it.
    void setNeedsPageCount(bool needs) { m_needsPageCount = needs; }
    [[nodiscard]] bool needsPageCount() const;
    void setPageStart(PageStart hook) { m_pageStart = std::move(hook); }

    ReportBand* addBand(ReportBand::Kind kind, double height);
    [[nodiscard]] const std::vector<std::unique_ptr<ReportBand>>& bands() const { return m_bands; }

    // Lays out the data (or, with none, the bands that do not need rows) into pages. Throws ReportError when an
    // element reads a column the data lacks, and lets the data's own errors (db::DbError) through.
    [[nodiscard]] PreparedReport prepare(ReportDataSource* data, const PageReady& pageReady = {});

private:
    [[nodiscard]] PreparedReport layOut(ReportDataSource* data, int pageCount, const PageReady& pageReady);

    QSizeF m_paper;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins;
    int m_columnCount = 1;
    double m_columnWidth = 0;
    double m_columnGap = 0;
    QString m_title;
    QDateTime m_printTime;
    bool m_needsPageCount = false;
    PageStart m_pageStart;
    std::vector<std::unique_ptr<ReportBand>> m_bands;
};
