/*
 * Defines the two command event types that PageEvents.h declares.
 */
#include "ui/PageEvents.h"

wxDEFINE_EVENT(EVT_FILE_LIST_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_OPTIONS_CHANGED, wxCommandEvent);
