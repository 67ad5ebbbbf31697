/*
 * Turns figures into chart geometry and paints it. A setter stores the figures and asks for a
 * repaint; paintEvent then computes the layout afresh from the current widget size, so a resize
 * needs no extra work and no geometry is kept between paints. The layout functions decide
 * positions, texts and the empty cases, while the paint methods add colours, fonts and text boxes
 * around those positions.
 */
#include "screens/dashboard_charts.h"

#include "core/colors.h"
#include "core/fonts.h"
#include "core/translation.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {
constexpr double BAR_MIN_WIDTH = 500, BAR_MIN_HEIGHT = 220;
// The left margin holds the amounts beside the grid lines and the bottom one the labels. On the
// smallest canvas they leave a plot of 428 x 152.
constexpr double MARGIN_LEFT = 52, MARGIN_RIGHT = 20, MARGIN_TOP = 20, MARGIN_BOTTOM = 48;
constexpr double RING_MIN_WIDTH = 320, RING_MIN_HEIGHT = 210;
constexpr int RING_PEN = 18;
}  // namespace

// Rounds halves away from zero and groups the absolute value, adding the sign last so that a comma
// cannot follow the minus: -1234567 becomes "-1,234,567". A value such as -0.4 rounds to 0 and
// shows no sign.
QString chart_amount_text(double value) {
    const long long whole = std::llround(value);
    QString digits = QString::number(std::llabs(whole));
    // Works from right to left, so an inserted comma does not shift the places still to come.
    // "1234567" gets commas at 4 and then 1; "123" starts at 0 and gets none.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

BarChartLayout bar_chart_layout(const QSizeF& size, const QStringList& labels, const std::vector<double>& values) {
    BarChartLayout l;
    l.canvas = QSizeF(std::max(size.width(), BAR_MIN_WIDTH), std::max(size.height(), BAR_MIN_HEIGHT));
    l.plot = QRectF(MARGIN_LEFT, MARGIN_TOP, l.canvas.width() - MARGIN_LEFT - MARGIN_RIGHT,
                    l.canvas.height() - MARGIN_TOP - MARGIN_BOTTOM);
    // Returns before max_element, whose result could not be dereferenced for an empty range.
    if (values.empty()) {
        l.no_data = true;
        return l;
    }
    double maximum = *std::max_element(values.begin(), values.end());
    // With no positive value the scale falls back to 1, which avoids a division by zero and leaves
    // the bars flat on the baseline.
    if (!(maximum > 0.0)) maximum = 1.0;
    // Five lines from the baseline up to the maximum: for 2000 they read 0, 500, 1,000, 1,500 and
    // 2,000.
    for (int step = 0; step <= 4; ++step) {
        const double share = step / 4.0;
        l.grid.push_back({l.plot.bottom() - share * l.plot.height(), chart_amount_text(maximum * share)});
    }
    const double slot = l.plot.width() / static_cast<double>(values.size());
    // Bars take 58% of their slot, up to 42 pixels. Six values on a canvas 800 wide have slots of
    // about 121, so the cap applies; on 500 the slot is about 71 and the bar about 41.
    const double bar_width = std::min(slot * 0.58, 42.0);
    for (size_t i = 0; i < values.size(); ++i) {
        const double value = values[i];
        const double height = value > 0.0 ? value / maximum * l.plot.height() : 0.0;
        const double centre = l.plot.left() + slot * (static_cast<double>(i) + 0.5);
        BarChartLayout::Bar bar;
        bar.rect = QRectF(centre - bar_width / 2.0, l.plot.bottom() - height, bar_width, height);
        // A value without a matching label still gets its bar, with empty text below.
        bar.label = i < static_cast<size_t>(labels.size()) ? labels.at(static_cast<qsizetype>(i)) : QString();
        if (value > 0.0) {
            bar.value_text = chart_amount_text(value);
            // y grows downwards, so subtracting 9 lifts the text above the bar. The tallest bar
            // starts at y 20 and gives 11, just inside the limit of 10.
            bar.value_anchor = QPointF(centre, std::max(bar.rect.top() - 9.0, 10.0));
        }
        l.bars.push_back(bar);
    }
    return l;
}

RingChartLayout ring_chart_layout(const QSizeF& size, int rented, int total) {
    RingChartLayout l;
    l.canvas = QSizeF(std::max(size.width(), RING_MIN_WIDTH), std::max(size.height(), RING_MIN_HEIGHT));
    l.centre = QPointF(l.canvas.width() / 2.0, l.canvas.height() / 2.0 - 4.0);
    l.radius = std::min(l.canvas.width(), l.canvas.height()) * 0.31;
    // With no properties the share is 0, not a division by zero.
    l.occupancy = total > 0 ? static_cast<double>(rented) / total * 100.0 : 0.0;
    // One percent is 3.6 degrees and QPainter counts sixteenths of a degree: 25% is 90 degrees,
    // stored as -1440.
    if (l.occupancy > 0.0) l.arc_span_16ths = -static_cast<int>(std::lround(l.occupancy * 3.6 * 16.0));
    l.percent_text = QString::number(l.occupancy, 'f', 1) + QLatin1Char('%');
    return l;
}

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
    setObjectName("bar_chart");
    setFixedHeight(250);
    setMinimumWidth(200);
}

void BarChart::set_values(const QStringList& labels, const std::vector<double>& values) {
    labels_ = labels;
    values_ = values;
    update();
}

void BarChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), color("card"));
    const BarChartLayout l = bar_chart_layout(size(), labels_, values_);
    if (l.no_data) {
        p.setFont(page_font(10));
        p.setPen(color("muted"));
        p.drawText(QRectF(QPointF(0, 0), l.canvas), Qt::AlignCenter, tr_text("Δεν υπάρχουν δεδομένα εισπράξεων."));
        return;
    }
    p.setFont(page_font(8));
    for (const auto& line : l.grid) {
        p.setPen(QPen(color("border"), 1));  // the grid lines
        p.drawLine(QPointF(l.plot.left(), line.y), QPointF(l.plot.right(), line.y));
        p.setPen(color("muted"));
        p.drawText(QRectF(0, line.y - 10, l.plot.left() - 8, 20), Qt::AlignRight | Qt::AlignVCenter, line.text);
    }
    // A flat bar skips the rectangle but keeps its label. The label font is set again for each bar
    // because the value text switches to bold.
    for (const auto& bar : l.bars) {
        if (bar.rect.height() > 0) p.fillRect(bar.rect, color("blue"));
        const double slot_half = 40;
        if (!bar.value_text.isEmpty()) {
            p.setFont(page_font(8, true));
            p.setPen(color("text"));
            p.drawText(QRectF(bar.value_anchor.x() - slot_half, bar.value_anchor.y() - 20, 2 * slot_half, 20),
                       Qt::AlignHCenter | Qt::AlignBottom, bar.value_text);
        }
        p.setFont(page_font(8));
        p.setPen(color("muted"));
        p.drawText(QRectF(bar.rect.center().x() - slot_half, l.canvas.height() - 25 - 10, 2 * slot_half, 20),
                   Qt::AlignCenter, bar.label);
    }
}

OccupancyChart::OccupancyChart(QWidget* parent) : QWidget(parent) {
    setObjectName("occupancy_chart");
    setFixedHeight(250);
    setMinimumWidth(200);
}

void OccupancyChart::set_counts(int rented, int total) {
    rented_ = rented;
    total_ = total;
    update();
}

QString OccupancyChart::caption() const {
    // The numbered markers let a translation put the total before the rented count without a
    // change here.
    return tr_text("%1 από %2 ακίνητα").arg(rented_).arg(total_);
}

void OccupancyChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), color("card"));
    const RingChartLayout l = ring_chart_layout(size(), rented_, total_);
    // The pen is centred on this circle, so the ring reaches 9 pixels to either side of it.
    const QRectF circle(l.centre.x() - l.radius, l.centre.y() - l.radius, 2 * l.radius, 2 * l.radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color("border"), RING_PEN, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(circle);
    if (l.arc_span_16ths != 0) {
        // A flat cap ends the arc exactly at its angle; QPen's default square cap would extend it
        // past the true share. It is drawn over the full grey ring, starting at 12 o'clock.
        p.setPen(QPen(color("green"), RING_PEN, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(circle, 90 * 16, l.arc_span_16ths);
    }
    p.setPen(color("title"));
    p.setFont(page_font(22, true));
    p.drawText(QRectF(l.centre.x() - l.radius, l.centre.y() - 8 - 20, 2 * l.radius, 40), Qt::AlignCenter,
               l.percent_text);
    p.setPen(color("muted"));
    p.setFont(page_font(9));
    p.drawText(QRectF(l.centre.x() - l.radius * 1.5, l.centre.y() + 20 - 10, 3 * l.radius, 20), Qt::AlignCenter,
               caption());
}
