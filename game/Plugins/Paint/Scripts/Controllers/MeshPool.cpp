/*
 * Lends meshes by frame number: each mesh handed out is noted under the current frame, and Update
 * takes back those whose frame has passed. Swatch quads and batch meshes circulate separately, and
 * a new mesh is made when the matching free list is empty. Callers do not return a mesh; they must
 * stop using it once its frame is over, because it will be lent again. Instance finds or makes the
 * pool and remembers it per world.
 */
#include "Plugins/Paint/Scripts/Controllers/MeshPool.h"

#include <algorithm>

#include "Plugins/Paint/Scripts/Configs/Brush.h"
#include "Plugins/Paint/Scripts/Configs/Page/PageConfig.h"
#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "Plugins/Paint/Scripts/Utils/MeshUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"

namespace Controllers {

namespace {
// The world's pool, held weakly: a pool destroyed with its scene reads as gone.
struct MeshPoolSlot final : engine::WorldService {
    explicit MeshPoolSlot(engine::World&) {}
    engine::Ref<MeshPool> instance;
};
}  // namespace

std::mutex MeshPool::Lock;

// Only a pool made here is filled in advance; one found among the loaded objects grows on demand.
// If several are found, the first is used and an error is logged. The search runs again once the
// remembered pool is gone.
MeshPool* MeshPool::Instance() {
    std::lock_guard<std::mutex> guard(Lock);
    auto& slot = engine::World::Current().Service<MeshPoolSlot>();
    if (MeshPool* p = slot.instance.get()) return p;
    auto found = engine::FindObjectsOfType<MeshPool>(true);
    if (!found.empty()) {
        slot.instance = found.front();
        if (found.size() >= 2)
            engine::Debug::LogError(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
                "scene might fix it.");
        return found.front();
    }
    auto* go = engine::GameObject::Create("MeshPool");
    auto* pool = go->AddComponent<MeshPool>();
    slot.instance = pool;
    pool->FillInitialPool();
    return pool;
}

// A pool that wakes while the slot holds another destroys itself: just this component, not its
// game object.
void MeshPool::Awake() {
    auto& slot = world().Service<MeshPoolSlot>();
    if (!slot.instance.get())
        slot.instance = this;
    else if (slot.instance.get() != this)
        engine::Destroy(static_cast<engine::Object*>(this));
}

void MeshPool::OnDestroy() {
    // Meshes go with the pool; nothing else holds them past their frame.
    _meshPool.clear();
    batchPool_.clear();
    leasedBatches_.clear();
}

void MeshPool::FillInitialPool() {
    for (int i = 0; i < InitPoolSize; ++i) {
        _meshPool.push_back(Utils::MeshUtil::CreatePlaneMesh(1, 1));
        ++created_;
    }
}

void MeshPool::Update() { ReleaseMeshes(); }

std::shared_ptr<engine::Mesh> MeshPool::GetBatchMesh() {
    std::shared_ptr<engine::Mesh> mesh;
    if (!batchPool_.empty()) {
        mesh = std::move(batchPool_.back());
        batchPool_.pop_back();
    } else {
        mesh = std::make_shared<engine::Mesh>();
        mesh->MarkDynamic();
        ++created_;
    }
    // The lease keeps a second reference, but release goes by frame and not by use count, so a
    // holder that keeps the mesh longer would share it with the next caller.
    leasedBatches_.emplace_back(engine::Time::frameCount(), mesh);
    return mesh;
}

void MeshPool::ReleaseMeshes() {
    _keysToRemove.clear();
    const int32_t now = engine::Time::frameCount();
    for (size_t i = 0; i < leasedBatches_.size();) {
        // With a lifetime of 1, a mesh lent in frame 10 stays out while now is 10 and returns when
        // now is 11.
        if (now - leasedBatches_[i].first >= MeshFrameLifeTime) {
            batchPool_.push_back(std::move(leasedBatches_[i].second));
            // The last lease fills the gap and i stays put, so the moved entry is tested next.
            // Order among leases does not matter.
            leasedBatches_[i] = std::move(leasedBatches_.back());
            leasedBatches_.pop_back();
        } else {
            ++i;
        }
    }
    for (auto& [frame, list] : _fetchedMeshesByFrameId)
        if (now - frame >= MeshFrameLifeTime) _keysToRemove.push_back(frame);
    // Expired frames were only noted above, since erasing inside that loop would invalidate it.
    // The search cannot miss, as ListOfFrame keeps one entry per frame.
    for (int32_t k : _keysToRemove) {
        auto it = std::find_if(_fetchedMeshesByFrameId.begin(), _fetchedMeshesByFrameId.end(),
                               [k](const auto& e) { return e.first == k; });
        for (auto& m : it->second) _meshPool.push_back(std::move(m));
        it->second.clear();
        spareLists_.push_back(std::move(it->second));
        _fetchedMeshesByFrameId.erase(it);
    }
}

// The returned reference holds only until the frame list next gains or loses an entry, so use it
// at once.
std::vector<std::shared_ptr<engine::Mesh>>& MeshPool::ListOfFrame(int32_t frame) {
    for (auto& e : _fetchedMeshesByFrameId)
        if (e.first == frame) return e.second;
    std::vector<std::shared_ptr<engine::Mesh>> list;
    if (!spareLists_.empty()) {
        list = std::move(spareLists_.back());
        spareLists_.pop_back();
    } else {
        list.reserve(150);
    }
    _fetchedMeshesByFrameId.emplace_back(frame, std::move(list));
    return _fetchedMeshesByFrameId.back().second;
}

std::shared_ptr<engine::Mesh> MeshPool::GetMesh(Tools::BrushContext& brushLineContext, const Tools::Point::Point& point,
                                                engine::Vector2 firstPointUv) {
    const Configs::Brush& brush = brushLineContext.Brush();
    // The brush minimum is a floor for each side: a size of 20 at scale 0.5 gives 10, which a
    // minimum of 12 raises to 12.
    const float w = std::max(point.Size.x * point.Scale, brush.minSize.x);
    const float h = std::max(point.Size.y * point.Scale, brush.minSize.y);
    std::shared_ptr<engine::Mesh> mesh;
    if (!_meshPool.empty()) {
        // Quads leave from the front and return to the back, so the one that has rested longest is
        // reused first.
        mesh = std::move(_meshPool.front());
        _meshPool.pop_front();
        Utils::MeshUtil::ChangeMeshSize(*mesh, w, h);
    } else {
        mesh = Utils::MeshUtil::CreatePlaneMesh(w, h);
        ++created_;
    }
    // A reused quad still carries its last swatch's look, so colour and both UV sets are written
    // on every lease.
    Utils::MeshUtil::ChangeMeshColor(*mesh, point.Color);
    BackLayer* page = brushLineContext.GetBackLayer();
    const engine::Vector2 pageSize = page->PageConfig()->GetSize();
    const engine::Vector3 pagePos = page->transform()->position();
    Utils::MeshUtil::UpdateMeshUV2(*mesh, w, h, point.Position, point.Rotation, pageSize.x, pageSize.y,
                                   {pagePos.x, pagePos.y});
    Utils::MeshUtil::UpdateMeshUV3(*mesh, firstPointUv);
    ListOfFrame(engine::Time::frameCount()).push_back(mesh);
    return mesh;
}

}  // namespace Controllers
