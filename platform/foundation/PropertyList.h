#pragma once

#include "foundation/Bytes.h"
#include "foundation/Value.h"

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>

namespace foundation {

enum class PlistFormat { Xml, Binary };

// The largest file the client reads unless its reader names a cap of its
// own: every file it keeps is far smaller.
inline constexpr std::size_t kMaxStoredFileBytes = 16u << 20;

// Reads an XML or binary property list (told apart by its first bytes).
// XML keeps dates to the whole second, as the format does; binary keeps
// fractions.
// Nothing when the file is missing or is no property list. A null value
// cannot be stored in a property list and is refused on writing, anywhere in
// the tree.
std::optional<Value> readPropertyList(const std::string& path,
                                      std::size_t maxBytes = kMaxStoredFileBytes);
// Writes through a temporary file in the same folder and a rename, so that a
// reader sees the old file or the new one, never a part. False on failure
// (the old file then stays as it was).
bool writePropertyList(const std::string& path, const Value& value, PlistFormat format = PlistFormat::Xml);

std::optional<Value> propertyListFromBytes(const Bytes& bytes);
std::optional<Value> propertyListFromBytes(const std::uint8_t* data, std::size_t size);
std::optional<Bytes> propertyListToBytes(const Value& value, PlistFormat format = PlistFormat::Xml);

// Writes bytes to a file atomically (temporary file, flush, rename); the file
// is readable by its owner only. Refused (false, the file left as it is)
// while the file is out of reach (isOutOfReach).
bool writeFileAtomically(const std::string& path, const Bytes& bytes);
// Tests: the atomic writes of the file at path, counted from this call,
// fail from the nth on (1: every one) with the error given: ENOSPC before
// anything is written, as on a storage that is full (or in a process ended
// after the one before); EIO as the new bytes are synced, as on a failing
// device (the temporary file is let go). The file stays as it was. 0 lets
// them go again.
void failFileWritesForTesting(const std::string& path, std::size_t nth, int error = ENOSPC);
// Gives a file another name in the same folder, unless that name is taken
// (nothing is written over): false, with both left as they were, when it
// could not (errno says why: EEXIST when the name is taken).
bool renameWithoutReplacing(const std::string& from, const std::string& to);
// A file's bytes; nothing when it is missing, unreadable or larger than
// maxBytes (checked as it is read, so a file that grows meanwhile is
// refused too).
std::optional<Bytes> readFile(const std::string& path, std::size_t maxBytes = kMaxStoredFileBytes);

// Whether a file is there that cannot be opened or read as one: no
// permission, a folder or a device in its place, a failed read; now, or
// when this run last read it (until a later readFile of it succeeds). Such
// a file is not a damaged one, only out of reach: its content is unknown,
// so the run goes on without it and leaves it as it is (writeFileAtomically
// refuses it). A missing file, or one read and found too large, is not out
// of reach.
bool isOutOfReach(const std::string& path);

} // namespace foundation
