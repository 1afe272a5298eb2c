#pragma once

#include "lumetta/Lumetta.h"

#include <string>
#include <vector>

// The to-do list that the demo shows: how its control is set up and the
// values it offers. The demo's form and the tests build it from here alike.
namespace lumetta::todo {

// Font, colours, frame, hover, hints and markup; not the control's place
// or its events.
void SetUp(TLumetta& control);

// Shows the list in Hebrew, read from the right, keeping every value.
void TranslateToHebrew(TLumetta& control);

// The values a press offers: the time and the item to send in a menu, the
// operating system and the software in a list box; Yes and No step on a click.
void DeclareChoices(TLumetta& control);

// The face the list is drawn in.
lumetta::Font Font();
// A lowered outer bevel and a single border of width 0: the markup lies 2
// pixels inside the control when painted, 1 pixel when hit-tested.
void UseFrame(TLumetta& control);

// In a menu for the time and the item to send, in a list box for the
// operating system and the software.
extern const std::vector<std::string> kTimeValues;
extern const std::vector<std::string> kToSendValues;
extern const std::vector<std::string> kOsValues;
extern const std::vector<std::string> kSoftwareValues;

} // namespace lumetta::todo
