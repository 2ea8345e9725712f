/*
 * Sets up a world in a fixed order (screen, scene files, then the saved sound settings) and later
 * starts scenes in it by name, turning a failure into a message a user can act on.
 */
#include "app/shared/GameSession.hpp"

#include "common/GameSettings.hpp"
#include "platform/data/SceneFiles.hpp"

namespace ff {

GameSession::GameSession(WorldServices services, ScreenSize screen, std::string assetRoot)
    : assets_(std::move(assetRoot)), world_(std::make_unique<World>(std::move(services))) {
    world_->SetScreen(screen);
    RegisterSceneFiles(*world_, assets_);
    // The player's sound settings from the last run (the pause screen saves them).
    GameSettings::Read(world_->GetStore()).Apply(*world_);
}

bool GameSession::StartScene(std::string_view name, std::string& error) {
    if (!world_->Scenes().Find(name)) {
        // An unknown name is caught before loading is tried, so the message can list the choices:
        // with scenes A and B it ends in "(scenes: A, B)".
        std::string known;
        for (const std::string& scene : world_->Scenes().Names())
            known += (known.empty() ? "" : ", ") + scene;
        error =
            "no scene named \"" + std::string(name) + "\" (scenes: " + (known.empty() ? "none" : known) + ")";
        return false;
    }
    if (!world_->LoadSceneNow(name)) {
        error = "scene \"" + std::string(name) + "\" did not load (the log line above says why)";
        return false;
    }
    return true;
}

}  // namespace ff
