#pragma once
// Sends a finished match (match id, player name, score) to the leaderboard server as a web form
// and shows the server's one-line answer in the text object "result". When the server cannot be
// reached, "result" shows the request's address and the error, and the text object
// "result hint" beside it, where the panel has one, a line for the player. Sits on the fight
// driver's object; the game-over panel's submit button reaches it through PostScore. Every
// score it sends is noted as this device's (SentScores), with the name. The fight's run travels
// with the score: the run sender (services/runs/run_sender.h) keeps it when the score is sent
// and uploads it once the server holds the score.
#include <cstdint>
#include <string>

#include <vector>

#include "engine/core/component.h"
#include "engine/platform/http.h"
#include "engine/platform/network_capture.h"

class Post : public engine::ComponentT<Post> {
public:
    // The leaderboard's base URL (setting "leaderboard_url"), ending in "/".
    static std::string URL();
    static constexpr const char* POST_METHOD = "add";
    // What "result hint" says when the server cannot be reached.
    static constexpr const char* kNotSent = "Could not send: check your connection.";
    static constexpr const char* kHintObject = "result hint";

    // A submission as it would have gone out: the form's fields as sent, and the frame.
    struct SentScore {
        std::string matchID, username, score;
        uint64_t frame = 0;
    };
    // The scores sent while the network was off (a replay), in the order they were sent.
    static std::vector<SentScore> SentScores(const engine::NetworkCapture& capture);

    // Starts the submission and returns at once; the outcome appears later in "result".
    void SendGameData(const std::string& matchID, const std::string& username, int32_t score);
    // Back to the main menu.
    void Back();

private:
    struct JsonResponse {
        bool error = false;
        std::string message;
    };
    // `ticket`: the run sender's, told how the server answered (0: a score without a run).
    engine::Routine Request(engine::WebRequest www, uint64_t ticket = 0);
    void ShowResult(const std::string& text, const std::string& hint = "");
};
