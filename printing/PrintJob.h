#pragma once

// What the printouts draw on: one printer, one document at a time. A
// printout calls startDocument, draws through painter() in device units,
// ends each page with endPage and the document with endDocument. A printout
// is one document, however many pages it has.
//
// The job status follows the spooler's codes: 0 or more is fine, a negative
// value is the last error. Errors are reported when a page ends; after one,
// drawing still goes to the painter but nothing more comes out of that
// document. No widgets here: the printouts and orvita-cli use this too.

#include <cstdint>
#include <optional>
#include <string>

class QPainter;

namespace orvita {

namespace SpoolStatus {
inline constexpr std::int16_t GeneralError = -1;
inline constexpr std::int16_t AppAbort = -2;  // stopped from the program's cancel window
inline constexpr std::int16_t UserAbort = -3; // cancelled in the printing system
inline constexpr std::int16_t OutOfDisk = -4;
inline constexpr std::int16_t OutOfMemory = -5;
} // namespace SpoolStatus

struct SpoolMessage {
    std::string text;    // Windows-1252
    std::string caption; // "" for the platform's default caption
};

// The message of a negative status.
SpoolMessage SpoolMessageOf(std::int16_t status);

// Paper in millimetres as it lies before the reader: wider than high is
// landscape.
struct PaperSize {
    double widthMm = 0;
    double heightMm = 0;
};

class PrintJob {
public:
    virtual ~PrintJob() = default;

    // paper: every page of the document is that size; none, the printer's.
    virtual void startDocument(const std::string& title, std::optional<PaperSize> paper = std::nullopt) = 0;
    virtual void endPage() = 0;
    virtual void endDocument() = 0;

    // The device context of the running document; nullptr when none could
    // be made (then nothing is drawn and nothing comes out).
    virtual QPainter* painter() = 0;
    // Set once the user stopped the job; a printout then stops at the next
    // page boundary.
    virtual bool abortRequested() const = 0;

    std::int16_t status() const { return status_; }

protected:
    std::int16_t status_ = 0;
};

} // namespace orvita
