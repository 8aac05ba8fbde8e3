#pragma once

#include "PreparedReport.h"
#include "ReportBand.h"

#include <QDateTime>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <memory>
#include <vector>

class ReportDataSource;

// A banded report: page set-up, bands and their elements. prepare() lays the data out into pages.
// Geometry is in millimetres; ReportUnits converts report pixels.
class Report
{
public:
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The paper, A4 unless told otherwise, and its orientation.
    void setPaperSize(const QSizeF& portraitSizeMm) { m_paper = portraitSizeMm; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    [[nodiscard]] QPageLayout::Orientation orientation() const { return m_orientation; }
    // The oriented page size.
    [[nodiscard]] QSizeF pageSize() const;
    [[nodiscard]] const QMarginsF& margins() const { return m_margins; }
    void setMargins(const QMarginsF& margins) { m_margins = margins; }
    // The width of the bands: the page between the left and right margins.
    [[nodiscard]] double bandWidth() const;

    // The print job's name.
    [[nodiscard]] const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // The time printed as the print time; by default the moment prepare() starts.
    void setPrintTime(const QDateTime& time) { m_printTime = time; }

    ReportBand* addBand(ReportBand::Kind kind, double height);
    [[nodiscard]] const std::vector<std::unique_ptr<ReportBand>>& bands() const { return m_bands; }

    // Lays out the data (or, with none, the bands that do not need rows) into pages. Throws ReportError when an
    // element reads a column the data lacks, and lets the data's own errors (db::DbError) through.
    [[nodiscard]] PreparedReport prepare(ReportDataSource* data);

private:
    QSizeF m_paper;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins;
    QString m_title;
    QDateTime m_printTime;
    std::vector<std::unique_ptr<ReportBand>> m_bands;
};
