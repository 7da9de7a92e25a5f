#pragma once

// What the independent readers of peers/ print: one value a line,
// "record<TAB>FIELD<TAB>hex of the bytes", the form peers/peer_dump.py
// documents. Header only, as the engine and the database tests both use it
// without a common library.

#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace orvita::testing {

inline std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// (record, FIELD) -> the value as printed, still in hex.
using PeerValues = std::map<std::pair<int, std::string>, std::string>;

inline PeerValues ParsePeerDump(const std::string& output) {
    PeerValues values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string n, name, value;
        std::getline(fields, n, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, value, '\t');
        values[{std::stoi(n), name}] = value;
    }
    return values;
}

} // namespace orvita::testing
