/*
 * Runs the base raycast first, then cuts down the resulting hit list by the block flag or the
 * listed ids.
 */
#include "Scripts/Services/SimpleUI/SimpleUi/CustomGraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace SimpleUi {

void CustomGraphicRaycaster::Raycast(const engine::PointerEventData& eventData,
                                     std::vector<engine::RaycastResult>& resultAppendList) {
    engine::GraphicRaycaster::Raycast(eventData, resultAppendList);
    if (blockAll_) {
        resultAppendList.clear();
        return;
    }
    // Without this return an empty filter would remove every hit.
    if (_filter.empty()) return;
    std::erase_if(resultAppendList, [this](const engine::RaycastResult& hit) {
        // A hit without an object counts as id 0; with only 7 listed, hits 7, 9 and 0 leave just
        // 7.
        int id = hit.gameObject ? hit.gameObject->GetInstanceID() : 0;
        return std::find(_filter.begin(), _filter.end(), id) == _filter.end();
    });
}

void CustomGraphicRaycaster::SetFilter(const std::vector<int>& objectsId) {
    _filter.insert(_filter.end(), objectsId.begin(), objectsId.end());
}

void CustomGraphicRaycaster::SetFilter(std::span<const int> objectsId) {
    _filter.insert(_filter.end(), objectsId.begin(), objectsId.end());
}

}  // namespace SimpleUi
