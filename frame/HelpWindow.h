#pragma once

// The help window: the German HTML manual shipped in the program's resources
// (":/help/"), shown in one top-level browser window that is reused.
// Escape closes it, and so does the frame when it closes: a help window left
// open would otherwise keep the program running after its frame is gone.
//
// "&Inhalt" opens the index; each dialog's "&Hilfe" opens the page that
// describes it, found by the dialog's resource name in the topic table of
// HelpWindow.cpp (the manual's page and anchor for each dialog). Asked
// from a modal dialog, it opens in front of that dialog and can be used
// while the dialog is open.

#include <QStringList>
#include <QTextBrowser>

namespace orvita {

class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    // Shows the manual's index page, creating the window on first use.
    static void showIndex(QWidget* owner);
    // Shows the page of a topic; an unknown topic shows the index.
    static void showTopic(QWidget* owner, const QString& topic);
    // The page of a topic with its anchor ("adressen.html#kategorien"),
    // empty for a topic the manual does not know.
    static QString topicPage(const QString& topic);
    // Every topic of the table.
    static QStringList topics();
    // The window if it was opened (tests read what it shows).
    static HelpWindow* instance();
    // Closes the window if it is open.
    static void closeWindow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpWindow();
    static void showPage(const QString& page);
    static void attendModalDialog();
    static void placeBeside(const QWidget* dialog);
};

} // namespace orvita
