/*
 * Decodes the project's picture and checks its size, its RGB buffer of three bytes per pixel and a
 * bluish first pixel. Empty, non-JPEG, truncated and byte-inverted input must all give an empty
 * optional.
 */
#include "platform/jpeg_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ProjectPicture() {
  std::ifstream in(std::string(KESTRUM_SOURCE_DIR) + "/app/images/about.jpg", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(JpegImage, TheProjectsPictureDecodes) {
  const auto image = JpegImage::Decode(ProjectPicture());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width, 240);
  EXPECT_EQ(image->Height, 120);
  EXPECT_EQ(image->Rgb.size(), 240U * 120U * 3U);
  // Sky blue at the top left.
  EXPECT_GT(image->Rgb[2], image->Rgb[0]);
}

TEST(JpegImage, DamagedPicturesGiveNothingAndTheProgramGoesOn) {
  const std::string good = ProjectPicture();
  std::string garbled = good;
  // Inverts bytes 20 to 399, keeping the first bytes whole while the data after them is damaged.
  for (std::size_t i = 20; i < 400 && i < garbled.size(); ++i)
    garbled[i] = static_cast<char>(0xFF - garbled[i]);
  for (const std::string& bad :
       {std::string(), std::string("not a picture"), good.substr(0, 600), garbled})
    EXPECT_FALSE(JpegImage::Decode(bad).has_value()) << bad.size();
}

}  // namespace
