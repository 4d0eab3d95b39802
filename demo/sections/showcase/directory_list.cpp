/*
 * Holds the showcase directory's names as a fixed array of string views and looks one up by its
 * number, counted from 1.
 */
#include "demo/sections/showcase/directory_list.h"

#include <array>

#include "demo/sections/showcase/showcase_layout.h"

namespace vt::vtshow::showcase {

namespace {

// The array's size is kListEntries (49), and exactly 49 names are listed, so each index 0-48 holds
// a name.
constexpr std::array<std::string_view, kListEntries> kEntries{
    "Abbott, Grace", "Acme Bakery", "Baker, Thomas", "Bell & Sons", "Brooks, Hannah", "Carter, Lucas",
    "Corner Deli", "Daisy Florist", "Dalton, Ruth", "Ellis, Martin", "Evans, Clara", "Fischer, Anna",
    "Fox Hardware", "Garcia, Diego", "Green Garage", "Harper, Noah", "Hill Top Cafe", "Ingram, Paul",
    "Iris Tailors", "Jensen, Karin", "Jolly Toys", "Keller, Sam", "Kim, Soo-jin", "Lambert, Jean", "Lucky Laundry",
    "Mill Pond Books", "Moreau, Elise", "Nolan, Peter", "North Cycles", "Oak Street Vet", "Olsen, Erik",
    "Patel, Ravi", "Pine Pharmacy", "Quick Print", "Quinn, Laura", "Red Door Inn", "Rossi, Marco", "Schmidt, Otto",
    "Sunny Salon", "Town Pizza", "Turner, Amy", "Underwood, Tim", "Valley Dental", "Vance, Olivia", "Walker, Ben",
    "West End Music", "Yellow Cab Co", "Young, Chloe", "Zimmer, Lena",
};

}  // namespace

// Number n reads index n - 1, so entry 1 gives "Abbott, Grace" and entry 49 "Zimmer, Lena"; 0,
// negative numbers and 50 and above give an empty view instead of indexing the array.
std::string_view DirectoryEntry(int n) { return n >= 1 && n <= kListEntries ? kEntries[size_t(n - 1)] : ""; }

}  // namespace vt::vtshow::showcase
