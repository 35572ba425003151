// The simulated library's texts in each language, built into it from the program's language tables, so
// that its adverts read right in a program whose resources do not have them. Main thread.
#pragma once

namespace velmora::simulated {

// Puts the built-in texts beneath the resources' tables (ombrix::StringTable::AddBuiltInTable).
void AddSimulatedAdTexts();

}  // namespace velmora::simulated
