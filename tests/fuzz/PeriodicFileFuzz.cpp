// The PERTERM.STM reader on arbitrary bytes: it must take what can be read
// safely, never read beyond the input, and leave a collection that works on
// and writes a file which reads back the same.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "database/PeriodicFile.h"
#include "database/PeriodicRules.h"

using namespace orvita;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PeriodicCollection collection;
    ReadPeriodicImage(std::span<const std::uint8_t>(data, size), collection);
    if (collection.Limit() < collection.Count() || collection.Delta() < 1)
        std::abort();

    for (int i = 0; i < collection.Count(); ++i) {
        const PeriodicAppointment& record = *collection.At(i);
        OccursOn(record, record.StartDate);
        OccursOn(record, record.EndDate);
        (void)RuleText(record);
        (void)PeriodicListLine(record);
    }

    // What was read is written and read again unchanged.
    const std::vector<std::uint8_t> image = WritePeriodicImage(collection);
    PeriodicCollection again;
    if (ReadPeriodicImage(image, again) != PeriodicLoadStatus::Read)
        std::abort();
    if (WritePeriodicImage(again) != image)
        std::abort();

    collection.Insert(PeriodicAppointment{});
    collection.Resort();
    return 0;
}
