// Stands in for the C library's system in the test programs: records the command and runs
// nothing. Fixed storage, so that recording allocates nothing.
#include "launches.h"

#include <cstring>

namespace {

long count = 0;
char last[256] = "";

} // namespace

extern "C" int system(const char* command)
{
    ++count;
    std::strncpy(last, command ? command : "", sizeof last - 1);
    return 0;
}

namespace routing {

long launchCount() { return count; }
std::string_view lastLaunch() { return last; }

} // namespace routing
