// The least a curses program of our kind does: take the terminal, draw one full 80 x 25
// screen of list rows in a few colours, read one key (with the same key settings as the
// editor, so that Esc costs both the same wait), give the terminal back. The terminal
// bench holds the editor's start-up, memory and output against this program's.
#include <clocale>
#include <cstdio>

#define NCURSES_WIDECHAR 1
#include <curses.h>

int main() {
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  start_color();
  enum { PLAIN = 1, SELECTED, CURSORLINE, CURSORCELL };
  init_pair(PLAIN, COLOR_WHITE, COLOR_BLACK);
  init_pair(SELECTED, COLOR_GREEN, COLOR_BLACK);
  init_pair(CURSORLINE, COLOR_WHITE, COLOR_YELLOW);
  init_pair(CURSORCELL, COLOR_BLACK, COLOR_MAGENTA);

  char line[96];
  attrset(COLOR_PAIR(PLAIN));
  mvaddstr(0, 0, "21 players Statistics Team Number Seven");
  mvaddstr(1, 0, "Sorted by name (ascending order) (position) ");
  mvaddstr(3, 0, "Cnt T   P No Name                 GP   G   A  PT PIM +/- PPG SHG SHT  PCT ");
  for (int r = 0; r < 21; ++r) {
    std::snprintf(line, sizeof line, "%3d ABC %c %2.2d %-10.10s %-10.10s %3d %3d %3d %3d %3d %3d %3d %3d %3d %4d ",
                  r + 1, "CLRD"[r % 4], 10 + r, "Firstname", "Lastname", 40 + r, r, 2 * r, 3 * r,
                  4 * r, r - 10, r / 3, r / 5, 5 * r, (1000 * r) / (5 * r + 1));
    attrset(COLOR_PAIR(r == 0 ? CURSORLINE : r % 7 == 3 ? SELECTED : PLAIN));
    mvaddstr(4 + r, 0, line);
  }
  mvchgat(4, 8, 1, A_NORMAL, CURSORCELL, nullptr);
  refresh();
  getch();
  endwin();
  return 0;
}
