// Feeds arbitrary bytes to the profile-file reader and writer as a settings
// file on disk, and checks what must hold for any file: no crash, a written
// key reads back, every other key reads as before, writing the same value
// twice changes nothing, and a removed key is gone.

#include "platform/ProfileFile.h"
#include "tests/support/TemporaryDirectory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using orvita::ProfileFile;
using orvita::testing::ReadBytes;
using orvita::testing::WriteBytes;

namespace {

// One directory for the whole run, gone when the fuzzer exits.
const std::string& workFile() {
    static const orvita::testing::TemporaryDirectory directory;
    static const std::string path = directory.path() + "ORVITA.INI";
    return path;
}

// Stops the run with the line of the broken promise.
#define FUZZ_CHECK(c)                                                                                                  \
    do {                                                                                                               \
        if (!(c)) {                                                                                                    \
            std::fprintf(stderr, "check failed at line %d\n", __LINE__);                                               \
            __builtin_trap();                                                                                          \
        }                                                                                                              \
    } while (0)

// Candidate names found by a crude scan: every "[name" and every text before '='.
std::vector<std::pair<std::string, std::string>> candidateNames(const std::string& text) {
    std::vector<std::string> sections{"A"}, keys{"K"};
    std::size_t start = 0;
    while (start < text.size() && sections.size() + keys.size() < 24) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (const std::size_t open = line.find('['); open != std::string::npos)
            sections.push_back(line.substr(open + 1, line.find(']') - open - 1));
        if (const std::size_t equals = line.find('='); equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& s : sections)
        for (const std::string& k : keys)
            pairs.emplace_back(s, k);
    return pairs;
}

bool sameIgnoringCase(std::string a, std::string b) {
    for (std::string* s : {&a, &b})
        for (char& c : *s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string& path = workFile();
    WriteBytes(path, input);
    const ProfileFile file(path);
    const auto names = candidateNames(input);
    std::vector<std::optional<std::string>> before;
    for (const auto& [section, key] : names)
        before.push_back(file.Read(section, key));

    // Write into the last section and key the scan found, when they are names
    // that can be written; else into a fixed pair.
    std::string section = names.back().first, key = names.back().second;
    const std::string value = "Wert \"" + input.substr(0, 8) + "\" ";
    if (!file.Write(section, key, value)) {
        section = "FUZZ";
        key = "SCHLUESSEL";
        FUZZ_CHECK(file.Write(section, key, value));
    }
    std::string expected;
    for (char c : value)
        if (c != '\r' && c != '\n')
            expected += c;
    FUZZ_CHECK(file.Read(section, key) == expected);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& [s, k] = names[i];
        auto trim = [](std::string t) {
            while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
                t.erase(0, 1);
            while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
                t.pop_back();
            return t;
        };
        if (sameIgnoringCase(trim(s), trim(section)) && sameIgnoringCase(trim(k), trim(key)))
            continue;
        FUZZ_CHECK(file.Read(s, k) == before[i]);
    }

    const std::string written = ReadBytes(path);
    FUZZ_CHECK(file.Write(section, key, value));
    FUZZ_CHECK(ReadBytes(path) == written);

    FUZZ_CHECK(file.Remove(section, key));
    FUZZ_CHECK(!file.Read(section, key));
    return 0;
}
