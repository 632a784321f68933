#pragma once
// The rewarded-advert library as the game sees it: one advert object per unit id that loads in
// the background, reports whether an advert is ready, shows it, and raises six events. The
// library may raise its events on any thread; AdManager hands them over to the main thread.
#include <functional>
#include <memory>
#include <string>

namespace Arcwyn::Ads {

enum class RewardedAdEvent { Loaded, FailedToLoad, Opening, FailedToShow, UserEarnedReward, Closed };

// What an event carries: an error text for the failure events, the reward for the earned event.
struct RewardedAdEventArgs {
    std::string message;
    std::string rewardType;
    double rewardAmount = 0;
};

// A default advert request: no targeting, no extras.
struct AdRequest {};

class RewardedAdClient {
public:
    using Handler = std::function<void(const RewardedAdEventArgs&)>;
    virtual ~RewardedAdClient() = default;

    virtual void RegisterHandler(RewardedAdEvent event, Handler handler) = 0;
    // Starts loading; the Loaded or FailedToLoad event reports the end.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Plays the advert full screen; UserEarnedReward fires once the player has earned it.
    virtual void Show() = 0;
};

// Makes the advert object for a unit id. Desktop builds install none: no advert library there.
using RewardedAdFactory = std::function<std::unique_ptr<RewardedAdClient>(const std::string& unitId)>;
void SetRewardedAdFactory(RewardedAdFactory factory);
std::unique_ptr<RewardedAdClient> CreateRewardedAd(const std::string& unitId);

}  // namespace Arcwyn::Ads
