#pragma once

// The installer's "DIRDLG": choosing the parent of the program directory the
// way the old file dialog did, with the file pattern "*.*" in the hidden field
// 100. List 103 holds the subdirectories of the directory after
// "Verzeichnis:" (101), with ".." to go up: a double click enters one, a
// single click puts its name before "/*.*". List 102 shows the files. "&OK"
// takes the directory part of the hidden field's text, absolute and with a
// closing '/'.

#include <QDialog>
#include <QDir>

#include <memory>

class QListWidgetItem;

namespace Ui {
class DIRDLG;
}

namespace orvita::setup {

class SetupDirectoryDialog : public QDialog {
    Q_OBJECT
public:
    SetupDirectoryDialog(QWidget* parent, const QString& startDirectory);
    ~SetupDirectoryDialog() override;

    QString currentDirectory() const;
    // Valid after OK.
    QString chosenDirectory() const { return chosen_; }

    void enterDirectory(const QString& path);
    void takeChoice();

private:
    void fill();

    std::unique_ptr<Ui::DIRDLG> ui_;
    QDir directory_;
    QString chosen_;
};

} // namespace orvita::setup
