/*
 * Writes the chosen columns of an address table to a delimited text file and keeps the dialog's
 * choices in the settings file. WriteControlFile resolves the field names to numbers once, walks
 * the table, and has controlLine build each row with ControlFileValue shaping the single values.
 * The rows collect in a ChunkedWriter, whose first write error sticks and ends the walk, and only
 * an error-free run is committed to its final place. The two settings functions share one set of
 * keys, so a key changed in one must change in the other.
 */
#include "exchange/core/ControlFile.h"

#include "engine/DbfTable.h"
#include "platform/Charset.h"
#include "platform/OutputFile.h"
#include "platform/Paths.h"
#include "util/SettingsFile.h"
#include "util/SpreadsheetText.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

namespace {

constexpr std::size_t PathLimit = 250;
constexpr std::size_t FieldNameLimit = 39;
constexpr std::size_t WriteChunk = 64 * 1024;

// Collects the file's bytes and hands them to the descriptor in chunks, so
// memory stays the same whatever the number of addresses.
class ChunkedWriter {
public:
    // Borrows the descriptor: it is not closed here, and the last partial chunk reaches it only
    // through an explicit Flush.
    explicit ChunkedWriter(int fd) : fd_(fd) {}
    void Add(const std::string& bytes) {
        pending_ += bytes;
        if (pending_.size() >= WriteChunk)
            Flush();
    }
    // Writes until nothing is pending, because write may take only part of the bytes. After an
    // error the rest is dropped and later calls write nothing, so memory stays bounded and the
    // error remains readable.
    bool Flush() {
        std::size_t at = 0;
        while (error_ == 0 && at < pending_.size()) {
            const ssize_t n = ::write(fd_, pending_.data() + at, pending_.size() - at);
            if (n < 0 && errno == EINTR)
                continue;
            // A write that takes zero bytes sets no errno; treating it as a full disk ends the
            // loop, which would otherwise spin.
            if (n <= 0)
                error_ = n < 0 ? errno : ENOSPC;
            else
                at += static_cast<std::size_t>(n);
        }
        pending_.clear();
        return error_ == 0;
    }
    int Error() const { return error_; }

private:
    int fd_;
    std::string pending_;
    int error_ = 0;
};

std::string controlLine(DbfTable& table, const std::vector<int>& numbers, const ControlFileOptions& options) {
    const char separator = SeparatorChar(options.separator);
    std::string line;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            line += separator;
        // An unknown name has no positive number. Its value is left out but its separator stays,
        // so with a comma a row reads "a,,b" and later columns keep their place.
        if (numbers[i] > 0)
            line += ControlFileValue(table.FieldDisplayText(numbers[i]), options);
    }
    return line + "\r\n";
}

bool fail(int code, int* error) {
    if (error)
        *error = code;
    return false;
}

} // namespace

char SeparatorChar(ControlSeparator separator) {
    switch (separator) {
    case ControlSeparator::Comma: return ',';
    case ControlSeparator::Tab: return '\t';
    case ControlSeparator::Semicolon: return ';';
    }
    return ',';
}

std::vector<std::string> MailMergeFieldNames(const DbfTable& addresses) {
    std::vector<std::string> names;
    // Field numbers start at 1. The second bound serves tables with fewer fields: one with 20
    // yields 19 names.
    for (int n = 1; n <= 24 && n <= addresses.FieldCount(); ++n)
        if (n != 18)
            names.push_back(addresses.FieldName(n));
    return names;
}

std::string ControlFileValue(std::string value, const ControlFileOptions& options) {
    if (options.defuseFormulas)
        value = DefusedFormula(std::move(value));
    if (options.toOem)
        value = AnsiToOem(value);
    // Quoting comes last because it must judge the bytes that really go into the file. With a
    // comma, 5" Rohr, lang becomes "5"" Rohr, lang", while a"b has only an inner quote and stays
    // as it is.
    const char separator = SeparatorChar(options.separator);
    if (value.find_first_of(std::string{separator, '\r', '\n'}) == std::string::npos &&
        (value.empty() || value.front() != '"'))
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

bool WriteControlFile(DbfTable& addresses, const std::string& path, const ControlFileOptions& options,
                      PassProgress* progress, int* error, std::int32_t* written) {
    if (path.empty())
        return fail(ENOENT, error);
    // Runs parallel to options.fields, unknown names included, so header and rows have the same
    // number of columns.
    std::vector<int> numbers;
    std::string header;
    for (std::size_t i = 0; i < options.fields.size(); ++i) {
        numbers.push_back(addresses.FieldNumber(options.fields[i]));
        header += (i > 0 ? std::string(1, SeparatorChar(options.separator)) : std::string()) + options.fields[i];
    }

    OutputFile file(path);
    if (const int status = file.Open(); status != 0)
        return fail(status, error);

    if (progress)
        progress->Begin("Steuerdatei wird erstellt!", addresses.RecordCount());
    ChunkedWriter out(file.Descriptor());
    out.Add(header + "\r\n");
    std::int32_t lines = 0;
    // Counts the rows handed to the writer; the caller sees the count only after the commit has
    // succeeded.
    const auto writeCurrent = [&] {
        if (!addresses.IsDeleted() && (!options.onlyMarked || addresses.IsMarked())) {
            out.Add(controlLine(addresses, numbers, options));
            ++lines;
        }
    };
    if (addresses.RecordCount() > 0 && addresses.First()) {
        // Starts at 1 because First has already visited a record. Skipped records count as well,
        // since the total given to Begin is the whole table.
        double done = 1;
        writeCurrent();
        while (out.Error() == 0 && addresses.Next()) {
            done += 1;
            if (progress)
                progress->Done(done);
            writeCurrent();
        }
    }
    // Commit depends on Flush, which also fails for an error in an earlier chunk, so an incomplete
    // file is not put in place.
    const int status = out.Flush() ? file.Commit() : out.Error();
    if (progress)
        progress->End();
    if (status == 0 && written)
        *written = lines;
    return status == 0 || fail(status, error);
}

std::string DefaultControlFilePath() { return DocumentsDirectory() + "ADRESS.TXT"; }

MailMergeSettings ReadMailMergeSettings() {
    using namespace SettingsFile;
    MailMergeSettings settings;
    settings.path = ReadString(MailMergeSection, "DATEINAME", DefaultControlFilePath(), PathLimit + 1);
    settings.options.onlyMarked = ReadInt(MailMergeSection, "MARKIERTE", 0) == 1;
    const int separator = ReadInt(MailMergeSection, "BEGRENZUNG", 0);
    // The range is checked before the cast: a stored 7 gives the comma and separatorKnown false.
    settings.separatorKnown = separator >= 0 && separator <= 2;
    settings.options.separator =
        settings.separatorKnown ? static_cast<ControlSeparator>(separator) : ControlSeparator::Comma;
    settings.options.toOem = ReadInt(MailMergeSection, "ASCII", 0) == 1;
    settings.options.defuseFormulas = ReadInt(MailMergeSection, "FORMELN", 0) == 1;
    const int count = ReadInt(MailMergeSection, "FELDZAHL", 0);
    for (int i = 1; i <= count; ++i) {
        std::string name = ReadIndexedString(MailMergeSection, "FELD", i, "", FieldNameLimit + 1);
        // Empty entries are passed over, so the list can be shorter than FELDZAHL says.
        if (!name.empty())
            settings.options.fields.push_back(std::move(name));
    }
    return settings;
}

void WriteMailMergeSettings(const MailMergeSettings& settings) {
    using namespace SettingsFile;
    WriteString(MailMergeSection, "DATEINAME", settings.path);
    WriteInt(MailMergeSection, "BEGRENZUNG", static_cast<std::int16_t>(settings.options.separator));
    WriteInt(MailMergeSection, "MARKIERTE", settings.options.onlyMarked ? 1 : 0);
    WriteInt(MailMergeSection, "ASCII", settings.options.toOem ? 1 : 0);
    WriteInt(MailMergeSection, "FORMELN", settings.options.defuseFormulas ? 1 : 0);
    // Entries a longer list left behind are not cleared here; the reader stops at this count.
    WriteInt(MailMergeSection, "FELDZAHL", static_cast<std::int16_t>(settings.options.fields.size()));
    for (std::size_t i = 0; i < settings.options.fields.size(); ++i)
        WriteIndexedString(MailMergeSection, "FELD", static_cast<int>(i + 1), settings.options.fields[i]);
}

} // namespace orvita
