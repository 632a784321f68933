/*
 * Checks how the ad manager drives a rewarded advert and turns an earned reward into one talent
 * reroll. A factory hands the manager a scripted advert and the fixture keeps a pointer to it, so
 * a test can finish loads and raise events by hand. The outcome is read from the advert's load and
 * show counts and from the talent manager's draw count. Rewards cross over to the main thread, so
 * a test must run a frame between raising one and looking for its reroll.
 */
#include "services/ads/ad_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/resources.h"
#include "modes/talent_manager.h"
#include "tests/support/test_support.h"

namespace {

using Arcwyn::Ads::RewardedAdEvent;

// A scripted advert library: loads finish when the test says so, events are raised by hand.
class FakeRewardedAd : public Arcwyn::Ads::RewardedAdClient {
public:
    explicit FakeRewardedAd(std::string unit) : unitId(std::move(unit)) {}

    // Notes the order of registration besides the handler. A second registration for one event
    // would replace the handler but still add an entry to the list.
    void RegisterHandler(RewardedAdEvent event, Handler handler) override {
        registered.push_back(event);
        handlers[event] = std::move(handler);
    }
    // Counts the request and leaves loaded false, so a test can act between the start and the end
    // of a load.
    void LoadAd(const Arcwyn::Ads::AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    // Raises nothing by itself: a test that wants the opening, the reward or the closing has to
    // raise it.
    void Show() override { ++shows; }

    // Runs the handler on the calling thread. at() throws if nothing was registered for the event,
    // so a missing registration fails the test instead of passing unnoticed.
    void Raise(RewardedAdEvent event, Arcwyn::Ads::RewardedAdEventArgs args = {}) { handlers.at(event)(args); }
    void FinishLoad() {
        // Set before the event, so that a handler asking IsLoaded already gets true.
        loaded = true;
        Raise(RewardedAdEvent::Loaded);
    }

    std::string unitId;
    std::vector<RewardedAdEvent> registered;
    std::map<RewardedAdEvent, Handler> handlers;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
};

class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Arcwyn::Ads::SetRewardedAdFactory([this](const std::string& unitId) {
            auto ad = std::make_unique<FakeRewardedAd>(unitId);
            // Ownership goes to the caller of the factory; this raw pointer is valid just as long
            // as that advert lives.
            fakes.push_back(ad.get());
            return ad;
        });
        // Every load of this scene makes a new talent manager, and talents then points to the
        // newest one.
        world.RegisterScene("fight", [this](engine::World& w) {
            talents = w.CreateObject("Talents")->AddComponent<TalentManager>();
        });
        world.RegisterScene("other", [](engine::World&) {});
    }
    void TearDown() override {
        // The factory captures this fixture and the platform flags are global, so both must be
        // reset before the next test.
        Arcwyn::Ads::SetRewardedAdFactory(nullptr);
        engine::Application::SetMobilePlatform(false);
        engine::Application::SetEditor(false);
    }

    // The flags have to be in place before the manager is created, because they decide whether it
    // gets an advert. The single frame lets it start.
    AdManager* StartScene(bool mobile, bool editor = false) {
        engine::Application::SetMobilePlatform(mobile);
        engine::Application::SetEditor(editor);
        world.LoadSceneNow("fight");
        AdManager* ads = world.CreateObject("Ads")->AddComponent<AdManager>();
        world.Frames(1);
        return ads;
    }

    // The advert made last. Call it only after a mobile start: on desktop the list is empty and
    // back() would be undefined.
    FakeRewardedAd& fake() { return *fakes.back(); }

    testing_support::TestWorld world;
    std::vector<FakeRewardedAd*> fakes;
    TalentManager* talents = nullptr;
};

TEST_F(AdManagerTest, DesktopHasNoAdvertAndRequestsDoNothing) {
    AdManager* ads = StartScene(false);
    EXPECT_EQ(AdManager::Instance.get(), ads);
    EXPECT_FALSE(ads->hasAdvert());
    EXPECT_TRUE(fakes.empty());
    const int draws = talents->drawCount();
    ads->RequestRewardedVideo();
    // The talent manager's own request takes the same route and must be just as harmless without
    // an advert.
    talents->WatchAdForReroll();
    world.Frames(2);
    EXPECT_EQ(talents->drawCount(), draws);
}

TEST_F(AdManagerTest, SurvivesSceneLoads) {
    AdManager* ads = StartScene(false);
    // The scene "other" builds nothing, so an Ads object found there was carried over from the
    // scene before.
    world.LoadSceneNow("other");
    world.Frames(1);
    EXPECT_EQ(AdManager::Instance.get(), ads);
    EXPECT_NE(world.Find("Ads"), nullptr);
}

TEST_F(AdManagerTest, MobileCreatesTheAdvertRegistersHandlersInOrderAndLoads) {
    AdManager* ads = StartScene(true);
    ASSERT_EQ(fakes.size(), 1u);
    EXPECT_TRUE(ads->hasAdvert());
    EXPECT_EQ(fake().unitId, engine::Setting("ad_unit_id"));
    // Without this check, a missing setting would let the comparison above pass with two empty
    // strings.
    EXPECT_FALSE(fake().unitId.empty());
    const std::vector<RewardedAdEvent> order = {RewardedAdEvent::Loaded,       RewardedAdEvent::FailedToLoad,
                                                RewardedAdEvent::Opening,      RewardedAdEvent::FailedToShow,
                                                RewardedAdEvent::UserEarnedReward, RewardedAdEvent::Closed};
    EXPECT_EQ(fake().registered, order);
    EXPECT_EQ(fake().loads, 1);
    EXPECT_EQ(fake().shows, 0);
}

TEST_F(AdManagerTest, RequestShowsWhenLoadedAndOtherwiseLoadsAgain) {
    AdManager* ads = StartScene(true);
    ads->RequestRewardedVideo();  // the first load has not finished
    EXPECT_EQ(fake().shows, 0);
    EXPECT_EQ(fake().loads, 2);

    fake().Raise(RewardedAdEvent::FailedToLoad, {"no fill", "", 0});
    world.Frames(1);
    ads->RequestRewardedVideo();
    // One load at the start, one from the early request and one from this request make 3. A retry
    // started by the failure itself would make it 4.
    EXPECT_EQ(fake().loads, 3);

    fake().FinishLoad();
    world.Frames(1);
    talents->WatchAdForReroll();
    EXPECT_EQ(fake().shows, 1);
    EXPECT_EQ(fake().loads, 3);
}

TEST_F(AdManagerTest, EditorNeverShows) {
    AdManager* ads = StartScene(true, true);
    fake().FinishLoad();
    ads->RequestRewardedVideo();
    EXPECT_EQ(fake().shows, 0);
    // In the editor a request neither shows the advert nor starts another load; the 1 is from the
    // start of the scene.
    EXPECT_EQ(fake().loads, 1);
}

TEST_F(AdManagerTest, EachEarnedRewardRerollsOnceOnTheMainThread) {
    AdManager* ads = StartScene(true);
    fake().FinishLoad();
    ads->RequestRewardedVideo();
    const int draws = talents->drawCount();

    fake().Raise(RewardedAdEvent::Opening);
    fake().Raise(RewardedAdEvent::UserEarnedReward, {"", "reroll", 1});
    EXPECT_EQ(talents->drawCount(), draws);  // handed over to the next frame
    world.Frames(1);
    EXPECT_EQ(talents->drawCount(), draws + 1);
    fake().Raise(RewardedAdEvent::Closed);
    // Closing must not count as a second reward, so the draw count stays where the reward put it.
    world.Frames(2);
    EXPECT_EQ(talents->drawCount(), draws + 1);

    // An event raised on the library's own thread arrives on the main thread all the same.
    std::thread library([&] { fake().Raise(RewardedAdEvent::UserEarnedReward, {"", "reroll", 1}); });
    // Joining first makes sure the event has been handed over before the next frame looks for it.
    library.join();
    world.Frames(1);
    EXPECT_EQ(talents->drawCount(), draws + 2);
}

TEST_F(AdManagerTest, LaterManagerTakesOverAndEarlierOnesKeepTheirHandlers) {
    AdManager* first = StartScene(true);
    // The first manager outlives this load, so from here on two managers exist, each with its own
    // advert.
    world.LoadSceneNow("fight");
    AdManager* second = world.CreateObject("Ads")->AddComponent<AdManager>();
    world.Frames(1);
    ASSERT_EQ(fakes.size(), 2u);
    EXPECT_EQ(AdManager::Instance.get(), second);
    EXPECT_TRUE(first->hasAdvert());

    const int draws = talents->drawCount();
    // This advert belongs to the first manager, while talents is the one made by the second load.
    // The earlier handler therefore has to reach the current talent manager.
    fakes.front()->Raise(RewardedAdEvent::UserEarnedReward);
    world.Frames(1);
    EXPECT_EQ(talents->drawCount(), draws + 1);
}

TEST_F(AdManagerTest, ClosedBeforeTheRewardLeavesTheOffers) {
    AdManager* ads = StartScene(true);
    fake().FinishLoad();
    ads->RequestRewardedVideo();
    world.Frames(1);
    const int draws = talents->drawCount();
    fake().Raise(RewardedAdEvent::Opening);
    fake().Raise(RewardedAdEvent::Closed);
    // A failure to show that arrives after closing must not give a reroll either.
    fake().Raise(RewardedAdEvent::FailedToShow, {"interrupted", "", 0});
    world.Frames(2);
    EXPECT_EQ(talents->drawCount(), draws);
}

}  // namespace
