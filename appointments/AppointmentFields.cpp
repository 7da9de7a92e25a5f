/*
 * Allows a longer lead by typing than by the arrows: input may reach MaxTyped, while steps stay
 * within MaxStepped.
 */
#include "appointments/AppointmentFields.h"

#include <QLineEdit>

#include <algorithm>

namespace orvita {

LeadField::LeadField(QWidget* parent) : QSpinBox(parent) {
    setRange(0, MaxTyped);
    lineEdit()->setMaxLength(4);
    setValue(15);
}

// One step down from a typed 600 lands on 500, not 599.
void LeadField::stepBy(int steps) { setValue(std::clamp(value() + steps, 0, MaxStepped)); }

QAbstractSpinBox::StepEnabled LeadField::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value() < MaxStepped)
        enabled |= StepUpEnabled;
    if (value() > 0)
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace orvita
