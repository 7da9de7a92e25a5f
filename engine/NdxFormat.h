#pragma once

// The dBASE III index file (".NDX") as this engine reads and writes it.
//
// Pages of 512 bytes, page p at byte 512 * p, integers little-endian.
//
// Page 0, the header:
//   offset size  content
//        0    4  root page number (1 when created)
//        4    4  next free page number: the number the next new page gets (2 when created)
//        8    4  reserved, zero
//       12    2  key length in bytes
//       14    2  maximum keys per page: 508 div (key length + 8)
//       16    2  key type: 1 numeric (8-byte IEEE double keys), 0 character
//       18    2  entry size: key length + 8, not rounded
//       20    4  reserved, zero
//       24  488  key expression in ASCII, zero-terminated and zero-padded
//
// Every other page:
//        0    4  number of keys n
//        4  ...  entries of entry-size bytes: child page (4), record number (4), key
//
// A leaf has child 0 in every entry; each key carries a table record number.
// An interior page has n keys and n + 1 entries: entry i <= n points to a
// child and holds the largest key of that child's subtree (record 0); entry
// n + 1 only points to the rightmost child. Whether a page is interior is told
// by its first entry's child number.
//
// Interior pages hold at most "maximum keys" entries (maximum keys - 1 keys);
// a page with one entry more is split. Bytes of a page after its last entry
// are written as zero. Pages that become empty are unlinked and never reused.

#include <cstdint>
#include <cstring>

namespace orvita::ndx {

inline constexpr int PageSize = 512;

// Header page.
inline constexpr int HeaderRoot = 0;
inline constexpr int HeaderNextFree = 4;
inline constexpr int HeaderKeyLength = 12;
inline constexpr int HeaderMaxKeys = 14;
inline constexpr int HeaderKeyType = 16;
inline constexpr int HeaderEntrySize = 18;
inline constexpr int HeaderExpression = 24;
inline constexpr int HeaderExpressionSize = 488;
// Only this much of the stored expression is read back.
inline constexpr int ExpressionReadLength = 100;

inline constexpr std::uint16_t KeyTypeCharacter = 0;
inline constexpr std::uint16_t KeyTypeNumeric = 1;
inline constexpr int NumericKeyLength = 8;

// Key pages.
inline constexpr int PageKeyCount = 0;
inline constexpr int PageEntries = 4;
inline constexpr int EntryArea = PageSize - PageEntries; // 508
inline constexpr int EntryChild = 0;
inline constexpr int EntryRecord = 4;
inline constexpr int EntryKey = 8;
inline constexpr int EntryOverhead = 8;

// Keys of the indexes we create are cut to this length. Longer keys would
// leave one or two keys per page, and the split rule (the right half stays
// full) would then add a tree level with nearly every insert.
inline constexpr int MaxCreatedKeyLength = 127;

// Depth of the cursor's path stack; a deeper descent means a damaged file.
inline constexpr int MaxLevels = 26;

inline constexpr int MaxKeysFor(int keyLength) { return EntryArea / (keyLength + EntryOverhead); }

} // namespace orvita::ndx
