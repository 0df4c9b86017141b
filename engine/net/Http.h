#pragma once
// The game's HTTP client: GET of a text or of a picture as a Task that resumes on the main thread.
//
// - Transfers run inside the frame loop: one multi handle per world, polled once a frame in the Update phase
//   just before tasks resume (no thread per request), so a finished transfer's task goes on in that frame.
// - Only http and https. Any other address (ftp:, file:, javascript:, no host) fails the task before it
//   returns, without a connection. Redirects are followed up to 5 times and only to http(s).
// - HTTPS verifies the server's certificate and host name.
// - A connect timeout and a total timeout (HttpOptions); a cap on the body (1 MiB for text, 8 MiB for
//   pictures), checked against Content-Length up front and while the body arrives.
// - A text request succeeds with any status code (statusCode and headers tell it); a picture request needs
//   a 2xx answer whose body is a picture of at most 4096 x 4096 pixels, checked before it is decoded.
// - Failures end the task Faulted with an HttpError (its kind says what went wrong). Cancelling the token,
//   or destroying the owner object given instead, aborts the transfer at once and ends the task Canceled.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/World.h"

namespace engine {

class Component;
class GameObject;
class Texture2D;

enum class HttpErrorKind {
    InvalidUrl,         // not an address, or no host
    UnsupportedScheme,  // not http or https
    ConnectFailed,      // host not found, connection refused
    Timeout,            // the connect or the total timeout passed
    TlsFailed,          // the certificate or the host name did not check out
    BodyTooLarge,       // past the body cap
    RedirectRefused,    // a redirect to something other than http(s)
    TooManyRedirects,
    HttpStatus,         // a picture request answered with a status outside 2xx
    NotAPicture,
    PictureTooLarge,    // wider or taller than the picture cap
    Network,            // any other transfer failure
    ShutDown,           // the world ended while the transfer ran
};

class HttpError : public std::runtime_error {
public:
    HttpError(HttpErrorKind kind, std::string url, const std::string& message)
        : std::runtime_error(message), kind_(kind), url_(std::move(url)) {}
    HttpErrorKind kind() const { return kind_; }
    const std::string& url() const { return url_; }

private:
    HttpErrorKind kind_;
    std::string url_;
};

struct HttpOptions {
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    // 0 takes the cap of the request kind (Http::kMaxTextBytes, Http::kMaxPictureBytes).
    size_t maxBodyBytes = 0;
    // A PEM file of certificate authorities to trust instead of the system's (a private server, tests).
    // Certificates and host names are checked either way.
    std::string caBundlePath;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;   // of the last answer (after redirects), in the order they came
    std::string url;       // the address that answered (after redirects)
    std::string body;
    bool ok() const { return statusCode >= 200 && statusCode < 300; }
    // The value of the first header of that name (case-insensitive), or empty.
    std::string Header(std::string_view name) const;
};

struct PictureResponse {
    int statusCode = 0;
    HttpHeaders headers;
    std::string url;
    std::shared_ptr<Texture2D> texture;  // decoded, bottom row first, as every texture
};

class Http final : public WorldService {
public:
    static constexpr size_t kMaxTextBytes = size_t{1} << 20;
    static constexpr size_t kMaxPictureBytes = size_t{8} << 20;
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int kMaxRedirects = 5;

    explicit Http(World& world);
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    static Http& Of(World& world) { return world.Service<Http>(); }

    // Overloads rather than default arguments: g++ 12 destroys a class-type default argument twice when the
    // call stands inside a co_await expression.
    Task<HttpResponse> GetText(std::string url) { return GetText(std::move(url), CancellationToken(), HttpOptions()); }
    Task<HttpResponse> GetText(std::string url, CancellationToken token) {
        return GetText(std::move(url), std::move(token), HttpOptions());
    }
    Task<HttpResponse> GetText(std::string url, CancellationToken token, HttpOptions options);
    Task<PictureResponse> GetPicture(std::string url) {
        return GetPicture(std::move(url), CancellationToken(), HttpOptions());
    }
    Task<PictureResponse> GetPicture(std::string url, CancellationToken token) {
        return GetPicture(std::move(url), std::move(token), HttpOptions());
    }
    Task<PictureResponse> GetPicture(std::string url, CancellationToken token, HttpOptions options);

    // The same for a request that belongs to an object: its destruction cancels it (as would the token).
    static Task<HttpResponse> GetText(Component* owner, std::string url) {
        return GetText(owner, std::move(url), CancellationToken(), HttpOptions());
    }
    static Task<HttpResponse> GetText(Component* owner, std::string url, CancellationToken token, HttpOptions options);
    static Task<PictureResponse> GetPicture(Component* owner, std::string url) {
        return GetPicture(owner, std::move(url), CancellationToken(), HttpOptions());
    }
    static Task<PictureResponse> GetPicture(Component* owner, std::string url, CancellationToken token,
                                            HttpOptions options);
    // On the current world.
    static Task<HttpResponse> Text(std::string url) { return Text(std::move(url), CancellationToken(), HttpOptions()); }
    static Task<HttpResponse> Text(std::string url, CancellationToken token, HttpOptions options);
    static Task<PictureResponse> Picture(std::string url) {
        return Picture(std::move(url), CancellationToken(), HttpOptions());
    }
    static Task<PictureResponse> Picture(std::string url, CancellationToken token, HttpOptions options);

    // Transfers under way (for tests and diagnostics).
    size_t activeTransfers() const;

    struct Core;
    struct Transfer;

private:
    World& world_;
    std::shared_ptr<Core> core_;
    World::HookId hook_ = 0;
};

// How the device reaches the internet. A quick look at the network interfaces (never a connection, never a
// wait): a non-loopback interface that is up and has an address counts as reachable.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 address, or an IPv6 address that is not link-local
};

class Reachability final : public WorldService {
public:
    explicit Reachability(World&) {}
    static Reachability& Of(World& world) { return world.Service<Reachability>(); }
    // The current world's answer.
    static NetworkReachability Internet();

    NetworkReachability internetReachability() const;
    // Tests and the headless runner can fix the answer; Reset goes back to looking at the interfaces.
    void Override(NetworkReachability value) {
        overridden_ = true;
        value_ = value;
    }
    void Reset() { overridden_ = false; }

    static NetworkReachability Classify(const std::vector<NetworkInterfaceInfo>& interfaces);
    static std::vector<NetworkInterfaceInfo> ListInterfaces();

private:
    bool overridden_ = false;
    NetworkReachability value_ = NetworkReachability::NotReachable;
};

}  // namespace engine
