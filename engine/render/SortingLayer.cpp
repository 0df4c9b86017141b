/*
 * Keeps a per-world table in which a layer's id is its index in names, its value is its place in
 * the list, and order holds the listed ids back to front. SetLayers rebuilds the values and the
 * order without moving a name, so ids handed out earlier stay good. The lookups go through the
 * same table and treat a name with value -1 as unknown.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
// The world's list; a new world starts with "Default" alone.
struct Layers final : WorldService {
    explicit Layers(World&) {}
    std::vector<std::string> names{"Default"};  // by id
    std::vector<int> values{0};                 // by id; -1 for a name no longer in the list
    std::vector<int> order{0};                  // ids, back to front
};
Layers& L() { return World::Current().Service<Layers>(); }
int FindId(std::string_view name) {
    auto& l = L();
    for (size_t i = 0; i < l.names.size(); ++i)
        if (l.names[i] == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
    auto& l = L();
    std::vector<std::string> list = names;
    if (std::find(list.begin(), list.end(), "Default") == list.end()) list.insert(list.begin(), "Default");
    // Names are retired, not erased. With ids Default 0, A 1 and B 2, SetLayers({"B"}) leaves B at
    // id 2 with value 1, behind Default's 0, and A at -1.
    std::fill(l.values.begin(), l.values.end(), -1);
    l.order.clear();
    for (const auto& n : list) {
        if (FindId(n) >= 0 && l.values[static_cast<size_t>(FindId(n))] >= 0) continue;  // named twice
        int id = FindId(n);
        if (id < 0) {
            id = static_cast<int>(l.names.size());
            l.names.push_back(n);
            l.values.push_back(-1);
        }
        l.values[static_cast<size_t>(id)] = static_cast<int>(l.order.size());
        l.order.push_back(id);
    }
}

std::vector<SortingLayer> SortingLayer::layers() {
    std::vector<SortingLayer> out;
    auto& l = L();
    for (int id : l.order) out.push_back({id, l.names[static_cast<size_t>(id)], l.values[static_cast<size_t>(id)]});
    return out;
}

int SortingLayer::NameToID(std::string_view name) {
    int id = FindId(name);
    return id >= 0 && L().values[static_cast<size_t>(id)] >= 0 ? id : 0;
}

std::string SortingLayer::IDToName(int id) { return IsValid(id) ? L().names[static_cast<size_t>(id)] : std::string(); }

bool SortingLayer::IsValid(int id) {
    auto& l = L();
    return id >= 0 && id < static_cast<int>(l.names.size()) && l.values[static_cast<size_t>(id)] >= 0;
}

int SortingLayer::GetLayerValueFromID(int id) {
    auto& l = L();
    if (IsValid(id)) return l.values[static_cast<size_t>(id)];
    // A retired or out-of-range id sorts as Default, whose value is above 0 when the list names
    // other layers before it.
    return l.values[0];
}

}  // namespace engine
