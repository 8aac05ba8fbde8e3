#pragma once

#include <QString>
#include <stdexcept>

// A report that cannot be laid out: a column its data lacks, an expression it cannot read.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()) {}
};
