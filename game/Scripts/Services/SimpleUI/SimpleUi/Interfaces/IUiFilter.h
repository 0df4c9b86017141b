#pragma once
#include <span>
#include <vector>

namespace SimpleUi::Interfaces {

// A touch filter: drop every hit, or keep only the hits on listed objects (by instance id).
class IUiFilter {
public:
    virtual ~IUiFilter() = default;
    virtual bool BlockAll() const = 0;
    virtual void SetBlockAll(bool block) = 0;
    // Appends the ids to the filter (nothing is replaced; an id given twice stands twice).
    virtual void SetFilter(const std::vector<int>& objectsId) = 0;
    virtual void SetFilter(std::span<const int> objectsId) = 0;
    virtual void DropFilter() = 0;
};

}  // namespace SimpleUi::Interfaces
