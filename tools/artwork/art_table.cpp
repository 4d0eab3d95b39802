/*
 * Joins the menu's rows with each section's rows, in the order sectionArtRows returns them, moving
 * each row.
 */
#include "tools/artwork/art_table.h"

#include "tools/artwork/menu_files.h"

namespace vt::artwork {

std::vector<ArtFile> artworkTable() {
    std::vector<ArtFile> table = menuArtRows();
    for (std::vector<ArtFile>& part : sectionArtRows())
        for (ArtFile& row : part) table.push_back(std::move(row));
    return table;
}

}  // namespace vt::artwork
