#pragma once
// The offered pieces. The board works on them as `Piece` (pieces()); the game screen, the
// simulator and tests see them as the game screen's piece type `P` (iteration, indexing,
// push_back), which is only named here and needs to be complete only where that view is used.
#include <compare>
#include <cstddef>
#include <iterator>
#include <vector>

#include "board/Piece.h"

template <class P>
class PieceList {
public:
    using Items = std::vector<Piece*>;

    // Random-access iterator that hands out the pieces as P*.
    class iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = P*;
        using difference_type = std::ptrdiff_t;
        using reference = P*;
        using pointer = void;

        iterator() = default;
        explicit iterator(Items::const_iterator it) : it_(it) {}
        P* operator*() const { return static_cast<P*>(*it_); }
        P* operator[](difference_type n) const { return static_cast<P*>(it_[n]); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++it_;
            return old;
        }
        iterator& operator--() {
            --it_;
            return *this;
        }
        iterator operator--(int) {
            iterator old = *this;
            --it_;
            return old;
        }
        iterator& operator+=(difference_type n) {
            it_ += n;
            return *this;
        }
        iterator& operator-=(difference_type n) {
            it_ -= n;
            return *this;
        }
        friend iterator operator+(iterator a, difference_type n) { return a += n; }
        friend iterator operator+(difference_type n, iterator a) { return a += n; }
        friend iterator operator-(iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b) { return a.it_ - b.it_; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.it_ <=> b.it_; }
        Items::const_iterator base() const { return it_; }

    private:
        Items::const_iterator it_{};
    };

    // The board's view.
    Items& pieces() { return items_; }
    const Items& pieces() const { return items_; }

    // The game screen's view.
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    P* operator[](std::size_t i) const { return static_cast<P*>(items_[i]); }
    P* front() const { return static_cast<P*>(items_.front()); }
    P* back() const { return static_cast<P*>(items_.back()); }
    void push_back(P* piece) { items_.push_back(piece); }
    void clear() { items_.clear(); }
    iterator erase(iterator at) { return iterator(items_.erase(at.base())); }
    iterator insert(iterator at, P* piece) { return iterator(items_.insert(at.base(), piece)); }

private:
    Items items_;
};
