// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/core/SystemCharset.h"

#include <cerrno>
#include <iconv.h>

namespace orvita {

bool SystemCharsetToUtf8(std::string_view bytes, const std::string& charset, std::string& out, bool& broken) {
    const iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    broken = false;
    char buffer[1024];
    // iconv takes a non-const pointer but does not write to the input.
    char* in = const_cast<char*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        char* to = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &left, &to, &room);
        // Appended before the error check, since a call that fails may already have converted the
        // bytes before the failing one.
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        // E2BIG only means the buffer is full: iconv has advanced in and left, and the next round
        // continues there.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL: one byte cannot be read; it is skipped.
            out += "\xEF\xBF\xBD";
            broken = true;
            ++in;
            --left;
        }
    }
    iconv_close(converter);
    return true;
}

} // namespace orvita
