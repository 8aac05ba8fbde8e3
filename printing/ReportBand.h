#pragma once

#include "ReportContext.h"
#include "ReportDataSource.h"
#include "ReportElement.h"

#include <functional>
#include <memory>
#include <vector>

// A horizontal strip of a report, printed at a moment its kind decides:
//   PageHeader    at the top of every page (of the first and of the last too, unless told otherwise)
//   Title         once, on the first page, after the page header (a big title is a second title band)
//   ColumnHeader  on every page, after the title
//   GroupHeader   before a main row whose group column differs from the previous row's, and before the first
//                 row; without a group column, before every row (a spacer)
//   Detail        once per main row
//   SubDetail     once per row of its own data, which it asks for with each main row (the sizes of an article)
//   Summary       once, after the last row
//   PageFooter    at the bottom of every page (of the first and of the last too, unless told otherwise)
// Bands of the same kind print in the order they were added. On a page of several columns, detail and
// sub-detail bands fill the columns from left to right, then the next row of columns; the others span the page.
class ReportBand
{
public:
    enum class Kind
    {
        PageHeader,
        Title,
        ColumnHeader,
        GroupHeader,
        Detail,
        SubDetail,
        Summary,
        PageFooter
    };
    // Called just before the band prints: decides whether it prints this time, and may change its elements
    // (set a picture, fill a box).
    using BeforePrint = std::function<bool(ReportBand& band, const ReportContext& context)>;
    // Called just after the band has printed (clear the picture the band showed).
    using AfterPrint = std::function<void(ReportBand& band, const ReportContext& context)>;
    // The rows of a sub-detail band for one main row: usually a second query whose parameters take the main
    // row's columns. May throw; the printout then fails.
    using SubData = std::function<std::unique_ptr<ReportDataSource>(const db::Row& mainRow)>;

    ReportBand(Kind kind, double height);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Page headers and footers only. A header left out of the first page leaves its room to the body; any other
    // band left out of a page keeps its room empty.
    [[nodiscard]] bool printsOnFirstPage() const { return m_onFirstPage; }
    void setPrintsOnFirstPage(bool on) { m_onFirstPage = on; }
    [[nodiscard]] bool printsOnLastPage() const { return m_onLastPage; }
    void setPrintsOnLastPage(bool on) { m_onLastPage = on; }
    // A thin frame around the band as printed (each label of a sheet).
    [[nodiscard]] bool isFramed() const { return m_framed; }
    void setFramed(bool framed) { m_framed = framed; }

    void setBeforePrint(BeforePrint hook) { m_beforePrint = std::move(hook); }
    void setAfterPrint(AfterPrint hook) { m_afterPrint = std::move(hook); }

    // GroupHeader: the main row's column whose change starts a new group; empty for a spacer before every row.
    [[nodiscard]] const QString& groupColumn() const { return m_groupColumn; }
    void setGroupColumn(const QString& column) { m_groupColumn = column; }
    // SubDetail: where its rows come from.
    [[nodiscard]] const SubData& subData() const { return m_subData; }
    void setSubData(SubData data) { m_subData = std::move(data); }

    template <class T> T* add(std::unique_ptr<T> element)
    {
        T* raw = element.get();
        m_elements.push_back(std::move(element));
        return raw;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<ReportElement>>& elements() const { return m_elements; }
    // Removes the elements carrying `tag`.
    void removeTagged(int tag);
    void clearElements() { m_elements.clear(); }

    // Whether the band prints now: enabled, and its hook agrees.
    [[nodiscard]] bool prepareToPrint(const ReportContext& context);
    void printed(const ReportContext& context);
    // Its height as printed in `context`: the height set, plus what its tallest growing element grew by.
    [[nodiscard]] double printedHeight(const ReportContext& context) const;

private:
    Kind m_kind;
    double m_height;
    bool m_enabled = true;
    bool m_onFirstPage = true;
    bool m_onLastPage = true;
    bool m_framed = false;
    BeforePrint m_beforePrint;
    AfterPrint m_afterPrint;
    QString m_groupColumn;
    SubData m_subData;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
};
