#pragma once

// "ANREDENDLG" (Command::Salutations): the eight salutations the entry form offers,
// "ANREDE"1..8 of "ADRESSVERWALTUNG" (default "Herr(in)") in fields
// 101..108, at most 39 characters each. OK writes all eight.

#include <QDialog>

#include <memory>

namespace Ui {
class ANREDENDLG;
}

namespace orvita {

inline constexpr const char* DefaultSalutationText = "Herr(in)";

class SalutationDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int SalutationCount = 8;

    // Filled from the settings.
    explicit SalutationDialog(QWidget* parent);
    ~SalutationDialog() override;

    // Writes the eight keys.
    void store() const;
    // Runs the dialog; on OK stores. True on OK (the frame then has the
    // entry window reload its salutations).
    static bool run(QWidget* owner);

    // OK refuses, with a message, texts the settings file cannot hold.
    void accept() override;

private:
    std::unique_ptr<Ui::ANREDENDLG> ui_;
};

} // namespace orvita
