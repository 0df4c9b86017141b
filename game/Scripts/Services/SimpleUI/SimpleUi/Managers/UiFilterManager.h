/*
 * Both calls go unchanged to the single filter given at construction.
 */
#pragma once
// Passes filter settings on to a touch filter.
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiFilter.h"
#include "engine/di/Deps.h"

namespace SimpleUi::Managers {

class UiFilterManager {
public:
    using Deps = engine::Deps<Interfaces::IUiFilter*>;
    explicit UiFilterManager(Interfaces::IUiFilter* filter) : _filter(filter) {}

    void SetFilter(const std::vector<int>& objectsId) { _filter->SetFilter(objectsId); }
    void DropFilter() { _filter->DropFilter(); }

private:
    // Borrowed, not owned: it must be set and must outlive this manager.
    Interfaces::IUiFilter* _filter;
};

}  // namespace SimpleUi::Managers
