#pragma once
// The player's text size (100, 125 or 150 %) applied to every text of every screen: from the
// player record, or for one run from the --text-size option (to look at the screens).
namespace TextSize {
// Sets the engine's text scale from the option or the record (100 % without either).
void Apply();
// The size in percent that Apply uses now.
int Percent();
}  // namespace TextSize
