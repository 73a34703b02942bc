#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A binary share-transfer request body, ready for the frame that would
// carry it: the function, the body, the part of it to send, the encryption
// id and the branch and destination codes.
struct StockTransferBody {
    int function = 0;
    std::vector<std::uint8_t> body;
    std::size_t offset = 0;
    std::size_t length = 0;
    int encrypID = 0;
    int branchCode = 0;
    int desCode = 0;
};

// The common head of the binary share-transfer packages: exchange, account
// kind, user name (12 bytes), a reserved field (10) and password (10). Text
// fields are fixed-width byte fields: a setter zeroes the field and copies
// at most its width of the text's UTF-8 bytes, and the field is written
// with its explicit width (nothing reads up to a zero byte past it).
class stockTransferPackage {
public:
    virtual ~stockTransferPackage() = default;

    std::uint8_t m_cbourse = 0;
    std::uint8_t m_cAccount = 0;
    void setUserName(const std::string& text) { put(pcUserName_, text); }
    void setPassword(const std::string& text) { put(pcPassword_, text); }

    // The body; the base has none.
    virtual StockTransferBody makeData() const { return {}; }

    // Zeroes the field, then copies at most its width of the text.
    template <std::size_t N>
    static void put(std::array<std::uint8_t, N>& field, const std::string& text) {
        field.fill(0);
        for (std::size_t i = 0; i < N && i < text.size(); ++i) field[i] = std::uint8_t(text[i]);
    }

protected:
    // The head, 34 bytes, at the writer's start.
    void writeHead(class DataWriter& writer) const;
    // The length rounded up to a multiple of 24.
    static std::size_t roundedLength(std::size_t length) { return (length + 23) / 24 * 24; }

    std::array<std::uint8_t, 12> pcUserName_{};
    std::array<std::uint8_t, 10> pcReserve1_{};
    std::array<std::uint8_t, 10> pcPassword_{};
};
