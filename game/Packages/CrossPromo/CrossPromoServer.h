#pragma once
// Where the offers come from: the game's own promotion server over HTTPS, or the address in
// $DOODLEDRIVE_PROMO_SERVER (https anywhere, or plain http on this machine only, for trials and tests).
#include <string>

namespace CrossPromo {

inline constexpr const char* kDefaultServer = "https://promo.doodledrive.app";
inline constexpr const char* kServerEnvVar = "DOODLEDRIVE_PROMO_SERVER";

// Whether the environment names an acceptable server.
bool ServerFromEnvironment();
// The server's base address: the environment's when it is acceptable, else the default (an unacceptable
// one is logged as a warning).
std::string ServerAddress();
// Whether an address may serve offers: https with a host, or http on 127.0.0.1 or localhost.
bool IsAcceptableServer(const std::string& address);
// <server>/api/offers?platform=<platform>&bundle_id=<identifier>, the values percent-encoded.
std::string OffersUrl(const std::string& server, const std::string& platform, const std::string& bundleId);

}  // namespace CrossPromo
