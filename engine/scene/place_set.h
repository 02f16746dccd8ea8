// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The places of the world's frame list whose components are in one state (running, due a
// hook), a bit a place: a pass reads one word for sixty-four idle components (the pools'
// sleeping particles are most of the list) instead of each component's flags. A walk asks
// for the next place from where it stands, so a bit set or cleared ahead of it while it
// visits counts, as the flags read one by one did.
class PlaceSet {
public:
    static constexpr size_t kNone = SIZE_MAX;

    // Room for this many places; new ones are clear.
    void Resize(size_t places) { words_.resize((places + 63) / 64, 0); }
    // Drops the places from `places` on.
    void Truncate(size_t places) {
        Resize(places);
        if (places % 64 != 0) words_.back() &= (std::uint64_t{1} << (places % 64)) - 1;
    }
    void Clear() { words_.clear(); }
    void Reserve(size_t places) { words_.reserve((places + 63) / 64); }

    void Set(size_t place, bool on) {
        const std::uint64_t bit = std::uint64_t{1} << (place % 64);
        if (on) words_[place / 64] |= bit;
        else words_[place / 64] &= ~bit;
    }
    bool Has(size_t place) const { return (words_[place / 64] >> (place % 64)) & 1; }

    // The first place at or after `place` in the set, or kNone.
    size_t NextFrom(size_t place) const {
        size_t word = place / 64;
        if (word >= words_.size()) return kNone;
        std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (place % 64));
        while (bits == 0) {
            if (++word == words_.size()) return kNone;
            bits = words_[word];
        }
        return word * 64 + static_cast<size_t>(std::countr_zero(bits));
    }

private:
    std::vector<std::uint64_t> words_;
};

}  // namespace engine
