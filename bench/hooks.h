// The recording hooks of tour_record, which alone is linked with them: the link (--wrap) sends
// the pages' calls of the four primitives and present, and the process's calls of open and
// read, here first. With no recording on they go straight on to the real ones.
#pragma once

#include "recording.h"

namespace bench {

// Records until stopRecording(): each drawing call, which still goes on to the viewer's
// primitives, so that they keep the drawing layer's box of what was drawn; each present, which
// records that box (empty at 1x, where none is kept) in place of showing it; and each open of the
// process with the first read of the file it opened and the number of calls recorded at that
// moment.
void startRecording(Tour& into);
void stopRecording();

} // namespace bench
