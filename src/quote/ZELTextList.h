#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A list of texts kept one after another in one block: each text takes its
// bytes and 4 more (where it ends), for a list of many short texts such as
// an answer's titles. Reads as a list of texts: size(), list[i] (a copy).
class ZELTextList {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view view(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_.data() + begin, ends_[i] - begin);
    }
    std::string operator[](std::size_t i) const { return std::string(view(i)); }
    std::string front() const { return (*this)[0]; }
    std::string back() const { return (*this)[size() - 1]; }

    void reserve(std::size_t count) { ends_.reserve(count); }
    void push_back(std::string_view text) {
        // The block grows by a quarter: while it moves it holds little more
        // than twice its texts.
        if (bytes_.size() + text.size() > bytes_.capacity())
            bytes_.reserve(bytes_.size() + text.size() + bytes_.size() / 4);
        bytes_.append(text);
        ends_.push_back(std::uint32_t(bytes_.size()));
    }
    // The texts `bytes` holds back to back, each ending where `ends` says
    // (in order, the last at most the block's length).
    void assign(std::string bytes, std::vector<std::uint32_t> ends) {
        bytes_ = std::move(bytes);
        ends_ = std::move(ends);
    }
    // Gives back the room the block grew by beyond its texts.
    void shrink_to_fit() { bytes_.shrink_to_fit(); }
    void clear() {
        bytes_.clear();
        ends_.clear();
    }

    friend bool operator==(const ZELTextList& a, const ZELTextList& b) {
        return a.ends_ == b.ends_ && a.bytes_ == b.bytes_;
    }

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_;
};
