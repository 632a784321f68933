/*
 * Holds the application's process-wide facts in one state that the free functions read and write,
 * and opens URLs through a replaceable opener or else SDL. Quit only raises a flag, which stays up
 * until ClearQuitRequest or a process reset lowers it.
 */
#include "engine/platform/application.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine::Application {

namespace {

constexpr bool kMobileBuild =
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    true;
#else
    false;
#endif

struct State {
    bool mobile = kMobileBuild;
    bool editor = false;
    bool quit = false;
    std::function<bool(const std::string&)> opener;
    std::vector<std::string> args;
};

State& S() {
    // Built on the first call, so it is ready even for code running during static initialisation.
    static State state;
    return state;
}

const ProcessReset kResetApplication{"application", [] { S() = State{}; }};

}  // namespace

bool isMobilePlatform() { return S().mobile; }
void SetMobilePlatform(bool mobile) { S().mobile = mobile; }
bool isEditor() { return S().editor; }
void SetEditor(bool editor) { S().editor = editor; }

bool OpenURL(const std::string& url) {
    // An installed opener gets the URL unchanged and its answer is final; only SDL is given the
    // SystemUrl form.
    if (S().opener) return S().opener(url);
    if (SDL_OpenURL(SystemUrl(url).c_str()) != 0) {
        Log("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) { S().opener = std::move(opener); }

void SetArguments(std::vector<std::string> args) { S().args = std::move(args); }
const std::vector<std::string>& arguments() { return S().args; }
bool HasArgument(const std::string& flag) {
    // The whole argument must match: "--autoplay=1" does not count as "--autoplay".
    for (const std::string& a : S().args)
        if (a == flag) return true;
    return false;
}

void Quit() { S().quit = true; }
bool quitRequested() { return S().quit; }
void ClearQuitRequest() { S().quit = false; }

}  // namespace engine::Application
