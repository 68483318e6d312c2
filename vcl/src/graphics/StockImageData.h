// The stock image files compiled into the layer; StockImageData.cpp is written by
// res/art/make_images.py from the files in vcl/res.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vcl {

extern const std::uint8_t CancelBmp[];
extern const std::size_t CancelBmpSize;
extern const std::uint8_t ErrorIco[];
extern const std::size_t ErrorIcoSize;

} // namespace vcl
