#include "tools/generator/WalkHistory.h"

namespace vorlo {

// It looks at every entry rather than stopping at a match, which lets it
// compare several at once.
bool WalkHistory::Listed(BoardBits b, const BoardBits* first, const BoardBits* last) {
    std::uint32_t matches = 0;
    for (const BoardBits* entry = first; entry != last; ++entry)
        matches += *entry == b;
    return matches != 0;
}

} // namespace vorlo
