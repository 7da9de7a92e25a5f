/*
 * Turns a job status into the German text and caption of its message box.
 */
#include "printing/PrintJob.h"

namespace orvita {

SpoolMessage SpoolMessageOf(std::int16_t status) {
    switch (status) {
    case SpoolStatus::GeneralError: return {"Druckvorgang abgebrochen!", "ORVITA V2.0"};
    case SpoolStatus::UserAbort: return {"Druckvorgang vom Anwender abgebrochen", ""};
    case SpoolStatus::OutOfDisk: return {"Nicht gen\xFCgend Festplattenplatz", "ORVITA V2.0"};
    case SpoolStatus::OutOfMemory: return {"Ungen\xFCgend Speicher", "ORVITA V2.0"};
    // AppAbort (-2) has no case of its own and gets this text.
    default: return {"Druckvorgang angehalten", "ORVITA V2.0"};
    }
}

} // namespace orvita
