#pragma once

// The help window: the German HTML manual shipped in the program's resources
// (":/help/"), shown in one top-level browser window that is reused.
// Escape closes it, and so does the frame when it closes: a help window left
// open would otherwise keep the program running after its frame is gone.

#include <QTextBrowser>

namespace orvita {

class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    // Shows the manual's index page, creating the window on first use.
    static void showIndex(QWidget* owner);
    // The window if it was opened (tests read what it shows).
    static HelpWindow* instance();
    // Closes the window if it is open.
    static void closeWindow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpWindow();
};

} // namespace orvita
