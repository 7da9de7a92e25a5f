#pragma once

// "KATEGORIEDLG": the user's list of category names. The list box is the
// working copy, kept sorted as the category combo sorts (German, case
// ignored); the table changes only at "S&peichern", which replaces its whole
// content and leaves the dialog open; closing (button 2) drops what was not saved.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class KATEGORIEDLG;
}

namespace orvita {

class CategoryDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the list from categoryTable() (live records, index order).
    explicit CategoryDialog(QWidget* parent);
    ~CategoryDialog() override;

    // The buttons' actions, callable directly.
    void insertName();     // 561: the edit field's text, when not empty
    void removeSelected(); // 562: without a selection nothing happens
    bool saveNames();      // 564: false (with a message) when the table could not be written

    // The list's entries in list order (Windows-1252).
    std::vector<std::string> names() const;

private:
    std::unique_ptr<Ui::KATEGORIEDLG> ui_;
};

// Command::NewCategory of the address list and the address entry window:
// runs the dialog modally, then posts Command::RefreshCategories to the frame
// so every category list reloads.
void EditCategories(QWidget* owner);

} // namespace orvita
