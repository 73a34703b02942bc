#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace ui {

// The tops of a table section's rows and the end of the last, made by
// adding the rows' heights up in order. While every row so far has one
// height, and adding up gives first + i * height exactly, nothing is kept per
// row: a long list of rows alike (the usual table) costs no memory for its
// rows. The first row that breaks this keeps every top from then on. Either
// way a top reads as the sum it was built from, to the last bit.
class TableRowTops {
public:
    // A random-access iterator over the tops, read by value.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using pointer = const double*;
        using reference = double;

        const_iterator() = default;
        const_iterator(const TableRowTops* tops, std::size_t index) : tops_(tops), index_(index) {}
        double operator*() const { return (*tops_)[index_]; }
        double operator[](difference_type n) const { return (*tops_)[std::size_t(difference_type(index_) + n)]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++index_;
            return before;
        }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            auto before = *this;
            --index_;
            return before;
        }
        const_iterator& operator+=(difference_type n) {
            index_ = std::size_t(difference_type(index_) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        const_iterator operator+(difference_type n) const { return const_iterator(*this) += n; }
        friend const_iterator operator+(difference_type n, const const_iterator& it) { return it + n; }
        const_iterator operator-(difference_type n) const { return const_iterator(*this) -= n; }
        difference_type operator-(const const_iterator& other) const {
            return difference_type(index_) - difference_type(other.index_);
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }
        bool operator<(const const_iterator& other) const { return index_ < other.index_; }
        bool operator>(const const_iterator& other) const { return index_ > other.index_; }
        bool operator<=(const const_iterator& other) const { return index_ <= other.index_; }
        bool operator>=(const const_iterator& other) const { return index_ >= other.index_; }

    private:
        const TableRowTops* tops_ = nullptr;
        std::size_t index_ = 0;
    };

    // Starts over with the first row's top; `rows` is how many rows follow
    // (room is made for them once they differ).
    void start(double top, std::size_t rows);
    // The next row, of `height`, ends at `end` (the sum so far).
    void add(double height, double end);

    // The rows' tops and the end: one more than the rows.
    std::size_t size() const { return tops_.empty() ? count_ : tops_.size(); }
    double operator[](std::size_t i) const {
        return tops_.empty() ? first_ + double(i) * height_ : tops_[i];
    }
    double front() const { return (*this)[0]; }
    double back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    double first_ = 0, height_ = 0;
    std::size_t count_ = 1; // tops while they are alike
    std::size_t rows_ = 0;
    std::vector<double> tops_; // every top, once rows differ
};

} // namespace ui
