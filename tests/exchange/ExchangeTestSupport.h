#pragma once

// What the exchange tests share: a progress recorder standing where the
// program shows its progress window.

#include "exchange/core/PassProgress.h"

#include <string>

namespace orvita::testing {

struct RecordingProgress : PassProgress {
    void Begin(const std::string& text, double all) override {
        ++begun;
        message = text;
        total = all;
    }
    void Done(double value) override {
        fell |= value < done;
        done = value;
        ++steps;
    }
    void End() override { ++ended; }

    int begun = 0;
    int ended = 0;
    int steps = 0;
    bool fell = false; // a step went back
    std::string message;
    double total = 0;
    double done = 0;
};

} // namespace orvita::testing
