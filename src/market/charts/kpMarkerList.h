#pragma once

#include "market/charts/kpXXLDData.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The information-mine markers of the intraday chart, in the order they
// were first named, and the texts fetched for them. Each marker's texts
// lie back to back in large blocks, behind their lengths: a marker takes
// a few bytes beside its texts, and a set may name millions of them.
class kpMarkerList {
public:
    // A marker's texts (each valid while the list holds the marker).
    struct Texts {
        std::string_view code, date, time, id, title;
    };

    std::size_t size() const { return places_.size(); }
    bool empty() const { return places_.empty(); }
    Texts texts(std::size_t place) const;
    // The fetched text of the marker; null until it came.
    const std::string* content(std::size_t place) const;
    bool hasContent(std::size_t place) const { return fetched_[place]; }
    void setContent(std::size_t place, std::string text);
    // The marker at a place as a record (its texts copied).
    kpXXLDData operator[](std::size_t place) const;
    kpXXLDData front() const { return (*this)[0]; }

    // Adds a marker at the next place.
    void add(const Texts& texts);
    void clear();

    // The markers in order, each as a record.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = kpXXLDData;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = kpXXLDData;
        const_iterator(const kpMarkerList& list, std::size_t place) : list_(&list), place_(place) {}
        kpXXLDData operator*() const { return (*list_)[place_]; }
        const_iterator& operator++() {
            ++place_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++place_;
            return was;
        }
        bool operator==(const const_iterator& other) const { return place_ == other.place_; }

    private:
        const kpMarkerList* list_;
        std::size_t place_;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

private:
    // Blocks of this many bytes hold the markers' texts; a marker whose texts
    // are longer has a block of its own.
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockLeft_ = 0; // bytes free at the end of the last block
    char* blockEnd_ = nullptr;  // where the next marker goes in it
    std::deque<const char*> places_;
    std::vector<bool> fetched_;
    std::unordered_map<std::size_t, std::string> contents_;
};
