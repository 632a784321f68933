/*
 * Loads a rewarded advert on mobile, shows it on request and tells listeners when the player has
 * earned the reward. OnCreate makes the advert object, hooks up its events and starts the first
 * load. Library callbacks drop events into a locked mailbox, which OnUpdate empties and passes to
 * Deliver. Of the six events, only the earned reward leads to any action.
 */
#include "services/ads/ad_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/platform/application.h"
#include "engine/platform/resources.h"

engine::Ref<AdManager> AdManager::Instance;
engine::Multicast<> AdManager::OnUserEarnedReward;
namespace {
const engine::ProcessReset kResetAdManager{"AdManager", [] {
    AdManager::Instance = nullptr;
    AdManager::OnUserEarnedReward.Clear();
}};
}  // namespace

// Only the base is copied: the advert object starts null and the mailbox is a new one, so a copy
// does not drain the original's events.
AdManager::AdManager(const AdManager& other) : ComponentT<AdManager>(other) {}

void AdManager::OnCreate() {
    Instance = this;
    gameObject().DontDestroyOnLoad();
    if (!engine::Application::isMobilePlatform()) return;

    rewardedAd_ = Arcwyn::Ads::CreateRewardedAd(engine::Setting("ad_unit_id"));
    if (!rewardedAd_) return;
    for (const Event event : {Event::Loaded, Event::FailedToLoad, Event::Opening, Event::FailedToShow,
                              Event::UserEarnedReward, Event::Closed})
        RegisterHandler(event);
    // Loading starts after the handlers are registered, so even a load that ends at once has its
    // event recorded.
    LoadAd();
}

// The lambda holds its own share of the mailbox instead of the manager, so a late callback still
// has a valid place to write once the manager is destroyed.
void AdManager::RegisterHandler(Event event) {
    // The library may call from its own thread: the handler only posts, OnUpdate delivers.
    rewardedAd_->RegisterHandler(event, [mailbox = mailbox_, event](const Args& args) {
        const std::lock_guard lock(mailbox->mutex);
        mailbox->events.emplace_back(event, args);
    });
}

void AdManager::LoadAd() { rewardedAd_->LoadAd(Arcwyn::Ads::AdRequest{}); }

void AdManager::RequestRewardedVideo() {
    if (engine::Application::isEditor() || !engine::Application::isMobilePlatform()) return;
    if (!rewardedAd_) return;
    if (rewardedAd_->IsLoaded()) {
        rewardedAd_->Show();
        return;
    }
    LoadAd();
}

void AdManager::OnUpdate() {
    std::vector<std::pair<Event, Args>> events;
    {
        const std::lock_guard lock(mailbox_->mutex);
        // The swap empties the mailbox under the lock and delivery follows its release, so a
        // listener that sets off another event does not block on this mutex. Events posted
        // meanwhile wait for the next update.
        events.swap(mailbox_->events);
    }
    for (const auto& [event, args] : events) Deliver(event, args);
}

void AdManager::Deliver(Event event, const Args& args) {
    switch (event) {
        case Event::Loaded: HandleRewardedAdLoaded(args); break;
        case Event::FailedToLoad: HandleRewardedAdFailedToLoad(args); break;
        case Event::Opening: HandleRewardedAdOpening(args); break;
        case Event::FailedToShow: HandleRewardedAdFailedToShow(args); break;
        case Event::UserEarnedReward: HandleUserEarnedReward(args); break;
        case Event::Closed: HandleRewardedAdClosed(args); break;
    }
}

// A failed load or show, or an advert closed early, leaves the offers as they are; the next
// request simply loads again.
void AdManager::HandleRewardedAdLoaded(const Args&) {}
void AdManager::HandleRewardedAdFailedToLoad(const Args&) {}
void AdManager::HandleRewardedAdOpening(const Args&) {}
void AdManager::HandleRewardedAdFailedToShow(const Args&) {}
void AdManager::HandleRewardedAdClosed(const Args&) {}

void AdManager::HandleUserEarnedReward(const Args&) { OnUserEarnedReward.Raise(); }
