#pragma once

// The percentage bar of the progress window: a dark red bar growing from the
// left over the part done, with the whole percent written in its middle.
//
// SetTotal and SetDone repaint at once (not later from the event loop), so a
// long pass that never returns to the event loop still shows its progress.
// A value that leaves the picture as it is (same bar width, same percent)
// paints nothing: at a hundred thousand records that is what keeps the bar
// from costing more than the pass.

#include <QColor>
#include <QWidget>

namespace orvita {

class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void SetTotal(double value);
    void SetDone(double value);

    double total() const { return total_; }
    double done() const { return done_; }
    const QColor& colour() const { return colour_; }
    // The percentage the bar shows now (negative while the total is 0 or less).
    double percent() const;
    // How many paints the bar has done (for tests of the repaint rule).
    int paintCount() const { return paintCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Bar width in pixels and whole percent for the values held.
    struct Picture {
        int barWidth = -1;
        int wholePercent = -1;
        bool operator==(const Picture&) const = default;
    };
    Picture picture() const;
    void repaintIfChanged();

    double total_ = 100.0;
    double done_ = 0.0;
    QColor colour_{128, 0, 0};
    Picture shown_;
    int paintCount_ = 0;
};

} // namespace orvita
