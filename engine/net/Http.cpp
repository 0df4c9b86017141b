/*
 * Fetches text and pictures over HTTP without blocking the frame, and tells whether the machine
 * has a usable network interface. A request is a coroutine: Start checks the address and puts a
 * Transfer on the world's curl multi handle, then the coroutine waits for the transfer's done
 * flag. A hook in the Update phase polls the multi handle, which runs the body and header
 * callbacks and marks finished transfers. Cancelling and shutting down set the same flag, and
 * ThrowIfFailed then tells the outcomes apart. Reachability stands apart from this and reads the
 * system's interface list.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <stb_image.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <type_traits>

#include "engine/async/Wait.h"
#include "engine/core/Component.h"
#include "engine/net/Url.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Global setup runs once per process, however many worlds create a Core.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Line ends are cut from the back as well, because curl passes header lines with their CR LF.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return std::string(s);
}

// At least 1, because curl reads a timeout of 0 as its default or as no limit at all. 2.5 s gives
// 2500, and 0.0001 s gives 1.
long Milliseconds(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0 + 0.5)); }

}  // namespace

// Returns the first match. A missing header and an empty one both give an empty string.
std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (EqualsIgnoreCase(k, name)) return v;
    return {};
}

// One GET: its easy handle and what has arrived so far. Shared by the task that waits for it and, while it
// runs, by the multi handle's list.
struct Http::Transfer {
    CURL* easy = nullptr;
    // Set only while the transfer is on the multi handle. It is weak because the Core's list owns
    // the transfer, and a strong pointer back would be a cycle.
    std::weak_ptr<Core> core;
    std::string url;
    bool picture = false;
    // The largest body accepted, in bytes.
    size_t cap = 0;
    std::string body;
    HttpHeaders headers;
    int statusCode = 0;
    std::string effectiveUrl;
    bool overCap = false;
    // The waiting coroutine watches this flag. It is set on success, failure, cancel and shutdown
    // alike, so the other fields must be read to know which it was.
    bool done = false;
    bool canceled = false;
    bool shutDown = false;
    // Stays CURLE_OK after a cancel or a shutdown, which is why those have flags of their own.
    CURLcode result = CURLE_OK;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer();
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
};

// Owns the multi handle and the list of running transfers. The list keeps a transfer alive while
// curl holds raw pointers to it, even if the task that asked for it is gone.
struct Http::Core {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<Transfer>> active;

    Core() {
        InitCurlOnce();
        multi = curl_multi_init();
    }
    // Easy handles have to leave the multi handle before it is cleaned up. Setting done and
    // shutDown lets a task that still waits end with a ShutDown error.
    ~Core() {
        for (auto& t : active) {
            curl_multi_remove_handle(multi, t->easy);
            t->done = true;
            t->shutDown = true;
            t->core.reset();
        }
        active.clear();
        if (multi) curl_multi_cleanup(multi);
    }
    // Takes a transfer off curl and off the list; one that is not listed is left alone. The
    // transfer may be destroyed by this call, so the caller must hold a reference or not touch it
    // afterwards.
    void Remove(Transfer* t) {
        auto it = std::find_if(active.begin(), active.end(), [t](const auto& p) { return p.get() == t; });
        if (it == active.end()) return;
        curl_multi_remove_handle(multi, t->easy);
        t->core.reset();
        auto keep = *it;  // the last reference may be this one: erase first, then let it go
        active.erase(it);
    }
    // Moves the transfers on by whatever can be done without waiting, then collects those that
    // finished. OnBody and OnHeader run inside curl_multi_perform.
    void Poll() {
        if (active.empty()) return;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            // Gives back the Transfer pointer that Start stored on the handle.
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            // Copied now, because curl's message is no longer valid once Remove takes the handle
            // off.
            t->result = msg->data.result;
            // Read what the answer says while the handle still belongs to the multi handle.
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            t->statusCode = static_cast<int>(code);
            char* effective = nullptr;
            if (curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
                t->effectiveUrl = effective;
            // Has to come before Remove, after which `t` may be gone.
            t->done = true;
            Remove(t);
        }
    }
};

Http::Transfer::~Transfer() {
    // A handle must leave its multi handle before it is cleaned up. `core` is empty once Remove or
    // ~Core has detached the transfer, so this doesn't happen twice.
    if (auto c = core.lock()) curl_multi_remove_handle(c->multi, easy);
    if (easy) curl_easy_cleanup(easy);
}

size_t Http::Transfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    // A body of exactly `cap` bytes passes. With a cap of 10 and 8 bytes stored, a chunk of 3 is
    // refused whole.
    if (t->body.size() + n > t->cap) {
        // curl will report a plain write error, so this flag is what tells that the size was the
        // cause.
        t->overCap = true;
        return 0;  // aborts the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// curl calls this for one header line at a time. The data has no terminating zero, so its length
// must be used, and returning anything but `n` would abort the transfer.
size_t Http::Transfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
        t->headers.clear();  // a new answer (after a redirect or an interim 100) starts its own list
        return n;
    }
    // Splits at the first colon, so a value such as '10:30' stays whole. Lines without a name
    // before a colon, like the blank one that ends the headers, are skipped.
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        t->headers.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
    return n;
}

namespace {

using TransferPtr = std::shared_ptr<Http::Transfer>;

// Being noreturn, it lets the cases in ThrowTransferFailure go without a break.
[[noreturn]] void Throw(HttpErrorKind kind, const std::string& url, const std::string& reason) {
    throw HttpError(kind, url, "[Http] GET " + url + ": " + reason);
}

std::string CurlReason(const Http::Transfer& t) {
    // The error buffer has the more detailed text but may be empty; then curl's general text for
    // the code is used.
    std::string s = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(t.result));
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Turns a failed transfer into an HttpError. The flags are looked at before the result code: after
// a shutdown the code still says OK, and after a body over the cap it says write error.
void ThrowTransferFailure(const Http::Transfer& t) {
    if (t.shutDown) Throw(HttpErrorKind::ShutDown, t.url, "the game ended before the answer came");
    // curl gives CURLE_FILESIZE_EXCEEDED itself when the size announced by the server is over the
    // limit.
    if (t.overCap || t.result == CURLE_FILESIZE_EXCEEDED)
        Throw(HttpErrorKind::BodyTooLarge, t.url, "the body is larger than " + std::to_string(t.cap) + " bytes");
    switch (t.result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        Throw(HttpErrorKind::ConnectFailed, t.url, "could not connect (" + CurlReason(t) + ")");
    case CURLE_OPERATION_TIMEDOUT:
        Throw(HttpErrorKind::Timeout, t.url, "no answer within the timeout (" + CurlReason(t) + ")");
    case CURLE_UNSUPPORTED_PROTOCOL:
        // The first address was checked before the transfer started, so this is where a redirect led.
        Throw(HttpErrorKind::RedirectRefused, t.url,
              "a redirect led to an address that is not http or https (" + CurlReason(t) + ")");
    case CURLE_TOO_MANY_REDIRECTS:
        Throw(HttpErrorKind::TooManyRedirects, t.url, "more than " + std::to_string(Http::kMaxRedirects) + " redirects");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        Throw(HttpErrorKind::TlsFailed, t.url, "the secure connection failed (" + CurlReason(t) + ")");
    default:
        Throw(HttpErrorKind::Network, t.url, "the transfer failed (" + CurlReason(t) + ")");
    }
}

// Checks the address and starts the transfer on the multi handle. Throws HttpError for an address that may
// not be fetched: nothing has been sent then.
TransferPtr Start(const std::shared_ptr<Http::Core>& core, const std::string& rawUrl, bool picture,
                  const HttpOptions& options) {
    std::string why;
    auto url = NormaliseWebUrl(rawUrl, &why);
    if (!url) {
        std::string scheme = UrlScheme(rawUrl);
        // An address with another scheme, such as ftp, is UnsupportedScheme; one with no scheme or
        // otherwise malformed is InvalidUrl.
        bool badScheme = !scheme.empty() && scheme != "http" && scheme != "https";
        Throw(badScheme ? HttpErrorKind::UnsupportedScheme : HttpErrorKind::InvalidUrl, rawUrl, why);
    }
    // curl is given raw pointers to this object below, so it must stay at one address for as long
    // as the handle is in use.
    auto t = std::make_shared<Http::Transfer>();
    t->url = url->text;
    t->picture = picture;
    // A limit of 0 in the options means the default for the kind of request.
    t->cap = options.maxBodyBytes ? options.maxBodyBytes : (picture ? Http::kMaxPictureBytes : Http::kMaxTextBytes);
    t->easy = curl_easy_init();
    if (!t->easy || !core->multi) Throw(HttpErrorKind::Network, t->url, "the HTTP client could not start");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Applies to every redirect. One that leads to another scheme ends with
    // CURLE_UNSUPPORTED_PROTOCOL, reported as RedirectRefused.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(Http::kMaxRedirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl require that the certificate's name matches the host.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a path, curl's own default certificates are used.
    if (!options.caBundlePath.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caBundlePath.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
    // Covers the whole transfer, the connection phase and redirects included.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
    // Works on the size that the server announces; OnBody enforces the same cap when none is
    // given.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "DoodleDrive/1.0");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Http::Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Http::Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    if (curl_multi_add_handle(core->multi, e) != CURLM_OK)
        Throw(HttpErrorKind::Network, t->url, "the transfer could not be queued");
    // Set only after the handle was added, so that the destructor doesn't try to remove a handle
    // that never got there.
    t->core = core;
    // Nothing is sent yet; the transfer gets going with the next Poll.
    core->active.push_back(t);
    return t;
}

void Abort(const TransferPtr& t) {
    // A cancel that comes after the end changes nothing, so a finished answer is not turned into a
    // cancelled one.
    if (t->done) return;
    t->canceled = true;
    t->done = true;
    if (auto c = t->core.lock()) c->Remove(t.get());
}

// Aborts the transfer when the token is cancelled; unregisters when the wait is over.
class AbortOnCancel {
public:
    AbortOnCancel(const TransferPtr& t, const CancellationToken& token) {
        // The callback holds a weak pointer, so the registration does not keep the transfer alive.
        std::weak_ptr<Http::Transfer> weak = t;
        registration_ = token.Register([weak] {
            if (auto p = weak.lock()) Abort(p);
        });
    }
    ~AbortOnCancel() { registration_.Dispose(); }
    AbortOnCancel(const AbortOnCancel&) = delete;
    AbortOnCancel& operator=(const AbortOnCancel&) = delete;

private:
    CancellationTokenRegistration registration_;
};

// Cancel is checked first and gives OperationCanceledException, not an HttpError. An HTTP status
// such as 404 is no failure here: text requests return it in the response, and DecodePicture
// throws for it.
void ThrowIfFailed(const Http::Transfer& t) {
    if (t.canceled) throw OperationCanceledException();
    if (t.result != CURLE_OK || t.shutDown) ThrowTransferFailure(t);
}

template <class R>
void FillCommon(const Http::Transfer& t, R& r) {
    r.statusCode = t.statusCode;
    // The address after redirects, or the requested one if curl gave none.
    r.url = t.effectiveUrl.empty() ? t.url : t.effectiveUrl;
    r.headers = t.headers;
}

// Checks from cheap to costly: the status, the picture's header, its size, then the full decoding.
// The body is released at the end because the texture has been made from it.
PictureResponse DecodePicture(Http::Transfer& t) {
    PictureResponse r;
    FillCommon(t, r);
    if (r.statusCode < 200 || r.statusCode >= 300)
        Throw(HttpErrorKind::HttpStatus, t.url, "the server answered " + std::to_string(r.statusCode));
    const auto* bytes = reinterpret_cast<const stbi_uc*>(t.body.data());
    int w = 0, h = 0, n = 0;
    // Reads just the picture's header for its width and height, so an oversized picture is refused
    // before its pixels are decoded.
    if (t.body.empty() || !stbi_info_from_memory(bytes, static_cast<int>(t.body.size()), &w, &h, &n))
        Throw(HttpErrorKind::NotAPicture, t.url, "the body is not a picture");
    if (w > Http::kMaxPictureSide || h > Http::kMaxPictureSide)
        Throw(HttpErrorKind::PictureTooLarge, t.url,
              "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, larger than " +
                  std::to_string(Http::kMaxPictureSide) + " x " + std::to_string(Http::kMaxPictureSide));
    r.texture = Texture2D::FromImage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(t.body.data()), t.body.size()));
    if (!r.texture) Throw(HttpErrorKind::NotAPicture, t.url, "the body is not a picture");
    t.body.clear();
    t.body.shrink_to_fit();
    return r;
}

// One request from start to answer, in one coroutine. Its first step (the address check and the start of
// the transfer) runs inside the call, so an address that may not be fetched leaves a Faulted task behind
// before the call returns. `keep` holds a linked token source for as long as the request runs.
template <class R>
Task<R> Run(std::shared_ptr<Http::Core> core, std::string url, bool picture, HttpOptions options,
            CancellationToken token, std::shared_ptr<CancellationTokenSource> keep) {
    // Parameters live as long as the coroutine. Moving this one out leaves it empty, so the reset
    // after Start really lets go of the Core.
    std::shared_ptr<Http::Core> multi = std::move(core);
    CancellationToken cancel = std::move(token);
    std::shared_ptr<CancellationTokenSource> linked = std::move(keep);
    TransferPtr t = Start(multi, url, picture, options);
    // A waiting request must not keep the Core alive; otherwise ~Http could not end it with
    // ShutDown.
    multi.reset();
    {
        // The block ends the cancel registration as soon as the wait is over, before the result is
        // examined.
        AbortOnCancel abort(t, cancel);
        // The predicate holds a plain pointer: `t` keeps the transfer alive, and a wait's predicate is a
        // temporary whose copies must not own anything.
        const Http::Transfer* watched = t.get();
        co_await WaitUntil([watched] { return watched->done; }, cancel);
    }
    ThrowIfFailed(*t);
    if constexpr (std::is_same_v<R, PictureResponse>) {
        co_return DecodePicture(*t);
    } else {
        HttpResponse r;
        FillCommon(*t, r);
        r.body = std::move(t->body);
        co_return r;
    }
}

// Gives a source that is cancelled by the caller's token or by the owner's destruction, whichever
// comes first. Run holds on to it for the length of the request.
std::shared_ptr<CancellationTokenSource> LinkToOwner(Component* owner, const CancellationToken& token) {
    return std::make_shared<CancellationTokenSource>(
        CancellationTokenSource::CreateLinkedTokenSource(token, GetCancellationTokenOnDestroy(owner)));
}

}  // namespace

Http::Http(World& world) : world_(world), core_(std::make_shared<Core>()) {
    // Just before tasks resume in Update, so a transfer that ends in this poll goes on in the same frame.
    hook_ = world_.AddHook(Phase::Update, [core = core_] { core->Poll(); }, kAsyncHookOrder - 1);
}

// The hook's lambda has its own reference to the Core, so both must go before ~Core can run and
// end the open transfers.
Http::~Http() {
    world_.RemoveHook(hook_);
    core_.reset();
}

size_t Http::activeTransfers() const { return core_->active.size(); }

Task<HttpResponse> Http::GetText(std::string url, CancellationToken token, HttpOptions options) {
    return Run<HttpResponse>(core_, std::move(url), false, options, std::move(token), nullptr);
}

Task<PictureResponse> Http::GetPicture(std::string url, CancellationToken token, HttpOptions options) {
    return Run<PictureResponse>(core_, std::move(url), true, options, std::move(token), nullptr);
}

Task<HttpResponse> Http::GetText(Component* owner, std::string url, CancellationToken token, HttpOptions options) {
    auto linked = LinkToOwner(owner, token);
    // The request belongs to the owner's world, which need not be the current one; without an
    // owner the current world is used.
    World& w = owner ? owner->world() : World::Current();
    // `linked` is copied, not moved, since another argument of the same call reads it and the
    // order of evaluation is not fixed.
    return Run<HttpResponse>(Of(w).core_, std::move(url), false, options, linked->Token(), linked);
}

Task<PictureResponse> Http::GetPicture(Component* owner, std::string url, CancellationToken token, HttpOptions options) {
    auto linked = LinkToOwner(owner, token);
    World& w = owner ? owner->world() : World::Current();
    return Run<PictureResponse>(Of(w).core_, std::move(url), true, options, linked->Token(), linked);
}

Task<HttpResponse> Http::Text(std::string url, CancellationToken token, HttpOptions options) {
    return Of(World::Current()).GetText(std::move(url), std::move(token), options);
}

Task<PictureResponse> Http::Picture(std::string url, CancellationToken token, HttpOptions options) {
    return Of(World::Current()).GetPicture(std::move(url), std::move(token), options);
}

// ---- reachability

NetworkReachability Reachability::Internet() { return Of(World::Current()).internetReachability(); }

// An override wins; without one the interfaces are listed anew on every call.
NetworkReachability Reachability::internetReachability() const {
    if (overridden_) return value_;
    return Classify(ListInterfaces());
}

// One interface must meet every condition at once. A loopback with an address plus a card that is
// up but has none gives NotReachable.
NetworkReachability Reachability::Classify(const std::vector<NetworkInterfaceInfo>& interfaces) {
    for (const auto& i : interfaces)
        if (i.up && i.running && !i.loopback && i.hasAddress) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceInfo> Reachability::ListInterfaces() {
    std::vector<NetworkInterfaceInfo> out;
    ifaddrs* list = nullptr;
    // A failed query gives an empty list, which Classify reads as NotReachable.
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // The system returns one entry per address, so a card with IPv4 and IPv6 shows up several
        // times. Entries with the same name are merged into one.
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& i) { return i.name == a->ifa_name; });
        if (it == out.end()) {
            out.push_back({a->ifa_name, false, false, false, false});
            it = out.end() - 1;
        }
        it->up = it->up || (a->ifa_flags & IFF_UP);
        it->running = it->running || (a->ifa_flags & IFF_RUNNING);
        it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK);
        // Some entries have no address; their flags have been counted by now.
        if (!a->ifa_addr) continue;
        if (a->ifa_addr->sa_family == AF_INET) it->hasAddress = true;
        if (a->ifa_addr->sa_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            // A machine gives itself a link-local IPv6 address without any router, so it is no
            // sign of a connection.
            if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr)) it->hasAddress = true;
        }
    }
    // The names were copied into strings, so nothing in `out` points into the freed list.
    freeifaddrs(list);
    return out;
}

}  // namespace engine
