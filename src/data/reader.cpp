// The data-file reader: single-byte reads from F, the reading rule for series files.
#include "data/reader.h"

namespace hl {

std::FILE* F = nullptr;
std::array<std::int32_t, seriesLength> Q{};
int Qn = 0;

bool openData(const char* name)
{
    F = std::fopen(name, "rb");
    return F != nullptr;
}

void closeData()
{
    if (F) std::fclose(F);
    F = nullptr;
}

std::int32_t getInt()
{
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        int c = std::fgetc(F);
        if (c == EOF) return -1;
        v = (v << 8) | static_cast<std::uint32_t>(c);
    }
    return static_cast<std::int32_t>(v);
}

bool readFailed() { return std::feof(F) || std::ferror(F); }

int getSeries(const char* name)
{
    Qn = 0;
    if (!openData(name)) return 0;
    while (Qn < seriesLength) {
        std::int32_t v = getInt();
        if (readFailed()) break;
        Q[Qn++] = v;
    }
    closeData();
    return Qn;
}

} // namespace hl
