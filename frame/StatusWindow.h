#pragma once

// The status line at the foot of the frame: a raised grey band with one line
// of bold text, the hint of the menu item or bar button in use, and the
// footer text (idleText) when there is none. Both are cut to 80 characters.
// Status tips that Qt sends for highlighted menu items arrive through
// QStatusBar::showMessage and become the hint. Screen readers read the line
// as "Statuszeile" with the shown text as its description.

#include <QStatusBar>

#include <string>

namespace orvita {

class StatusWindow : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int MaxText = 80;

    // footerText: Windows-1252, as read from the settings.
    explicit StatusWindow(const std::string& footerText, QWidget* parent = nullptr);

    // Windows-1252; empty brings back the idle text.
    void setHint(const std::string& hint);
    const QString& hint() const { return hint_; }
    const QString& idleText() const { return idleText_; }
    // What the line shows now.
    QString shownText() const { return hint_.isEmpty() ? idleText_ : hint_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void takeMessage(const QString& message);

    QFont font_;
    QString hint_;
    QString idleText_;
};

} // namespace orvita
