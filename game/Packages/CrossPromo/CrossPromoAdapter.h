#pragma once
// The cross-promotion strip: a looping list of banners of the maker's other apps that scrolls by itself.
//
// When it starts it asks the promotion server for the offers (with any internet reachability; the game's own
// server only from the windowed game, whose browser may open pages, any other run only a server named in
// $DOODLEDRIVE_PROMO_SERVER), downloads
// each banner in turn, caches the offers ("CrossPromoTexture/JSON.json", one compact record after another)
// and the banners ("CrossPromoTexture/Pic<N>.png") in the data folder, and shows every offer twice in a row.
// Without a connection, or when the fetch fails (logged as a warning "[CrossPromoAdapter] ..."), it rebuilds
// the strip from the cache; with no cache the window goes transparent.
//
// Offers come from outside and are checked: an offer whose button_url or banner_image is not http(s) is
// skipped with a warning; banners go through the HTTP client's size checks before they are decoded, cached
// pictures through the same limits; the cache rebuild never reads past the text (a record cut short ends the
// rebuild, a record without its picture is skipped). A click puts the parental gate in front of the link
// (GateSignal); after a right answer the click is reported and the page opens. The scene's end cancels a
// fetch still running, and nothing is written after that.
//
// A horizontal swipe anywhere on the screen turns the scrolling direction for the rest of the scene.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Packages/CrossPromo/CrossPromoButtonsHolder.h"
#include "Packages/CrossPromo/CrossPromoItem.h"
#include "Packages/CrossPromo/RawItem.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/di/Hooks.h"
#include "engine/di/SignalBus.h"
#include "engine/render/Texture.h"
#include "engine/ui/ListAdapter.h"

class CrossPromoAdapter : public engine::ListAdapter<CrossPromoButtonsHolder>, public engine::di::IInjectable {
public:
    static constexpr const char* kLogPrefix = "[CrossPromoAdapter] ";
    static constexpr const char* kCacheFolder = "CrossPromoTexture";
    static constexpr int kMaxCachedRecords = 100;
    static constexpr float kScrollSpeed = 50;  // content units per second

    // Editor data: the panel made transparent when there is nothing to show (it carries a canvas group).
    void SetWindow(engine::GameObject* window) { window_ = window; }
    engine::GameObject* window() const { return window_.get(); }

    engine::ListData<CrossPromoItem>& Data() { return *data_; }
    bool hasData() const { return data_ != nullptr; }
    const std::vector<RawItem>& rawData() const { return rawData_; }
    bool rightMove() const { return rightMove_; }
    bool leftMove() const { return leftMove_; }
    int swipeID() const { return swipeID_; }
    // The velocity the last physics step set (the list's own motion may ease it before the frame draws).
    engine::Vector2 commandedVelocity() const { return commanded_; }
    // True while the fetch from the server runs.
    bool loading() const { return loading_; }

    void SetItems(std::vector<CrossPromoItem> items);

    // The cache folder in the data folder (created when missing, every time it is asked for).
    static std::string SaveStringPath();
    // Appends the record's compact JSON to <cache>/<filename>.json.
    static void SaveJs(const std::string& filename, const RawItem& rawItem);
    // Writes the texture as <cache>/<filename>.png, replacing any file of that name.
    static void Save(const std::string& filename, const engine::Texture2D& texture);
    // The picture <cache>/<filename>.png, or null when it is missing, too large or not a PNG.
    static std::shared_ptr<engine::Texture2D> Load(engine::Vector2Int size, const std::string& filename);
    // The addresses of the records in a cache text, in order, at most kMaxCachedRecords; a record cut short
    // ends the list.
    static std::vector<std::string> ReadCachedUrls(const std::string& text);

    void Inject(engine::di::DiContainer& container) override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    std::unique_ptr<CrossPromoButtonsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(CrossPromoButtonsHolder& holder) override;

private:
    void LoadData();
    engine::Task<> LoadDataCloud();
    void LoadDataLocal();
    void BindClick(CrossPromoButtonsHolder& holder);
    static std::shared_ptr<engine::Sprite> SpriteOf(const std::shared_ptr<engine::Texture2D>& texture);

    engine::Ref<engine::GameObject> window_;
    std::unique_ptr<engine::ListData<CrossPromoItem>> data_;
    std::vector<RawItem> rawData_;
    bool rightMove_ = false, leftMove_ = false;
    int swipeID_ = -1;
    engine::Vector2 startPos_;
    engine::Vector2 commanded_;
    bool loading_ = false;
    IAnalyticsService* _analyticsService = nullptr;
    engine::di::SignalBus* _signalBus = nullptr;
};
