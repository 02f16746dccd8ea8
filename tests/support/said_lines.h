// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "core/centre_message.h"

namespace testing_support {

// A centre messenger that keeps what it is asked to say and never holds a message up, so
// whatever waits for one to end goes on at once. Published while it lives.
class SaidLines : public Kite::CentreMessage {
public:
    struct Line {
        std::string text;
        engine::Color color;
    };
    explicit SaidLines(engine::World& world) : world_(world) { current.Publish(world_, this); }
    ~SaidLines() override { current.Withdraw(world_, this); }

    void Message(const engine::FontFamily*, int, engine::Color color, const std::string& text, float, float) override {
        lines.push_back({text, color});
    }
    bool MessageShowing() const override { return false; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Line& line : lines) texts.push_back(line.text);
        return texts;
    }

    std::vector<Line> lines;

private:
    engine::World& world_;
};

}  // namespace testing_support
