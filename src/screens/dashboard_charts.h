#pragma once
// The two charts of the dashboard, painted with QPainter. Each chart is
// given plain figures (labels and values, or two counts) and knows nothing of
// the database; the geometry is computed by the pure *_layout functions so
// that it can be checked without painting.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

// A whole number with "," between thousands: 12345.6 -> "12,346".
QString chart_amount_text(double value);

struct BarChartLayout {
    struct GridLine {
        double y = 0.0;
        QString text;  // the amount the line stands for
    };
    struct Bar {
        QRectF rect;        // zero height for a value of 0
        QString label;      // month label, 25 px above the canvas bottom
        QString value_text;  // empty when the value is 0 or less
        QPointF value_anchor;  // bottom centre of the value text
    };
    QSizeF canvas;  // the size drawn in: at least 500 x 220
    QRectF plot;
    bool no_data = false;  // no values at all: only the "no data" text
    std::vector<GridLine> grid;
    std::vector<Bar> bars;
};
BarChartLayout bar_chart_layout(const QSizeF& size, const QStringList& labels, const std::vector<double>& values);

struct RingChartLayout {
    QSizeF canvas;  // at least 320 x 210
    QPointF centre;
    double radius = 0.0;
    double occupancy = 0.0;    // percent
    int arc_span_16ths = 0;    // QPainter arc span, negative = clockwise; 0 = no arc
    QString percent_text;      // "25.0%"
};
RingChartLayout ring_chart_layout(const QSizeF& size, int rented, int total);

class BarChart : public QWidget {
    Q_OBJECT
public:
    explicit BarChart(QWidget* parent = nullptr);
    void set_values(const QStringList& labels, const std::vector<double>& values);
    const QStringList& labels() const { return labels_; }
    const std::vector<double>& values() const { return values_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList labels_;
    std::vector<double> values_;
};

class OccupancyChart : public QWidget {
    Q_OBJECT
public:
    explicit OccupancyChart(QWidget* parent = nullptr);
    void set_counts(int rented, int total);
    int rented() const { return rented_; }
    int total() const { return total_; }
    // "{rented} από {total} ακίνητα" in the interface language.
    QString caption() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rented_ = 0;
    int total_ = 0;
};
