// The page: pointer positions, input bounds, strokes cut at the bounds, page switches and page files.
// Float tolerances of 1e-4 to 1e-2 px in these tests absorb single-precision rounding (positions built by
// repeated additions of a step, camera matrices); none is coarser unless its line says why.
#include "tests/game/paint/PaintTestSupport.h"

#include <filesystem>
#include <fstream>

#include "Plugins/Paint/Scripts/Controllers/Drawer.h"
#include "Plugins/Paint/Scripts/Controllers/MeshPool.h"
#include "Plugins/Paint/Scripts/Controllers/RenderTextureCamera.h"
#include "Plugins/Paint/Scripts/Utils/TextureUtil.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Texture.h"

using namespace paint_test;
namespace fs = std::filesystem;

namespace {
// Records every input point the chain receives and whether its pass was the last.
class Recorder : public Tools::Filters::FilterWithNextNode {
public:
    const char* MenuPath() const override { return "Test/Recorder"; }
    std::vector<std::pair<engine::Vector2, bool>> points;

protected:
    // Adds one entry per pass, not per input point, and relies on the pass having at least one
    // input point. The entry is the newest position together with the end-of-line flag.
    bool FilterBody(Tools::BrushContext& c) override {
        points.push_back({c.BasePoints().Last()->Value().Position, c.IsLastPointInLine});
        return true;
    }
};

// Builds the pointer event that would hit a given world position, by projecting it through the
// camera that the page later uses to convert it back. Positions are in world units, 100 canvas
// pixels each, so {4, 0} means 400 px. The default id 0 is the line that HasLine(0) asks about.
engine::PointerEventData At(engine::Camera* cam, engine::Vector2 world, int id = 0) {
    engine::PointerEventData e;
    engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    e.position = {s.x, s.y};
    e.pointerId = id;
    return e;
}
}  // namespace

// Input bounds reach 300 px beyond each page edge: 1024 / 2 + 300 = 812 and 512 / 2 + 300 = 556.
// The collider covers the page alone, in world units: 1024 / 100 = 10.24. The camera's
// orthographic size is half the page height, 512 / 2 = 256, and its aspect is 1024 / 512 = 2.
TEST_F(PaintTest, PageSetUpSizesBoundsColliderAndCamera) {
    MakePage(BlankPage(1024, 512));
    auto* p = page.backLayer;
    EXPECT_FLOAT_EQ(p->InputBounds().min().x, -812);
    EXPECT_FLOAT_EQ(p->InputBounds().max().x, 812);
    EXPECT_FLOAT_EQ(p->InputBounds().min().y, -556);
    EXPECT_FLOAT_EQ(p->InputBounds().max().y, 556);
    EXPECT_FLOAT_EQ(p->collider->size().x, 10.24f);
    EXPECT_FLOAT_EQ(p->collider->size().y, 5.12f);
    EXPECT_FLOAT_EQ(page.renderCamera->orthographicSize(), 256);
    EXPECT_FLOAT_EQ(page.renderCamera->aspect(), 2);
    EXPECT_EQ(page.renderCamera->clearFlags(), engine::CameraClearFlags::Nothing);
    EXPECT_TRUE(page.renderCamera->clearPending()) << "the page starts cleared to its colour at the first render";
    EXPECT_EQ(p->PageTexture()->width(), 1024);
    EXPECT_EQ(p->PageTexture()->filterMode(), engine::FilterMode::Point);
}

TEST_F(PaintTest, PointerWorldPositionTimesOneHundredIsTheCanvasPosition) {
    MakePage();
    engine::Vector2 c = page.backLayer->ToCanvas(At(pointerCamera, {1.5f, -2}).position);
    EXPECT_NEAR(c.x, 150, 1e-3f);
    EXPECT_NEAR(c.y, -200, 1e-3f);
}

// The pointer goes through 0, 400, 820 and 300 px. The first two positions each give a pass; 820
// is over the bound, so the line is closed with a repeat of 400. Coming back inside does not
// reopen it, and the later drag, end of drag and pointer up add no points, which leaves three
// entries.
TEST_F(PaintTest, AStrokeThatLeavesTheBoundsEndsAtItsLastInsidePosition) {
    auto rec = std::make_shared<Recorder>();
    MakePage(BlankPage(1024, 512), ChainBrush({rec}));
    int starts = 0, stops = 0;
    page.backLayer->StartSound = [&] { ++starts; };
    page.backLayer->StopSound = [&] { ++stops; };
    auto down = At(pointerCamera, {0, 0});
    page.backLayer->OnPointerDown(down);
    auto inside = At(pointerCamera, {4, 0});
    page.backLayer->OnDrag(inside);
    auto outside = At(pointerCamera, {8.2f, 0});  // 820 px: past the 812 px bound
    page.backLayer->OnDrag(outside);
    auto back = At(pointerCamera, {3, 0});
    page.backLayer->OnDrag(back);
    page.backLayer->OnEndDrag(back);
    page.backLayer->OnPointerUp(back);
    ASSERT_EQ(rec->points.size(), 3u);
    EXPECT_NEAR(rec->points[1].first.x, 400, 1e-2f);
    EXPECT_FALSE(rec->points[1].second);
    EXPECT_NEAR(rec->points[2].first.x, 400, 1e-2f) << "the last inside position once more, as the last pass";
    EXPECT_TRUE(rec->points[2].second);
    EXPECT_TRUE(page.backLayer->GetDrawer().IsLineTerminated());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1) << "the pointer up still runs its callback";
}

// Both events arrive for one gesture and their order may differ, so each order is tried. The first
// closes the line at its own position, 1 unit = 100 px, and the second, at 200 px, must find no
// line and add nothing. The page is shared by both cases, so the second also needs the first to
// have left no open line.
TEST_F(PaintTest, EndOfDragAndPointerUpEndTheLineOnce) {
    auto rec = std::make_shared<Recorder>();
    MakePage(BlankPage(1024, 512), ChainBrush({rec}));
    struct Case { bool dragEndsFirst; };
    for (Case k : {Case{true}, Case{false}}) {
        rec->points.clear();
        auto a = At(pointerCamera, {0, 0}), b = At(pointerCamera, {1, 0}), c = At(pointerCamera, {2, 0});
        page.backLayer->OnPointerDown(a);
        if (k.dragEndsFirst) {
            page.backLayer->OnEndDrag(b);
            page.backLayer->OnPointerUp(c);
        } else {
            page.backLayer->OnPointerUp(b);
            page.backLayer->OnEndDrag(c);
        }
        ASSERT_EQ(rec->points.size(), 2u);
        EXPECT_NEAR(rec->points[1].first.x, 100, 1e-2f) << "whichever comes first ends the line";
        EXPECT_TRUE(rec->points[1].second);
        EXPECT_FALSE(page.backLayer->GetDrawer().HasLine(0));
    }
}

// Drives the drawer directly, without pointer events. Three passes are expected from two calls:
// the start of the first line, its closing pass at (50, 0), and the first pass of the new line at
// the same position. Only the flag tells the last two apart.
TEST_F(PaintTest, APointerDownOnAnOpenLineEndsItAtTheNewPosition) {
    auto rec = std::make_shared<Recorder>();
    MakePage(BlankPage(1024, 512), ChainBrush({rec}));
    Controllers::Drawer& d = page.backLayer->GetDrawer();
    d.BeginLine(page.lineConfig, 3, {0, 0});
    d.BeginLine(page.lineConfig, 3, {50, 0});
    ASSERT_EQ(rec->points.size(), 3u);
    EXPECT_EQ(rec->points[1], std::make_pair(engine::Vector2{50, 0}, true)) << "the open line ends at the new position";
    EXPECT_EQ(rec->points[2], std::make_pair(engine::Vector2{50, 0}, false)) << "and a new one starts there";
    EXPECT_TRUE(d.HasLine(3));
}

TEST_F(PaintTest, StrokesOnAWarmPageMakeNoNewPointNodes) {
    MakePage(RegionPage(1024, 512), content::MakePaintBrushes().marker);
    Controllers::Drawer& d = page.backLayer->GetDrawer();
    // A stroke runs from x = -300 to 300 in 30 steps of 20 px, with y cycling through 0, 5 and 10.
    // The last step already lands on (300, 0), so EndLine repeats that position.
    auto stroke = [&] {
        d.BeginLine(page.lineConfig, 0, {-300, 0});
        for (int i = 1; i <= 30; ++i) d.ContinueLine(0, {-300.0f + 20.0f * i, 5.0f * (i % 3)});
        d.EndLine(0, {300, 0});
        // Leased meshes return to the pool only at the next frame. Without this step the strokes
        // would pile up leases in one frame, and the pool could have to grow however warm it was.
        tw->Step();
    };
    // Two strokes fill the node and mesh stocks before the counters are read; the five that follow
    // are identical, so they must run entirely on recycled objects.
    stroke();
    stroke();
    const int64_t nodes = Tools::BrushContext::NodesCreated();
    const int64_t meshes = Controllers::MeshPool::Instance()->MeshesCreated();
    for (int i = 0; i < 5; ++i) stroke();
    EXPECT_EQ(Tools::BrushContext::NodesCreated(), nodes);
    EXPECT_EQ(Controllers::MeshPool::Instance()->MeshesCreated(), meshes);
}

TEST_F(PaintTest, SetPageConfigKeepsTheTextureForTheSameRoundedSize) {
    MakePage(BlankPage(1024, 512));
    auto before = page.backLayer->PageTexture();
    // 1023.4 rounds up to 1024, so the size in whole pixels is unchanged and both the page and its
    // camera must keep the same texture object, not merely an equal one.
    page.backLayer->SetPageConfig(BlankPage(1023.4f, 512));
    EXPECT_EQ(page.backLayer->PageTexture(), before);
    EXPECT_EQ(page.renderCamera->targetTexture(), before);
    // A real change of size replaces the texture and must reach everything derived from it: the
    // camera's target, its orthographic size (600 / 2 = 300) and the bounds (800 / 2 + 300 = 700).
    page.backLayer->SetPageConfig(BlankPage(800, 600));
    EXPECT_NE(page.backLayer->PageTexture(), before);
    EXPECT_EQ(page.backLayer->PageTexture()->width(), 800);
    EXPECT_EQ(page.renderCamera->targetTexture(), page.backLayer->PageTexture());
    EXPECT_FLOAT_EQ(page.renderCamera->orthographicSize(), 300);
    EXPECT_FLOAT_EQ(page.backLayer->InputBounds().max().x, 700);
}

TEST(TextureUtilTest, RenderTexturesAreRoundedUpAndReplacedOnlyForANewSize) {
    testing_support::TestWorld tw;
    auto rt = Utils::TextureUtil::CreateRenderTexture(1023.4f, 512);
    EXPECT_EQ(rt->width(), 1024);
    EXPECT_EQ(rt->depth(), 0);
    // The comparison is with the rounded size: the texture asked for as 1023.4 already is 1024
    // wide, so the same object comes back.
    EXPECT_EQ(Utils::TextureUtil::UpdateRenderTextureSize(rt, 1024, 512), rt);
    auto other = Utils::TextureUtil::UpdateRenderTextureSize(rt, 800, 600);
    EXPECT_NE(other, rt);
    EXPECT_EQ(other->height(), 600);
}

TEST(ColoringPageConfigTest, PageSizeIsTheRegionPicturesSize) {
    Configs::Page::ColoringPageConfig c;
    // A declared size that differs from the picture's shows which of the two wins.
    c.declaredSize = {1, 1};
    c.regionTexture = std::make_shared<engine::Texture2D>(900, 600);
    EXPECT_EQ(c.GetSize().x, 900.0f);
    EXPECT_EQ(c.GetSize().y, 600.0f);
}

// Redirects the persistent data path to a temporary directory so that saves made here stay out of
// the real one. The path is global to the process, so TearDown puts the earlier value back, and it
// does so before the members, the directory among them, are destroyed.
class PageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(dir.str());
    }
    void TearDown() override { engine::Application::SetPersistentDataPath(saved_); }
    testing_support::TempDir dir;
    testing_support::TestWorld tw;
    std::string saved_;
};

TEST_F(PageFiles, SaveAndLoadUnderPaintSaves) {
    engine::Texture2D t(4, 2, engine::TextureFormat::RGB24);
    t.SetPixel32(1, 1, {200, 10, 30, 255});
    ASSERT_TRUE(Utils::TextureUtil::SaveTextureToFile(t, "racer"));
    EXPECT_TRUE(fs::exists(dir.path() / "PaintSaves" / "racer.png"));
    EXPECT_FALSE(fs::exists(dir.path() / "PaintSaves" / "racer.png.tmp")) << "the temporary file was renamed";
    // The page must be 4 x 2 like the saved texture, since a file of another size is refused, and
    // its unique name must match the name the file was saved under.
    auto page = BlankPage(4, 2);
    page->uniqueName = "racer";
    page->TryLoadStartImageTexture();
    ASSERT_TRUE(page->StartImageTexture);
    EXPECT_EQ(page->StartImageTexture->GetPixel32(1, 1).r, 200);
    EXPECT_EQ(page->StartImageTexture->format(), engine::TextureFormat::RGB24);
}

TEST_F(PageFiles, AMissingDamagedOrForeignFileLoadsAsNone) {
    auto page = BlankPage(4, 2);
    page->uniqueName = "bus";
    auto keep = std::make_shared<engine::Texture2D>(4, 2);
    page->StartImageTexture = keep;
    page->TryLoadStartImageTexture();
    EXPECT_EQ(page->StartImageTexture, keep) << "no file: the start picture stays";
    // An output stream creates the file but not its directory, and this test saves nothing
    // beforehand, so PaintSaves must already exist when the cases are written.
    fs::path file = Utils::TextureUtil::SaveDirPath() / "bus.png";
    struct Case { std::string what; std::vector<uint8_t> bytes; };
    engine::Texture2D big(8, 8);
    const Case cases[] = {
        {"not a picture", {'n', 'o', 't', ' ', 'p', 'n', 'g'}},
        {"a cut-off picture", [] { engine::Texture2D t(4, 2); auto b = t.EncodeToPNG(); b.resize(b.size() / 2); return b; }()},
        {"a picture of another size", big.EncodeToPNG()},
    };
    // Each case overwrites the same bus.png. The stream is a temporary, so it is flushed and
    // closed before the load reads the file. The 8 x 8 picture is a valid PNG and fails only
    // because 4 x 2 is asked for.
    for (const Case& k : cases) {
        { std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(k.bytes.data()), static_cast<std::streamsize>(k.bytes.size())); }
        // A new capture for each case keeps the count at one warning per load rather than a
        // running total.
        engine::ScopedLogCapture log;
        EXPECT_EQ(Utils::TextureUtil::LoadTextureFromFile({4, 2}, "bus"), nullptr) << k.what;
        EXPECT_EQ(log->Messages(engine::LogType::Warning).size(), 1u) << k.what;
    }
}
