#pragma once
// Web addresses: the one check that both the HTTP client and the browser opener make before anything leaves
// the game. Only http and https addresses with a host pass; they come back in a normal form (scheme and host
// in lower case, characters that may not stand in an address percent-encoded, no surrounding blanks).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WebUrl {
    std::string text;    // the normal form, the address to use
    std::string scheme;  // "http" or "https"
    std::string host;
};

// The scheme of an address ("ftp" for "FTP://x", lower case), or empty when it has none.
std::string UrlScheme(std::string_view url);

// The normal form of an http or https address; nullopt otherwise, with the reason in *error
// (for example "the scheme 'ftp' is not allowed: only http and https are").
std::optional<WebUrl> NormaliseWebUrl(std::string_view url, std::string* error = nullptr);

}  // namespace engine
