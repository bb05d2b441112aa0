/*
 * Builds a PNG in memory as a signature followed by IHDR, IDAT and IEND chunks. The surface is
 * converted to RGBA, its rows are filtered, and the result is compressed as one zlib stream that
 * fills a single IDAT chunk. Failures return an empty string with the reason in the error
 * argument, which success leaves untouched.
 */
#include "engine/render/PngEncoder.h"

#include <SDL.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kSubFilter = 1;
constexpr int kBytesPerPixel = 4;

// Most significant byte first, as PNG requires: 540 becomes 00 00 02 1C.
void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void AppendChunk(std::string& out, const char (&type)[5], const unsigned char* data, size_t length) {
  AppendBigEndian(out, static_cast<uint32_t>(length));
  // The checksum covers the type and data but not the length, so its start is remembered here,
  // after the length.
  const size_t typeAt = out.size();
  out.append(type, 4);
  out.append(reinterpret_cast<const char*>(data), length);
  const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
  AppendBigEndian(out, static_cast<uint32_t>(crc32(0, checked, static_cast<uInt>(length + 4))));
}

// Each row as PNG stores it: its filter byte, then every byte minus the one a pixel to its left.
std::vector<unsigned char> FilteredRows(const SDL_Surface& rgba) {
  const size_t rowBytes = static_cast<size_t>(rgba.w) * kBytesPerPixel;
  // One extra byte per row holds the filter type: an image 540 wide takes 2161 bytes a row.
  std::vector<unsigned char> rows((rowBytes + 1) * static_cast<size_t>(rgba.h));
  unsigned char* out = rows.data();
  for (int y = 0; y < rgba.h; ++y) {
    const auto* row = static_cast<const unsigned char*>(rgba.pixels) + static_cast<size_t>(y) * rgba.pitch;
    *out++ = kSubFilter;
    // The first pixel has no left neighbour, so it is stored unchanged.
    std::memcpy(out, row, kBytesPerPixel);
    // Differences wrap modulo 256: 10 after 250 is stored as 16, and the decoder's addition wraps
    // back to 10.
    for (size_t i = kBytesPerPixel; i < rowBytes; ++i)
      out[i] = static_cast<unsigned char>(row[i] - row[i - kBytesPerPixel]);
    out += rowBytes;
  }
  return rows;
}

}  // namespace

std::string EncodePng(SDL_Surface* surface, std::string& error) {
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
    error = "no image to encode";
    return {};
  }
  // RGBA32 is R, G, B, A in memory on every machine: PNG's own byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) {
    error = SDL_GetError();
    return {};
  }
  const std::vector<unsigned char> rows = FilteredRows(*rgba);
  const auto width = static_cast<uint32_t>(rgba->w);
  const auto height = static_cast<uint32_t>(rgba->h);
  SDL_FreeSurface(rgba);

  // This is the worst case; compress2 replaces it with the size actually used, and only that many
  // bytes go into IDAT.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED) !=
      Z_OK) {
    error = "compression failed";
    return {};
  }

  std::string header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  header += std::string{8, 6, 0, 0, 0};  // 8 bits per channel, RGBA, deflate, adaptive filters, no interlace
  std::string png(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
  AppendChunk(png, "IHDR", reinterpret_cast<const unsigned char*>(header.data()), header.size());
  AppendChunk(png, "IDAT", packed.data(), packedSize);
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace engine
