#pragma once
// Rewarded adverts: the player may watch one to draw new talent offers. The manager lives across
// scene loads; on platforms without adverts (desktop) it holds no advert object and every request
// does nothing. Whoever grants the reward (the talent panel) listens to OnUserEarnedReward.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/object.h"
#include "services/ads/rewarded_ad_client.h"

class AdManager : public engine::ComponentT<AdManager> {
public:
    AdManager() = default;
    AdManager(const AdManager& other);  // a copy gets its own advert object when it is created

    // The most recently created manager.
    static engine::Ref<AdManager> Instance;
    // Raised on the main thread when the player has watched an advert to its reward, whichever
    // manager showed it.
    static engine::Multicast<> OnUserEarnedReward;

    void OnCreate() override;
    void OnUpdate() override;

    // Shows the advert when one is ready, otherwise starts loading one (ask again later).
    void RequestRewardedVideo();
    void ShowVideo() {}

    bool hasAdvert() const { return rewardedAd_ != nullptr; }

private:
    using Event = Arcwyn::Ads::RewardedAdEvent;
    using Args = Arcwyn::Ads::RewardedAdEventArgs;

    // Events raised by the library wait here until the main thread takes them.
    struct Mailbox {
        std::mutex mutex;
        std::vector<std::pair<Event, Args>> events;
    };

    void RegisterHandler(Event event);
    void LoadAd();
    void Deliver(Event event, const Args& args);

    void HandleRewardedAdLoaded(const Args& args);
    void HandleRewardedAdFailedToLoad(const Args& args);
    void HandleRewardedAdOpening(const Args& args);
    void HandleRewardedAdFailedToShow(const Args& args);
    void HandleUserEarnedReward(const Args& args);
    void HandleRewardedAdClosed(const Args& args);

    std::unique_ptr<Arcwyn::Ads::RewardedAdClient> rewardedAd_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
};
