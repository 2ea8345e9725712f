#pragma once
// One running game: a World on the services it is given, with the assets of
// the asset folder and every scene file registered under its name. The
// desktop game, scripted runs and the fight simulator all start this way.

#include <memory>
#include <string>
#include <string_view>

#include "platform/data/AssetDatabase.hpp"
#include "platform/scene/World.hpp"

namespace ff {

class GameSession {
  public:
    GameSession(WorldServices services, ScreenSize screen, std::string assetRoot = FF_ASSET_DIR);
    // The world's scene builders keep the address of `assets_`: a session never moves.
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    World& GetWorld() { return *world_; }
    AssetDatabase& Assets() { return assets_; }

    // Loads the scene now. False with a message naming the known scenes when
    // there is none of that name, or pointing at the log when it fails to load.
    bool StartScene(std::string_view name, std::string& error);

  private:
    AssetDatabase assets_;  // outlives the world, whose scene builders use it
    std::unique_ptr<World> world_;
};

}  // namespace ff
