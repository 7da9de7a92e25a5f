/*
 * A minutes field whose steps stay within 0 to 500 while typing may go further, which
 * checkMinutes() settles when the value is read.
 */
#include "appointments/AppointmentFields.h"

#include "frame/Messages.h"

#include <QLineEdit>

#include <algorithm>

namespace orvita {

LeadField::LeadField(QWidget* parent) : QSpinBox(parent) {
    setRange(0, MaxTyped);
    lineEdit()->setMaxLength(4);
    setValue(15);
}

// The sum is clamped, not the step: from a typed 700, one step down gives 699 and so lands on 500.
void LeadField::stepBy(int steps) { setValue(std::clamp(value() + steps, 0, MaxMinutes)); }

bool LeadField::checkMinutes() {
    if (value() <= MaxMinutes)
        return true;
    messageBox(window(),
               "Bitte h\xF6"
               "chstens 500 Minuten angeben!",
               ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
    setFocus();
    selectAll();
    return false;
}

QAbstractSpinBox::StepEnabled LeadField::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value() < MaxMinutes)
        enabled |= StepUpEnabled;
    if (value() > 0)
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace orvita
