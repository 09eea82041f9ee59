#pragma once
// `pellavine --prefs`: prints what the game keeps in the player's preference store.
#include <ostream>
#include <string>

namespace pellavine {

// Opens the store read-only (nothing on disk changes, no store is made when there is none) and
// prints one "KEY = value" line per key, sorted; text values in quotes. `path` defaults to the
// store in the writable folder. Returns the process exit code: 0, or 1 when the store cannot
// be read.
int PrintPrefs(std::ostream& out, const std::string& path = "");

}  // namespace pellavine
