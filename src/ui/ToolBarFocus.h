#pragma once

class wxToolBar;

// Tab and Shift+Tab through the tools of a toolbar. GTK's toolbar is a
// single stop of the Tab order (its first or last tool) and moves between
// its tools with the arrow keys only; the main frame lets Tab go on from
// tool to tool, skipping separators and disabled tools. GUI thread only.

// Moves the keyboard focus from the tool that has it to the next (or the
// previous) one that takes it. False when the focus is in no tool of the
// toolbar, or when no tool follows, so that Tab leaves the toolbar as usual.
bool MoveFocusWithinToolBar(wxToolBar& toolBar, bool forward);

// The position (as wxToolBar::GetToolPos counts it, separators included)
// of the tool that has the keyboard focus, or -1.
int FocusedToolPosition(wxToolBar& toolBar);
