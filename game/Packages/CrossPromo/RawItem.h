#pragma once
// One offer as the promotion server sends it and as the cache keeps it. Only app_name, button_url and
// banner_image are used; id and analytics_name are carried into the cache.
#include <cstdint>
#include <string>

struct RawItem {
    std::string app_name;
    std::string button_url;
    int32_t id = 0;
    std::string banner_image;
    std::string analytics_name;

    // Compact JSON with the keys in field order and no spaces:
    // {"app_name":"..","button_url":"..","id":1,"banner_image":"..","analytics_name":".."}
    std::string ToJson() const;
};
