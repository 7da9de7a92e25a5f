#pragma once

// "ABOUT": the program's picture, "Version 2.0" and "&Ok".

#include <QDialog>

#include <memory>

namespace Ui {
class ABOUT;
}

namespace orvita {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
    ~AboutDialog() override;

private:
    std::unique_ptr<Ui::ABOUT> ui_;
};

// The program's picture (about box, start picture, printing messages), drawn
// at the pixel density of the densest screen.
QPixmap ProgramPicture(int width, int height);

} // namespace orvita
