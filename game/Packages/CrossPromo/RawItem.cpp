/*
 * Writes an offer as compact JSON, replacing broken UTF-8 where the library would otherwise throw.
 */
#include "Packages/CrossPromo/RawItem.h"

#include <nlohmann/json.hpp>

std::string RawItem::ToJson() const {
    // ordered_json keeps the order of insertion; the plain json type would sort the keys.
    nlohmann::ordered_json j;
    j["app_name"] = app_name;
    j["button_url"] = button_url;
    j["id"] = id;
    j["banner_image"] = banner_image;
    j["analytics_name"] = analytics_name;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
