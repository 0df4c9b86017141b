/*
 * Shows promoted offers in a scrolling list and opens an offer's web page once a click has passed
 * the gate. Start picks the source: the cloud path downloads the offer list and the pictures and
 * rewrites the disk cache as it goes, while the local path rebuilds the items from that cache.
 * Both hand SetItems the list twice over, and an error on the cloud path leads to the local one.
 * The two paths share the cache's file names and record order, so a change to one needs the same
 * change in the other. FixedUpdate steers the strip independently of loading.
 */
#include "Packages/CrossPromo/CrossPromoAdapter.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Packages/CrossPromo/CrossPromoServer.h"
#include "Packages/GateWindow/Scripts/GateSignal.h"
#include "engine/async/CancellationToken.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/di/DiContainer.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/net/Url.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/render/Sprite.h"
#include "engine/storage/DataFiles.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/CanvasGroup.h"

namespace {

constexpr const char* kJsonName = "JSON";
constexpr const char* kPicturePrefix = "Pic";
constexpr const char* kUrlKey = "button_url";

engine::DataFiles Files() {
    const std::string root = engine::Application::persistentDataPath();
    return root.empty() ? engine::DataFiles() : engine::DataFiles(root);
}

std::string CacheName(const std::string& filename, const char* extension) {
    return std::string(CrossPromoAdapter::kCacheFolder) + "/" + filename + extension;
}

// Reads at most `cap` bytes of a file; empty when it cannot be opened.
std::string ReadPrefix(const std::filesystem::path& path, size_t cap) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // The buffer is made at the full cap and then shrunk to what was really read, so a short file
    // gives a short string.
    std::string out(cap, '\0');
    in.read(out.data(), static_cast<std::streamsize>(cap));
    out.resize(static_cast<size_t>(in.gcount()));
    return out;
}

// Width and height from a PNG's header, or false when the bytes do not start like a PNG.
bool PngSize(const std::string& bytes, uint32_t& width, uint32_t& height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG begins with 8 signature bytes, a 4-byte chunk length and the type IHDR at 12, then the
    // width at 16 and the height at 20, so 24 bytes are the least that hold both sizes.
    if (bytes.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[static_cast<size_t>(i)]) != signature[i]) return false;
    if (bytes.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // PNG numbers are big-endian: the bytes 00 00 01 00 give 256.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    width = be32(16);
    height = be32(20);
    return true;
}

bool IsWebAddress(const std::string& url) { return engine::NormaliseWebUrl(url).has_value(); }

// Never rejects an offer: a text field that is absent or not a string becomes empty, and an id
// that is not an integer or does not fit 32 bits leaves the default. The addresses are checked
// later, in LoadDataCloud.
RawItem ParseOffer(const nlohmann::json& j) {
    RawItem r;
    auto text = [&](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    r.app_name = text("app_name");
    r.button_url = text("button_url");
    r.banner_image = text("banner_image");
    r.analytics_name = text("analytics_name");
    auto id = j.find("id");
    if (id != j.end() && id->is_number_integer()) {
        const int64_t v = id->get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) r.id = static_cast<int32_t>(v);
    }
    return r;
}

}  // namespace

// Also creates the cache folder, which is why several callers throw the returned path away: they
// call it just to have the folder there before reading or writing.
std::string CrossPromoAdapter::SaveStringPath() {
    engine::DataFiles files = Files();
    files.CreateFolder(kCacheFolder);
    return files.PathOf(kCacheFolder).string();
}

void CrossPromoAdapter::SaveJs(const std::string& filename, const RawItem& rawItem) {
    (void)SaveStringPath();
    // Appends, so one file collects a record per offer, back to back. LoadDataCloud deletes the
    // file before the first record of a new round, and ReadCachedUrls depends on the order of the
    // records.
    Files().AppendText(CacheName(filename, ".json"), rawItem.ToJson());
}

void CrossPromoAdapter::Save(const std::string& filename, const engine::Texture2D& texture) {
    (void)SaveStringPath();
    Files().WriteAtomic(CacheName(filename, ".png"), texture.EncodeToPNG());
}

std::shared_ptr<engine::Texture2D> CrossPromoAdapter::Load(engine::Vector2Int size, const std::string& filename) {
    engine::DataFiles files = Files();
    (void)SaveStringPath();
    const std::string name = CacheName(filename, ".png");
    if (!files.Exists(name)) return nullptr;
    // The cache holds what came from outside: the same limits as a download, checked before decoding.
    const std::string bytes = ReadPrefix(files.PathOf(name), engine::Http::kMaxPictureBytes + 1);
    uint32_t width = 0, height = 0;
    // The read asked for one byte more than the limit, so a longer result means the file is too
    // big rather than exactly full. PngSize has to run before the size tests because it fills
    // width and height.
    if (bytes.size() > engine::Http::kMaxPictureBytes || !PngSize(bytes, width, height) || width == 0 ||
        height == 0 || width > engine::Http::kMaxPictureSide || height > engine::Http::kMaxPictureSide)
        return nullptr;
    // A requested side below 1 is raised to 1; LoadDataLocal passes {0, 0} and so starts from a
    // 1x1 texture.
    auto texture = std::make_shared<engine::Texture2D>(std::max(size.x, 1), std::max(size.y, 1),
                                                       engine::TextureFormat::RGB24, false);
    if (!texture->LoadImage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())))
        return nullptr;
    return texture;
}

// Searches the text instead of parsing it, since several records written one after another are not
// a single JSON document. Values come back in file order, at most kMaxCachedRecords of them, and
// an unfinished last record is dropped.
std::vector<std::string> CrossPromoAdapter::ReadCachedUrls(const std::string& text) {
    std::vector<std::string> urls;
    const std::string key = kUrlKey;
    size_t from = 0;
    while (static_cast<int>(urls.size()) < kMaxCachedRecords) {
        const size_t found = text.find(key, from);
        if (found == std::string::npos) break;
        // Past the key's closing quote, the colon and the value's opening quote.
        const size_t start = found + key.size() + 3;
        // A text cut off just after the key would put start past the end, where substr throws.
        if (start > text.size()) break;
        const size_t end = text.find('"', start);
        if (end == std::string::npos) break;  // cut short: no end of the value
        urls.push_back(text.substr(start, end - start));
        from = start;
    }
    return urls;
}

void CrossPromoAdapter::Inject(engine::di::DiContainer& container) {
    _analyticsService = container.Resolve<IAnalyticsService>();
    _signalBus = container.Resolve<engine::di::SignalBus>();
}

void CrossPromoAdapter::SetItems(std::vector<CrossPromoItem> items) {
    // Created here too, so that items can be set before Start has run.
    if (!data_) data_ = std::make_unique<engine::ListData<CrossPromoItem>>(*this, true);
    data_->ResetItems(std::move(items), false);
}

std::shared_ptr<engine::Sprite> CrossPromoAdapter::SpriteOf(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return nullptr;
    return engine::Sprite::Create(texture,
                                  engine::Rect(0, 0, static_cast<float>(texture->width()),
                                               static_cast<float>(texture->height())),
                                  {1, 1});
}

void CrossPromoAdapter::Start() {
    if (!data_) data_ = std::make_unique<engine::ListData<CrossPromoItem>>(*this, true);
    ListAdapterBase::Start();
    LoadData();
}

void CrossPromoAdapter::LoadData() {
    // Only the windowed game (the one that may start the system browser) asks the game's own server;
    // headless runs and tests reach only a server the environment names, and otherwise use the cache.
    const bool mayAsk = CrossPromo::ServerFromEnvironment() || engine::Browser::Of(world()).usesSystemOpener();
    // The cloud task is not awaited: Start returns while the downloads go on, and the list is
    // filled when they finish.
    if (mayAsk && engine::Reachability::Of(world()).internetReachability() != engine::NetworkReachability::NotReachable)
        LoadDataCloud().Forget();
    else
        LoadDataLocal();
}

engine::Task<> CrossPromoAdapter::LoadDataCloud() {
    // The adapter can be destroyed while the coroutine is suspended, so self and the token are
    // checked after each co_await, before any member is touched.
    engine::Ref<CrossPromoAdapter> self(this);
    const engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(this);
    loading_ = true;
    bool fallBack = false;
    try {
        auto& platform = engine::PlatformInfo::Of(world());
        const std::string url = CrossPromo::OffersUrl(CrossPromo::ServerAddress(), platform.offerPlatformName(),
                                                      platform.applicationIdentifier());
        engine::HttpResponse answer = co_await engine::Http::Of(world()).GetText(url, token, engine::HttpOptions());
        if (!self || token.IsCancellationRequested()) co_return;
        const nlohmann::json offers = nlohmann::json::parse(answer.body);
        // The throws here and below end in the std::exception handler, which logs the text and
        // falls back to the cache. Up to this point the old cache is untouched.
        if (!offers.is_array()) throw std::runtime_error("the offer list is not a JSON array");
        rawData_.clear();
        for (const auto& offer : offers) {
            if (!offer.is_object()) throw std::runtime_error("an offer is not a JSON object");
            rawData_.push_back(ParseOffer(offer));
        }

        engine::DataFiles files = Files();
        (void)SaveStringPath();
        // SaveJs appends, so without this the old records would stay in front of the new ones and
        // be paired with the wrong pictures. An error after this line falls back to a cache that
        // holds just the offers saved so far.
        files.Delete(CacheName(kJsonName, ".json"));
        std::vector<CrossPromoItem> items;
        // Counts saved offers, not received ones, so that picture n belongs to record n in the
        // file. If the first of three offers is skipped, the second is stored as Pic0 and the
        // third as Pic1.
        int counter = 0;
        for (const RawItem& offer : rawData_) {
            if (!IsWebAddress(offer.button_url) || !IsWebAddress(offer.banner_image)) {
                engine::Debug::LogWarning(std::string(kLogPrefix) + "skipped the offer '" + offer.app_name +
                                          "': its button_url and banner_image must be http or https addresses");
                continue;
            }
            engine::PictureResponse banner =
                co_await engine::Http::Of(world()).GetPicture(offer.banner_image, token, engine::HttpOptions());
            if (!self || token.IsCancellationRequested()) co_return;
            Save(kPicturePrefix + std::to_string(counter), *banner.texture);
            ++counter;
            SaveJs(kJsonName, offer);
            items.push_back({offer.button_url, offer.app_name, SpriteOf(banner.texture)});
        }
        // Two offers A and B are listed as A, B, A, B. The cache keeps each offer once, and
        // LoadDataLocal doubles its list in the same way.
        std::vector<CrossPromoItem> twice = items;
        twice.insert(twice.end(), items.begin(), items.end());
        SetItems(std::move(twice));
    } catch (const engine::OperationCanceledException&) {
        co_return;  // the scene ended: nothing more is written
    } catch (const std::exception& e) {
        if (!self) co_return;
        engine::Debug::LogWarning(std::string(kLogPrefix) + e.what());
        // The fallback waits until the handler is left and loading_ is cleared.
        fallBack = true;
    }
    if (!self) co_return;
    loading_ = false;
    if (fallBack) LoadDataLocal();
}

// Rebuilds the list from the cached records and pictures. With no record file, or on an error
// while reading it, the window is made invisible through its CanvasGroup and the items stay as
// they are; a file without usable records gives an empty list instead.
void CrossPromoAdapter::LoadDataLocal() {
    engine::DataFiles files = Files();
    std::string text;
    try {
        (void)SaveStringPath();
        const std::string name = CacheName(kJsonName, ".json");
        // A file longer than the limit is cut there, and ReadCachedUrls copes with the broken last
        // record.
        if (files.Exists(name)) text = ReadPrefix(files.PathOf(name), engine::Http::kMaxTextBytes);
        else text.clear();
        if (!files.Exists(name)) {
            if (auto* group = window_ ? window_->GetComponent<engine::CanvasGroup>() : nullptr) group->SetAlpha(0);
            return;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(kLogPrefix) + e.what());
        if (auto* group = window_ ? window_->GetComponent<engine::CanvasGroup>() : nullptr) group->SetAlpha(0);
        return;
    }
    std::vector<CrossPromoItem> items;
    int counter = 0;
    for (const std::string& url : ReadCachedUrls(text)) {
        auto texture = Load({0, 0}, kPicturePrefix + std::to_string(counter));
        // Advanced before the checks, so a skipped record still uses up its number: if Pic0 is
        // damaged, the second address is still matched with Pic1. The warning below therefore
        // names counter - 1.
        ++counter;
        if (!IsWebAddress(url)) {
            engine::Debug::LogWarning(std::string(kLogPrefix) + "skipped a cached offer: '" + url +
                                      "' is not an http or https address");
            continue;
        }
        if (!texture) {
            engine::Debug::LogWarning(std::string(kLogPrefix) + "skipped a cached offer: its picture " +
                                      kPicturePrefix + std::to_string(counter - 1) + ".png is missing or damaged");
            continue;
        }
        // Only the address is read back from the cache, so the name is empty here, and a click on
        // such an item reports an empty name.
        items.push_back({url, std::string(), SpriteOf(texture)});
    }
    std::vector<CrossPromoItem> twice = items;
    twice.insert(twice.end(), items.begin(), items.end());
    SetItems(std::move(twice));
}

// Builds a holder and shows its item at once; later changes of item go through UpdateViewsHolder.
// The index is not checked, so it must lie within the current data.
std::unique_ptr<CrossPromoButtonsHolder> CrossPromoAdapter::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<CrossPromoButtonsHolder>();
    holder->Init(*parameters().itemPrefab, parameters().content, itemIndex, true, true);
    const CrossPromoItem& item = Data()[itemIndex];
    holder->root()->SetName(item.name);
    BindClick(*holder);
    if (holder->backgroundImage) holder->backgroundImage->SetSprite(item.image);
    return holder;
}

void CrossPromoAdapter::UpdateViewsHolder(CrossPromoButtonsHolder& holder) {
    const CrossPromoItem& item = Data()[holder.itemIndex];
    // Name and sprite are written only when they differ, so updating a holder that already shows
    // the right item sets nothing.
    if (holder.root()->name() != item.name) holder.root()->SetName(item.name);
    if (holder.backgroundImage && holder.backgroundImage->sprite() != item.image)
        holder.backgroundImage->SetSprite(item.image);
}

// One listener per holder, made with it: a click takes the item the holder shows at that moment, so
// re-binding a recycled holder while the strip scrolls changes no listener (and allocates nothing).
void CrossPromoAdapter::BindClick(CrossPromoButtonsHolder& holder) {
    if (!holder.button) return;
    // Clearing first keeps it to one listener, so one click cannot fire the gate twice.
    holder.button->onClick().RemoveAllListeners();
    engine::Ref<CrossPromoAdapter> self(this);
    CrossPromoButtonsHolder* shown = &holder;  // owned by this adapter, which the listener checks first
    (void)holder.button->onClick().AddListener([self, shown] {
        if (!self || !self->_signalBus || !self->data_) return;
        // The list may have been replaced by a shorter one since the holder was last bound, so its
        // index is tested against the present count.
        if (shown->itemIndex < 0 || shown->itemIndex >= self->data_->Count()) return;
        const CrossPromoItem& item = (*self->data_)[shown->itemIndex];
        // The gate runs it only after a right answer.
        self->_signalBus->Fire(GateSignal([self, url = item.url, name = item.name] {
            if (!self) return;
            if (self->_analyticsService)
                self->_analyticsService->SendReport({"funnel", "main.menu", "crosspromo.click", name});
            engine::Browser::Of(self->world()).Open(url);
        }));
    });
}

// Sets the strip's velocity at every fixed step. It runs left until a sideways swipe picks a
// direction, and that direction then holds until another sideways swipe changes it.
void CrossPromoAdapter::FixedUpdate() {
    auto setVelocity = [this](engine::Vector2 v) {
        commanded_ = v;
        SetVelocity(v);
    };
    if (!rightMove_ && !leftMove_) setVelocity({-kScrollSpeed, 0});
    for (const engine::Touch& touch : engine::Input::touches()) {
        // A swipeID_ of -1 means no finger is being followed; while one is, other fingers that
        // touch down are ignored.
        if (touch.phase == engine::TouchPhase::Began && swipeID_ == -1) {
            swipeID_ = touch.fingerId;
            startPos_ = touch.position;
        } else if (touch.fingerId == swipeID_ && touch.phase == engine::TouchPhase::Moved) {
            const engine::Vector2 offset{touch.position.x - startPos_.x, touch.position.y - startPos_.y};
            // The first move away from the start point decides the swipe, however small it is, and
            // frees swipeID_ for the next touch.
            if (std::sqrt(offset.x * offset.x + offset.y * offset.y) > 0) {
                swipeID_ = -1;
                // Only a mostly horizontal move counts: an offset of (12, -5) turns the strip
                // right, while (3, 8) or an exact diagonal leaves the direction alone. Both flags
                // are set together, so they are never both true.
                if (std::fabs(offset.x) > std::fabs(offset.y)) {
                    rightMove_ = offset.x > 0;
                    leftMove_ = offset.x < 0;
                }
            }
        }
    }
    // Comes after the touch loop, so a new swipe replaces the default velocity within the same
    // step.
    if (rightMove_)
        setVelocity({kScrollSpeed, 0});
    else if (leftMove_)
        setVelocity({-kScrollSpeed, 0});
}

void CrossPromoAdapter::OnDestroy() { ListAdapterBase::OnDestroy(); }
