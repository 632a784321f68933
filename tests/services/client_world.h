#pragma once
// A test world for the leaderboard client: the game-over panel's "result" text and a Post, or
// the leaderboard screen's row template (with its run mark and Watch), container, status line and
// handler; "Menu" is registered so Back can be followed.
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/leaderboard/leaderboard_handler.h"
#include "services/leaderboard/post.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

namespace client_testing {

class ClientWorld : public testing_support::TestWorld {
public:
    explicit ClientWorld(const std::string& baseUrl) : url_("ARCWYN_LEADERBOARD_URL", baseUrl) {
        RegisterScene("Menu", [](engine::World& w) { w.CreateObject("Menu marker"); });
    }

    // A "result" text showing `initial` and a Post on the driver object.
    Post* BuildSubmission(const std::string& initial = "") {
        Post* post = nullptr;
        Build([&] {
            engine::GameObject* result = CreateObject("result");
            resultText = result->AddComponent<engine::Text>();
            resultText->text = initial;
            post = CreateObject("Main")->AddComponent<Post>();
        });
        Step(1 / 60.0f);
        return post;
    }

    // Steps frames until "result" changes from `before` (or a few seconds pass).
    void WaitForResultChange(const std::string& before, int maxFrames = 1500) {
        for (int i = 0; i < maxFrames && resultText->text == before; ++i) {
            Step(1 / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Steps a fixed number of frames with a little real time between them.
    void Settle(int frames = 60) {
        for (int i = 0; i < frames; ++i) {
            Step(1 / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The leaderboard screen's parts, once the handler's download (started as the build ends) is over.
    LeaderboardHandler* BuildListing() {
        LeaderboardHandler* handler = nullptr;
        Build([&] {
            container = CreateObject("Content");
            sample = CreateObject("Row", &container->transform());
            for (const char* child : {"place", "mid", "username", "score", "run"})
                CreateObject(child, &sample->transform())->AddComponent<engine::Text>();
            CreateObject("Watch", &sample->transform())->AddComponent<engine::Button>();
            sample->SetActive(false);
            handler = CreateObject("LeaderboardHandler")->AddComponent<LeaderboardHandler>();
            handler->container = container;
            handler->sample = sample;
            handler->status = CreateObject("Status")->AddComponent<engine::Text>();
        });
        // The download runs in the background: frames go on until it has ended.
        for (int i = 0; i < 3000 && handler->downloading(); ++i) {
            Step(1 / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Step(1 / 60.0f);
        return handler;
    }
    // The rows built under the container, in order: place, mid, username, score.
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        for (engine::Transform* child : container->transform().children()) {
            if (&child->gameObject() == sample) continue;
            std::vector<std::string> cells;
            for (const char* name : {"place", "mid", "username", "score"})
                cells.push_back(child->Find(name)->gameObject().GetComponent<engine::Text>()->text);
            rows.push_back(cells);
        }
        return rows;
    }

    engine::LogCapture log;
    engine::Text* resultText = nullptr;
    engine::GameObject* container = nullptr;
    engine::GameObject* sample = nullptr;

private:
    ScopedEnv url_;
};

}  // namespace client_testing
