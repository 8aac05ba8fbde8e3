#pragma once

#include "ReportContext.h"
#include "ReportElement.h"

#include <functional>
#include <memory>
#include <vector>

// A horizontal strip of a report, printed at a moment its kind decides:
//   PageHeader    at the top of every page (of the first too, unless told otherwise)
//   Title         once, on the first page, after the page header
//   ColumnHeader  on every page, after the title
//   Detail        once per data row
//   Summary       once, after the last row
//   PageFooter    at the bottom of every page (of the last too, unless told otherwise)
// Bands of the same kind print in the order they were added.
class ReportBand
{
public:
    enum class Kind
    {
        PageHeader,
        Title,
        ColumnHeader,
        Detail,
        Summary,
        PageFooter
    };
    // Decides, just before the band prints, whether it prints this time; it may change the band's elements.
    using BeforePrint = std::function<bool(ReportBand& band, const ReportContext& context)>;

    ReportBand(Kind kind, double height);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool printsOnFirstPage() const { return m_onFirstPage; }
    void setPrintsOnFirstPage(bool on) { m_onFirstPage = on; }
    [[nodiscard]] bool printsOnLastPage() const { return m_onLastPage; }
    void setPrintsOnLastPage(bool on) { m_onLastPage = on; }
    void setBeforePrint(BeforePrint hook) { m_beforePrint = std::move(hook); }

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

private:
    Kind m_kind;
    double m_height;
    bool m_enabled = true;
    bool m_onFirstPage = true;
    bool m_onLastPage = true;
    BeforePrint m_beforePrint;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
};
