/*
 * Turns the byte image of the periodic appointments into a collection and back. Loading reads the
 * header first, lets its Count decide how many more bytes to fetch, and passes the bytes to the
 * same decoder that serves images already in memory. Saving builds the whole image before the disk
 * is touched and writes it to the path the collection carries, so a load or SetFileName has to
 * come first.
 */
#include "database/PeriodicFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database/PeriodicFormat.h"
#include "engine/LittleEndian.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace orvita {

namespace f = periodic_format;
namespace le = little_endian;

namespace {

// Reads up to limit more bytes; a short file or a read error leaves what there
// is. Memory grows with what was read, not with what a header claims.
void readUpTo(int fd, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    // A Count of 32767 asks for 13,696,613 bytes in all; growing by one chunk per read keeps a
    // tiny file with such a header from costing more than 64 KiB of buffer at a time.
    constexpr std::size_t Chunk = 64 * 1024;
    std::size_t left = limit;
    while (left > 0) {
        const std::size_t done = bytes.size();
        const std::size_t step = std::min(left, Chunk);
        bytes.resize(done + step);
        const ssize_t n = ::read(fd, bytes.data() + done, step);
        // Interrupted before a byte arrived: the chunk just added is taken off again, or its zeros
        // would pass for file content.
        if (n < 0 && errno == EINTR) {
            bytes.resize(done);
            continue;
        }
        // Trims the buffer to what really came. The max turns the -1 of a failed read into 0,
        // which would otherwise become a huge size.
        bytes.resize(done + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n <= 0)
            break;
        left -= static_cast<std::size_t>(n);
    }
}

// Two records, for example, take 6 + 2 * 418 + 1 = 843 bytes.
constexpr std::size_t imageSizeFor(std::size_t count) { return f::HeaderSize + count * f::RecordSize + f::FlagSize; }

// Needs a complete header; both callers check that first. A negative Count becomes 0 here because
// the bare conversion to size_t would make it enormous.
std::size_t claimedCount(std::span<const std::uint8_t> header) {
    const std::int16_t count = le::ReadInt16(header.data() + f::CountOffset);
    return count < 0 ? 0 : static_cast<std::size_t>(count);
}

} // namespace

PeriodicLoadStatus ReadPeriodicImage(std::span<const std::uint8_t> image, PeriodicCollection& collection) {
    if (image.size() < f::HeaderSize) {
        collection.AssignAsStored({}, f::InitialLimit, f::DefaultDelta);
        return PeriodicLoadStatus::Damaged;
    }
    const std::int16_t count = le::ReadInt16(image.data() + f::CountOffset);
    const std::int16_t limit = le::ReadInt16(image.data() + f::LimitOffset);
    const std::int16_t delta = le::ReadInt16(image.data() + f::DeltaOffset);

    const std::size_t wanted = claimedCount(image);
    // The size check above keeps the subtraction from wrapping, and the division drops a partial
    // record. With Count 3 in a 1000-byte image, 994 / 418 gives 2, so two records are taken.
    const std::size_t present = (image.size() - f::HeaderSize) / f::RecordSize;
    const std::size_t taken = std::min(wanted, present);

    std::vector<PeriodicAppointment> records;
    records.reserve(taken);
    for (std::size_t i = 0; i < taken; ++i) {
        const std::uint8_t* at = image.data() + f::HeaderSize + i * f::RecordSize;
        records.push_back(ReadPeriodicRecord(std::span<const std::uint8_t, f::RecordSize>(at, f::RecordSize)));
    }

    // Judged on the stored numbers, before AssignAsStored mends them. An image that lacks just its
    // last byte, the duplicates flag, also counts as damaged although every record is read.
    const bool damaged = count < 0 || image.size() < imageSizeFor(wanted) || limit < count || delta < 1;
    collection.AssignAsStored(std::move(records), limit, delta);
    return damaged ? PeriodicLoadStatus::Damaged : PeriodicLoadStatus::Read;
}

std::vector<std::uint8_t> WritePeriodicImage(const PeriodicCollection& collection) {
    const auto count = static_cast<std::size_t>(collection.Count());
    std::vector<std::uint8_t> image(imageSizeFor(count));
    // The cast loses nothing, since a collection holds at most MaxCount (32767) items.
    le::WriteInt16(image.data() + f::CountOffset, static_cast<std::int16_t>(count));
    le::WriteInt16(image.data() + f::LimitOffset, collection.Limit());
    le::WriteInt16(image.data() + f::DeltaOffset, collection.Delta());
    for (std::size_t i = 0; i < count; ++i) {
        const PeriodicRecordBytes record = WritePeriodicRecord(*collection.At(static_cast<int>(i)));
        std::copy(record.begin(), record.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(f::HeaderSize + i * f::RecordSize));
    }
    image.back() = f::DuplicatesFlag;
    return image;
}

PeriodicLoadStatus LoadPeriodicAppointments(const std::string& path, PeriodicCollection& collection) {
    PeriodicLoadStatus status = PeriodicLoadStatus::NotReadable;
    // Set up first, so that each path that never reaches ReadPeriodicImage still leaves a defined,
    // empty collection.
    collection.AssignAsStored({}, f::InitialLimit, f::DefaultDelta);
    int error = 0;
    const int fd = OpenRegularFile(path, O_RDONLY, error);
    if (error == NotARegularFile)
        status = PeriodicLoadStatus::NotARegularFile;
    if (fd >= 0) {
        // The header says how much to read, at most what 32767 records
        // take; nothing after the duplicates flag is read.
        std::vector<std::uint8_t> image;
        readUpTo(fd, f::HeaderSize, image);
        if (image.size() == f::HeaderSize) {
            // Appends to the header already in the buffer, hence the subtraction. With a Count of
            // 0 this asks for one byte, the flag.
            readUpTo(fd, imageSizeFor(claimedCount(image)) - f::HeaderSize, image);
            status = ReadPeriodicImage(image, collection);
        } else {
            // A header cut short, or an empty file.
            status = PeriodicLoadStatus::Damaged;
        }
        ::close(fd);
    }
    // Done after a failed load too, so that a later save knows where to create the file.
    collection.SetFileName(path);
    collection.ResetDailyReminders();
    return status;
}

bool SavePeriodicAppointments(const PeriodicCollection& collection, int* error) {
    const std::vector<std::uint8_t> image = WritePeriodicImage(collection);
    return WriteFileAtomically(collection.FileName(), image, error);
}

} // namespace orvita
