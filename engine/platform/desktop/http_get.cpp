/*
 * Blocking GET: a request that NetworkCapture intercepts is answered at once with a network error,
 * and otherwise the transport fills the response under limits built from the same options it is
 * given.
 */
#include "engine/platform/http.h"
#include "engine/platform/http_exchange.h"
#include "engine/platform/network_capture.h"

namespace engine {

HttpResponse HttpGet(const std::string& url) {
    if (NetworkCapture::Intercept(true, url, {})) {
        HttpResponse off;
        off.url = url;
        off.networkError = true;
        off.error = "the network is off (a replay)";
        return off;
    }
    const HttpOptions options = HttpOptionsFromSettings();
    ExchangeLimits limits(options);
    HttpResponse response;
    response.url = url;
    http_transport::PerformGet(url, options, limits, response);
    return response;
}

}  // namespace engine
