/*
 * Loads and stores the modem section of the settings file, supplying defaults and limiting text
 * lengths. Nothing is cached here: each read goes back to SettingsFile, so a dial picks up what
 * was last written. The dial plan is also checked on reading, since the file can be edited by
 * hand. Device paths are written separately from the other settings.
 */
#include "dialing/ModemSettings.h"

#include "dialing/DialString.h"
#include "util/SettingsFile.h"

#include <array>

namespace orvita {
namespace {

constexpr std::string_view Section = "MODEM";

// Indexed by the COMPORT value, so the order must match the port constants in the header.
constexpr std::array<std::string_view, ModemPortChoices> PortNames = {
    "KEINE", "COM1", "COM2", "COM3", "COM4", "Telefonprogramm",
};

// A path of the file system's usual length limit.
constexpr std::size_t DevicePathBuffer = 4096;

} // namespace

ModemSettings ReadModemSettings() {
    ModemSettings settings;
    settings.port = ReadModemPort();
    settings.dialPrefix = ReadDialPrefix();
    // The size passed is one more than the characters allowed: 40 for an init string of 39.
    settings.initString = SettingsFile::ReadString(Section, "INITSTRING", settings.initString, InitStringLimit + 1);
    settings.plan = ReadDialPlan();
    return settings;
}

DialPlan ReadDialPlan() {
    DialPlan plan;
    plan.outsideLine = SettingsFile::ReadString(Section, "Amtsholung", plan.outsideLine, DialPlanFieldLimit + 1);
    plan.countryCode = SettingsFile::ReadString(Section, "Landeskennzahl", plan.countryCode, DialPlanFieldLimit + 1);
    plan.internationalPrefix =
        SettingsFile::ReadString(Section, "Auslandsvorwahl", plan.internationalPrefix, DialPlanFieldLimit + 1);
    // A hand-edited value the modem cannot dial would reach it as a command.
    const auto digitsOnly = [](const std::string& text) {
        return text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!IsDialableOutsideLine(plan.outsideLine))
        plan.outsideLine.clear();
    // An empty country code passes this test and stays empty; something like "+49" falls back to
    // the default.
    if (!digitsOnly(plan.countryCode))
        plan.countryCode = DialPlan{}.countryCode;
    // Unlike the country code, this prefix may not be empty, because it replaces a leading +.
    if (plan.internationalPrefix.empty() || !digitsOnly(plan.internationalPrefix))
        plan.internationalPrefix = DialPlan{}.internationalPrefix;
    return plan;
}

void WriteModemSettings(const ModemSettings& settings) {
    SettingsFile::WriteInt(Section, "COMPORT", static_cast<std::int16_t>(settings.port));
    SettingsFile::WriteString(Section, "Waehlverfahren", settings.dialPrefix);
    // Cut to the same limit that reading applies, so a stored value reads back whole.
    SettingsFile::WriteString(Section, "INITSTRING", settings.initString.substr(0, InitStringLimit));
    SettingsFile::WriteString(Section, "Amtsholung", settings.plan.outsideLine.substr(0, DialPlanFieldLimit));
    SettingsFile::WriteString(Section, "Landeskennzahl", settings.plan.countryCode.substr(0, DialPlanFieldLimit));
    SettingsFile::WriteString(Section, "Auslandsvorwahl",
                              settings.plan.internationalPrefix.substr(0, DialPlanFieldLimit));
}

// A port outside 1 to 4 is ignored without notice, so "KEINE" and "Telefonprogramm" never get a
// device key.
void WriteModemDevicePath(int port, const std::string& path) {
    if (port >= FirstComPort && port <= LastComPort)
        SettingsFile::WriteString(Section, SettingsFile::NumberedKey("COM", port), path);
}

std::string ReadDialPrefix() { return SettingsFile::ReadString(Section, "Waehlverfahren", PulseDialing, 20); }

int ReadModemPort() { return SettingsFile::ReadInt(Section, "COMPORT", NoModemPort); }

// The view points into the constant table and stays valid for the whole run.
std::string_view ModemPortName(int port) {
    if (port < 0 || port >= ModemPortChoices)
        return {};
    return PortNames[static_cast<std::size_t>(port)];
}

std::string ModemDevicePath(int port) {
    if (port < FirstComPort || port > LastComPort)
        return {};
    // COM ports count from 1 and Linux serial devices from 0, so COM3 falls back to /dev/ttyS2.
    const std::string fallback = "/dev/ttyS" + std::to_string(port - 1);
    return SettingsFile::ReadString(Section, SettingsFile::NumberedKey("COM", port), fallback, DevicePathBuffer);
}

} // namespace orvita
