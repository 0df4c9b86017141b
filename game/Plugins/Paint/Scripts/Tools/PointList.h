#pragma once
// The doubly linked lists of a stroke. A node holds its point for life and belongs to at most one list at a
// time: one of a stroke's lists, the node pool, or the interpolators' result list. Lists link nodes in
// place, so moving a node between lists never allocates.
#include "Plugins/Paint/Scripts/Tools/Point/Point.h"

namespace Tools {

class PointList;

class PointNode {
public:
    Point::Point& Value() { return point_; }
    const Point::Point& Value() const { return point_; }
    PointNode* Next() const { return next_; }
    PointNode* Previous() const { return prev_; }
    PointList* List() const { return list_; }

private:
    friend class PointList;
    Point::Point point_;
    PointNode* prev_ = nullptr;
    PointNode* next_ = nullptr;
    PointList* list_ = nullptr;
};

class PointList {
public:
    PointList() = default;
    PointList(const PointList&) = delete;
    PointList& operator=(const PointList&) = delete;

    PointNode* First() const { return first_; }
    PointNode* Last() const { return last_; }
    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // The node must be in no list.
    void AddLast(PointNode* node) {
        node->list_ = this;
        node->prev_ = last_;
        node->next_ = nullptr;
        if (last_) last_->next_ = node; else first_ = node;
        last_ = node;
        ++count_;
    }
    // The node must be in this list.
    void Remove(PointNode* node) {
        if (node->prev_) node->prev_->next_ = node->next_; else first_ = node->next_;
        if (node->next_) node->next_->prev_ = node->prev_; else last_ = node->prev_;
        node->prev_ = node->next_ = nullptr;
        node->list_ = nullptr;
        --count_;
    }
    PointNode* RemoveFirst() {
        PointNode* n = first_;
        if (n) Remove(n);
        return n;
    }
    // Moves every node of other to the end of this list, in order.
    void AppendAll(PointList& other) {
        while (PointNode* n = other.RemoveFirst()) AddLast(n);
    }

private:
    PointNode* first_ = nullptr;
    PointNode* last_ = nullptr;
    int count_ = 0;
};

}  // namespace Tools
