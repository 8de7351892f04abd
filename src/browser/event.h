#pragma once
// The main loop.
void EVENT();
