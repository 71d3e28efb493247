/*
 * Builds a PNG in memory, trying a palette first and falling back to 24-bit RGB when the image has
 * too many colours. Either way the rows, each led by a filter byte, are collected in one buffer,
 * deflated by zlib in a single call and wrapped in chunks with their lengths and checksums. The
 * working buffers belong to the encoder and are reused from picture to picture, so one encoder
 * can't serve two calls at once.
 */
#include "frontends/terminal/terminal_png.h"

#include <zlib.h>

namespace unchained::frontends {

namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kColourTypeRgb = 2;
constexpr unsigned char kColourTypeIndexed = 3;
constexpr unsigned char kFilterNone = 0;
// Has bits above the low 24, so it can't equal a masked colour.
constexpr std::uint32_t kFree = 0xFFFFFFFF;
// Fast rather than smallest: a frame is due every 14 ms, and the size
// gained past this is small.
constexpr int kDeflateLevel = 6;

// Most significant byte first, the order PNG uses for its integers.
void put_u32(std::uint32_t v, std::string& out) {
  for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The final mask stands in for a modulo, so slots must be a power of two.
std::size_t hash(std::uint32_t rgb, std::size_t slots) { return (rgb * 0x9E3779B1u >> 12) & (slots - 1); }

}  // namespace

// A palette of the image's colours, and its rows as indices, where there
// are no more than 256.
bool PngEncoder::index_colours(const platform::RgbImage& image) {
  slot_colour_.fill(kFree);
  palette_.clear();
  rows_.clear();
  const auto width = static_cast<std::size_t>(image.width);
  rows_.reserve((width + 1) * static_cast<std::size_t>(image.height));
  // No pixel matches this, so the first one is looked up; after that, runs of one colour skip the
  // table.
  std::uint32_t last = kFree;
  std::uint8_t last_index = 0;
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
    rows_.push_back(static_cast<char>(kFilterNone));
    const std::uint32_t* row = image.pixels.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t rgb = row[x] & 0xFFFFFF;
      if (rgb != last) {
        // Probing steps to the next slot and wraps at the end. It must terminate, as at most 256
        // of the 1024 slots are ever filled.
        std::size_t s = hash(rgb, kSlots);
        while (slot_colour_[s] != kFree && slot_colour_[s] != rgb) s = (s + 1) & (kSlots - 1);
        if (slot_colour_[s] == kFree) {
          // The 257th colour ends the attempt with rows_ partly filled, so the caller has to
          // rebuild it. Up to here the index is at most 255 and fits a byte.
          if (palette_.size() == 3 * 256) return false;
          slot_colour_[s] = rgb;
          slot_index_[s] = static_cast<std::uint8_t>(palette_.size() / 3);
          palette_.push_back(static_cast<char>(rgb >> 16));
          palette_.push_back(static_cast<char>(rgb >> 8));
          palette_.push_back(static_cast<char>(rgb));
        }
        last = rgb;
        last_index = slot_index_[s];
      }
      rows_.push_back(static_cast<char>(last_index));
    }
  }
  return true;
}

// The length counts the data alone, but the checksum covers the four type bytes as well, hence the
// position remembered after the length.
void PngEncoder::put_chunk(const char* type, const unsigned char* data, std::size_t size, std::string& out) const {
  put_u32(static_cast<std::uint32_t>(size), out);
  const std::size_t type_at = out.size();
  out.append(type, 4);
  if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
  // Taken after the appends, which may move the string's storage.
  const auto* checked = reinterpret_cast<const Bytef*>(out.data() + type_at);
  put_u32(static_cast<std::uint32_t>(crc32(0, checked, static_cast<uInt>(4 + size))), out);
}

void PngEncoder::encode(const platform::RgbImage& image, std::string& out) {
  const bool indexed = index_colours(image);
  if (!indexed) {
    // Drops the rows of indices the failed palette attempt left behind.
    rows_.clear();
    const auto width = static_cast<std::size_t>(image.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
      rows_.push_back(static_cast<char>(kFilterNone));
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint32_t rgb = image.pixels[y * width + x];
        rows_.push_back(static_cast<char>(rgb >> 16));
        rows_.push_back(static_cast<char>(rgb >> 8));
        rows_.push_back(static_cast<char>(rgb));
      }
    }
  }
  // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the bytes
  // really written, to which the buffer is then cut.
  uLongf size = compressBound(static_cast<uLong>(rows_.size()));
  deflated_.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(deflated_.data()), &size, reinterpret_cast<const Bytef*>(rows_.data()),
                static_cast<uLong>(rows_.size()), kDeflateLevel) != Z_OK) {
    out.clear();  // out of memory: no picture rather than a broken one
    return;
  }
  deflated_.resize(size);

  out.assign(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
  std::string header;
  put_u32(static_cast<std::uint32_t>(image.width), header);
  put_u32(static_cast<std::uint32_t>(image.height), header);
  // Bit depth 8, the colour type, then zeros for compression, filter method and no interlacing,
  // making 13 bytes with the two dimensions. A list is used because a zero would end a C string.
  header += {8, static_cast<char>(indexed ? kColourTypeIndexed : kColourTypeRgb), 0, 0, 0};
  put_chunk("IHDR", reinterpret_cast<const unsigned char*>(header.data()), header.size(), out);
  // PNG requires the palette before the image data.
  if (indexed) put_chunk("PLTE", reinterpret_cast<const unsigned char*>(palette_.data()), palette_.size(), out);
  put_chunk("IDAT", reinterpret_cast<const unsigned char*>(deflated_.data()), deflated_.size(), out);
  put_chunk("IEND", nullptr, 0, out);
}

}  // namespace unchained::frontends
