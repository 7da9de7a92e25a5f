#pragma once

// "DIRDLG": choosing the data directory the way the old file dialog did.
// List 103 holds the subdirectories of the directory shown in label 101
// (with ".." to go up): a double click enters one, a single click puts its
// name followed by "/*.*" into the hidden field 100. List 102 holds the
// files; choosing one puts its name into the hidden field. "&OK" is usable
// only while the hidden field holds something, and "&Abbrechen" is the
// default button, so Enter cancels. The result is the directory part of the
// hidden field's text made absolute, with a closing '/'.

#include <QDialog>
#include <QDir>

#include <memory>

class QListWidgetItem;

namespace Ui {
class DIRDLG;
}

namespace orvita {

class DirectoryDialog : public QDialog {
    Q_OBJECT
public:
    DirectoryDialog(QWidget* parent, const QString& startDirectory);
    ~DirectoryDialog() override;

    // The directory listed now (absolute, with a closing '/').
    QString currentDirectory() const;
    // Valid after OK.
    QString chosenDirectory() const { return chosen_; }

    void enterDirectory(const QString& path);

private:
    void fill();
    void directoryClicked(QListWidgetItem* item);
    void directoryDoubleClicked(QListWidgetItem* item);
    void fileClicked(QListWidgetItem* item);
    void updateOk();
    void takeChoice();

    std::unique_ptr<Ui::DIRDLG> ui_;
    QDir directory_;
    QString chosen_;
};

} // namespace orvita
