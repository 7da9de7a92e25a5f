#pragma once

// The help window: the German HTML manual shipped in the program's resources
// (":/help/"), shown in one top-level browser window that is reused.

#include <QTextBrowser>

namespace orvita {

class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    // Shows the manual's index page, creating the window on first use.
    static void showIndex(QWidget* owner);
    // The window if it was opened (tests read what it shows).
    static HelpWindow* instance();

private:
    HelpWindow();
};

} // namespace orvita
