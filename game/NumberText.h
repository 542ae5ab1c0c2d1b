#pragma once

#include <string>

namespace vorlo {

// value in decimal, padded on the left with zeros to at least width digits
// and never cut: (7, 4) gives "0007", (1000, 3) gives "1000". A minus sign
// stands before the padding.
std::string PaddedNumber(int value, int width);

// Appends the same text; allocates nothing while text has room for it.
void AppendPaddedNumber(std::string& text, int value, int width);

} // namespace vorlo
