// The recording hooks of tour_record, which alone is linked with them: the link (--wrap) sends
// the pages' calls of the four primitives and present, and the process's calls of open and
// read, here first. With no recording on they go straight on to the real ones.
#pragma once

#include "recording.h"

namespace bench {

// Records until stopRecording(): each drawing call (the pages draw nothing meanwhile, while the
// drawing layer's box of what was drawn is kept as the viewer's primitives keep it, and each
// present records the box it would show), and each open of the process with the first read
// of the file it opened and the number of calls recorded at that moment.
void startRecording(Tour& into);
void stopRecording();

} // namespace bench
