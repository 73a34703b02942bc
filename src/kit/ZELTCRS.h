#pragma once

#include "kit/ZELFloat.h"
#include "kit/ZELTCRSTexts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

// One column descriptor of a record set, shared by the sets made from it.
// An empty name or description stands for an absent one.
class TCRSField {
public:
    static std::shared_ptr<TCRSField> TCRSFieldWithName(std::string name, std::string desc,
                                                        std::int32_t type);

    const std::string& fieldName() const { return _fieldName; }
    void setFieldName(std::string name) { _fieldName = std::move(name); }
    std::int32_t fieldType() const { return _fieldType; }
    void setFieldType(std::int32_t type) { _fieldType = type; }
    const std::string& fieldDesc() const {
        static const std::string none;
        return _fieldDesc ? *_fieldDesc : none;
    }
    void setFieldDesc(std::string desc) {
        if (desc.empty())
            _fieldDesc.reset();
        else
            _fieldDesc = std::make_unique<std::string>(std::move(desc));
    }
    std::uint32_t _dataOff() const { return dataOff_; }
    void setDataOff(std::uint32_t offset) { dataOff_ = offset; }
    std::uint32_t _dataLength() const { return dataLength_; }
    void setDataLength(std::uint32_t length) { dataLength_ = length; }

    TCRSField() = default;
    TCRSField(const TCRSField& other)
        : _fieldName(other._fieldName), _fieldDesc(other._fieldDesc ? std::make_unique<std::string>(*other._fieldDesc)
                                                                    : nullptr),
          _fieldType(other._fieldType), dataOff_(other.dataOff_), dataLength_(other.dataLength_) {}
    TCRSField(TCRSField&&) noexcept = default;
    TCRSField& operator=(TCRSField other) noexcept {
        std::swap(_fieldName, other._fieldName);
        std::swap(_fieldDesc, other._fieldDesc);
        _fieldType = other._fieldType;
        dataOff_ = other.dataOff_;
        dataLength_ = other.dataLength_;
        return *this;
    }

private:
    std::string _fieldName;
    // Most columns have none: a description takes room only when it is set.
    std::unique_ptr<std::string> _fieldDesc;
    std::int32_t _fieldType = 0;
    std::uint32_t dataOff_ = 0;
    std::uint32_t dataLength_ = 0;
};

// A decoded cell: a number of the width it was read with, a text (UTF-8) or
// a byte block.
// Column types of the record-set wire format. 1 and 2 are read alike, and so
// are 102 and 103.
enum ZELTCRSType : std::int32_t {
    ZELTCRSTypeInt8 = 1,
    ZELTCRSTypeInt8B = 2,
    ZELTCRSTypeInt16 = 3,
    ZELTCRSTypeInt32 = 4,
    ZELTCRSTypeInt64 = 5,
    ZELTCRSTypeFloat = 6,
    ZELTCRSTypeDouble = 7,
    ZELTCRSTypeText = 9,       // 8-bit text in the extension area
    ZELTCRSTypeBlock = 14,     // byte block in the extension area
    ZELTCRSTypeWideText = 101, // UTF-16LE text in the extension area
    ZELTCRSTypePacked = 102,   // packed decimal (ZELFloat)
    ZELTCRSTypePackedB = 103,
};

using ZELTCRSCell = std::variant<std::int8_t, std::int16_t, std::int32_t, std::int64_t, float, double,
                                 std::string, std::vector<std::uint8_t>>;
using ZELTCRSRecord = std::vector<ZELTCRSCell>;

// An 8-bit text of the record sets as UTF-8: ASCII as is, bytes above 127
// taken as Latin-1; the text ends at the first zero byte.
std::string ZELTCRSByteText(const std::uint8_t* bytes, std::size_t length);

class ZELTCRS;
class ZELRecordSets;

// Filter target of fliterWithTarget; the default says "not implemented".
class ZELTCRSFilterTarget {
public:
    virtual ~ZELTCRSFilterTarget() = default;
    virtual std::optional<bool> tcrs(ZELTCRS& set, int rowIndex) { return std::nullopt; }
};

// One binary record set: typed columns, fixed-size records, an information
// text, and a cursor on the current record. Sets read from a reply keep a
// reference to the reply body and decode a cell only when it is read; the
// editing operations turn the records they touch into decoded cells.
//
// Texts read from a reply are held in proportion to it, whatever its cells
// name: every text a set makes of a cell as it came (toStringAtIndex and
// the readers built on it, fieldValueAtIndex, recordAtIndex, the editing
// operations) is made by one rule (ZELTCRSTexts): whole while the reply's
// allowance lasts, each cell taken from it once, and past it the text's
// first bytes marked cut; every read of a cell gives the same text. An
// answer whose cells each name their own bytes reads whole. A value a
// request sends, or an exact comparison, reads its text whole with
// wholeStringAtIndex. Byte blocks (type 14) are read whole: a part of a
// picture shows nothing, and no reader keeps one a record.
class ZELTCRS {
public:
    using Bytes = std::vector<std::uint8_t>;
    using FieldList = std::vector<std::shared_ptr<TCRSField>>;
    using RecordList = std::vector<std::shared_ptr<ZELTCRSRecord>>;
    using List = std::vector<std::shared_ptr<ZELTCRS>>;

    ZELTCRS();

    // Every set of a reply body, in order; nothing when not even one set
    // could be read. The body is shared by the sets, not copied.
    static std::optional<List> buildMuTableTCRSWithData(const Bytes& body);
    static std::optional<List> buildMuTableTCRSWithData(std::shared_ptr<const Bytes> body);
    // The same sets, and whether the body came whole (see ZELRecordSets).
    static ZELRecordSets splitBody(const Bytes& body);
    static ZELRecordSets splitBody(std::shared_ptr<const Bytes> body);
    // One set from `data`; reLen is the count of bytes that remain and is
    // lowered by the bytes the set consumed. The set's bytes are copied.
    static std::shared_ptr<ZELTCRS> importData(const std::uint8_t* data, std::uint32_t& reLen);
    static std::shared_ptr<ZELTCRS> initWithFields(FieldList fields, RecordList records,
                                                   std::optional<std::string> information);
    // Width of a type's value inside a record (0 for types that hold none).
    static constexpr std::uint32_t getDataTypeLength(std::int32_t type) {
        switch (type) {
        case ZELTCRSTypeInt8:
        case ZELTCRSTypeInt8B:
            return 1;
        case ZELTCRSTypeInt16:
            return 2;
        case ZELTCRSTypeInt32:
        case ZELTCRSTypeFloat:
        case ZELTCRSTypePacked:
        case ZELTCRSTypePackedB:
            return 4;
        case ZELTCRSTypeInt64:
        case ZELTCRSTypeDouble:
        case ZELTCRSTypeText:
        case ZELTCRSTypeBlock:
        case ZELTCRSTypeWideText:
            return 8;
        default:
            return 0;
        }
    }

    // Cursor.
    bool fetchFirst();
    // fetchFirst for a reader that builds an object per record: false, the
    // cursor unchanged, also when the records hold no cell (see
    // recordsWithCells).
    bool fetchFirstWithCells();
    bool fetchLast();
    bool fetchNext();
    bool fetchPrev();
    bool isEOF() const;
    bool isBOF() const;
    bool moveToIndex(int index);
    bool skipOff(int count);
    int currentRecord() const { return nCurrRecord_; }

    // Reading.
    int fieldCount() const { return nAllFields_; }
    int rowsAffected() const { return nAllRecords_; }
    // The records that hold a cell of the reply: none for a set without
    // columns, nor for one read from a reply whose records take none of its
    // bytes (columns of unknown types only, every cell the empty text);
    // else rowsAffected(). Such a set may count as many records as bytes
    // follow its count: a reader that builds an object per record builds
    // none for them.
    int recordsWithCells() const;
    // The length of the reply body the set was read from (0 for a set made
    // otherwise).
    std::size_t bodyLength() const { return body_ ? body_->size() : 0; }
    const std::optional<std::string>& RecordsetInfo() const { return szResInfo_; }
    // Whether the set came with every area its records need: the records it
    // counts, its text area (the column names) and, when a cell points into
    // it (a length above 0), its extension area (the 8-bit and UTF-16 texts
    // and the byte blocks). A set that counts no records needs none of them,
    // nor does a set without columns (its records take no bytes, however
    // many it counts). A set read from a body that ended
    // before one of them is still delivered, with that area left out; so is
    // one read from the bytes of an area an earlier set declared, which is
    // never whole. Whether a reply came whole is its split's answer
    // (ZELRecordSets::cameWhole), which also looks at what follows the last
    // set.
    bool isWhole() const { return whole_; }
    bool isError() const;
    std::string getError() const;
    std::shared_ptr<TCRSField> fieldDescAtIndex(int index) const;
    std::shared_ptr<TCRSField> fieldDescWithName(std::string_view name) const;
    int fieldsIndexWithName(std::string_view name) const;
    std::string getFieldNameAtIndex(int index) const;
    std::string getFieldDescAtIndex(int index) const;
    std::optional<ZELTCRSCell> fieldValueAtIndex(int index) const;
    std::optional<ZELTCRSCell> fieldValueWithName(std::string_view name) const;
    std::string toStringAtIndex(int index) const;
    // The same cut to its first `maxBytes` bytes (whole characters): a long
    // text in the extension area is read no further, and takes nothing of
    // the reply's allowance (a text cut by it reads as cut, no further than
    // `maxBytes`). std::string::npos reads as toStringAtIndex(index).
    std::string toStringAtIndex(int index, std::size_t maxBytes) const;
    std::string toStringWithFieldName(std::string_view name) const;
    // The text of column `index` of the current record whole, whatever the
    // reply's allowance (other types as toStringAtIndex): only for a value a
    // request sends or an exact comparison needs, one value of the answer
    // (it may hold twice the answer's bytes), never one a record kept.
    std::string wholeStringAtIndex(int index) const;
    std::string wholeStringWithFieldName(std::string_view name) const;
    // Appends toStringAtIndex(index) to `out` (toStringAtIndex(index,
    // maxBytes) when given a bound); an integer of a record still in the
    // body is written straight from its bytes.
    void appendStringAtIndex(int index, std::string& out, std::size_t maxBytes = std::string::npos) const;
    std::int32_t toIntAtIndex(int index) const;
    // The integer of column `index` of the current record, read straight
    // from the record, when the column is of an integer type (1 to 5) and
    // the record is still on the wire; nothing otherwise (read the cell).
    std::optional<std::int64_t> wireIntegerAtIndex(int index) const;
    // Where the text or byte block of column `index` of the current record
    // lies in the extension area, as the record names it (its length as
    // sent, which may reach past the area), read straight from the record:
    // for the text and block types (9, 14, 101) while the record is on the
    // wire; nothing otherwise.
    struct WireReference {
        std::uint32_t offset;
        std::int32_t length;
    };
    std::optional<WireReference> wireReferenceAtIndex(int index) const;
    // How many records from `record` on, itself first, hold in column
    // `index` the very bytes it holds, all of them on the wire (their cells
    // then read alike); 0 for what is not a record or a column, and once
    // the records were edited.
    int sameWireCellsFrom(int index, int record) const;
    // Whether column `index` of the current record may hold a byte block:
    // not in a record on the wire whose column is of another type.
    bool mayHoldBlockAtIndex(int index) const;
    // The length of the text toStringAtIndex(index) gives for a text column
    // (types 9 and 101) of the current record while it is on the wire,
    // counted from the reply's bytes without making the text and no
    // further than `most` (a longer text answers `most`); for a cell not
    // yet read, the text as the reply holds it. Nothing otherwise.
    std::optional<std::size_t> textLengthAtIndex(int index, std::size_t most) const;
    std::int32_t toIntWithFieldName(std::string_view name) const;

    // A column of 8- to 32-bit integers or packed decimals read straight
    // from the records in the body: record r's cell as toIntAtIndex reads
    // it with the cursor on r (0 outside the records), with no cell made.
    // For a reader of one value a record over a long set; valid while the
    // set lives and is not edited.
    class WireInts {
    public:
        std::int32_t at(int record) const {
            if (record < 0 || record >= records_) return 0;
            const std::uint8_t* p = first_ + std::size_t(record) * width_;
            switch (bytes_) {
            case 1:
                return std::int8_t(p[0]);
            case 2:
                return std::int16_t(std::uint16_t(p[0] | p[1] << 8));
            default:
                return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                    std::uint32_t(p[3]) << 24);
            }
        }

        // Calls each(record, value) for every record in order.
        template <class F>
        void forEach(F each) const {
            const std::uint8_t* p = first_;
            switch (bytes_) {
            case 1:
                for (int r = 0; r < records_; ++r, p += width_)
                    each(r, std::int32_t(std::int8_t(p[0])));
                break;
            case 2:
                for (int r = 0; r < records_; ++r, p += width_)
                    each(r, std::int32_t(std::int16_t(std::uint16_t(p[0] | p[1] << 8))));
                break;
            default:
                for (int r = 0; r < records_; ++r, p += width_)
                    each(r, std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                         std::uint32_t(p[3]) << 24));
            }
        }

    private:
        friend class ZELTCRS;
        const std::uint8_t* first_ = nullptr;
        std::size_t width_ = 0;
        int records_ = 0;
        int bytes_ = 4;
    };
    // Nothing when the column is of another type or the records were
    // edited (read them with toIntAtIndex).
    std::optional<WireInts> wireInts(int index) const;
    std::optional<ZELFloat> toZELFloatAtIndex(int index) const;
    std::optional<ZELFloat> toZELFloatWithFieldName(std::string_view name) const;
    void ZELLogField() const;

    // Editing.
    void newEmptyRecord();
    void replaceFiledValue(const ZELTCRSCell& value, int fieldIndex, int recordIndex);
    void replaceFiledValueWithFiledName(const ZELTCRSCell& value, std::string_view fieldName,
                                        int recordIndex);
    int insertRecord(std::shared_ptr<ZELTCRSRecord> record, int index);
    int deleteRecordAtIndex(int index);
    int insertField(std::shared_ptr<TCRSField> field, const std::optional<ZELTCRSCell>& value, int index);
    int deleteFieldAtIndex(int index);
    int deleteFieldWithName(std::string_view name);
    int insertTCRS(ZELTCRS& other);
    bool reverseRS();
    void removeAll();
    std::shared_ptr<ZELTCRS> subTCRSWithRange(int first, int count);
    std::shared_ptr<ZELTCRS> fliterWithTarget(ZELTCRSFilterTarget* target);
    int recordIndexWithFieldIndex(int fieldIndex, const ZELTCRSCell& value);
    int recordIndexWithFieldName(std::string_view name, const ZELTCRSCell& value);

    // The record at an index, decoded (a copy for records still on the wire).
    std::shared_ptr<ZELTCRSRecord> recordAtIndex(int index) const;
    const FieldList& fields() const { return fieldBuff_; }

private:
    friend class ZELTCRSReader;

    // A record still in the body (cells == nullptr: wire index) or decoded.
    struct Row {
        std::uint32_t wire = 0;
        std::shared_ptr<ZELTCRSRecord> cells;
    };
    struct WireColumn {
        std::int32_t type;
        std::uint32_t offset;
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    bool onRecord() const { return nAllRecords_ > 0 && nCurrRecord_ >= 0 && nCurrRecord_ < nAllRecords_; }
    void materializeRows();
    void materializeAllCells();
    Row rowAt(int index) const;
    // A text cell read as `how` says (see ZELTCRSTexts); ZELTextRead::Bounded
    // reads no more of the extension area than a text of `bound` bytes
    // needs.
    ZELTCRSCell wireCell(std::uint32_t wireRow, int column, ZELTextRead how = ZELTextRead::Kept,
                         std::size_t bound = std::string::npos) const;
    // The text cells of the records as they came (shared with the sets made
    // from this one) and the reply's allowance.
    void readTextsOf(std::shared_ptr<ZELTCRSTextAllowance> allowance);
    std::size_t textCells() const;
    // The reply's bytes of column `index` of the current record while the
    // record is as it came (not edited); null otherwise.
    const std::uint8_t* wireBytesAtIndex(int index) const;
    std::shared_ptr<ZELTCRS> emptySibling() const;
    int columnIndex(std::string_view name) const;
    std::int32_t fieldType(int index) const;
    void invalidateIndex() { nameIndex_.clear(); }

    int nAllFields_ = 0;
    int nAllRecords_ = 0;
    int nCurrRecord_ = 0;
    std::optional<std::string> szResInfo_;
    FieldList fieldBuff_;
    bool whole_ = true;

    // Records: until the first edit, row i is wire record i (rows_ empty and
    // rowsMaterialized_ false).
    bool rowsMaterialized_ = false;
    std::vector<Row> rows_;

    // The body the wire records and the extension area live in.
    std::shared_ptr<const Bytes> body_;
    std::size_t recordsOffset_ = 0;
    std::size_t recordWidth_ = 0;
    std::size_t extOffset_ = 0;
    std::size_t extLength_ = 0;
    std::vector<WireColumn> wireColumns_;
    std::shared_ptr<ZELTCRSTexts> texts_;

    mutable std::unordered_map<std::string, int, StringHash, std::equal_to<>> nameIndex_;
};

// The sets a reply body splits into (nothing when not even one set could be
// read, as the split delivers them), and whether the body came whole. It did
// not when a set it holds lacks an area its columns need (ZELTCRS::isWhole),
// or when four or more bytes form not even a first set (cut inside its
// column count or descriptors). Bytes after the last set that form no set
// end the split and cut nothing, however many; so are whole a body cut
// exactly where a set ends (it cannot be told from a shorter answer) and an
// empty body. What keeps or acts on a reply as the counter's answer takes
// only a whole one; every reader still gets the sets.
class ZELRecordSets : public std::optional<ZELTCRS::List> {
public:
    using std::optional<ZELTCRS::List>::optional;
    using std::optional<ZELTCRS::List>::operator=;
    ZELRecordSets(std::optional<ZELTCRS::List> sets, bool whole = true)
        : std::optional<ZELTCRS::List>(std::move(sets)), whole_(whole) {}

    // False also when a set it holds says it did not come whole, however
    // the list was made.
    bool cameWhole() const;

private:
    bool whole_ = true;
};
