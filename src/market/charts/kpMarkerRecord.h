#pragma once

#include "market/charts/kpMarkerList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ZELTCRS;

// The texts of an information-mine set's current record ("get xxld"), each
// as toStringAtIndex gives it: the id, title, date and time, which tell one
// marker from another, and the stock's code. Each column's type is looked
// up once a set; an 8-, 16- or 32-bit integer's digits are written in
// place, straight from the record, with no cell or text made for them. A
// set names millions of markers, each read once a refresh.
class kpMarkerRecord {
public:
    explicit kpMarkerRecord(const ZELTCRS& set);

    // Reads the id, title, date and time of the set's current record.
    void read(const ZELTCRS& set);
    // A hash of the texts read (the same for the same texts), made when
    // first asked for.
    std::uint64_t hash();
    // Whether the texts read are the marker's.
    bool names(const kpMarkerList::Texts& marker) const;
    // The texts read and the current record's code: a new marker.
    kpMarkerList::Texts marker(const ZELTCRS& set);

private:
    // One column of the set, read as a text.
    class Column {
    public:
        Column(const ZELTCRS& set, std::string_view name);
        // The current record's cell; valid until the next read.
        std::string_view read(const ZELTCRS& set);

    private:
        int index_ = -1;
        bool integer_ = false; // of 8, 16 or 32 bits
        char digits_[24];
        std::string text_;
    };

    Column id_, title_, date_, time_, code_;
    kpMarkerList::Texts read_;
    std::optional<std::uint64_t> hash_;
};
