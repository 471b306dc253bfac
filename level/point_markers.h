// The start and end marker backgrounds of the first tileset. Every shipped
// level drawn with that tileset gets them under its start and end points
// when the level lists are packed, so that a player tells the points from
// the field at a glance; the level format is unchanged (only a cell's
// background number differs) and a designer may paint them by hand too.
#pragma once

#include <string>

enum {
    BACK_START_MARKER = 14,  // paved pad a start point sends its barrels from
    BACK_END_MARKER = 15,    // cellar hatch an end point takes them into
};

// Sets the background of every start and end point's cell in a level text
// to its marker, keeping everything else of the text byte for byte. A level
// that names a tileset other than the first is left as it is, since its own
// backgrounds 14 and 15 may be anything. Returns the number of cells marked.
int stamp_point_markers(std::string& level_text);
