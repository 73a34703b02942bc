#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One entry of the news, F10, research and diagnosis lists: texts under short
// keys ("title", "id", "Date", ...), and for a diagnosis image its bytes.
class ZELInfoDictionary {
public:
    void set(const std::string& key, std::string text) { texts_[key] = std::move(text); }
    void setBytes(const std::string& key, std::vector<std::uint8_t> bytes) { bytes_[key] = std::move(bytes); }

    bool has(const std::string& key) const { return texts_.count(key) != 0 || bytes_.count(key) != 0; }
    // The text under the key, "" when there is none.
    const std::string& text(const std::string& key) const {
        static const std::string empty;
        auto it = texts_.find(key);
        return it == texts_.end() ? empty : it->second;
    }
    std::optional<std::vector<std::uint8_t>> bytes(const std::string& key) const {
        auto it = bytes_.find(key);
        if (it == bytes_.end()) return std::nullopt;
        return it->second;
    }
    std::size_t size() const { return texts_.size() + bytes_.size(); }
    // About the memory the entry holds: its keys, texts and bytes, and a
    // map node for each.
    std::size_t byteSize() const {
        std::size_t bytes = sizeof(*this);
        for (const auto& [key, text] : texts_)
            bytes += kNodeBytes + key.size() + text.size();
        for (const auto& [key, block] : bytes_)
            bytes += kNodeBytes + key.size() + block.size();
        return bytes;
    }

private:
    static constexpr std::size_t kNodeBytes = 32 + 2 * sizeof(std::string);
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::vector<std::uint8_t>> bytes_;
};

using ZELInfoList = std::vector<ZELInfoDictionary>;
