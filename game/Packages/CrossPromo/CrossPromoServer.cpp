/*
 * Chooses the base address for the offers and builds the query sent to it. ServerFromEnvironment
 * and ServerAddress put the environment's value through the same check, so they agree on whether
 * it counts. The variable is read again at each call and nothing is kept in between.
 */
#include "Packages/CrossPromo/CrossPromoServer.h"

#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/net/Url.h"

namespace CrossPromo {

namespace {
// Bytes other than letters, digits and - _ . ~ become % and two hex digits, so a value cannot
// start a parameter of its own: "a&b" gives "a%26b".
std::string Encode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 positive; a negative one would index outside the hex
    // digits.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

bool IsAcceptableServer(const std::string& address) {
    // Scheme and host are compared after parsing, so "localhost" somewhere in the path does not
    // make an address local.
    auto url = engine::NormaliseWebUrl(address);
    if (!url) return false;
    if (url->scheme == "https") return true;
    return url->host == "127.0.0.1" || url->host == "localhost";
}

bool ServerFromEnvironment() {
    const char* env = std::getenv(kServerEnvVar);
    return env && *env && IsAcceptableServer(env);
}

std::string ServerAddress() {
    const char* env = std::getenv(kServerEnvVar);
    if (!env || !*env) return kDefaultServer;
    // Trailing slashes are cut from this copy because OffersUrl adds its own before "api".
    std::string address(env);
    if (!IsAcceptableServer(address)) {
        engine::Debug::LogWarning(std::string("[CrossPromoAdapter] ") + kServerEnvVar + " '" + address +
                                  "' is neither https nor http on this machine; using " + kDefaultServer);
        return kDefaultServer;
    }
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

std::string OffersUrl(const std::string& server, const std::string& platform, const std::string& bundleId) {
    return server + "/api/offers?platform=" + Encode(platform) + "&bundle_id=" + Encode(bundleId);
}

}  // namespace CrossPromo
