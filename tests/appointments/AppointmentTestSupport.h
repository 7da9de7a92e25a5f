#pragma once

// What the appointment tests share: a test environment with the three
// tables created and opened, the appointment table in TERMIN order, and the
// fixed clock of TestEnvironment (Tuesday, 22 December 2026, 14:30).

#include "database/TableSet.h"
#include "tests/support/AppointmentTables.h"
#include "tests/support/TestEnvironment.h"
#include "util/Dates.h"

#include <QTest>

#include <memory>

namespace orvita::testing {

inline const DayNumber TestToday = DateToDayNumber(22, 12, 2026);

struct OpenAppointments {
    OpenAppointments() {
        env = std::make_unique<TestEnvironment>();
        env->createDatabase();
        opened = OpenDatabase();
        if (opened)
            appointmentTable()->SetOrder(1);
    }
    ~OpenAppointments() {
        CloseDatabase();
        env.reset();
    }
    AppointmentTable& table() { return *appointmentTable(); }
    PeriodicCollection& periodic() { return periodicAppointments(); }

    std::unique_ptr<TestEnvironment> env;
    bool opened = false;
};

} // namespace orvita::testing
