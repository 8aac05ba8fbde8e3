#pragma once

#include <QWidget>

struct ReportPage;

// One prepared page drawn on screen at a scale, on a sheet with a shadow; meant to sit in a QScrollArea.
class ReportPageView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Border = 12; // grey space around the sheet, in pixels

    explicit ReportPageView(QWidget* parent = nullptr);

    // The page is not owned; null shows nothing.
    void setPage(const ReportPage* page);
    [[nodiscard]] const ReportPage* page() const { return m_page; }
    void setScale(double pixelsPerMm);
    [[nodiscard]] double scale() const { return m_scale; }
    // Where the sheet is drawn, in the widget's coordinates.
    [[nodiscard]] QRectF sheetRect() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ReportPage* m_page = nullptr;
    double m_scale = 1.0;
};
