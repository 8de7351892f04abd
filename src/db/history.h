#pragma once
// Undo and redo. Every change to the five tables a save writes is kept as a step: the byte
// ranges it touched, holding the bytes of the other side (before the change while it is
// done, after it while it is undone), so undoing and redoing both swap them back exactly.
#include <cstddef>
#include <cstdint>
#include <string>

// Where a change was made: the line editor undoes only its own.
constexpr int16_t HISTORYLIST = 0;
constexpr int16_t HISTORYLINES = 1;

// The history grows up to this many bytes of ranges; beyond it the oldest steps are let go.
constexpr size_t HISTORYLIMIT = 64u << 20;

// Starts an empty history on the tables as they are (after start-up): the saved state,
// unless MODIFIED says there are unsaved changes already.
void HISTORYSTART();
// After a command: records what it changed since the last note as one step named what,
// made at place, and sets MODIFIED; returns whether anything changed. A command that
// changed nothing while MODIFIED is clear marks the present state as the saved one.
bool HISTORYNOTE(const std::string& what, int16_t place);
// After a save was asked for: a completed save (MODIFIED clear) makes the present state
// the saved one; after a failed or declined one the saved state is unknown (read-only
// mode refuses every save and leaves it as it was).
void HISTORYSAVEDONE();
// Undoes the last step (at HISTORYLINES: only a step made in the line editor) or redoes
// the next one; returns its name, or "" when there is none. MODIFIED is clear after it
// exactly when the tables are back to the saved state.
std::string HISTORYUNDO(int16_t place);
std::string HISTORYREDO(int16_t place);

// Steps that can be undone and redone, and the bytes the history holds.
size_t HISTORYUNDOABLE();
size_t HISTORYREDOABLE();
size_t HISTORYBYTES();
