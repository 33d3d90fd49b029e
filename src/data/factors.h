// The inflation factors: entry i turns money of the year 1966 + i into year-2000 money.
#pragma once

#include <array>

namespace hl {

// Serves a price correction as one multiplication: the caller subtracts 1966 from a calendar year,
// factorOf bounds that index, and the entry found scales the amount. For 1991 the index is 25 and
// the factor about 1.2879, so a balance of 10000 cents becomes 12879 once readYear has dropped the
// fraction. Position alone ties a factor to its year, so inserting or removing an entry shifts
// every year after it. The last entry is 1.0, which leaves money of 2000 as it is.
constexpr std::array<double, 35> inflationFactors{11.06377835626627,
                                                  10.686242816091953,
                                                  10.418665732796358,
                                                  9.844639311714097,
                                                  9.40132722389003,
                                                  8.712988724557036,
                                                  8.014682112068966,
                                                  7.442276422764228,
                                                  6.721757794848622,
                                                  5.651690729483283,
                                                  4.521696177521088,
                                                  3.9271995247838425,
                                                  3.4998529498264808,
                                                  3.229712858926342,
                                                  2.7560794849228776,
                                                  2.3934432823813356,
                                                  2.136634587762137,
                                                  2.0278440460772953,
                                                  1.9251625845277769,
                                                  1.8404837761761885,
                                                  1.7426998213396596,
                                                  1.6796804426377596,
                                                  1.619515514425694,
                                                  1.5167605597899514,
                                                  1.4082410300104138,
                                                  1.2879004329004329,
                                                  1.2328491805316701,
                                                  1.2018461662761575,
                                                  1.1789847031782517,
                                                  1.1458806763471094,
                                                  1.1099897397630818,
                                                  1.0835503432702638,
                                                  1.0456198928037959,
                                                  1.0176329741747905,
                                                  1.0};

// The factor of entry i (year 1966 + i). The table ends in 2000: later years take 2000's
// factor, since their money is already year-2000 money as far as the table knows.
[[nodiscard]] constexpr double factorOf(int i)
{
    // Both ends are tested before the table is indexed. The upper one is needed in ordinary use:
    // 2001 is item 10 of the Balances page, its index is 10 + 1991 - 1966 = 35, one past the last
    // entry, and it gets 1.0. An index below 0 gets the factor of 1966, about 11.06. The bound
    // follows the table's size, so a year appended to the table needs no change here.
    return i < 0                                            ? inflationFactors.front()
           : i >= static_cast<int>(inflationFactors.size()) ? inflationFactors.back()
                                                            : inflationFactors[i];
}

} // namespace hl
