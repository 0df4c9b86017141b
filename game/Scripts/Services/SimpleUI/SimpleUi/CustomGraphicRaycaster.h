#pragma once
// The interface's graphic raycaster with a touch filter: after its own pass it empties the whole list of
// hits (BlockAll, which wins) or keeps only the hits whose object's instance id is listed (an empty list
// lets everything through). It works on the whole list it is given, hits of other raycasters included.
#include <span>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiFilter.h"
#include "engine/ui/GraphicRaycaster.h"

namespace SimpleUi {

class CustomGraphicRaycaster : public engine::GraphicRaycaster, public Interfaces::IUiFilter {
public:
    void Raycast(const engine::PointerEventData& eventData, std::vector<engine::RaycastResult>& resultAppendList) override;

    bool BlockAll() const override { return blockAll_; }
    void SetBlockAll(bool block) override { blockAll_ = block; }
    void SetFilter(const std::vector<int>& objectsId) override;
    void SetFilter(std::span<const int> objectsId) override;
    void DropFilter() override { _filter.clear(); }

    const std::vector<int>& Filter() const { return _filter; }

private:
    std::vector<int> _filter;
    bool blockAll_ = false;
};

}  // namespace SimpleUi
