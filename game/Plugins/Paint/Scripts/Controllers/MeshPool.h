#pragma once
// The scene's one pool of swatch meshes: a mesh leased for a swatch stays out for the frame in which it is
// drawn and comes back at the first pool update of the next frame.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Mesh;
}
namespace Tools {
class BrushContext;
namespace Point {
class Point;
}
}  // namespace Tools

namespace Controllers {

class MeshPool final : public engine::Behaviour {
public:
    static constexpr int32_t InitPoolSize = 100;
    static constexpr int32_t MeshFrameLifeTime = 1;

    // The scene's pool: the one found among the loaded objects, else a new object "MeshPool" with
    // InitPoolSize meshes.
    static MeshPool* Instance();

    std::shared_ptr<engine::Mesh> GetMesh(Tools::BrushContext& brushLineContext, const Tools::Point::Point& point,
                                          engine::Vector2 firstPointUv);
    int FreeCount() const { return static_cast<int>(_meshPool.size()); }
    // An empty mesh for a run of swatches drawn together, leased for the current frame like a swatch's mesh
    // (kept apart from the swatch quads: its storage is sized for many swatches).
    std::shared_ptr<engine::Mesh> GetBatchMesh();
    // Meshes made by this pool so far (a warm pool keeps it still).
    int64_t MeshesCreated() const { return created_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FillInitialPool();
    void ReleaseMeshes();
    std::vector<std::shared_ptr<engine::Mesh>>& ListOfFrame(int32_t frame);

    static std::mutex Lock;
    // Leased meshes by frame; released lists keep their storage for later frames.
    std::vector<std::pair<int32_t, std::vector<std::shared_ptr<engine::Mesh>>>> _fetchedMeshesByFrameId;
    std::vector<std::vector<std::shared_ptr<engine::Mesh>>> spareLists_;
    std::vector<int32_t> _keysToRemove;
    std::deque<std::shared_ptr<engine::Mesh>> _meshPool;
    std::vector<std::shared_ptr<engine::Mesh>> batchPool_;
    std::vector<std::pair<int32_t, std::shared_ptr<engine::Mesh>>> leasedBatches_;
    int64_t created_ = 0;
};

}  // namespace Controllers
