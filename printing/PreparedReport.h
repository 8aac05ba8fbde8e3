#pragma once

#include "ReportPage.h"

#include <QString>
#include <vector>

// The pages of a printout as laid out once: shown by the preview, printed, written to PDF or to a ".QRP" file.
struct PreparedReport
{
    QString title; // the print job's name
    std::vector<ReportPage> pages;

    [[nodiscard]] int pageCount() const { return int(pages.size()); }

    bool operator==(const PreparedReport&) const = default;
};
