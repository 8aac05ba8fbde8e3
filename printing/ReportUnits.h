#pragma once

// Report geometry is kept in millimetres. Report pixels are screen pixels at 96 dots per inch: the unit in which
// callers write widths and offsets ("Sigla|SIGLA|L|100").
struct ReportUnits
{
    static constexpr double MmPerInch = 25.4;
    static constexpr double PixelsPerInch = 96.0;
    static constexpr double PointsPerInch = 72.0;

    static constexpr double pxToMm(double px) { return px * MmPerInch / PixelsPerInch; }
    static constexpr double mmToPx(double mm) { return mm * PixelsPerInch / MmPerInch; }
    static constexpr double ptToMm(double pt) { return pt * MmPerInch / PointsPerInch; }
};
