#pragma once

// One document on one device: the printing system's printer or a PDF file.
// DocumentJob drives it; the device only knows how to begin, turn a page,
// and deliver or drop what was drawn.

#include <QPainter>

#include <cstdint>
#include <string>

namespace orvita {

class PageDevice {
public:
    virtual ~PageDevice() = default;

    // Starts the document; on true painter() is active on the first page.
    virtual bool begin(const std::string& title) = 0;
    virtual bool newPage() = 0;
    // Ends painting and delivers the document: 0, or a negative spool status.
    virtual std::int16_t finish() = 0;
    // Ends painting and drops the document.
    virtual void abandon() = 0;
    // Why finish failed, for the user (Windows-1252); empty when the status
    // message says it all.
    virtual std::string failure() const { return {}; }

    QPainter& painter() { return painter_; }

protected:
    QPainter painter_;
};

} // namespace orvita
