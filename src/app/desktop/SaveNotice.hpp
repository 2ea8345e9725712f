#pragma once
// The note that this run saves no progress (another copy of the game saves
// into the folder, the folder is read-only, there is none), drawn over the
// game along the bottom edge for the whole run, so the player knows before
// anything is earned.

#include <string>

namespace ff {

class World;

// Asks for the note in the frame about to be ticked; nothing when `text` is empty.
void ShowSaveNotice(World& world, const std::string& text);

}  // namespace ff
