#pragma once
// A program started with standard input, output or error closed would hand those numbers
// to the next files it opens: a game file or a save's temporary file would then receive
// the diagnostics written to standard error. Each program calls this first.
void KEEPSTANDARDSTREAMS();
