#include "engine/platform/http.h"
#include "engine/platform/http_exchange.h"

namespace engine {

HttpResponse HttpGet(const std::string& url) {
    const HttpOptions options = HttpOptionsFromSettings();
    ExchangeLimits limits(options);
    HttpResponse response;
    response.url = url;
    http_transport::PerformGet(url, options, limits, response);
    return response;
}

}  // namespace engine
