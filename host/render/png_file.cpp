#include "host/render/png_file.h"

#include <libdeflate.h>

#include <cmath>
#include <memory>

namespace pm {

namespace {

void Be32(std::string* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(char(v >> shift & 0xFF));
}

void Chunk(std::string* out, const char type[4], const std::string& data) {
  Be32(out, uint32_t(data.size()));
  const size_t start = out->size();
  out->append(type, 4);
  out->append(data);
  Be32(out, libdeflate_crc32(0, out->data() + start, out->size() - start));
}

bool BlackAndWhite(const GreyRaster& raster) {
  for (uint8_t v : raster.pixels)
    if (v != 0 && v != 255) return false;
  return true;
}

// The rows as PNG scanlines (each after its filter byte): Up for grey, which suits rows that mostly
// repeat the row above, none for one bit a pixel.
std::string Scanlines(const GreyRaster& raster, bool one_bit) {
  const size_t width = size_t(raster.width);
  const size_t row_bytes = one_bit ? (width + 7) / 8 : width;
  std::string out;
  out.reserve((row_bytes + 1) * size_t(raster.height));
  for (size_t y = 0; y < size_t(raster.height); ++y) {
    const uint8_t* row = raster.pixels.data() + y * width;
    if (one_bit) {
      out.push_back(0);
      for (size_t x = 0; x < width; x += 8) {
        uint8_t byte = 0;
        for (size_t b = 0; b < 8; ++b)
          if (x + b >= width || row[x + b] != 0) byte |= uint8_t(0x80 >> b);  // 1 is white
        out.push_back(char(byte));
      }
    } else {
      out.push_back(2);  // Up
      const uint8_t* above = y > 0 ? row - width : nullptr;
      for (size_t x = 0; x < width; ++x) out.push_back(char(uint8_t(row[x] - (above ? above[x] : 0))));
    }
  }
  return out;
}

std::string ZlibOf(const std::string& data) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
  if (!compressor) return {};
  const size_t bound = libdeflate_zlib_compress_bound(compressor, data.size());
  const std::unique_ptr<char[]> buffer(new char[bound]);
  const size_t size = libdeflate_zlib_compress(compressor, data.data(), data.size(), buffer.get(), bound);
  libdeflate_free_compressor(compressor);
  return std::string(buffer.get(), size);
}

}  // namespace

std::string GreyPng(const GreyRaster& raster, PMReal dpi) {
  const bool one_bit = BlackAndWhite(raster);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  Be32(&header, uint32_t(raster.width));
  Be32(&header, uint32_t(raster.height));
  header += one_bit ? '\x01' : '\x08';  // bit depth
  header += std::string("\0\0\0\0", 4);  // grey; deflate; filters per row; not interlaced
  Chunk(&png, "IHDR", header);
  // Pixels per metre, the same across and down (unit 1: the metre).
  const uint32_t per_metre = uint32_t(std::lround(dpi / 0.0254));
  std::string resolution;
  Be32(&resolution, per_metre);
  Be32(&resolution, per_metre);
  resolution.push_back('\x01');
  Chunk(&png, "pHYs", resolution);
  Chunk(&png, "IDAT", ZlibOf(Scanlines(raster, one_bit)));
  Chunk(&png, "IEND", "");
  return png;
}

}  // namespace pm
