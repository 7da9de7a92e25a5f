#pragma once

// "DIRDLG": choosing a directory (the program's data directory, the
// installer's target). List 103 holds the subdirectories
// of the directory listed (with ".." to go up): a double click enters one, a
// single click chooses it. List 102 holds the files; choosing one chooses
// the listed directory. Field 100 ("&Pfad:") holds the path of the choice
// and takes a typed one (relative to the listed directory, "~" for the home
// directory); label 101 shows the directory "&OK" will take, with a closing
// '/', after "Gewählt: ". The listed directory can be taken as it is, an empty one included.
//
// It opens at the start directory; when that does not exist yet (the
// default data directory before the first start) it lists the nearest
// directory above it that does, with the start directory as the choice.
// "&OK" on a directory that does not exist asks "Verzeichnis anlegen?" and
// creates it only on yes. Hidden directories are listed while the listed
// directory or the choice lies inside one, so the default directory under
// "~/.local/share" can be reached by clicks too.
//
// Return on a listed directory enters it; elsewhere "&Abbrechen", the
// default button, takes it, so Return in the file list cancels. Return in
// the path field enters the typed directory when it exists and is taken as
// "&OK" otherwise.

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
    // messageCaption: the caption of its questions and warnings (Windows-1252).
    DirectoryDialog(QWidget* parent, const QString& startDirectory, const char* messageCaption = "ORVITA V2.0");
    ~DirectoryDialog() override;

    // The directory listed now (absolute, with a closing '/').
    QString currentDirectory() const;
    // The directory OK takes now (absolute, with a closing '/'); empty when
    // the field is.
    QString choice() const;
    // Valid after OK.
    QString chosenDirectory() const { return chosen_; }

    void enterDirectory(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void setChoice(const QString& path);
    void choiceEdited();
    void directoryClicked(QListWidgetItem* item);
    void directoryDoubleClicked(QListWidgetItem* item);
    void fileClicked(QListWidgetItem* item);
    void updateChoice();
    void takeChoice();

    std::unique_ptr<Ui::DIRDLG> ui_;
    QDir directory_;
    bool hiddenListed_ = false;
    QString chosen_;
    const char* messageCaption_;
};

} // namespace orvita
