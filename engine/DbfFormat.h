#pragma once

// The dBASE III data file (".DBF") and memo file (".DBT") as this engine reads
// and writes them. Every offset the code uses is named here; integers on disk
// are little-endian (LittleEndian.h).
//
// Data file
//   offset        size  content
//   0             1     version: 0x03 plain, 0x83 with a memo file; others refused
//   1             1     year of the last update minus 1900 (2001 -> 101)
//   2             1     month of the last update, 1..12
//   3             1     day of the last update, 1..31
//   4             4     number of records, unsigned (deleted ones included)
//   8             2     header length: 32 + 32 * fields + 1
//   10            2     record length: 1 + sum of the field lengths
//   12            20    reserved, written as zero, never read
//   32            32*n  field descriptors in field order (below)
//   32 + 32n      1     header terminator 0x0D (written, not relied on)
//   headerLength  ...   the records: record k (from 1) at
//                       headerLength + (k - 1) * recordLength
//   after them    1     end-of-file byte 0x1A (we keep it after the last
//                       record with every append; readers do not need it)
//
// Field descriptor, 32 bytes
//   0   11  name in ASCII up to the first 0x00 (10 characters at most)
//   11  1   type letter: C text, N number, D date YYYYMMDD, M memo block
//   12  4   reserved in the file; in memory the field's offset in the record
//   16  1   field length in bytes, 1..255 (0 is refused when reading)
//   17  1   number of decimals (N fields)
//   18  14  reserved, zero
//
// Record: byte 0 is the deletion flag (' ' live, '*' deleted), then the
// fields in descriptor order without separators, the first at offset 1.
//
// Memo file, blocks of 512 bytes, block b at 512 * b
//   block 0, bytes 0..3  number of the next free block; the rest is zero
//   a memo starts on a block boundary: its text, then an end mark, then zero
//   bytes up to the end of its last block. We write the end mark 0x1A 0x1A,
//   which other dBASE readers expect; older files of this program end with
//   0x00 0x1A. Both take two bytes, so a memo of L bytes occupies
//   ceil((L + 2) / 512) blocks either way. A reader ends the memo at its first
//   0x1A and drops a 0x00 standing right before it.
//   A memo field holds the first block as decimal text; blank, "0" or 0 mean
//   no memo.

#include <cstddef>
#include <cstdint>

namespace orvita::dbf {

// --- Data file header -------------------------------------------------------
inline constexpr std::size_t HeaderSize = 32;
inline constexpr std::size_t VersionOffset = 0;
inline constexpr std::size_t UpdateYearOffset = 1;
inline constexpr std::size_t UpdateMonthOffset = 2;
inline constexpr std::size_t UpdateDayOffset = 3;
inline constexpr std::size_t RecordCountOffset = 4;   // 4 bytes
inline constexpr std::size_t HeaderLengthOffset = 8;  // 2 bytes
inline constexpr std::size_t RecordLengthOffset = 10; // 2 bytes
inline constexpr std::size_t ReservedOffset = 12;     // 20 bytes
// Bytes 0..7 (version, date, count) are what closing a table rewrites.
inline constexpr std::size_t UpdatedHeaderBytes = 8;

inline constexpr unsigned char VersionPlain = 0x03;
inline constexpr unsigned char VersionWithMemo = 0x83;
inline constexpr int UpdateYearBase = 1900;

inline constexpr std::size_t DescriptorsOffset = 32;
inline constexpr unsigned char HeaderTerminator = 0x0D;
// Header of a table without fields: 32 bytes plus the terminator.
inline constexpr std::size_t MinHeaderLength = 33;

// --- Field descriptor -------------------------------------------------------
inline constexpr std::size_t DescriptorSize = 32;
inline constexpr std::size_t FieldNameOffset = 0;
inline constexpr std::size_t FieldNameSize = 11; // name plus its 0x00
inline constexpr std::size_t FieldNameMaxLength = 10;
inline constexpr std::size_t FieldTypeOffset = 11;
inline constexpr std::size_t FieldDataOffsetOffset = 12; // 4 bytes, in memory only
inline constexpr std::size_t FieldLengthOffset = 16;
inline constexpr std::size_t FieldDecimalsOffset = 17;

inline constexpr char TypeCharacter = 'C';
inline constexpr char TypeNumber = 'N';
inline constexpr char TypeDate = 'D';
inline constexpr char TypeMemo = 'M';
inline constexpr std::size_t DateFieldLength = 8; // YYYYMMDD

// --- Record -----------------------------------------------------------------
inline constexpr std::size_t DeletionFlagOffset = 0;
inline constexpr std::size_t FirstFieldOffset = 1;
inline constexpr unsigned char LiveFlag = ' ';
inline constexpr unsigned char DeletedFlag = '*';
inline constexpr unsigned char EndOfFile = 0x1A;

// --- Memo file --------------------------------------------------------------
inline constexpr std::size_t MemoBlockSize = 512;
inline constexpr std::size_t MemoNextFreeOffset = 0; // 4 bytes in block 0
inline constexpr unsigned char MemoEnd = 0x1A;
inline constexpr unsigned char MemoOldEndPrefix = 0x00; // older files: 0x00 0x1A
inline constexpr std::size_t MemoEndMarkSize = 2;
// A bound for one memo read, so a memo without an end mark in a huge or
// hostile file cannot take unbounded memory.
inline constexpr std::size_t MemoReadLimit = 16u * 1024u * 1024u;
// The longest memo text that is written: with its end mark it stays within
// what a read takes, so every note written reads back whole. Longer texts
// are refused by the memo writer; importers cut them and say so, the notes
// window refuses to save them.
inline constexpr std::size_t MemoTextLimit = MemoReadLimit - MemoEndMarkSize;

} // namespace orvita::dbf
