#pragma once
// Facts about the platform the game runs on, and asking the system to open a URL.
#include <functional>
#include <string>
#include <vector>

namespace engine {

namespace Application {
// True on phones and tablets (Android, iOS builds); tests set it.
bool isMobilePlatform();
void SetMobilePlatform(bool mobile);
// True inside a development editor; never in a shipped build. Tests set it.
bool isEditor();
void SetEditor(bool editor);

// Hands the URL to the system (browser, store app) with SDL_OpenURL; false, with a log line,
// when the system refuses. In the browser it opens in a new tab, a store app's address as the
// store's web page. Tests put their own opener in place.
bool OpenURL(const std::string& url);
void SetUrlOpener(std::function<bool(const std::string&)> opener);  // null: the system's
// The address as this platform's system opens it (platform/desktop/application_side.cpp,
// platform/web/): a browser cannot open a store app's own address, so there the store's web page
// for the same app serves instead.
std::string SystemUrl(const std::string& url);

// The command line the game was started with (flags other parts of the game look at, such
// as "--autoplay").
void SetArguments(std::vector<std::string> args);
const std::vector<std::string>& arguments();
bool HasArgument(const std::string& flag);

// Asks the main loop to end after the current frame (the window closes).
void Quit();
bool quitRequested();
void ClearQuitRequest();
}  // namespace Application

}  // namespace engine
