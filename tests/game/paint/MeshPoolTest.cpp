// Swatch meshes: sizes, the page-UV channel, the pool's frame lifetimes and its singleton rules.
#include "tests/game/paint/PaintTestSupport.h"

#include "Plugins/Paint/Scripts/Controllers/MeshPool.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Render/RenderSwatchWithPointMaterial.h"
#include "Plugins/Paint/Scripts/Utils/MeshUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"

using namespace paint_test;
using Controllers::MeshPool;
using Tools::BrushContext;
using Tools::Point::PointStatus;

namespace {
std::vector<engine::Vector2> Uv2(const engine::Mesh& m) { return m.uv2(); }
}  // namespace

// A 10 x 20 plane is centred on the origin, so its corners lie at x = ±5 and y = ±10. Vertices 1
// and 5 share one position, as do 2 and 3, because the two triangles have no vertex in common. The
// second triangle is indexed 3, 5, 4 so that it winds the same way as 0, 1, 2; in the order 3, 4,
// 5 it would face the other way.
TEST(MeshUtilTest, PlaneIsSixUnsharedVerticesInQuadOrder) {
    testing_support::TestWorld tw;
    auto m = Utils::MeshUtil::CreatePlaneMesh(10, 20);
    ASSERT_EQ(m->vertexCount(), 6);
    const float xs[] = {-5, -5, 5, 5, 5, -5}, ys[] = {-10, 10, -10, -10, 10, 10};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m->vertices()[i].x, xs[i]) << i;
        EXPECT_EQ(m->vertices()[i].y, ys[i]) << i;
        EXPECT_EQ(m->uv()[i].x, xs[i] > 0 ? 1.0f : 0.0f);
        EXPECT_EQ(m->uv()[i].y, ys[i] > 0 ? 1.0f : 0.0f);
    }
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 3, 5, 4}));
    EXPECT_TRUE(m->isDynamic());
    Utils::MeshUtil::ChangeMeshColor(*m, {1, 0, 0, 0.5f});
    for (const auto& c : m->colors()) EXPECT_EQ(c.a, 0.5f);
}

// The page here is 100 x 100 with its centre at UV 0.5, so a corner's UV is (corner + 50) / 100:
// the unrotated corner (-5, -5) gives (-5 + 50) / 100 = 0.45 on both axes. Positive rotation turns
// counterclockwise, which takes that corner to (5, -5) and its UV to (0.55, 0.45).
TEST(MeshUtilTest, SecondUvChannelIsThePageUvOfEachCorner) {
    testing_support::TestWorld tw;
    auto m = Utils::MeshUtil::CreatePlaneMesh(10, 10);
    struct Case { float rotation; std::vector<engine::Vector2> uv; };
    const Case cases[] = {
        {0, {{0.45f, 0.45f}, {0.45f, 0.55f}, {0.55f, 0.45f}, {0.55f, 0.45f}, {0.55f, 0.55f}, {0.45f, 0.55f}}},
        // Turned a quarter: the first corner (-5, -5) lands on (5, -5).
        {90, {{0.55f, 0.45f}, {0.45f, 0.45f}, {0.55f, 0.55f}, {0.55f, 0.55f}, {0.45f, 0.55f}, {0.45f, 0.45f}}},
    };
    for (const Case& k : cases) {
        Utils::MeshUtil::UpdateMeshUV2(*m, 10, 10, {0, 0}, k.rotation, 100, 100, {0, 0});
        auto uv = Uv2(*m);
        ASSERT_EQ(uv.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(uv[i].x, k.uv[i].x, 1e-5f) << "rotation " << k.rotation << " corner " << i;
            EXPECT_NEAR(uv[i].y, k.uv[i].y, 1e-5f) << "rotation " << k.rotation << " corner " << i;
        }
    }
    // What UpdateMeshUV3 writes is read back through uv4(), and each vertex holds the same pair,
    // so the value stays constant across the swatch.
    Utils::MeshUtil::UpdateMeshUV3(*m, {0.25f, 0.75f});
    for (const auto& v : m->uv4()) {
        EXPECT_EQ(v.x, 0.25f);
        EXPECT_EQ(v.y, 0.75f);
    }
}

TEST_F(PaintTest, InstanceMakesAFilledPoolWhenTheSceneHasNone) {
    MeshPool* pool = MeshPool::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject()->name(), "MeshPool");
    EXPECT_EQ(pool->FreeCount(), MeshPool::InitPoolSize);
    EXPECT_EQ(MeshPool::Instance(), pool);
}

TEST_F(PaintTest, InstanceReturnsAPlacedPoolEmptyAndWarnsOfASecond) {
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<MeshPool>();
    EXPECT_EQ(MeshPool::Instance(), placed);
    EXPECT_EQ(placed->FreeCount(), 0) << "a pool placed in the scene grows on demand";
    // The old world is destroyed before the new one is built; assigning the new world directly
    // would construct it while the first still existed. The placed pool belongs to the old world
    // and plays no part from here on.
    tw.reset();
    tw = std::make_unique<testing_support::TestWorld>();
    // Two pools built while the world holds waking back: the first serves, the error is logged.
    tw->world->SuspendLifecycle();
    auto* first = engine::GameObject::Create("A")->AddComponent<MeshPool>();
    engine::GameObject::Create("B")->AddComponent<MeshPool>();
    // Capture begins once both pools exist, so the expected list holds just what the Instance()
    // call logs.
    engine::ScopedLogCapture log;
    EXPECT_EQ(MeshPool::Instance(), first);
    EXPECT_EQ(log->Messages(engine::LogType::Error),
              (std::vector<std::string>{"[Singleton] Something went really wrong  - there should never be more than 1 "
                                        "singleton! Reopening the scene might fix it."}));
    tw->world->ResumeLifecycle();
}

// The lease count goes five past the initial pool size, so the pool must first empty its queue and
// then create five meshes.
TEST_F(PaintTest, LeasedMeshesComeBackOneFrameLaterAndSwatchesHaveTheBrushMinimum) {
    MakePage();
    page.lineConfig->brush->minSize = {1, 1};
    BrushContext& c = NewContext();
    MeshPool* pool = MeshPool::Instance();
    tw->Step();
    Tools::Point::Point tiny;
    tiny.Reset();
    // The swatch would be 100 * 0.005 = 0.5 px wide. Vertex 4 is the upper right corner, at half
    // the width, so the expected 0.5 means a width of 1 px; without the minimum it would be 0.25.
    tiny.Size = {100, 100};
    tiny.Scale = 0.005f;
    std::vector<std::shared_ptr<engine::Mesh>> leased;
    for (int i = 0; i < MeshPool::InitPoolSize + 5; ++i) leased.push_back(pool->GetMesh(c, tiny, {0.5f, 0.5f}));
    EXPECT_EQ(leased.front()->vertices()[4].x, 0.5f) << "a 0.5 px swatch gets the brush's 1 x 1 minimum";
    EXPECT_EQ(pool->FreeCount(), 0) << "nothing leased in this frame is handed out again";
    EXPECT_EQ(pool->MeshesCreated(), MeshPool::InitPoolSize + 5);
    // Dropping the test's references does not lose the meshes: the free count after the step still
    // reaches the full number, so the pool keeps its own hold on them.
    leased.clear();
    tw->Step();
    EXPECT_EQ(pool->FreeCount(), MeshPool::InitPoolSize + 5) << "back in the queue at the next frame";
    // These 50 leases share one frame and none can be reused within it, so the check below needs
    // InitPoolSize + 5 to be at least 50.
    for (int i = 0; i < 50; ++i) pool->GetMesh(c, tiny, {0.5f, 0.5f});
    EXPECT_EQ(pool->MeshesCreated(), MeshPool::InitPoolSize + 5) << "a warm pool makes no mesh";
}

// Drawing shows in the status: ReadyToApply turns into CopiedToCanvas, while the other three
// swatches keep theirs. Leasing shows in the drop of the free count, which is 4 because each
// swatch takes a mesh whether or not it is drawn.
TEST_F(PaintTest, RenderFilterLeasesEverySwatchButDrawsOnlyDueOnes) {
    MakePage();
    page.lineConfig->brush =
        ChainBrush({std::make_shared<Tools::Filters::Render::RenderSwatchWithPointMaterial>()});
    BrushContext& c = NewContext();
    MeshPool* pool = MeshPool::Instance();
    for (auto s : {PointStatus::CopiedToCanvas, PointStatus::NotSet, PointStatus::Temporary, PointStatus::ReadyToApply})
        Push(c.Points(), s);
    c.AddPoint({0, 0});  // an input point gets no mesh
    const int before = pool->FreeCount();
    c.ApplyFilters(false);
    EXPECT_EQ(before - pool->FreeCount(), 4);
    EXPECT_EQ(Statuses(c.Points()), (std::vector<PointStatus>{PointStatus::CopiedToCanvas, PointStatus::NotSet,
                                                              PointStatus::Temporary, PointStatus::CopiedToCanvas}));
}
