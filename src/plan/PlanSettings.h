#pragma once

#include "engine/SplitRun.h"

// Whether two run settings plan the same tracks: the same files in the same
// order, the same cuts (track length, pause options, chapters, marks,
// gain) and the same track names and places. What only the written files
// carry (tags, playlist, ReplayGain) does not count, nor the callbacks. A
// plan shown in a window is out of date once the main window's settings
// no longer plan alike with those it was made from.
bool PlanAlike(const TSplitRunSettings& a, const TSplitRunSettings& b);
