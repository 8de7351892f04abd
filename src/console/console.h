#pragma once
// Console primitives and messages: colour, cursor, screen mode, centred text, the two
// message rows, yes/no questions and the line writer shared by the screen and list output.
#include <cstdint>
#include <cstdio>

extern int16_t SCREENLINES;      // list rows: the screen's rows less 4 (21 on 25 rows, 46 on 50)
extern int16_t SCREENHEIGHT;     // how the list screen's height is chosen: one of the three below; M sets it
extern uint8_t OLDFRONT;         // foreground last set with SETCOLOR
extern uint8_t OLDBACK;          // background last set with SETCOLOR
extern FILE* PRINTTERI;          // list output stream, or null for the screen; W, export
extern const char SPACE[78];     // 77 blanks
extern char VARAUS[100];         // text buffer shared by the schedule screen and the trade question

// The list screen's height: the terminal's (at start), 25 rows, or tall (M switches the two).
// Tall is the terminal's height when it has more than 25 rows, else 50 (the part of the
// screen that holds the cursor line is shown); every height is MINROWS to MAXROWS.
constexpr int16_t FOLLOWTERMINAL = 0, SHORTSCREEN = 1, TALLSCREEN = 2;
int16_t LISTLINESFOR(int16_t height, int terminalRows);  // terminalRows 0: unknown (25)
// Sets SCREENLINES by SCREENHEIGHT and the terminal's rows now; true when it changed.
bool FITSCREENLINES();

void CLEARSCREEN(int16_t mode);  // -1: SCREENLINES + 4 rows, 0: 25 rows, 1: 50 rows
void SETPOSITION(int16_t column, int16_t row);
void SETCOLOR(int16_t foreground, int16_t background);
void CURSORON();
void CURSOROFF();
void CENTER(const char* text);
void BLANKROW(int16_t row);      // the whole row, 80 columns, in the current colour
void MESSAGE(const char* text);  // on row 1, row 2 blanked to column 77
void QUESTION(const char* text); // a question on row 1: rows 2 and 3 blank while it asks
void WAITKEY();
int16_t WAITMESSAGE(const char* text);  // 1 when the key was Esc
int16_t ASK(const char* text);          // 1 when the key was y or Y
// The answer to a question of three already shown: 1 for y or Y, 0 for n or N, -1 for Esc,
// whose meaning escape names in the help; any other key leaves the question standing.
int16_t ANSWERTHREE(const char* escape);
void PPRINT(const char* text);

// One key byte, waiting (extended keys arrive as 0, then the scan code).
int GETKEY();
// The list screen's read: as GETEVENTKEY, or keys::RESIZED when the terminal's size
// changed before a key came.
int GETKEYORRESIZE();
// The same for a field being typed into: a paste arrives there as its printable bytes.
int GETFIELDKEY();
// The same for a screen that takes the mouse: a click or a turn of the wheel arrives as 0
// and keys::MOUSE, the event in MOUSEEVENT (console/mouse.h).
int GETEVENTKEY();
// Puts the screen on the terminal now, for a message shown before slow work.
void SHOWSCREEN();
// Gives the terminal back before the program prints its last words and ends.
void ENDSCREEN();
// Formatted output at the cursor in the current colour (clipped at column 80).
void CPUTS(const char* text);
void CPRINTF(const char* format, ...) __attribute__((format(printf, 1, 2)));
