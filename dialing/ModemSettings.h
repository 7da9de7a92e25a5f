#pragma once

// Section "MODEM" of the settings file: the port index, the dial prefix,
// the init string, and where each COM port lies on this machine. No Qt.
//
//   COMPORT         0 "KEINE", 1..4 "COM1".."COM4", 5 "Telefonprogramm"
//                   (the desktop's handler for tel: URLs in place of a modem)
//   Waehlverfahren  "ATDT" tone or "ATDP" pulse (default)
//   INITSTRING      at most 39 characters, default "ATQ0V1E1S0=0"; sent
//                   before each dial, which follows once the modem said OK
//                   (empty: the dial command goes out alone)
//   Amtsholung      dialled before every number through the modem ("0,"
//                   behind a private branch exchange), default empty
//   Landeskennzahl  the user's own country code, default "49"
//   Auslandsvorwahl what a leading + becomes, default "00"
//   COM1 .. COM4    the device path of that port, default /dev/ttyS0 ..
//                   /dev/ttyS3 (a USB modem: COM1=/dev/ttyACM0)

#include "dialing/DialString.h"

#include <string>
#include <string_view>

namespace orvita {

inline constexpr int NoModemPort = 0;
inline constexpr int FirstComPort = 1;
inline constexpr int LastComPort = 4;
inline constexpr int PhoneProgramPort = 5;
inline constexpr int ModemPortChoices = 6;

inline constexpr std::size_t InitStringLimit = 39;
// Outside line, country code and international prefix are short.
inline constexpr std::size_t DialPlanFieldLimit = 10;

struct ModemSettings {
    int port = NoModemPort;
    std::string dialPrefix = "ATDP";
    std::string initString = "ATQ0V1E1S0=0";
    DialPlan plan;
};

ModemSettings ReadModemSettings();
// COMPORT, Waehlverfahren, INITSTRING and the dial plan; the device paths
// stay as they are.
void WriteModemSettings(const ModemSettings& settings);

DialPlan ReadDialPlan();

// Makes COM<port> (1..4) the given device.
void WriteModemDevicePath(int port, const std::string& path);

// The dial prefix as the dial reads it: at most 19 characters.
std::string ReadDialPrefix();
int ReadModemPort();

// "KEINE", "COM1".."COM4", "Telefonprogramm"; empty outside 0..5.
std::string_view ModemPortName(int port);

// The device of COM1..COM4 ("COM<n>" in "MODEM", default /dev/ttyS<n-1>);
// empty for any other port.
std::string ModemDevicePath(int port);

} // namespace orvita
