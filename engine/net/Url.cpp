/*
 * Turns a raw address into one normal form, or gives the reason for refusing it. Plain text checks
 * on blanks, control characters, scheme and slashes run first, so libcurl's URL parser only sees
 * input that begins with an http or https scheme and two slashes. Host and scheme then go back
 * into the parser in lower case, and the final text is read out of it.
 */
#include "engine/net/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlStringDeleter {
    void operator()(char* p) const { curl_free(p); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

std::nullopt_t Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return std::nullopt;
}

}  // namespace

// Takes what stands before the first colon, if it starts with a letter and goes on with letters,
// digits, plus, minus or dot. So "localhost:8080" yields "localhost", which NormaliseWebUrl
// refuses as a scheme, while "/a:b" yields empty.
std::string UrlScheme(std::string_view url) {
    url = Trim(url);
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return Lower(url.substr(0, colon));
}

std::optional<WebUrl> NormaliseWebUrl(std::string_view raw, std::string* error) {
    std::string_view url = Trim(raw);
    if (url.empty()) return Fail(error, "the address is empty");
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return Fail(error, "the address holds a control character");
    std::string scheme = UrlScheme(url);
    if (scheme.empty()) return Fail(error, "the address has no scheme: only http and https are allowed");
    if (scheme != "http" && scheme != "https")
        return Fail(error, "the scheme '" + scheme + "' is not allowed: only http and https are");
    // "http:" must be followed by "//host": "http:foo" or "https:/x" are not web addresses.
    std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.substr(0, 2) != "//") return Fail(error, "the address has no host");

    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return Fail(error, "out of memory");
    std::string text(url);
    // With CURLU_URLENCODE a space inside the path becomes %20 instead of making the call fail.
    CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, text.c_str(), CURLU_URLENCODE);
    if (rc != CURLUE_OK) return Fail(error, std::string("the address is malformed: ") + curl_url_strerror(rc));

    char* part = nullptr;
    if (curl_url_get(u.get(), CURLUPART_HOST, &part, 0) != CURLUE_OK || !part)
        return Fail(error, "the address has no host");
    // The caller must free what curl_url_get hands out, so it gets an owner before any further
    // return.
    CurlString host(part);
    WebUrl out;
    out.scheme = scheme;
    out.host = Lower(host.get());
    if (out.host.empty()) return Fail(error, "the address has no host");
    // The whole address is read from the handle below, so the lower-case host has to be stored
    // there first.
    curl_url_set(u.get(), CURLUPART_HOST, out.host.c_str(), 0);
    curl_url_set(u.get(), CURLUPART_SCHEME, scheme.c_str(), 0);
    part = nullptr;
    if (curl_url_get(u.get(), CURLUPART_URL, &part, 0) != CURLUE_OK || !part)
        return Fail(error, "the address is malformed");
    CurlString whole(part);
    out.text = whole.get();
    return out;
}

}  // namespace engine
