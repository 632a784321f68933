/*
 * Hands the URL back unchanged, as nothing needs rewriting here.
 */
#include "engine/platform/application.h"

namespace engine::Application {

std::string SystemUrl(const std::string& url) { return url; }

}  // namespace engine::Application
