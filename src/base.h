// The few types that every subsystem shares: the results of matchers and
// checking routines, and the source position that records, messages and
// matchers carry.  This header includes nothing of the project, so every
// subsystem header can begin with it.
#pragma once

#include <type_traits>

// The result of every matcher.  On MATCH_NO the matcher has restored the
// position and freed what it built; on MATCH_ERROR a message is pending.
enum [[nodiscard]] match : int { MATCH_NO = 1, MATCH_YES = 2, MATCH_ERROR = 3 };

// The result of every checking routine; a routine returning FAILURE has
// reported its own message.
enum [[nodiscard]] zor_try : int { SUCCESS = 1, FAILURE = 2 };

// A stored source line (source/source.h).
struct zor_linebuf;

// A position in the stored source, copied by value to come back to it.
// Stored lines never change once loaded, so a position stays valid until
// the line store is freed at the end of the run.
struct zor_locus {
  char *nextc;      // next character inside lb->line; none at the end of source
  zor_linebuf *lb;  // the stored line; none at the end of source
  int column;       // column of nextc, from 1
};
static_assert(std::is_trivially_copyable_v<zor_locus>);
