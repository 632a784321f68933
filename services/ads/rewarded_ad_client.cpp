/*
 * Keeps the one factory that makes rewarded-advert objects; until SetRewardedAdFactory installs
 * one, CreateRewardedAd returns null.
 */
#include "services/ads/rewarded_ad_client.h"

#include <utility>

namespace Arcwyn::Ads {

namespace {
// A function-local static is built on first use, so a factory can be installed even during static
// initialisation.
RewardedAdFactory& Factory() {
    static RewardedAdFactory factory;
    return factory;
}
}  // namespace

void SetRewardedAdFactory(RewardedAdFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<RewardedAdClient> CreateRewardedAd(const std::string& unitId) {
    return Factory() ? Factory()(unitId) : nullptr;
}

}  // namespace Arcwyn::Ads
