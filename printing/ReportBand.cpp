/*
 * Decides whether a band prints (its enabled flag first, then its before-print hook), tells it
 * when it has printed, and works out its printed height from its visible elements.
 */
#include "ReportBand.h"

#include <algorithm>

ReportBand::ReportBand(Kind kind, double height) : m_kind(kind), m_height(height) {}

void ReportBand::removeTagged(int tag)
{
    std::erase_if(m_elements, [tag](const std::unique_ptr<ReportElement>& e) { return e->tag() == tag; });
}

bool ReportBand::prepareToPrint(const ReportContext& context)
{
    if (!m_enabled)
        return false;
    return !m_beforePrint || m_beforePrint(*this, context);
}

void ReportBand::printed(const ReportContext& context)
{
    if (m_afterPrint)
        m_afterPrint(*this, context);
}

double ReportBand::printedHeight(const ReportContext& context) const
{
    double growth = 0;
    // Growth is the largest excess of any visible element over its own box, not a sum, and starts
    // at 0: a 10 mm band whose elements grow by 3 and 5 mm prints 15 mm tall, and shorter content
    // never shrinks it.
    for (const auto& element : m_elements)
        if (element->isVisible())
            growth = std::max(growth, element->printedHeight(context) - element->geometry().height());
    return m_height + growth;
}
