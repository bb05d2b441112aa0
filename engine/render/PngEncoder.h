#pragma once
// Encodes a surface as a PNG file (8-bit RGBA, not interlaced), quickly: each row filtered by its left
// neighbour ("Sub"), deflated at zlib's fastest level. Screenshots are taken by tests, tools and the
// cold start's first frame, and SDL_image's encoder took longer over one than the frame took to draw.
#include <string>

struct SDL_Surface;

namespace engine {

// The file's bytes; empty, with `error` set, when the surface cannot be read or compressed.
std::string EncodePng(SDL_Surface* surface, std::string& error);

}  // namespace engine
