/*
 * Edits the rule of a periodic appointment on a private copy, copy_, which run hands back once the
 * dialog is accepted. Four fixed radios choose the kind; build creates the controls for that kind
 * and fills them from copy_ and the per-kind members. The way back is readShown, which finds the
 * controls by object name and writes their state to the same places. A switch of kind must
 * therefore run readShown before build, because build deletes what was on show. built_,
 * shownButtons_ and shown_ describe the current set of controls and change together.
 */
#include "appointments/PeriodicRuleDialog.h"

#include "database/HolidayCalendar.h"

#include "appointments/MonthCalendar.h"
#include "database/PeriodicRules.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_EDITPERTERDLG.h"
#include "util/CalendarNames.h"
#include "util/NumberText.h"
#include "widgets/UiText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace orvita {
namespace {

constexpr int RowHeight = 25;

// Sunday first; letters no other control of the dialog shown with them uses.
const char* const WeekDayCaptions[7] = {"&Sonntag",    "Mo&ntag",  "&Dienstag", "Mi&ttwoch",
                                        "Donn&erstag", "&Freitag", "Samsta&g"};

// A null pointer or a widget that is no button counts as unchecked, so readShown can pass on the
// result of a lookup by name untested.
bool isChecked(const QWidget* button) {
    const auto* b = qobject_cast<const QAbstractButton*>(button);
    return b && b->isChecked();
}

} // namespace

// The per-kind members must be loaded from copy_ before the first build, which fills its controls
// from them.
PeriodicRuleDialog::PeriodicRuleDialog(const PeriodicAppointment& work, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::EDITPERTERDLG>()), copy_(work) {
    ui_->setupUi(this);
    setFixedSize(size());
    // Each set of radios is exclusive on its own: left to Qt, radios sharing
    // a parent would switch off radios of another set.
    kindButtons_ = new QButtonGroup(this);
    for (QAbstractButton* kind : kindRadios())
        kindButtons_->addButton(kind);
    // Daily, monthly and yearly rules share Variant, Ordinal and MonthWeekDay
    // in the record; each kind keeps its own here, so switching kinds loses
    // nothing.
    if (copy_.RuleKind == 0)
        dailyVariant_ = copy_.Variant;
    if (copy_.RuleKind == 2) {
        // Ordinal has two meanings here: with Variant 0 it is the place in the list "ersten" to
        // "vierten", with Variant 1 the day of the month counted from 0. An Ordinal of 14 thus
        // means the 15th in the second case, so the two go to separate members.
        monthlyVariant_ = copy_.Variant;
        if (copy_.Variant == 0) {
            ordinal_ = copy_.Ordinal;
            monthWeekDay_ = copy_.MonthWeekDay;
        } else if (copy_.Variant == 1) {
            monthDay_ = copy_.Ordinal;
        }
    }
    // A rule that is not yet yearly offers the first day of its validity.
    if (copy_.RuleKind == 3) {
        // A yearly rule keeps its day in Ordinal and its month in MonthWeekDay, both counted from
        // 0 to match the list indexes.
        yearDay_ = copy_.Ordinal;
        yearMonth_ = copy_.MonthWeekDay;
    } else {
        // A validity starting on 24 December gives yearDay_ 23 and yearMonth_ 11.
        const CalendarDate start = DayNumberToDate(copy_.StartDate);
        yearDay_ = static_cast<std::int16_t>(start.Day - 1);
        yearMonth_ = static_cast<std::int16_t>(start.Month - 1);
    }
    connect(ui_->dailyRadio, &QRadioButton::clicked, this, [this] { kindClicked(Kind::Daily); });
    connect(ui_->weeklyRadio, &QRadioButton::clicked, this, [this] { kindClicked(Kind::Weekly); });
    connect(ui_->monthlyRadio, &QRadioButton::clicked, this, [this] { kindClicked(Kind::Monthly); });
    connect(ui_->yearlyRadio, &QRadioButton::clicked, this, [this] { kindClicked(Kind::Yearly); });
    connect(ui_->okButton, &QPushButton::clicked, this, &PeriodicRuleDialog::ok);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "EDITPERTERDLG"); });

    // setChecked does not emit clicked, so kindClicked does not run here and build has to be
    // called directly.
    switch (copy_.RuleKind) {
    case 0:
        ui_->dailyRadio->setChecked(true);
        build(Kind::Daily);
        break;
    case 1:
        ui_->weeklyRadio->setChecked(true);
        build(Kind::Weekly);
        break;
    case 2:
        ui_->monthlyRadio->setChecked(true);
        build(Kind::Monthly);
        break;
    case 3:
        ui_->yearlyRadio->setChecked(true);
        build(Kind::Yearly);
        break;
    // A kind the dialogs never make: no radio, the daily controls on show.
    default: build(Kind::Daily); break;
    }
}

PeriodicRuleDialog::~PeriodicRuleDialog() = default;

std::vector<QAbstractButton*> PeriodicRuleDialog::kindRadios() const {
    return {ui_->dailyRadio, ui_->weeklyRadio, ui_->monthlyRadio, ui_->yearlyRadio};
}

// Creates a radio or check box, names it for readShown and enters it in built_, so that clearShown
// deletes it with the rest. The explicit show is needed because a child added to a window already
// visible stays hidden otherwise.
QAbstractButton* PeriodicRuleDialog::addButton(bool radio, const char* name, const char* text, int x, int y, int w) {
    QAbstractButton* button = radio ? static_cast<QAbstractButton*>(new QRadioButton(uiText(text), this))
                                    : static_cast<QAbstractButton*>(new QCheckBox(uiText(text), this));
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, RowHeight);
    if (radio) {
        // The group is made with the first radio of a kind; clearShown resets the pointer, so the
        // next kind gets a group of its own.
        if (!shownButtons_)
            shownButtons_ = new QButtonGroup(this);
        shownButtons_->addButton(button);
    }
    button->show();
    built_.push_back(button);
    return button;
}

// The caller creates the list with the dialog as parent; here it is only named, placed and entered
// in built_ for deletion.
QComboBox* PeriodicRuleDialog::addList(QComboBox* list, const char* name, int x, int y, int w) {
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(x, y, w, RowHeight);
    list->show();
    built_.push_back(list);
    return list;
}

// Replaces the controls on show with those of the given kind. The kind radios are left alone, so
// the caller has to see that they agree.
void PeriodicRuleDialog::build(Kind kind) {
    clearShown();
    shown_ = kind;
    switch (kind) {
    case Kind::None: break;
    case Kind::Daily: {
        QAbstractButton* every = addButton(true, "everyDay", "&Jeden Tag", 185, 25, 100);
        QAbstractButton* working = addButton(true, "workingDays", "J&eden Werktag", 185, 55, 130);
        QAbstractButton* notOnHolidays = addButton(false, "notOnHolidays", "an Fe&iertagen nicht", 205, 85, 170);
        // A variant other than the two working-day values shows as "every day", and readShown then
        // stores it as 0.
        const bool workingDays = dailyVariant_ == 1 || dailyVariant_ == WorkingDaysButHolidays;
        (workingDays ? working : every)->setChecked(true);
        notOnHolidays->setChecked(dailyVariant_ == WorkingDaysButHolidays);
        // The toggled connection below reacts to later changes only, so the first enabled state is
        // set by hand. Going back to "every day" greys the box but keeps its tick.
        notOnHolidays->setEnabled(workingDays);
        // Without a configured region the tip says where to choose one; the box can be ticked
        // either way.
        notOnHolidays->setToolTip(uiText(ConfiguredHolidayRegion().empty()
                                             ? "Welche Feiertage gelten, stellen Sie unter Optionen \x96 Einstellungen "
                                               "\x96 Bildschirmanzeige ein."
                                             : "L\xE4sst die gesetzlichen Feiertage aus, die unter Bildschirmanzeige "
                                               "gew\xE4hlt sind."));
        connect(working, &QAbstractButton::toggled, notOnHolidays, &QWidget::setEnabled);
        break;
    }
    case Kind::Weekly:
        for (int day = 0; day < 7; ++day) {
            const std::string name = "weekDay" + std::to_string(day);
            // Sunday to Wednesday fill the left column, the other three days the right one.
            // Friday, day 5, lands at x 305 and y 25 + (5 - 4) * 25 = 50.
            const bool left = day < 4;
            QAbstractButton* box = addButton(false, name.c_str(), WeekDayCaptions[day], left ? 185 : 305,
                                             25 + (left ? day : day - 4) * 25, left ? 100 : 120);
            box->setChecked(copy_.WeekDays[static_cast<std::size_t>(day)] == 1);
        }
        break;
    case Kind::Monthly: {
        // Alt+M: the period "Monat&lich" gives the letter up, since Alt+A is "&Abbrechen".
        QAbstractButton* onWeekDay = addButton(true, "onWeekDay", "a&m", 185, 25, 45);
        QAbstractButton* onDay = addButton(true, "onDay", "&den", 185, 85, 45);
        auto* ordinals = new QComboBox(this);
        for (const char* word : {"ersten", "zweiten", "dritten", "vierten"})
            ordinals->addItem(uiText(word));
        addList(ordinals, "ordinalList", 235, 25, 100);
        QComboBox* weekDays = addList(new WeekDayList(this), "weekDayList", 345, 25, 100);
        addLabel("in jedem Monat", 205, 55, 120);
        QComboBox* days = addList(new MonthDayList(this), "monthDayList", 235, 85, 45);
        auto* dayInMonth = new QLabel(uiText("Tag in jedem Monat"), this);
        dayInMonth->setGeometry(290, 90, 150, 20);
        dayInMonth->show();
        built_.push_back(dayInMonth);
        // Any other variant leaves both radios off; readShown takes that as 0.
        if (monthlyVariant_ == 0)
            onWeekDay->setChecked(true);
        else if (monthlyVariant_ == 1)
            onDay->setChecked(true);
        // The stored numbers are checked against the lists before use. An ordinal_ of 4 does not
        // fit the four entries, so the list keeps the choice it was built with, and readShown will
        // store that one instead.
        if (ordinal_ >= 0 && ordinal_ < ordinals->count())
            ordinals->setCurrentIndex(ordinal_);
        if (monthWeekDay_ >= 0 && monthWeekDay_ < weekDays->count())
            weekDays->setCurrentIndex(monthWeekDay_);
        if (monthDay_ >= 0 && monthDay_ < days->count())
            days->setCurrentIndex(monthDay_);
        break;
    }
    case Kind::Yearly: {
        addLabel("am", 185, 25, 28);
        QComboBox* days = addList(new MonthDayList(this), "yearDayList", 215, 25, 45);
        addLabel(".", 262, 25, 8);
        auto* months = new QComboBox(this);
        // MonthNames is read from 1 while list indexes start at 0, so January is entry 0 and
        // yearMonth_ is one less than the month's number.
        for (int m = 1; m <= 12; ++m)
            months->addItem(uiText(MonthNames[m]));
        months->setMaxVisibleItems(12);
        addList(months, "yearMonthList", 272, 25, 110);
        if (yearDay_ >= 0 && yearDay_ < days->count())
            days->setCurrentIndex(yearDay_);
        if (yearMonth_ >= 0 && yearMonth_ < months->count())
            months->setCurrentIndex(yearMonth_);
        break;
    }
    }
    // The built controls come between the kinds and the buttons when Tab
    // runs through the dialog.
    QWidget* previous = ui_->yearlyRadio;
    // built_ is in order of creation, which therefore sets the Tab order too. Labels take no focus
    // and are passed over.
    for (QWidget* control : built_) {
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        setTabOrder(previous, control);
        previous = control;
    }
    setTabOrder(previous, ui_->okButton);
}

void PeriodicRuleDialog::addLabel(const char* text, int x, int y, int w) {
    auto* label = new QLabel(uiText(text), this);
    label->setGeometry(x, y, w, RowHeight);
    label->show();
    built_.push_back(label);
}

// Writes the controls on show into copy_ and the per-kind members. It goes by shown_, not by the
// radios, because on a switch the radio has already moved to the new kind while the old controls
// are still there. ok runs it once more, so the shared record fields end up with the values of the
// kind on show.
void PeriodicRuleDialog::readShown() {
    auto shown = [this](const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); };
    auto listIndex = [&](const char* name) {
        const auto* list = qobject_cast<const QComboBox*>(shown(name));
        // A list that is not found counts as index 0.
        return static_cast<std::int16_t>(list ? list->currentIndex() : 0);
    };
    switch (shown_) {
    case Kind::None: break;
    case Kind::Daily:
        copy_.RuleKind = 0;
        // The holiday box counts only together with "workingDays"; a tick left in the greyed box
        // is ignored and gives 0.
        copy_.Variant = dailyVariant_ = !isChecked(shown("workingDays"))    ? 0
                                        : isChecked(shown("notOnHolidays")) ? WorkingDaysButHolidays
                                                                            : 1;
        break;
    case Kind::Weekly:
        copy_.RuleKind = 1;
        // WeekDays belongs to the weekly rule alone, so it needs no member beside copy_ to survive
        // a switch.
        for (int day = 0; day < 7; ++day)
            copy_.WeekDays[static_cast<std::size_t>(day)] =
                isChecked(shown(("weekDay" + std::to_string(day)).c_str())) ? 1 : 0;
        break;
    case Kind::Monthly:
        copy_.RuleKind = 2;
        copy_.Variant = monthlyVariant_ = isChecked(shown("onDay")) ? 1 : 0;
        // All three lists are remembered whichever radio is on, but only those of the chosen
        // variant go into copy_.
        ordinal_ = listIndex("ordinalList");
        monthWeekDay_ = listIndex("weekDayList");
        monthDay_ = listIndex("monthDayList");
        if (copy_.Variant == 0) {
            copy_.Ordinal = ordinal_;
            copy_.MonthWeekDay = monthWeekDay_;
        } else {
            copy_.Ordinal = monthDay_;
        }
        break;
    case Kind::Yearly:
        copy_.RuleKind = 3;
        copy_.Variant = 0;
        copy_.Ordinal = yearDay_ = listIndex("yearDayList");
        copy_.MonthWeekDay = yearMonth_ = listIndex("yearMonthList");
        break;
    }
    // The checked radio has the last word on the kind. On a click from daily to weekly, the switch
    // above stores the daily variant with RuleKind 0, and this makes it 1. With no radio checked,
    // the kind set above stands, so an unknown kind becomes daily.
    if (ui_->dailyRadio->isChecked())
        copy_.RuleKind = 0;
    else if (ui_->weeklyRadio->isChecked())
        copy_.RuleKind = 1;
    else if (ui_->monthlyRadio->isChecked())
        copy_.RuleKind = 2;
    else if (ui_->yearlyRadio->isChecked())
        copy_.RuleKind = 3;
}

// Deletes at once instead of later: clicking the kind already on show builds controls with the
// same names again, and findChild could otherwise return the old ones. The sender of that click is
// a fixed radio outside built_, so it is not deleted during its own signal.
void PeriodicRuleDialog::clearShown() {
    delete shownButtons_;
    shownButtons_ = nullptr;
    for (QWidget* control : built_)
        delete control;
    built_.clear();
    shown_ = Kind::None;
}

void PeriodicRuleDialog::kindClicked(Kind kind) {
    readShown();
    build(kind);
}

void PeriodicRuleDialog::ok() {
    readShown();
    // Ordinal 30 with MonthWeekDay 3 is reported as the 31st of April, both numbers being raised
    // by one for the text. The dialog stays open; the bad date is in copy_ but reaches the caller
    // only after accept.
    if (copy_.RuleKind == 3 && !YearlyDayOf(copy_)) {
        messageBox(this,
                   "Den " + NumberText(copy_.Ordinal + 1) + ". " + MonthNames[copy_.MonthWeekDay + 1] +
                       " gibt es nicht!",
                   ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        if (QWidget* days = findChild<QWidget*>(QStringLiteral("yearDayList")))
            days->setFocus();
        return;
    }
    accept();
}

bool PeriodicRuleDialog::run(PeriodicAppointment& work, QWidget* parent) {
    PeriodicRuleDialog dialog(work, parent);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // The result is copied out while the dialog still exists; after a cancel, work is left
    // untouched.
    work = dialog.copy();
    return true;
}

} // namespace orvita
