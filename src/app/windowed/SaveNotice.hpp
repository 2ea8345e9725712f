#pragma once
// The note that this run saves no progress (on the desktop another copy of
// the game saves into the folder, the folder is read-only, there is none; in
// the browser the page may not keep site data or the browser refused a
// write), drawn over the game along the bottom edge for the whole run, so the
// player knows before anything is earned.

#include <string>

namespace ff {

class World;

// The first line of every such note; the reason follows on the second.
inline constexpr const char* kProgressNotSaved = "Progress will not be saved this time:\n";

// Asks for the note in the frame about to be ticked; nothing when `text` is empty.
void ShowSaveNotice(World& world, const std::string& text);

}  // namespace ff
