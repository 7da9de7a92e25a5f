#pragma once

// "MAINDLG", the installer's one window. It opens with the config directory
// as "Einstellungsverzeichnis:" (103), the description's proposed name as
// "Programmverzeichnis:" (104) and the user's home directory as "Pfad:"
// (105, read-only: chosen with "&Wählen", 106, in the program's directory
// dialog, widgets/DirectoryDialog.h, where a path can be typed and a missing
// directory created). "&Start" (110) runs the
// installation (setup/Installation.h) with the bar 107 showing the bytes
// copied against "GROESSE", then closes the window; a refused choice leaves
// it open. "&Abbrechen" (2) closes it before anything is done.

#include "setup/SetupDescription.h"

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class MAINDLG;
}

namespace orvita {
class ProgressBar;
}

namespace orvita::setup {

class SetupWindow : public QDialog {
    Q_OBJECT
public:
    // distributionDirectory with a closing '/': where SETUP.INI and the files lie.
    explicit SetupWindow(std::string distributionDirectory, QWidget* parent = nullptr);
    ~SetupWindow() override;

    ProgressBar* progressBar() const;
    const SetupDescription& description() const { return description_; }

    void choose();
    void start();

private:
    void showParentDirectory(const QString& path);

    std::unique_ptr<Ui::MAINDLG> ui_;
    std::string distribution_;
    SetupDescription description_;
};

} // namespace orvita::setup
