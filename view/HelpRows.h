#pragma once
// The rows of the help over the four-view area (app/'s table of actions makes them): a heading,
// or an input and what it does. No GL here.
struct HelpRow {
    const char* input;
    const char* action; // null for a heading
};
