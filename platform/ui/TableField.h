#pragma once

#include <memory>
#include <string>

namespace ui {

// A row of a list data source: any object the source maps to a cell class.
// Subclass for rows that carry more.
class TableItem {
public:
    virtual ~TableItem() = default;
};

// A row with a text (and an address it leads to, when any).
class TableField : public TableItem {
public:
    TableField() = default;
    explicit TableField(std::string text, std::string url = {})
        : text_(std::move(text)), url_(std::move(url)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& url() const { return url_; }
    void setURL(std::string url) { url_ = std::move(url); }

private:
    std::string text_;
    std::string url_;
};

// A row that shows a spinner beside its text while something loads.
class TableActivityField : public TableField {
public:
    using TableField::TableField;
};

// A row that reports a failure: a title and a subtitle.
class TableErrorField : public TableField {
public:
    TableErrorField(std::string title, std::string subtitle)
        : TableField(std::move(title)), subtitle_(std::move(subtitle)) {}
    const std::string& subtitle() const { return subtitle_; }

private:
    std::string subtitle_;
};

// A row of several lines of text shown whole (the row grows to fit).
class TableLongTextField : public TableField {
public:
    using TableField::TableField;
};

} // namespace ui
