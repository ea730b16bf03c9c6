#pragma once

class CGlass;
class CRecords;
class PlayerPrompts;

// End of a game: when the glass's score beats the tenth entry, asks for a
// name and records the result, however the name dialog is closed.
void OfferRecord(const CGlass& glass, CRecords& records, PlayerPrompts& prompts);

// The main frame's close request: when the score would enter the table, asks
// whether the player really wants to leave and, on OK, asks for a name and
// records the result. True when the frame should go on closing.
[[nodiscard]] bool ConfirmClose(const CGlass& glass, CRecords& records, PlayerPrompts& prompts);
