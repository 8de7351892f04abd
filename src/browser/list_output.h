#pragma once
// The W command: writes the shown list to a file or the printer.
void WRITELIST();
