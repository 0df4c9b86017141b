#pragma once
// A paintable page in a test world: the page at the origin, a pointer camera, line settings, and filters
// that record what the chain did.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Plugins/Paint/Scripts/Configs/Brush.h"
#include "Plugins/Paint/Scripts/Configs/Page/BlankPageConfig.h"
#include "Plugins/Paint/Scripts/Configs/Page/ColoringPageConfig.h"
#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/LineConfig.h"
#include "content/PaintBrushes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

namespace paint_test {

// Writes "body <name>" and "finaliser <name>" into a shared log; its body answers `pass`.
class Probe : public Tools::Filters::FilterWithNextNode {
public:
    Probe(std::string n, std::vector<std::string>* log, bool pass = true) : log_(log), pass_(pass) { name = std::move(n); }
    const char* MenuPath() const override { return "Test/Probe"; }

protected:
    bool FilterBody(Tools::BrushContext&) override {
        log_->push_back("body " + name);
        return pass_;
    }
    void FilterFinalizer(Tools::BrushContext&) override { log_->push_back("finaliser " + name); }

private:
    std::vector<std::string>* log_;
    bool pass_;
};

// Ends a chain without doing anything.
class Sink : public Tools::Filters::FilterWithNextNode {
public:
    const char* MenuPath() const override { return "Test/Sink"; }

protected:
    bool FilterBody(Tools::BrushContext&) override { return true; }
};

inline std::shared_ptr<Configs::Page::BlankPageConfig> BlankPage(float w, float h) {
    auto p = std::make_shared<Configs::Page::BlankPageConfig>();
    p->size = {w, h};
    p->uniqueName = "test_page";
    return p;
}

// A colouring page whose region picture is one colour all over.
inline std::shared_ptr<Configs::Page::ColoringPageConfig> RegionPage(int w, int h) {
    auto p = std::make_shared<Configs::Page::ColoringPageConfig>();
    p->regionTexture = std::make_shared<engine::Texture2D>(w, h);
    p->regionTexture->Fill({255, 0, 0, 255});
    p->uniqueName = "region_page";
    return p;
}

// Links filters into a chain, first to last, as a brush.
inline std::shared_ptr<Configs::Brush> ChainBrush(std::vector<std::shared_ptr<Tools::Filters::FilterWithNextNode>> fs,
                                                  engine::Vector2 baseSize = {100, 100}) {
    auto b = std::make_shared<Configs::Brush>();
    for (size_t i = 0; i + 1 < fs.size(); ++i) fs[i]->nextFilter = fs[i + 1];
    b->startFilter = fs.front();
    b->baseSize = baseSize;
    return b;
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override { tw = std::make_unique<testing_support::TestWorld>(); }
    void TearDown() override {
        contexts.clear();
        tw.reset();
    }

    // A page (default 1024 x 512) at the origin with the given brush; the pointer camera shows 5 units above
    // and below the centre of a 320 x 240 screen.
    void MakePage(std::shared_ptr<Configs::Page::PageConfig> cfg = nullptr, std::shared_ptr<Configs::Brush> brush = nullptr,
                  engine::Color background = {0, 0, 0, 1}) {
        if (!cfg) cfg = BlankPage(1024, 512);
        if (!brush) brush = ChainBrush({std::make_shared<Sink>()});
        auto* camGo = engine::GameObject::Create("PointerCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        pointerCamera = camGo->AddComponent<engine::Camera>();
        pointerCamera->SetOrthographicSize(5);
        page = content::MakePaintPage(std::move(cfg), std::move(brush), pointerCamera, background);
    }
    Tools::BrushContext& NewContext() {
        contexts.push_back(std::make_unique<Tools::BrushContext>(page.backLayer, page.lineConfig));
        contexts.back()->ResetBrushContext();
        return *contexts.back();
    }

    std::unique_ptr<testing_support::TestWorld> tw;
    engine::Camera* pointerCamera = nullptr;
    content::PaintPage page;
    std::vector<std::unique_ptr<Tools::BrushContext>> contexts;
};

// Statuses of a list, front to back.
inline std::vector<Tools::Point::PointStatus> Statuses(const Tools::PointList& l) {
    std::vector<Tools::Point::PointStatus> out;
    for (auto* n = l.First(); n; n = n->Next()) out.push_back(n->Value().Status);
    return out;
}
inline std::vector<float> Xs(const Tools::PointList& l) {
    std::vector<float> out;
    for (auto* n = l.First(); n; n = n->Next()) out.push_back(n->Value().Position.x);
    return out;
}
// Appends a node with the status to the list.
inline Tools::PointNode* Push(Tools::PointList& l, Tools::Point::PointStatus s, engine::Vector2 pos = {}) {
    auto* n = Tools::BrushContext::GetPointNode();
    n->Value().Status = s;
    n->Value().Position = pos;
    l.AddLast(n);
    return n;
}

}  // namespace paint_test
