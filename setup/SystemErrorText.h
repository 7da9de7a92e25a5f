#pragma once

// The reason behind a failed file operation as a German text for the
// installer's messages (Windows-1252), from the errno value.

#include <string>

namespace orvita::setup {

std::string SystemErrorText(int error);

} // namespace orvita::setup
