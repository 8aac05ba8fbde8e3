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
