/*
 * Gathers the content arrays into one constant and takes its CRC-32 during compilation; the same
 * routine later checks a copy in memory against that value.
 */
#include "content/intro_content.h"

#include "content/built_in_art.h"
#include "content/crc32.h"
#include "content/loader_screen_image.h"
#include "content/messages.h"
#include "content/show_tables.h"

namespace unchained {

namespace {

// One running CRC spans all the arrays, so their order affects the result. A field added to
// IntroContent stays unchecked until it is added here too.
constexpr std::uint32_t checksum_of(const IntroContent& c) {
  content::Crc32 crc;
  crc.add(c.Picture);
  crc.add(c.FontSheet);
  crc.add(c.GlyphOrder);
  crc.add(c.MainScrollText);
  crc.add(c.MembersScrollText);
  crc.add(c.SourcePalette);
  crc.add(c.BarProfiles);
  crc.add(c.BarPositionTable);
  crc.add(c.RippleTable);
  crc.add(c.LoaderScreenImage);
  crc.add(c.NoVgaMessage);
  crc.add(c.ReportTemplate);
  crc.add(c.IntegrityFailureText);
  return crc.value();
}

// Values match the struct's members by position, so both orders must change together.
constexpr IntroContent kBuiltIn = {
    content::Picture,
    content::FontSheet,
    content::GlyphOrder,
    content::MainScrollText,
    content::MembersScrollText,
    content::SourcePalette,
    content::BarProfiles,
    content::BarPositionTable,
    content::RippleTable,
    content::LoaderScreenImage,
    content::NoVgaMessage,
    content::ReportTemplate,
    content::IntegrityFailureText,
};

// Fixed when the program is built; the check at run time recomputes it
// over the copy in memory.
constexpr std::uint32_t kBuiltInChecksum = checksum_of(kBuiltIn);

}  // namespace

const IntroContent& built_in_content() { return kBuiltIn; }

std::uint32_t content_checksum(const IntroContent& content) { return checksum_of(content); }

// Holds only before the run paints the backdrop into Picture or fills in ReportTemplate, since
// both are summed.
bool content_is_intact(const IntroContent& content) { return content_checksum(content) == kBuiltInChecksum; }

}  // namespace unchained
