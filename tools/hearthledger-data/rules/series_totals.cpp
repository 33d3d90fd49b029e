// The totals of the household's series. The sample household's figures hold every one of
// these relations to the cent, in every year.
#include "rules/series_totals.h"

#include <array>

namespace hl::tool {
namespace {

constexpr std::array<Term, 5> income{
    {{"inc_me", 1}, {"incwif", 1}, {"incwel", 1}, {"inc_cb", 1}, {"incdla", 1}}};
constexpr std::array<Term, 5> taxes{
    {{"taxinc", 1}, {"taxni4", 1}, {"taxni1", 1}, {"tax_cc", 1}, {"taxwat", 1}}};
constexpr std::array<Term, 4> fixedCosts{
    {{"fixmor", 1}, {"fixend", 1}, {"fixhse", 1}, {"fixcon", 1}}};
constexpr std::array<Term, 5> utilities{
    {{"utelec", 1}, {"utgas", 1}, {"utmai", 1}, {"utpho", 1}, {"uttv", 1}}};
constexpr std::array<Term, 6> car{
    {{"carpch", 1}, {"cartax", 1}, {"carins", 1}, {"carpet", 1}, {"carmai", 1}, {"carpkg", 1}}};
// B = A - all direct taxes, C = B - fixed costs, D = C - utilities, E = D - the car.
constexpr std::array<Term, 2> afterTaxes{{{"inctot", 1}, {"taxtot", -1}}};
constexpr std::array<Term, 2> afterFixed{{{"sp_tax", 1}, {"fixtot", -1}}};
constexpr std::array<Term, 2> afterUtilities{{{"sp_fix", 1}, {"uttot", -1}}};
constexpr std::array<Term, 2> afterCar{{{"sp_uti", 1}, {"cartot", -1}}};
// The surplus income over a budget, with the car (E) and as if there were none (D).
constexpr std::array<Term, 2> survival{{{"sp_car", 1}, {"budsur", -1}}};
constexpr std::array<Term, 2> survivalNoCar{{{"sp_uti", 1}, {"budsur", -1}}};
constexpr std::array<Term, 2> degradation{{{"sp_car", 1}, {"buddeg", -1}}};
constexpr std::array<Term, 2> degradationNoCar{{{"sp_uti", 1}, {"buddeg", -1}}};

constexpr std::array<SeriesTotal, 13> totals{{
    {"inctot", income},
    {"taxtot", taxes},
    {"fixtot", fixedCosts},
    {"uttot", utilities},
    {"cartot", car},
    {"sp_tax", afterTaxes},
    {"sp_fix", afterFixed},
    {"sp_uti", afterUtilities},
    {"sp_car", afterCar},
    {"surp3", survival},
    {"surp1", survivalNoCar},
    {"surp4", degradation},
    {"surp2", degradationNoCar},
}};

} // namespace

std::span<const SeriesTotal> seriesTotals() { return totals; }

} // namespace hl::tool
