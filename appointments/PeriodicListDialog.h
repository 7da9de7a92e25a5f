#pragma once

// "PERTERLISTDLG" ("Periodische Termine"): every periodic appointment as
// time and title (list 101, in collection order). "&Bearbeiten" (565) or a
// double click opens the selected one, "&Neu" (561) a new one, which is
// then written to PERTERM.STM at once; "&Löschen" (562) always asks "Termin
// wirklich löschen?" and selects the line before. "&Schließen" (2) closes.
// Edits and deletions reach the file when the database closes.

#include <QDialog>

#include <memory>

namespace Ui {
class PERTERLISTDLG;
}

namespace orvita {

class PeriodicCollection;

class PeriodicListDialog : public QDialog {
    Q_OBJECT
public:
    PeriodicListDialog(PeriodicCollection& collection, QWidget* parent);
    ~PeriodicListDialog() override;

    static void run(PeriodicCollection& collection, QWidget* parent);

    void newAppointment();
    void editSelected();
    void deleteSelected();

private:
    void fillList(int select);

    std::unique_ptr<Ui::PERTERLISTDLG> ui_;
    PeriodicCollection& collection_;
};

} // namespace orvita
