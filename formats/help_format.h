// The layout of a help library file, shared by the writer and the reader. docs/help.md tells
// the whole format; in short, all numbers little-endian:
//
//   header   magic "NHLP", u16 version, u16 panel count, u32 index count,
//            u32 title offset, u32 title size, u32 panel table offset, u32 contents offset,
//            u32 index table offset
//   panels   per panel, by ascending id: u16 id, u16 level, u32 heading offset, u32 heading
//            size, u32 body offset, u32 body size
//   contents per panel, in the source's order: u16 id
//   index    per entry: u32 text offset, u32 text size, u32 primary offset, u32 primary size,
//            u16 panel id
//
// Offsets count from the start of the file; text is code page 850 without a terminator. A body
// is a sequence of runs, each a u8 RunKind and the fields that kind has (below).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pm::help::format {

constexpr std::array<unsigned char, 4> kMagic = {'N', 'H', 'L', 'P'};
constexpr std::uint16_t kVersion = 1;

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kPanelRecordSize = 20;
constexpr std::size_t kContentsRecordSize = 2;
constexpr std::size_t kIndexRecordSize = 18;

// What follows a run's kind byte:
//   list_start  u8 ListKind
//   text        u8 Emphasis, u16 size, size bytes (size 1..65535)
//   link_start  u16 target panel id
//   the others  nothing
constexpr std::size_t kMaxTextRun = 0xFFFF;

constexpr std::uint8_t kMaxLevel = 3;

}  // namespace pm::help::format
