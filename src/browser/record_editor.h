#pragma once
// The record editor: the value under the cursor, edited in place.
void EDITOI();
