#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortalis {

class Random;

// The weighted table from which every random gem's type is drawn with the board's seeded
// generator. Shares are counted in whole millionths (32-bit), so both devices of a PvP battle
// map a draw to the same type, whatever their floating-point habits in the last digits.
class ProbabilityTable {
public:
    struct RawEntry {
        double cumulativeWeight;  // this and every earlier weight
        std::string typeId;
        double multiplier;  // set by changeProbability; normalize ignores it
        double weight;
    };
    struct Entry {
        double share;  // cumulative, in 0..1, cut to whole millionths
        std::string typeId;
    };
    // Whose probability-change effect reported; compared by identity only.
    using Owner = const void*;

    // A weight of 0 or less adds nothing. A weight too large for the millionths (2147.483648 or
    // more) or not a number is refused with an error line and adds nothing either.
    void addType(std::string_view typeId, double weight);
    void normalize();
    // True when normalised.
    bool validate() const;
    // One nextNumber of the generator (an unseeded draw when none is given).
    std::string drawType(Random* generator) const;
    // The first entry whose share is at least the value; past the last share, the last entry.
    // The empty text when the table has no entries.
    std::string getType(double value) const;
    // Replaces the type's multiplier and rebuilds the shares from weight times multiplier.
    void changeProbability(double percents, std::string_view typeId);
    // Queues a report of a live change effect and applies the queue once every live effect has
    // reported (see the .cpp for the order).
    void stackChangeProbabilityActions(double value, std::string_view typeId, Owner owner, Owner currentPlayer);
    void increaseChangeActionsCounter();
    // A queue that has as many reports as live effects after the decrease is applied at once.
    void decreaseChangeActionsCounter();
    int changeActionsCounter() const { return _changeCounter; }
    std::size_t pendingChanges() const { return _pending.size(); }

    const std::vector<Entry>& randomArray() const { return _entries; }
    // Renames the first normalised entry of `from`; the raw entries keep it, so the next
    // probability change undoes the rename.
    void renameFirstEntry(std::string_view from, std::string_view to);
    const std::vector<RawEntry>& rawEntries() const { return _rawEntries; }
    double rawTotal() const { return _rawTotal; }
    void clean();

    // x cut to whole millionths toward zero; nullopt when it cannot be held in 32 bits.
    static std::optional<double> cutToMillionths(double x);

private:
    struct PendingChange {
        double value;
        std::string typeId;
        Owner owner;
    };

    void applyPendingWhenComplete();

    std::vector<RawEntry> _rawEntries;
    double _rawTotal = 0;
    std::vector<Entry> _entries;
    double _validitySum = 0;
    int _changeCounter = 0;
    std::vector<PendingChange> _pending;
    Owner _currentPlayer = nullptr;
};

}  // namespace vortalis
