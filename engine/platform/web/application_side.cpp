#include <string_view>

#include "engine/platform/application.h"

namespace engine::Application {

// SDL opens it in a new tab.
std::string SystemUrl(const std::string& url) {
    constexpr std::string_view kStoreApp = "market://details?";
    if (url.rfind(kStoreApp, 0) == 0) return "https://play.google.com/store/apps/details?" + url.substr(kStoreApp.size());
    return url;
}

}  // namespace engine::Application
