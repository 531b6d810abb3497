// Drawn pictures: SVG sources in assets/art/stageN/<picture name>.svg. Before librsvg renders one
// at its picture's size, the shared pieces (everything inside the root element of
// assets/art/shared/common.svg and of shared/stageN.svg) are put right after its root start tag.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogue.hpp"
#include "painter.hpp"

namespace game::assetgen {

class drawing_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder under assets/art that holds a picture's drawing: "stage1" for "g0102ch_bag" (the
// digit after "g0"); "" when the name has no such digit and so cannot be drawn.
std::string stage_folder_of(std::string_view picture);

// Every drawing under art, by picture name. An SVG outside a stage folder (other than the shared
// pieces), in another stage's folder, or of a picture no stage names is a drawing_error.
std::map<std::string, std::filesystem::path, std::less<>> find_drawings(const std::filesystem::path& art,
                                                                        const catalogue& names);

// The text inside svg's root element; throws when there is no root <svg> element.
std::string_view root_contents(std::string_view svg);

// svg with shared put right after its root start tag; throws when there is no root <svg>.
std::string with_shared(std::string_view svg, std::string_view shared);

// The shared pieces for the drawings of one stage folder: what lies inside the root element of
// art/shared/common.svg and of art/shared/<stage folder>.svg, where present. A shared file that
// does not parse is a drawing_error naming it.
std::string shared_pieces(const std::filesystem::path& art, std::string_view stage_folder);

// A short hex digest of what a rendering depends on (the drawing, the shared pieces, the size,
// the renderer's version), kept beside the output so an unchanged drawing is not rendered again.
std::string rendering_key(std::string_view drawing, std::string_view shared, int width, int height);

// Renders a drawing (the text of file) with the shared pieces inside at width x height, and adds
// the border the game's loader drops, each border pixel a copy of the nearest drawn one. A
// drawing that does not parse (the line named is the file's own) or whose root width and height
// are not exactly the picture's size is a drawing_error naming the file and the reason.
raster render_drawing(std::string_view drawing, std::string_view shared, int width, int height,
                      const std::string& file);

}  // namespace game::assetgen
