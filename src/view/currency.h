// The currency sign, and the built-in texts that show it: each is written with "$" where the
// sign goes and holds the sign there, so that every label table reads the one sign chosen here.
#pragma once

#include <cstddef>
#include <string_view>

namespace hl {

constexpr char currencySign = '\xA3'; // the pound sign of ISO 8859-1

// A text of N - 1 bytes, drawn whole.
template <std::size_t N> struct PricedText {
    char bytes[N - 1];
    [[nodiscard]] constexpr std::string_view text() const { return {bytes, N - 1}; }
};

// The text as written, the currency sign in place of every "$".
template <std::size_t N> consteval PricedText<N> priced(const char (&written)[N])
{
    PricedText<N> out{};
    for (std::size_t i = 0; i + 1 < N; ++i)
        out.bytes[i] = written[i] == '$' ? currencySign : written[i];
    return out;
}

} // namespace hl
