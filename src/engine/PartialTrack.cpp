/*
 * ClearFrames zeroes the frame bookkeeping; Discard also removes the temporary file first.
 */
#include "engine/PartialTrack.h"

void TPartialTrack::ClearFrames()
{
    frames = 0;
    frameBytes = 0;
    headSize = 0;
    firstFrame.clear();
    bitrateCounts = {};
    reservoirTail.clear();
}

void TPartialTrack::Discard()
{
    file.Discard();
    ClearFrames();
}
