#include "demo/sections/showcase/directory_list.h"

#include <array>

#include "demo/sections/showcase/showcase_layout.h"

namespace vt::vtshow::showcase {

namespace {

constexpr std::array<std::string_view, kListEntries> kEntries{
    "Abbott, Grace",  "Acme Bakery",    "Baker, Thomas",  "Bell & Sons",     "Brooks, Hannah", "Carter, Lucas",
    "Corner Deli",    "Dalton, Ruth",   "Daisy Florist",  "Ellis, Martin",   "Evans, Clara",   "Fischer, Anna",
    "Fox Hardware",   "Garcia, Diego",  "Green Garage",   "Harper, Noah",    "Hill Top Cafe",  "Ingram, Paul",
    "Iris Tailors",   "Jensen, Karin",  "Jolly Toys",     "Keller, Sam",     "Kim, Soo-jin",   "Lambert, Jean",
    "Lucky Laundry",  "Moreau, Elise",  "Mill Pond Books", "Nolan, Peter",   "North Cycles",   "Olsen, Erik",
    "Oak Street Vet", "Patel, Ravi",    "Pine Pharmacy",  "Quinn, Laura",    "Quick Print",    "Rossi, Marco",
    "Red Door Inn",   "Schmidt, Otto",  "Sunny Salon",    "Turner, Amy",     "Town Pizza",     "Underwood, Tim",
    "Vance, Olivia",  "Valley Dental",  "Walker, Ben",    "West End Music",  "Young, Chloe",   "Yellow Cab Co",
    "Zimmer, Lena",
};

}  // namespace

std::string_view DirectoryEntry(int n) { return n >= 1 && n <= kListEntries ? kEntries[size_t(n - 1)] : ""; }

}  // namespace vt::vtshow::showcase
