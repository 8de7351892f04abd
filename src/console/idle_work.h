#pragma once
// Work the program does while it waits for the user: when a key is about to be waited for
// and none has arrived yet (the screen is on the terminal already), the key reader runs it.
// Keys that arrive together are read without it in between, so a held key that outruns
// the work pays for it once per batch, not once per key.
namespace console {

// The work, or nullptr for none. It returns whether it changed the screen.
void setIdleWork(bool (*work)());
// Runs the work; whether the screen changed.
bool runIdleWork();

}  // namespace console
